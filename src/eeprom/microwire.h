// The adapter's serial EEPROM (16-bit words, Microwire interface), driven bit
// by bit through the controller's EEPROM control register: the provider
// MICROWIRE_WORDS (eeprom/word_provider.h), which every target has unless
// discovery gave it another. The functions every operation reads and writes
// words with come along (eeprom/eeprom_words.h).
#pragma once

#include <stdint.h>

#include "eeprom/eeprom_parts.h"
#include "eeprom/eeprom_target.h"
#include "eeprom/eeprom_words.h"
#include "eeprom/microwire_bits.h"

// Commands as sent on DI, start bit included.
constexpr uint16_t MW_READ = 0x6;   // 110
constexpr uint16_t MW_WRITE = 0x5;  // 101
constexpr uint16_t MW_ERASE = 0x7;  // 111
constexpr int MW_OPCODE_BITS = 3;
// EWEN and EWDS: start bit, opcode 00, then a code in the address bits:
// 11 (EWEN) or 00 (EWDS) in the top two, the rest don't care. EWDS fills
// them with 1111 from its fifth address bit down, on every width.
constexpr uint16_t MW_EWEN_HEAD = 0x13;  // 1 00 11
constexpr uint16_t MW_EWDS_HEAD = 0x10;  // 1 00 00
constexpr uint16_t MW_EWDS_FILL = 0x0F;
constexpr int MW_CODE_HEAD_BITS = 2;  // the address bits the head takes
constexpr int MW_EWDS_FILL_SHIFT = 6;

// Through MICROWIRE_WORDS a read is one READ command per word, and a write of
// a word erases it, writes it and reads it back, also when it already holds
// the value.
// Number of words (2 to EEPROM_MAX_WORDS), from how many address bits the part takes
// before it answers with its dummy zero; 0 when it never answers. The
// target's size is not used.
int16_t eeprom_detect_size(const EepromTarget& eeprom);
