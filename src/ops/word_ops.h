// Single words of the EEPROM: read one, write one, clear or set bits in one.
// Each prints its lines with the adapter number and returns a result code
// (ops/op_result.h). An offset outside the EEPROM, or an adapter whose EEPROM
// size is unknown, is refused before anything reaches the part.
#pragma once

#include <stdint.h>

#include "nic/adapter.h"

constexpr const char* MSG_WORD = " %i  Word 0x%X = 0x%04X\n";
constexpr const char* MSG_UPDATING_CHECKSUM = " %i  Updating checksum...";
constexpr const char* MSG_DONE = "Done.\n";

uint16_t op_read_word(const AdapterRecord& record, uint16_t number, uint16_t offset);
// OP_OK when the word and (unless no_checksum) the checksum word were
// written and the word reads back as it must: the value, or for the checksum
// word itself the checksum the update wrote over it. OP_WRITE_FAILED
// otherwise, always after MSG_WRITE_FAILED for some word.
uint16_t op_write_word(AdapterRecord& record, uint16_t number, uint16_t offset, uint16_t value, bool no_checksum);

// How a mask changes a word: its bits set, or its bits cleared.
enum BitChange : uint8_t { BITS_SET, BITS_CLEAR };
inline uint16_t bits_changed(uint16_t word, uint16_t mask, BitChange change) {
    return change == BITS_SET ? static_cast<uint16_t>(word | mask) : static_cast<uint16_t>(word & ~mask);
}

// -SB and -CB: the word at the offset with the mask's bits set or cleared.
uint16_t op_change_bits(AdapterRecord& record, uint16_t number, uint16_t offset, uint16_t mask, BitChange change,
                        bool no_checksum);

// What -WW, -CB and -SB share once the new word is known: write it, bring the
// checksum up to date unless asked not to, read the word back and show it.
uint16_t op_store_word(const AdapterRecord& record, uint16_t number, uint16_t offset, uint16_t value, bool no_checksum);
