#include "eeprom/checksum.h"

#include "eeprom/microwire.h"

uint16_t checksum_sum(const uint16_t* words, int count) {
    uint16_t sum = 0;
    for (int i = 0; i < count; ++i) sum = static_cast<uint16_t>(sum + words[i]);
    return sum;
}

uint16_t checksum_for_image(const uint16_t* words, int size) {
    if (size <= 0) return CHECKSUM_TARGET;
    return static_cast<uint16_t>(CHECKSUM_TARGET - checksum_sum(words, size - 1));
}

uint16_t eeprom_compute_checksum(uint32_t control, int16_t size, AccessProfile profile) {
    if (size <= 0) return CHECKSUM_TARGET;
    if (size > EEPROM_MAX_WORDS) size = EEPROM_MAX_WORDS;
    uint16_t words[EEPROM_MAX_WORDS];
    eeprom_read_words(control, size, 0, words, size, profile);
    return checksum_for_image(words, size);
}

uint16_t eeprom_read_checksum(uint32_t control, int16_t size, AccessProfile profile) {
    uint16_t word = 0;
    eeprom_read_words(control, size, static_cast<uint16_t>(size - 1), &word, 1, profile);
    return word;
}

bool eeprom_write_checksum(uint32_t control, int16_t size, uint16_t value, AccessProfile profile) {
    if (size <= 0) return false;
    return eeprom_write_word(control, size, static_cast<uint16_t>(size - 1), value, profile);
}

uint16_t eeprom_update_checksum(const EepromTarget& eeprom) {
    const uint16_t checksum = eeprom_compute_checksum(eeprom.control, eeprom.size, eeprom.profile);
    return eeprom_write_checksum(eeprom.control, eeprom.size, checksum, eeprom.profile) ? 0 : 6;
}
