// What every operation checks before it touches an adapter's EEPROM. The part
// takes only the low 6 or 8 bits of a word address, so an offset beyond its
// last word would silently land on another word (offset 64 of a 64-word part
// is word 0, the start of the MAC address); and an adapter whose EEPROM never
// answered the size probe may have no part at all, or no register window.
// A part whose size is not settled yet (eeprom/part_size.h) is sized before
// the first write, so that the offset check and every write see its real size.
#pragma once

#include <stdint.h>

#include "nic/adapter.h"

constexpr const char* MSG_SIZE_UNKNOWN = "\n %i  ERROR: EEPROM size unknown, EEPROM not accessed.";
constexpr const char* MSG_OFFSET_OUTSIDE =
    "\n %i  ERROR: Word 0x%X is outside the %i-word EEPROM, EEPROM not accessed.";

// OP_OK when the adapter's EEPROM size is known; otherwise prints
// MSG_SIZE_UNKNOWN with the adapter number and returns OP_READ_FAILED.
uint16_t op_check_eeprom(const AdapterRecord& record, uint16_t number);
// As op_check_eeprom, and also OP_BAD_PARAMETER (after MSG_OFFSET_OUTSIDE)
// when the offset is not one of the EEPROM's words.
uint16_t op_check_word(const AdapterRecord& record, uint16_t number, uint16_t offset);

// The same checks before an operation writes, after settling the size of a
// part whose two halves read the same. OP_WRITE_FAILED (after
// MSG_WRITE_FAILED for the probed word) when the size probe could not put
// its word back.
uint16_t op_prepare_write(AdapterRecord& record, uint16_t number);
uint16_t op_prepare_word_write(AdapterRecord& record, uint16_t number, uint16_t offset);
