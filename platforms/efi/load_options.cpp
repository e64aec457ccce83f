#include "platforms/efi/load_options.h"

#include <stdint.h>

namespace {

constexpr uint16_t TAB = 0x09;
constexpr uint16_t FIRST_PRINTABLE = 0x20;
constexpr uint16_t LAST_PRINTABLE = 0x7E;

bool is_text(uint16_t character) {
    return character == TAB || (character >= FIRST_PRINTABLE && character <= LAST_PRINTABLE);
}

// UCS-2 is little-endian on the PC; the options need not be aligned.
uint16_t character_at(const uint8_t* bytes, size_t index) {
    return static_cast<uint16_t>(bytes[2 * index] | bytes[2 * index + 1] << 8);
}

}  // namespace

LoadOptionsText load_options_text(const void* options, size_t bytes, char* line, size_t capacity, size_t& length) {
    length = 0;
    if (options == nullptr || bytes < 2 || bytes % 2 != 0) return LOAD_OPTIONS_NONE;
    const uint8_t* data = static_cast<const uint8_t*>(options);
    const size_t characters = bytes / 2;
    size_t count = 0;
    while (count < characters && character_at(data, count) != 0) {
        if (!is_text(character_at(data, count))) return LOAD_OPTIONS_NONE;
        ++count;
    }
    if (count == 0) return LOAD_OPTIONS_NONE;
    if (count > capacity) return LOAD_OPTIONS_TOO_LONG;
    for (size_t i = 0; i < count; ++i) line[i] = static_cast<char>(character_at(data, i));
    line[count] = '\0';
    length = count;
    return LOAD_OPTIONS_TEXT;
}
