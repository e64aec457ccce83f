// Machine files: a PC described as JSON text, the way the virtual PC
// (keston-sim) loads one (docs/machine-file.md). The utility writes one to
// capture the PC it runs on: how configuration space is reached, every PCI
// function the scan saw with its configuration header, each adapter's EEPROM
// and the date. Written as it goes, one function after another, through a
// text writer: no function list is kept, so a capture of any size fits the
// fixed buffers of the smallest machine.
#pragma once

#include <stdint.h>

#include "formats/text_file.h"
#include "platform/files.h"

// The base address registers a header can hold (type 0; a bridge has fewer).
constexpr int MACHINE_BAR_COUNT = 6;
// Where a capture puts the BIOS32 service directory header when the PC's
// way to PCI was open, whatever the firmware had: a scan that the virtual PC
// makes only when it finds that header then runs as it ran on the PC (a
// Linux PC without the header, say, reached PCI all the same).
constexpr uint32_t MACHINE_BIOS32_ADDRESS = 0xF0000;

struct MachineHead {
    bool has_pci;     // false: the scan never ran (no BIOS32 directory, no PCI)
    bool mechanism1;  // the configuration mechanisms the scan used
    bool mechanism2;
    LocalDate date;
};

// One function's configuration header as read, dword by dword.
struct MachineFunction {
    uint16_t bus;
    uint16_t device;
    uint16_t function;
    uint32_t id;              // register 0x00: vendor ID, device ID
    uint32_t command_status;  // register 0x04
    uint32_t class_revision;  // register 0x08
    uint32_t header_dword;    // register 0x0C: the header type in bits 16-23
    uint32_t bars[MACHINE_BAR_COUNT];
    uint8_t bar_count;  // how many of bars[] the header type has
};

// An adapter's EEPROM as the utility read it.
struct MachineEeprom {
    int16_t size;           // words; 0: no part answered the size probe, or the driver gave no part's length
    const uint16_t* words;  // size words from word 0
    // The words came through the operating system's network driver, which
    // gave the EEPROM this length. The file then gives the adapter that
    // driver, so that the virtual PC moves the words the same way and needs
    // no register window (a card the driver has may show none).
    bool through_driver;
    uint32_t driver_bytes;
};

struct MachineFileWriter {
    TextWriter* text;
    uint16_t functions;  // written so far
};

// How many base address registers a header of this type byte has.
uint8_t machine_bar_count(uint8_t header_type);

void machine_file_begin(MachineFileWriter& writer, TextWriter& text, const MachineHead& head);
// One function; `eeprom` for an adapter whose EEPROM was reached, nullptr
// for every other function.
void machine_file_function(MachineFileWriter& writer, const MachineFunction& function, const MachineEeprom* eeprom);
void machine_file_end(MachineFileWriter& writer);
