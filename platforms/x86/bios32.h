// The BIOS32 service directory: a 16-byte header "_32_" whose bytes sum to 0
// somewhere in the BIOS area. On a PC whose firmware is a BIOS its presence is
// what tells that the machine has PCI; the directory itself is never called.
#pragma once

#include <stdint.h>

constexpr unsigned long BIOS_AREA_START = 0xE0000;
constexpr unsigned long BIOS_AREA_LAST_HEADER = 0xFFFF0;  // a header must fit below 1 MiB

// One byte of the system BIOS area, physical 0xE0000 to 0xFFFFF; each backend
// that searches the directory defines it.
uint8_t bios_area_read8(uint32_t address);

bool bios32_directory_present();
