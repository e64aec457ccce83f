// Port I/O where the program may use IN and OUT itself: real-mode DOS and a
// UEFI application, which runs at the processor's most privileged level.
// One access of the given width per call, in program order.
#include "platform/ports.h"
#include "platforms/x86/x86_io.h"

uint8_t port_in8(uint16_t port) { return x86_in8(port); }
uint16_t port_in16(uint16_t port) { return x86_in16(port); }
uint32_t port_in32(uint16_t port) { return x86_in32(port); }
void port_out8(uint16_t port, uint8_t value) { x86_out8(port, value); }
void port_out16(uint16_t port, uint16_t value) { x86_out16(port, value); }
void port_out32(uint16_t port, uint32_t value) { x86_out32(port, value); }
