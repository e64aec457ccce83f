// One adapter's EEPROM as every EEPROM function takes it: where its control
// register is, how that register is reached, and how many words the part has.
#pragma once

#include <stdint.h>

#include "hw/reg.h"

struct EepromTarget {
    uint32_t control;       // port or physical address of the EEPROM control register
    int16_t size;           // words; 0 when no part answered the size probe
    AccessProfile profile;  // address space and width of the register accesses
};
