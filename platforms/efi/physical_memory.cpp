// UEFI maps memory one to one while boot services run: a physical address
// is the pointer to it, the lowest 4 GiB included. The firmware maps device
// registers uncached.
#include "platform/phys_memory.h"
#include "platforms/x86/x86_mem.h"

namespace {
volatile uint8_t* at(uint32_t address) { return reinterpret_cast<volatile uint8_t*>(static_cast<uintptr_t>(address)); }
}  // namespace

uint8_t phys_read8(uint32_t address) { return x86_load8(at(address)); }
uint16_t phys_read16(uint32_t address) { return x86_load16(at(address)); }
uint32_t phys_read32(uint32_t address) { return x86_load32(at(address)); }
void phys_write8(uint32_t address, uint8_t value) { x86_store8(at(address), value); }
void phys_write16(uint32_t address, uint16_t value) { x86_store16(at(address), value); }
void phys_write32(uint32_t address, uint32_t value) { x86_store32(at(address), value); }
