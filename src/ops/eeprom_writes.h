// Writing an adapter's EEPROM as the operations do it: every word that does
// not take is reported on the spot, and the checksum word follows a change.
#pragma once

#include <stdint.h>

#include "eeprom/eeprom_target.h"

constexpr const char* MSG_WRITE_FAILED = "Error: Writing EEPROM addr %02X failed.";

// Erases, writes and verifies one word; prints MSG_WRITE_FAILED when it did
// not take.
bool op_write_eeprom_word(const EepromTarget& eeprom, uint16_t address, uint16_t value);
// Rewrites the checksum word; prints MSG_WRITE_FAILED when it did not take.
// `checksum`, when given, gets the value the word must now hold.
bool op_update_checksum(const EepromTarget& eeprom, uint16_t* checksum = nullptr);
// Writes `count` words from `first` on, then the checksum word. A word that
// fails does not stop the rest: the operator sees every word that did not
// take, in the order of their addresses. True when every word and the
// checksum word took.
bool op_write_words_and_checksum(const EepromTarget& eeprom, uint16_t first, const uint16_t* values, int count);
