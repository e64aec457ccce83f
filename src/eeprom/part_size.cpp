#include "eeprom/part_size.h"

#include "eeprom/microwire.h"

namespace {

constexpr int16_t WIDE_PART_WORDS = 256;
constexpr int16_t HALF_WORDS = 128;
// The last word of a 256-word part is word 127 on a 128-word part: the
// checksum word of either.
constexpr uint16_t PROBE_WORD = SIZE_PROBE_WORD;
static_assert(SIZE_PROBE_WORD == WIDE_PART_WORDS - 1, "the probe writes the last word of a 256-word part");
constexpr uint16_t PROBE_ALIAS = HALF_WORDS - 1;

// The same part addressed with all 8 address bits, whatever its size says.
EepromTarget as_wide(const EepromTarget& eeprom) {
    EepromTarget wide = eeprom;
    wide.size = WIDE_PART_WORDS;
    return wide;
}

}  // namespace

void eeprom_size_part(EepromTarget& eeprom) {
    eeprom.size_unsettled = false;
    eeprom.size = eeprom_detect_size(eeprom);
    if (eeprom.size != WIDE_PART_WORDS) return;
    // Word by word, so that a part with data stops at its first words.
    for (uint16_t word = 0; word < HALF_WORDS; ++word) {
        if (eeprom_read_word(eeprom, word) != eeprom_read_word(eeprom, static_cast<uint16_t>(word + HALF_WORDS)))
            return;
    }
    eeprom.size = HALF_WORDS;
    eeprom.size_unsettled = true;
}

bool eeprom_settle_size(EepromTarget& eeprom) {
    if (!eeprom.size_unsettled) return true;
    eeprom.size_unsettled = false;
    const EepromTarget wide = as_wide(eeprom);
    // The halves are equal: word 255 holds this value too.
    const uint16_t old = eeprom_read_word(wide, PROBE_ALIAS);
    // Told apart by the reads below, whatever the write's own check says: a
    // bit that will not program still shows where the write landed.
    eeprom_write_word(wide, PROBE_WORD, static_cast<uint16_t>(~old));
    const uint16_t alias = eeprom_read_word(wide, PROBE_ALIAS);
    const uint16_t last = eeprom_read_word(wide, PROBE_WORD);
    if (alias == old && last == old) {
        eeprom.size_unsettled = true;  // the write failed: no size to go by
        return false;
    }
    if (alias == old) eeprom.size = WIDE_PART_WORDS;
    return eeprom_write_word(wide, PROBE_WORD, old);
}
