// MAC addresses as text: 12 hexadecimal digits, most significant first.
#pragma once

#include <stdint.h>

#include "nic/eeprom_map.h"

constexpr int MAC_TEXT_DIGITS = 12;
constexpr int MAC_BYTES = 6;

// The 6 address bytes of the first 12 characters, which must be hexadecimal
// digits: byte k is digits 2k and 2k+1.
void mac_text_to_bytes(const char* text, uint8_t* bytes);
// EEPROM word k holds byte 2k in its low half and byte 2k+1 in its high half.
uint16_t mac_word(const uint8_t* bytes, int k);
