/*
 * Computes, reads and writes the checksum word. An update reads the stored words into one shared
 * buffer, sums all but the last and writes the difference to the target there, so it must follow
 * any other word changes.
 */
#include "eeprom/checksum.h"

#include "eeprom/eeprom_parts.h"
#include "eeprom/eeprom_words.h"

uint16_t checksum_sum(const uint16_t* words, int count) {
    uint16_t sum = 0;
    for (int i = 0; i < count; ++i) sum = static_cast<uint16_t>(sum + words[i]);
    return sum;
}

// The subtraction wraps at 16 bits: a sum of 0xC000 gives 0xFABA, and the two add up to 0xBABA
// again.
uint16_t checksum_for_image(const uint16_t* words, int size) {
    if (size <= 0) return CHECKSUM_TARGET;
    return static_cast<uint16_t>(CHECKSUM_TARGET - checksum_sum(words, size - 1));
}

namespace {

// Too large for the stack of a small machine.
uint16_t checksum_words[EEPROM_MAX_WORDS];

}  // namespace

uint16_t eeprom_compute_checksum(const EepromTarget& eeprom) {
    if (eeprom.size <= 0) return CHECKSUM_TARGET;
    const int16_t size = eeprom.size > EEPROM_MAX_WORDS ? EEPROM_MAX_WORDS : eeprom.size;
    eeprom_read_words(eeprom, 0, checksum_words, size);
    return checksum_for_image(checksum_words, size);
}

uint16_t eeprom_read_checksum(const EepromTarget& eeprom) {
    return eeprom_read_word(eeprom, static_cast<uint16_t>(eeprom.size - 1));
}

bool eeprom_write_checksum(const EepromTarget& eeprom, uint16_t value) {
    if (eeprom.size <= 0) return false;
    return eeprom_write_word(eeprom, static_cast<uint16_t>(eeprom.size - 1), value);
}

bool eeprom_update_checksum(const EepromTarget& eeprom, uint16_t* checksum) {
    const uint16_t value = eeprom_compute_checksum(eeprom);
    // Handed over before the write, so the caller has the value even when writing fails.
    if (checksum != nullptr) *checksum = value;
    return eeprom_write_checksum(eeprom, value);
}
