/*
 * Carries out one register access by picking a port or physical memory routine from the profile's
 * space and width. Reads and writes decode the profile through the same two helpers, so a given
 * profile reaches a register the same way in both directions: 0x0401 uses 32-bit memory accesses
 * and 0x0100 byte-wide port accesses.
 */
#include "hw/reg.h"

#include "platform/phys_memory.h"
#include "platform/ports.h"

namespace {

enum class Width { Byte, Word, Dword };

Width profile_width(AccessProfile profile) {
    // The order decides when both width bits are set: 0x0600 is dword. With neither set the width
    // is a byte.
    if (profile & ACCESS_DWORD) return Width::Dword;
    if (profile & ACCESS_WORD) return Width::Word;
    return Width::Byte;
}

// Compares the whole low byte, not one bit: 0x0403 is port space.
bool profile_is_memory(AccessProfile profile) { return (profile & 0xFF) == SPACE_MEMORY; }

}  // namespace

uint32_t reg_read(uint32_t address, AccessProfile profile) {
    const Width width = profile_width(profile);
    if (profile_is_memory(profile)) {
        switch (width) {
            case Width::Dword: return phys_read32(address);
            case Width::Word: return phys_read16(address);
            case Width::Byte: return phys_read8(address);
        }
    }
    // The upper address bits are dropped for ports: 0x1C00E becomes port 0xC00E.
    const uint16_t port = static_cast<uint16_t>(address);
    switch (width) {
        case Width::Dword: return port_in32(port);
        case Width::Word: return port_in16(port);
        case Width::Byte: return port_in8(port);
    }
    return 0xFFFFFFFF;
}

void reg_write(uint32_t address, uint32_t value, AccessProfile profile) {
    const Width width = profile_width(profile);
    if (profile_is_memory(profile)) {
        switch (width) {
            case Width::Dword: phys_write32(address, value); return;
            case Width::Word: phys_write16(address, static_cast<uint16_t>(value)); return;
            case Width::Byte: phys_write8(address, static_cast<uint8_t>(value)); return;
        }
    }
    const uint16_t port = static_cast<uint16_t>(address);
    switch (width) {
        case Width::Dword: port_out32(port, value); return;
        case Width::Word: port_out16(port, static_cast<uint16_t>(value)); return;
        case Width::Byte: port_out8(port, static_cast<uint8_t>(value)); return;
    }
}
