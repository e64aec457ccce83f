// The system BIOS area lies below 1 MiB, where a real-mode segment reaches
// it without any mode switch: segment = address / 16, offset = address % 16.
#include "dos_services.h"
#include "platform/ports.h"
#include "platforms/x86/bios32.h"

namespace {
constexpr uint32_t PARAGRAPH_SHIFT = 4;
constexpr uint32_t PARAGRAPH_MASK = 0xF;
}  // namespace

uint8_t bios_area_read8(uint32_t address) {
    return dos_far_read8(static_cast<uint16_t>(address >> PARAGRAPH_SHIFT),
                         static_cast<uint16_t>(address & PARAGRAPH_MASK));
}

// DOS runs on a BIOS: its BIOS32 service directory tells whether there is PCI.
bool platform_has_pci() { return bios32_directory_present(); }
