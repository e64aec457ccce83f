// Processor port input and output, and whether the machine has PCI behind
// its configuration ports.
#pragma once

#include <stdint.h>

// Processor port I/O: one access of exactly the given width per call, in
// program order. Ports nobody decodes read back all ones.
uint8_t port_in8(uint16_t port);
uint16_t port_in16(uint16_t port);
uint32_t port_in32(uint16_t port);
void port_out8(uint16_t port, uint8_t value);
void port_out16(uint16_t port, uint16_t value);
void port_out32(uint16_t port, uint32_t value);

// Whether the machine has PCI at all, asked before any configuration access.
// On a BIOS PC the firmware's BIOS32 service directory tells; elsewhere the
// firmware or the operating system does.
bool platform_has_pci();
