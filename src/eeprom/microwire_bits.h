// The Microwire signal steps the EEPROM operations are built from. Each step
// starts from a fresh read of the control register, so it does not depend on
// what the previous step left there.
#pragma once

#include <stdint.h>

#include "hw/reg.h"

struct MwPort {
    uint32_t control;
    AccessProfile profile;
};

void mw_select(const MwPort& port);
void mw_clock(const MwPort& port);
void mw_cs_pulse(const MwPort& port);
void mw_deselect(const MwPort& port);
void mw_shift_out(const MwPort& port, uint16_t value, int bits);
uint16_t mw_shift_in16(const MwPort& port);
// Ends a self-timed erase or write: true once the part shows ready on DO,
// false when it stays busy through every poll.
bool mw_wait_ready(const MwPort& port);
