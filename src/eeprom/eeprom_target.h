// One adapter's EEPROM as every EEPROM function takes it: where its control
// register is, how that register is reached, and how many words the part has.
#pragma once

#include <stdint.h>

#include "hw/reg.h"

struct EepromTarget {
    uint32_t control;       // port or physical address of the EEPROM control register
    int16_t size;           // words; 0 when no part answered the size probe
    AccessProfile profile;  // address space and width of the register accesses
    // The part takes 8 address bits but its two halves read the same, so it
    // may be a 128-word part, whose words 128-255 are words 0-127 again, or a
    // 256-word part whose halves happen to match. `size` is then 128, which
    // serves every read; a write first settles it (eeprom/part_size.h).
    bool size_unsettled;
};
