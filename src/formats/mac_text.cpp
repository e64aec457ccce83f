/*
 * Converts hexadecimal MAC text to bytes and packs byte pairs into EEPROM words, low byte first:
 * 00 1B gives 0x1B00.
 */
#include "formats/mac_text.h"

#include "base/hex_digits.h"

void mac_text_to_bytes(const char* text, uint8_t* bytes) {
    for (int k = 0; k < MAC_BYTES; ++k) {
        const int high = hex_digit_value(text[2 * k]);
        const int low = hex_digit_value(text[2 * k + 1]);
        bytes[k] = static_cast<uint8_t>((high << 4) | low);
    }
}

uint16_t mac_word(const uint8_t* bytes, int k) { return static_cast<uint16_t>(bytes[2 * k] | (bytes[2 * k + 1] << 8)); }
