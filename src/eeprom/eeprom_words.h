// The EEPROM's words as every operation reads and writes them, whoever moves
// them (eeprom/word_provider.h): the functions go through the provider the
// target names.
#pragma once

#include <stdint.h>

#include "eeprom/eeprom_target.h"

// Reads count consecutive words from `first`.
void eeprom_read_words(const EepromTarget& eeprom, uint16_t first, uint16_t* words, int16_t count);
uint16_t eeprom_read_word(const EepromTarget& eeprom, uint16_t offset);
// Writes one word and reads it back. True when the word was programmed and
// reads back as written.
bool eeprom_write_word(const EepromTarget& eeprom, uint16_t address, uint16_t value);
// Writes `count` words from `first`; took[k] tells whether word first + k
// took. True when every word took.
bool eeprom_write_words(const EepromTarget& eeprom, uint16_t first, const uint16_t* values, int16_t count, bool* took);
