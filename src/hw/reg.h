// Device registers reached through an adapter's access profile: which address
// space (I/O ports or physical memory) and which width (8, 16 or 32 bits).
#pragma once

#include <stdint.h>

using AccessProfile = uint16_t;

constexpr AccessProfile ACCESS_DWORD = 0x0400;  // 32-bit accesses (tested first)
constexpr AccessProfile ACCESS_WORD = 0x0200;   // 16-bit accesses
constexpr uint8_t SPACE_MEMORY = 0x01;          // low byte exactly 1: physical memory

constexpr AccessProfile PROFILE_IO_BYTE = 0x0100;    // port I/O, byte wide
constexpr AccessProfile PROFILE_MEM_DWORD = 0x0401;  // physical memory, dword wide

// One access at the profile's width; narrower reads come back zero-extended,
// narrower writes drop the upper bits. In port space only the low 16 bits of
// the address count.
uint32_t reg_read(uint32_t address, AccessProfile profile);
void reg_write(uint32_t address, uint32_t value, AccessProfile profile);
