// The BIOS32 service directory: a 16-byte header "_32_" whose bytes sum to 0
// somewhere in the BIOS area. Its presence is what tells the program that the
// firmware knows PCI; the directory itself is never called.
#pragma once

constexpr unsigned long BIOS_AREA_START = 0xE0000;
constexpr unsigned long BIOS_AREA_LAST_HEADER = 0xFFFF0;  // a header must fit below 1 MiB

bool bios32_directory_present();
