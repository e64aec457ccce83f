// How many words the part really has. The size probe counts address bits, and
// a 128-word part (93C56) takes 8 of them like a 256-word one (93C66) but
// ignores the top one: writing its "word 128" writes word 0. Taking such a
// part for 256 words would program or sum every word twice, the second time
// over the first half.
#pragma once

#include "eeprom/eeprom_target.h"

// Probes the address width (eeprom_detect_size) and, when it says 256 words,
// compares the two halves: any word of 128-255 that differs from its word in
// 0-127 proves a 256-word part. Equal halves are taken as 128 words, without
// writing anything, and the target is marked unsettled: reading 128 words
// loses nothing, since the upper half repeats the lower.
void eeprom_size_part(EepromTarget& eeprom);

// The word the size probe writes, as a part addressed with 8 bits names it.
constexpr uint16_t SIZE_PROBE_WORD = 255;

// Before the first write to an unsettled part: writes the last word (255)
// with a value other than word 127's, the same word on a 128-word part, and
// reads word 127 back. Changed, the part has 128 words; unchanged while word
// 255 took the value, 256. Either way word 255 then gets its old value back.
// On both kinds of part that word is the checksum word, which every writing
// operation rewrites in the end anyway, so a run cut off inside the probe
// leaves at most the checksum word wrong.
// False when the old value could not be put back, and when the write showed
// in neither word: the part took no write at all, so its size is not known
// (a 256-word part whose last word will not program looks just so) and it
// stays unsettled; nothing may be written to it on a guess.
bool eeprom_settle_size(EepromTarget& eeprom);
