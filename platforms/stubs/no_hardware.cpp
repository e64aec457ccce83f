// A machine without hardware: no PCI, every port and memory read gives all
// ones as an empty bus does, writes go nowhere, and the timer counter runs
// so that a pause still ends. For a backend that reaches no device (and for
// programs and tests that link the core but never touch an adapter).
#include "platform/phys_memory.h"
#include "platform/ports.h"
#include "platform/timer.h"

namespace {

uint16_t counter = 0;

}  // namespace

uint8_t port_in8(uint16_t) { return 0xFF; }
uint16_t port_in16(uint16_t) { return 0xFFFF; }
uint32_t port_in32(uint16_t) { return 0xFFFFFFFF; }
void port_out8(uint16_t, uint8_t) {}
void port_out16(uint16_t, uint16_t) {}
void port_out32(uint16_t, uint32_t) {}
uint8_t phys_read8(uint32_t) { return 0xFF; }
uint16_t phys_read16(uint32_t) { return 0xFFFF; }
uint32_t phys_read32(uint32_t) { return 0xFFFFFFFF; }
void phys_write8(uint32_t, uint8_t) {}
void phys_write16(uint32_t, uint16_t) {}
void phys_write32(uint32_t, uint32_t) {}
bool platform_has_pci() { return false; }
// Falls by 2 at every read, as the real counter does at every clock.
uint16_t pit_read_counter() { return counter = static_cast<uint16_t>(counter - 2); }
void cpu_spin(uint32_t) {}
