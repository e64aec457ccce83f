/*
 * Looks through the BIOS area for the first header that has both the signature and a valid
 * checksum; either one alone is not enough.
 */
#include "platforms/x86/bios32.h"

#include <stdint.h>

namespace {

constexpr uint8_t SIGNATURE[4] = {'_', '3', '2', '_'};
constexpr uint32_t HEADER_LENGTH = 16;

bool signature_at(uint32_t address) {
    for (uint32_t i = 0; i < sizeof SIGNATURE; ++i) {
        if (bios_area_read8(address + i) != SIGNATURE[i]) return false;
    }
    return true;
}

bool header_sums_to_zero(uint32_t address) {
    uint8_t sum = 0;
    // The cast keeps the sum modulo 256, so 255 plus 1 counts as 0.
    for (uint32_t i = 0; i < HEADER_LENGTH; ++i) sum = static_cast<uint8_t>(sum + bios_area_read8(address + i));
    return sum == 0;
}

}  // namespace

bool bios32_directory_present() {
    // Every byte address counts, not only paragraph boundaries.
    for (uint32_t address = BIOS_AREA_START; address <= BIOS_AREA_LAST_HEADER; ++address) {
        // The signature goes first, so the 16 bytes are summed only where it matches.
        if (signature_at(address) && header_sums_to_zero(address)) return true;
    }
    return false;
}
