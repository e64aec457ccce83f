// A machine without hardware, for the machine-file loader's target: the
// loader builds the built-in machine with the core's checksum rule, whose
// file also holds the EEPROM operations, so the linker asks for the port and
// memory accesses they use. Nothing the loader does reaches them; were it to,
// the target stops at once.
#include "platform/platform.h"

namespace {

[[noreturn]] void no_hardware() { __builtin_trap(); }

}  // namespace

uint8_t port_in8(uint16_t) { no_hardware(); }
uint16_t port_in16(uint16_t) { no_hardware(); }
uint32_t port_in32(uint16_t) { no_hardware(); }
void port_out8(uint16_t, uint8_t) { no_hardware(); }
void port_out16(uint16_t, uint16_t) { no_hardware(); }
void port_out32(uint16_t, uint32_t) { no_hardware(); }
uint8_t phys_read8(uint32_t) { no_hardware(); }
uint16_t phys_read16(uint32_t) { no_hardware(); }
uint32_t phys_read32(uint32_t) { no_hardware(); }
void phys_write8(uint32_t, uint8_t) { no_hardware(); }
void phys_write16(uint32_t, uint16_t) { no_hardware(); }
void phys_write32(uint32_t, uint32_t) { no_hardware(); }
uint16_t pit_read_counter() { no_hardware(); }
void cpu_spin(uint32_t) { no_hardware(); }
