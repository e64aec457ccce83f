// Finding the supported adapters on the PCI bus and filling AdapterTable.
#pragma once

#include <stdint.h>

#include "nic/adapter.h"
#include "pci/config.h"

constexpr uint16_t SETTLE_DELAY_US = 100;

constexpr int SUPPORTED_DEVICE_ROWS = 1;
constexpr int IO_PROFILE_DEVICE_ROWS = 1;
extern const PciIdPair SupportedDeviceTable[SUPPORTED_DEVICE_ROWS];
extern const PciIdPair IoProfileDeviceTable[IO_PROFILE_DEVICE_ROWS];

bool is_supported_device(uint32_t pci_id);
bool is_io_profile_device(uint32_t pci_id);

// Scans every bus, device and function (only on a machine with PCI),
// switches each supported adapter on and records it. Returns the
// number of records filled, 0 to MAX_ADAPTERS.
uint16_t discover_adapters();
// Switches the function on and fills the record from its configuration space
// and its EEPROM.
void fill_adapter_record(const PciAccess& pci, AdapterRecord& record, uint32_t pci_id, uint16_t bus, uint16_t device,
                         uint16_t function);
