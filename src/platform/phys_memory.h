// Physical memory, reached byte, word or dword at a time.
#pragma once

#include <stdint.h>

// Physical memory anywhere in the 4 GiB space: one uncached access of exactly
// the given width per call, in program order.
uint8_t phys_read8(uint32_t address);
uint16_t phys_read16(uint32_t address);
uint32_t phys_read32(uint32_t address);
void phys_write8(uint32_t address, uint8_t value);
void phys_write16(uint32_t address, uint16_t value);
void phys_write32(uint32_t address, uint32_t value);
