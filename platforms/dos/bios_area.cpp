// The system BIOS area lies below 1 MiB, where a real-mode segment reaches
// it without any mode switch: segment = address / 16, offset = address % 16.
#include "platform/platform.h"
#include "platforms/x86/bios32.h"

namespace {
constexpr uint32_t PARAGRAPH_SHIFT = 4;
constexpr uint32_t PARAGRAPH_MASK = 0xF;
}  // namespace

uint8_t bios_area_read8(uint32_t address) {
    const uint16_t segment = static_cast<uint16_t>(address >> PARAGRAPH_SHIFT);
    const uint32_t offset = address & PARAGRAPH_MASK;
    uint8_t value;
    __asm__ volatile(
        "pushw %%es\n\t"
        "movw %w1, %%es\n\t"
        "movb %%es:(%2), %0\n\t"
        "popw %%es"
        : "=&q"(value)
        : "r"(segment), "r"(offset)
        : "memory");
    return value;
}

// DOS runs on a BIOS: its BIOS32 service directory tells whether there is PCI.
bool platform_has_pci() { return bios32_directory_present(); }
