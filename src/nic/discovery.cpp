#include "nic/discovery.h"

#include "eeprom/checksum.h"
#include "eeprom/driver_words.h"
#include "eeprom/part_size.h"
#include "hw/delay.h"
#include "nic/device_ids.h"
#include "nic/identity.h"
#include "nic/registers.h"
#include "pci/config.h"
#include "pci/scan.h"

// Value-initialized: all zero, with no code run at start-up.
AdapterTable adapter_table{};

// One row per controller; a board of another controller gets a row here.
const PciIdPair SupportedDeviceTable[SUPPORTED_DEVICE_ROWS] = {
    {SUPPORTED_VENDOR_ID, SUPPORTED_DEVICE_ID},
};

// The controllers whose EEPROM control register is reached through the I/O
// window; every other supported one through the memory window.
const PciIdPair IoProfileDeviceTable[IO_PROFILE_DEVICE_ROWS] = {
    {SUPPORTED_VENDOR_ID, SUPPORTED_DEVICE_ID},
};

namespace {

bool table_has(const PciIdPair* rows, int count, uint32_t pci_id) {
    for (int i = 0; i < count; ++i) {
        if (rows[i].vendor_id == pci_id_vendor(pci_id) && rows[i].device_id == pci_id_device(pci_id)) return true;
    }
    return false;
}

void enable_function(const PciAccess& pci, uint16_t bus, uint16_t device, uint16_t function) {
    uint32_t command = pci_config_read(pci, bus, device, function, PCI_REG_COMMAND);
    if (!(command & PCI_COMMAND_BUS_MASTER)) {
        command |= PCI_COMMAND_BUS_MASTER;
        pci_config_write(pci, bus, device, function, PCI_REG_COMMAND, command);
    }
    if ((command & (PCI_COMMAND_IO | PCI_COMMAND_MEMORY)) != (PCI_COMMAND_IO | PCI_COMMAND_MEMORY)) {
        command |= PCI_COMMAND_IO | PCI_COMMAND_MEMORY;
        pci_config_write(pci, bus, device, function, PCI_REG_COMMAND, command);
    }
}

// The checksum word, MAC address and board number as the EEPROM holds them.
void read_identity(AdapterRecord& record) {
    record.checksum_word = eeprom_read_checksum(record.eeprom);
    read_mac_into_record(record);
    read_pwa_into_record(record);
}

// An EEPROM the program cannot reach is listed with size 0 and nothing read.
void leave_unread(AdapterRecord& record) {
    record.eeprom.size = 0;
    record.eeprom.size_unsettled = false;
    record.checksum_word = 0;
    format_identity_texts(record);
}

void fill_through_registers(const PciAccess& pci, AdapterRecord& record, uint32_t pci_id, uint16_t bus, uint16_t device,
                            uint16_t function) {
    enable_function(pci, bus, device, function);
    // The shipped ID tables list the supported controller as reached through
    // its I/O window, so the program never takes the memory branch; it stays
    // because the controller has that window, and its register access is
    // tested on the virtual PC.
    const bool io_profile = is_io_profile_device(pci_id);
    if (io_profile) {
        record.base_address = pci_config_read(pci, bus, device, function, REG_IO_BAR) & PCI_IO_BAR_MASK;
        record.eeprom.profile = IO_CONTROL_PROFILE;
        record.eeprom.control = record.base_address + IO_CONTROL_OFFSET;
    } else {
        record.base_address = pci_config_read(pci, bus, device, function, REG_MEMORY_BAR) & PCI_MEMORY_BAR_MASK;
        record.eeprom.profile = MEMORY_CONTROL_PROFILE;
        record.eeprom.control = record.base_address + MEMORY_CONTROL_OFFSET;
    }
    // With no resources assigned the control register would land on the DMA
    // controller's port 0x0E or in the interrupt table at 0x10: such an
    // adapter is listed with no EEPROM and never touched.
    if (record.base_address == 0) {
        leave_unread(record);
        return;
    }
    if (io_profile) {
        eeprom_size_part(record.eeprom);
    } else {
        record.eeprom.size = MEMORY_WINDOW_EEPROM_WORDS;
        record.eeprom.size_unsettled = false;
    }
    read_identity(record);
}

// Records each supported function the scan finds in the next free slot.
bool record_supported(void* context, const PciAccess& pci, uint16_t bus, uint16_t device, uint16_t function,
                      uint32_t id) {
    if (!is_supported_device(id)) return false;
    uint16_t& record_count = *static_cast<uint16_t*>(context);
    // A ninth adapter is neither switched on nor recorded: there is no record
    // for it.
    if (record_count < MAX_ADAPTERS) {
        AdapterRecord& record = adapter_table.records[record_count++];
        fill_adapter_record(pci, record, id, bus, device, function);
        format_table_line(record, record_count);
    }
    return true;
}

}  // namespace

bool is_supported_device(uint32_t pci_id) { return table_has(SupportedDeviceTable, SUPPORTED_DEVICE_ROWS, pci_id); }

bool is_io_profile_device(uint32_t pci_id) { return table_has(IoProfileDeviceTable, IO_PROFILE_DEVICE_ROWS, pci_id); }

void fill_adapter_record(const PciAccess& pci, AdapterRecord& record, uint32_t pci_id, uint16_t bus, uint16_t device,
                         uint16_t function) {
    record.pci_id = pci_id;
    record.bus_number = static_cast<uint8_t>(bus);
    record.device_number = static_cast<uint8_t>(device);
    // A card that the operating system's network driver has is left to the
    // driver: its words go through the driver, and neither its command
    // register nor any register of its own is touched.
    if (eeprom_attach_driver(record.eeprom, bus, device, function)) {
        record.base_address = 0;
        if (record.eeprom.size > 0) {
            read_identity(record);
        } else {
            leave_unread(record);
        }
    } else {
        fill_through_registers(pci, record, pci_id, bus, device, function);
    }
    delay_us(SETTLE_DELAY_US);
}

uint16_t discover_adapters() {
    uint16_t record_count = 0;
    pci_scan(record_supported, &record_count);
    return record_count;
}
