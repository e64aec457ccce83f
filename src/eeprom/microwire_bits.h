// The Microwire signal steps the EEPROM operations are built from. Each step
// starts from a fresh read of the control register, so it does not depend on
// what the previous step left there.
#pragma once

#include <stdint.h>

#include "eeprom/eeprom_target.h"

void mw_select(const EepromTarget& port);
void mw_clock(const EepromTarget& port);
void mw_cs_pulse(const EepromTarget& port);
void mw_deselect(const EepromTarget& port);
void mw_shift_out(const EepromTarget& port, uint16_t value, int bits);
uint16_t mw_shift_in16(const EepromTarget& port);
// Ends a self-timed erase or write: true once the part shows ready on DO,
// false when it stays busy through every poll.
bool mw_wait_ready(const EepromTarget& port);
