#include "pci/config.h"

#include "platform/console.h"
#include "platform/ports.h"
#include "platform/system_pci.h"

namespace {

PciConfigReadObserver read_observer = nullptr;

constexpr uint8_t MECH2_PROBE = 0x0E;
constexpr uint8_t MECH2_KEY_OPEN = 0xF0;  // key 0xF, function 0, no special cycle

// Addresses the function and returns the port its register is reached at.
uint16_t select_config_register(uint16_t bus, uint16_t device, uint16_t function, uint16_t reg, int16_t mechanism) {
    reg &= 0xFC;
    if (mechanism == 2) {
        port_out8(PCI_CONFIG_FORWARD, static_cast<uint8_t>(bus & 0xFF));
        port_out8(PCI_CONFIG_ADDRESS, static_cast<uint8_t>(MECH2_KEY_OPEN | (function << 1)));
        return static_cast<uint16_t>(PCI_MECH2_WINDOW | (device << 8) | reg);
    }
    const uint32_t address = 0x80000000u | (static_cast<uint32_t>(bus) << 16) |
                             static_cast<uint16_t>((device << 11) | (function << 8) | reg);
    port_out32(PCI_CONFIG_ADDRESS, address);
    return PCI_CONFIG_DATA;
}

}  // namespace

void pci_detect_mechanism(PciAccess& pci) {
    if (system_pci_config_in_use()) {
        pci = PciAccess{1, 32, 0, true};
        return;
    }
    pci.saved_port_byte = port_in8(PCI_CONFIG_ADDRESS);
    port_out8(PCI_CONFIG_ADDRESS, MECH2_PROBE);
    console_key_status_pause();
    if (port_in8(PCI_CONFIG_ADDRESS) == MECH2_PROBE) {
        pci.devices_per_bus = 16;
        pci.mechanism = 2;
        port_out8(PCI_CONFIG_ADDRESS, MECH2_KEY_OPEN);
    } else {
        pci.devices_per_bus = 32;
        pci.mechanism = 1;
    }
}

uint32_t pci_config_read(const PciAccess& pci, uint16_t bus, uint16_t device, uint16_t function, uint16_t reg) {
    const uint32_t value = pci.through_system
                               ? system_pci_config_read(bus, device, function, static_cast<uint16_t>(reg & 0xFC))
                               : port_in32(select_config_register(bus, device, function, reg, pci.mechanism));
    if (read_observer != nullptr) read_observer(PciConfigRead{bus, device, function, reg, pci.mechanism, value});
    return value;
}

void pci_observe_config_reads(PciConfigReadObserver observer) { read_observer = observer; }

void pci_config_write(const PciAccess& pci, uint16_t bus, uint16_t device, uint16_t function, uint16_t reg,
                      uint32_t value) {
    if (pci.through_system) {
        system_pci_config_write(bus, device, function, static_cast<uint16_t>(reg & 0xFC), value);
        return;
    }
    port_out32(select_config_register(bus, device, function, reg, pci.mechanism), value);
}

void pci_restore_address_port(const PciAccess& pci) {
    if (!pci.through_system) port_out8(PCI_CONFIG_ADDRESS, pci.saved_port_byte);
}
