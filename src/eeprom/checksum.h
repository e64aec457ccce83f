// The checksum word: the last word of the EEPROM, chosen so that all words
// add up (16 bits, carries dropped) to CHECKSUM_TARGET.
#pragma once

#include <stdint.h>

#include "eeprom/eeprom_target.h"

constexpr uint16_t CHECKSUM_TARGET = 0xBABA;

// The 16-bit sum of the first `count` words.
uint16_t checksum_sum(const uint16_t* words, int count);
// The checksum word for an EEPROM holding these words (the last one ignored).
uint16_t checksum_for_image(const uint16_t* words, int size);

// The checksum word the words now stored call for. A size of 0 covers no
// words at all and gives CHECKSUM_TARGET without touching the part.
uint16_t eeprom_compute_checksum(const EepromTarget& eeprom);
// The word now stored at size - 1.
uint16_t eeprom_read_checksum(const EepromTarget& eeprom);
// Writes the value into word size - 1; true when it was written and verified.
// With a size of 0 there is no checksum word: nothing is written, false.
bool eeprom_write_checksum(const EepromTarget& eeprom, uint16_t value);
// Computes and writes the checksum word; true when it was written and
// verified. `checksum`, when given, gets the value the word must now hold.
bool eeprom_update_checksum(const EepromTarget& eeprom, uint16_t* checksum = nullptr);
