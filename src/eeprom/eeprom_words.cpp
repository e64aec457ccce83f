/*
 * Hands word reads and writes to the target's provider, looked up afresh on each call, so no state
 * is kept here.
 */
#include "eeprom/eeprom_words.h"

namespace {

const EepromWordProvider& provider_of(const EepromTarget& eeprom) {
    return eeprom.provider != nullptr ? *eeprom.provider : MICROWIRE_WORDS;
}

}  // namespace

void eeprom_read_words(const EepromTarget& eeprom, uint16_t first, uint16_t* words, int16_t count) {
    provider_of(eeprom).read_words(eeprom, first, words, count);
}

uint16_t eeprom_read_word(const EepromTarget& eeprom, uint16_t offset) {
    uint16_t word = 0;
    eeprom_read_words(eeprom, offset, &word, 1);
    return word;
}

bool eeprom_write_word(const EepromTarget& eeprom, uint16_t address, uint16_t value) {
    bool took = false;
    provider_of(eeprom).write_words(eeprom, address, &value, 1, &took);
    return took;
}

bool eeprom_write_words(const EepromTarget& eeprom, uint16_t first, const uint16_t* values, int16_t count, bool* took) {
    provider_of(eeprom).write_words(eeprom, first, values, count, took);
    // The provider has already tried each word, so stopping at the first failure still leaves
    // took[] filled for the caller. A count of 0 gives true.
    for (int16_t k = 0; k < count; ++k) {
        if (!took[k]) return false;
    }
    return true;
}
