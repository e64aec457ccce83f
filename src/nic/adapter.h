// What discovery learns about each supported adapter, kept for the whole run.
#pragma once

#include <stdint.h>

#include "eeprom/eeprom_target.h"

constexpr int MAX_ADAPTERS = 8;

struct AdapterRecord {
    uint32_t pci_id;        // vendor ID in bits 0-15, device ID in 16-31
    uint32_t base_address;  // I/O port base or physical memory base
    uint8_t bus_number;
    uint8_t device_number;
    uint8_t mac_bytes[6];    // low then high byte of EEPROM words 0, 1, 2
    uint8_t pwa_bytes[4];    // low then high byte of EEPROM words 8, 9
    EepromTarget eeprom;     // control register, its access profile, size in words
    uint16_t checksum_word;  // the last word as read at discovery
    char mac_text[16];       // 12 upper-case hex digits
    char pwa_text[16];       // "XXXXXX-0XX"
    char table_line[81];     // the adapter's line of the table
};

struct AdapterTable {
    AdapterRecord records[MAX_ADAPTERS];
};

extern AdapterTable adapter_table;

struct PciIdPair {
    uint16_t vendor_id;
    uint16_t device_id;
};

inline uint16_t pci_id_vendor(uint32_t pci_id) { return static_cast<uint16_t>(pci_id & 0xFFFF); }
inline uint16_t pci_id_device(uint32_t pci_id) { return static_cast<uint16_t>(pci_id >> 16); }
