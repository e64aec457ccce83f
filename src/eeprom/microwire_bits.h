// The Microwire signal steps the EEPROM operations are built from. Each step
// starts from a fresh read of the control register, so it does not depend on
// what the previous step left there.
#pragma once

#include <stdint.h>

#include "eeprom/eeprom_target.h"

// Bits of the EEPROM control register; every other bit is written back as read.
constexpr uint32_t MW_SK = 0x01;  // serial clock
constexpr uint32_t MW_CS = 0x02;  // chip select, active high
constexpr uint32_t MW_DI = 0x04;  // data into the EEPROM
constexpr uint32_t MW_DO = 0x08;  // data out of the EEPROM

// Pauses, in timer clocks (TIMER_CLOCK_NS).
constexpr uint16_t MW_DI_SETUP_CLOCKS = 1;
constexpr uint16_t MW_CLOCK_HALF_CLOCKS = 2;
constexpr uint16_t MW_READ_HALF_CLOCKS = 1;
constexpr uint16_t MW_CS_LOW_CLOCKS = 50;
constexpr uint16_t MW_READY_FIRST_CLOCKS = 100;
constexpr uint16_t MW_READY_POLL_CLOCKS = 10;
constexpr uint16_t MW_READY_POLLS = 10000;
// The size probe's bit steps are timed by the processor, not the timer.
constexpr uint32_t MW_SLOW_STEP_ROUNDS = 4096;

void mw_select(const EepromTarget& eeprom);
void mw_clock(const EepromTarget& eeprom);
void mw_cs_pulse(const EepromTarget& eeprom);
void mw_deselect(const EepromTarget& eeprom);
void mw_shift_out(const EepromTarget& eeprom, uint16_t value, int bits);
uint16_t mw_shift_in16(const EepromTarget& eeprom);
// Ends a self-timed erase or write: true once the part shows ready on DO,
// false when it stays busy through every poll.
bool mw_wait_ready(const EepromTarget& eeprom);
