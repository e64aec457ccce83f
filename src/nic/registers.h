// The controller's register windows as discovery finds them: which BAR holds
// which window, where the EEPROM control register sits in it, and how it is
// reached. The control register's Microwire bits are in
// eeprom/microwire_bits.h.
#pragma once

#include <stdint.h>

#include "hw/reg.h"
#include "pci/config_space.h"

// Which BAR holds which window (pci/config_space.h has the registers).
constexpr uint16_t REG_MEMORY_BAR = PCI_REG_BAR0;  // the memory window
constexpr uint16_t REG_IO_BAR = PCI_REG_BAR1;      // the I/O window

// The EEPROM control register: a byte in the I/O window, a dword in the
// memory window.
constexpr uint32_t IO_CONTROL_OFFSET = 0x0E;
constexpr AccessProfile IO_CONTROL_PROFILE = PROFILE_IO_BYTE;
constexpr uint32_t MEMORY_CONTROL_OFFSET = 0x10;
constexpr AccessProfile MEMORY_CONTROL_PROFILE = PROFILE_MEM_DWORD;
// Controllers reached through the memory window carry a 64-word part, which
// is not probed.
constexpr int16_t MEMORY_WINDOW_EEPROM_WORDS = 64;
