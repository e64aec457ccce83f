// The controller's register windows as discovery finds them: which BAR holds
// which window, where the EEPROM control register sits in it, and how it is
// reached. The control register's Microwire bits are in eeprom/microwire.h.
#pragma once

#include <stdint.h>

#include "hw/reg.h"

// Configuration registers.
constexpr uint16_t REG_COMMAND = 0x04;
constexpr uint16_t REG_MEMORY_BAR = 0x10;  // BAR 0: the memory window
constexpr uint16_t REG_IO_BAR = 0x14;      // BAR 1: the I/O window

constexpr uint32_t COMMAND_IO = 0x0001;
constexpr uint32_t COMMAND_MEMORY = 0x0002;
constexpr uint32_t COMMAND_BUS_MASTER = 0x0004;

constexpr uint32_t IO_BAR_MASK = 0xFFFC;
constexpr uint32_t MEMORY_BAR_MASK = 0xFFFFFFF0;

// The EEPROM control register: a byte in the I/O window, a dword in the
// memory window.
constexpr uint32_t IO_CONTROL_OFFSET = 0x0E;
constexpr AccessProfile IO_CONTROL_PROFILE = PROFILE_IO_BYTE;
constexpr uint32_t MEMORY_CONTROL_OFFSET = 0x10;
constexpr AccessProfile MEMORY_CONTROL_PROFILE = PROFILE_MEM_DWORD;
// Controllers reached through the memory window carry a 64-word part, which
// is not probed.
constexpr int16_t MEMORY_WINDOW_EEPROM_WORDS = 64;
