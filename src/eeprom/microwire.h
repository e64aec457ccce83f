// The adapter's serial EEPROM (16-bit words, Microwire interface), driven bit
// by bit through the controller's EEPROM control register.
#pragma once

#include <stdint.h>

#include "eeprom/eeprom_parts.h"
#include "eeprom/eeprom_target.h"

// Bits of the EEPROM control register; every other bit is written back as read.
constexpr uint32_t MW_SK = 0x01;  // serial clock
constexpr uint32_t MW_CS = 0x02;  // chip select, active high
constexpr uint32_t MW_DI = 0x04;  // data into the EEPROM
constexpr uint32_t MW_DO = 0x08;  // data out of the EEPROM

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

// Pauses, in timer clocks of 838 ns.
constexpr uint16_t MW_DI_SETUP_CLOCKS = 1;
constexpr uint16_t MW_CLOCK_HALF_CLOCKS = 2;
constexpr uint16_t MW_READ_HALF_CLOCKS = 1;
constexpr uint16_t MW_CS_LOW_CLOCKS = 50;
constexpr uint16_t MW_READY_FIRST_CLOCKS = 100;
constexpr uint16_t MW_READY_POLL_CLOCKS = 10;
constexpr uint16_t MW_READY_POLLS = 10000;
// The size probe's bit steps are timed by the processor, not the timer.
constexpr uint32_t MW_SLOW_STEP_ROUNDS = 4096;

// Reads count consecutive words from `first`, one READ command each.
void eeprom_read_words(const EepromTarget& eeprom, uint16_t first, uint16_t* words, int16_t count);
uint16_t eeprom_read_word(const EepromTarget& eeprom, uint16_t offset);
// Erases, writes and reads back one word. True when the word was programmed
// and reads back as written.
bool eeprom_write_word(const EepromTarget& eeprom, uint16_t address, uint16_t value);
// Number of words (2 to EEPROM_MAX_WORDS), from how many address bits the part takes
// before it answers with its dummy zero; 0 when it never answers. The
// target's size is not used.
int16_t eeprom_detect_size(const EepromTarget& eeprom);
