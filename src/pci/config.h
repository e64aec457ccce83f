// PCI configuration space through either configuration mechanism of the PC:
// mechanism 1 (CONFIG_ADDRESS at 0xCF8, CONFIG_DATA at 0xCFC) or mechanism 2
// (enable register 0xCF8, forward register 0xCFA, window 0xC000-0xCFFF); or,
// where the operating system keeps those ports to itself, through the system
// (platform/system_pci.h), which then answers every access and no
// configuration port is touched.
#pragma once

#include <stdint.h>

constexpr uint16_t PCI_CONFIG_ADDRESS = 0xCF8;  // also mechanism 2's enable register
constexpr uint16_t PCI_CONFIG_FORWARD = 0xCFA;
constexpr uint16_t PCI_CONFIG_DATA = 0xCFC;
constexpr uint16_t PCI_MECH2_WINDOW = 0xC000;

// How configuration space is reached on this machine: filled by detection,
// handed to every access.
struct PciAccess {
    int16_t mechanism;            // 2 selects mechanism 2, anything else mechanism 1
    uint16_t devices_per_bus;     // 16 under mechanism 2, 32 under mechanism 1
    uint8_t saved_port_byte;      // what 0xCF8 held before detection wrote to it
    bool through_system = false;  // the system answers: no port is touched
};

// Probes port 0xCF8 for mechanism 2 and fills the record; where the system
// answers configuration accesses, takes that instead, with the one pass and
// the device numbers of mechanism 1.
void pci_detect_mechanism(PciAccess& pci);
// One aligned dword; the register offset is forced down to a multiple of 4.
uint32_t pci_config_read(const PciAccess& pci, uint16_t bus, uint16_t device, uint16_t function, uint16_t reg);
void pci_config_write(const PciAccess& pci, uint16_t bus, uint16_t device, uint16_t function, uint16_t reg,
                      uint32_t value);
// Puts back the byte port 0xCF8 held before detection (nothing where the
// system answers).
void pci_restore_address_port(const PciAccess& pci);

// One configuration read as it happened.
struct PciConfigRead {
    uint16_t bus, device, function, reg;
    int16_t mechanism;
    uint32_t value;
};
// Sees every configuration read after it happened, so that a tool can list
// what the scan visited without changing the scan; nullptr for none.
using PciConfigReadObserver = void (*)(const PciConfigRead& read);
void pci_observe_config_reads(PciConfigReadObserver observer);
