// The serial EEPROM parts the adapters carry, one row each: how many 16-bit
// words the part holds and how many address bits its commands take. What a
// part's commands look like and how far the size probe counts follow from
// the address width.
#pragma once

#include <stdint.h>

struct EepromPart {
    const char* name;  // the part as its maker numbers it
    int16_t words;
    uint8_t address_bits;
};

constexpr EepromPart EEPROM_PARTS[] = {
    {"93C46", 64, 6},
    // Takes 8 address bits but ignores the top one (eeprom/part_size.h).
    {"93C56", 128, 8},
    {"93C66", 256, 8},
};

namespace eeprom_parts_detail {
constexpr const EepromPart& largest() {
    const EepromPart* best = &EEPROM_PARTS[0];
    for (const EepromPart& part : EEPROM_PARTS) {
        if (part.words > best->words) best = &part;
    }
    return *best;
}
}  // namespace eeprom_parts_detail

// The largest part: every buffer that holds a whole EEPROM has this many
// words, and no word offset reaches it.
constexpr int16_t EEPROM_MAX_WORDS = eeprom_parts_detail::largest().words;
constexpr uint8_t EEPROM_MAX_ADDRESS_BITS = eeprom_parts_detail::largest().address_bits;

// Whether some part holds exactly this many words.
constexpr bool eeprom_is_part_size(uint32_t words) {
    for (const EepromPart& part : EEPROM_PARTS) {
        if (static_cast<uint32_t>(part.words) == words) return true;
    }
    return false;
}

// Address bits the part of `size` words takes; a size no part has is
// addressed as the largest part is.
constexpr int eeprom_address_bits(int16_t size) {
    for (const EepromPart& part : EEPROM_PARTS) {
        if (part.words == size) return part.address_bits;
    }
    return EEPROM_MAX_ADDRESS_BITS;
}
