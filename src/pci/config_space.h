// A PCI function's configuration space header: the registers the program
// reads and writes (dword offsets) and their bits.
#pragma once

#include <stdint.h>

constexpr uint16_t PCI_REG_ID = 0x00;           // vendor ID in bits 0-15, device ID in 16-31
constexpr uint16_t PCI_REG_COMMAND = 0x04;      // command register in bits 0-15
constexpr uint16_t PCI_REG_CLASS = 0x08;        // revision in bits 0-7, class code above
constexpr uint16_t PCI_REG_HEADER_TYPE = 0x0E;  // read as the dword at 0x0C
constexpr uint16_t PCI_REG_BAR0 = 0x10;
constexpr uint16_t PCI_REG_BAR1 = 0x14;

// What a function that is not there answers to every read.
constexpr uint32_t PCI_NO_FUNCTION = 0xFFFFFFFF;

constexpr uint32_t PCI_COMMAND_IO = 0x0001;
constexpr uint32_t PCI_COMMAND_MEMORY = 0x0002;
constexpr uint32_t PCI_COMMAND_BUS_MASTER = 0x0004;

constexpr uint32_t PCI_HEADER_MULTI_FUNCTION = 0x00800000;  // bit 7 of the header-type byte

// The address bits of a BAR: below them its flags. Ports on a PC have 16 bits.
constexpr uint32_t PCI_IO_BAR_MASK = 0xFFFC;
constexpr uint32_t PCI_MEMORY_BAR_MASK = 0xFFFFFFF0;
