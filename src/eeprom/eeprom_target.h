// One adapter's EEPROM as every EEPROM function takes it: who moves its words,
// where the EEPROM control register is and how that register is reached, and
// how many words the part has.
#pragma once

#include <stdint.h>

#include "eeprom/word_provider.h"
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
    // Who moves the words; nullptr: the Microwire protocol through `control`.
    const EepromWordProvider* provider = nullptr;
    // The provider's own number for this EEPROM (the driver's, say).
    int16_t handle = 0;
};
