// The option bits the boot agent and the controller read at power-up: boot
// ROM and wake-on-LAN in word 0x0A, the boot agent's menu options in word
// 0x31. Each is one row: its switches, its word and bit, which way the bit
// means "enabled", and what is printed while it changes. A switch sets or
// clears one bit and leaves every other bit alone.
#pragma once

#include <stdint.h>

#include "nic/adapter.h"
#include "ops/word_ops.h"

// What the command line asks of one option bit; the later switch wins.
enum OptionSetting : uint8_t { OPTION_UNCHANGED, OPTION_ENABLE, OPTION_DISABLE };

struct OptionBit {
    const char* name;                // how tests and diagnostics call the option
    const char* enable_switches[2];  // long and short spelling, upper case
    const char* disable_switches[2];
    uint16_t word;
    uint16_t mask;
    BitChange when_enabled;      // set or clear the bit to enable the option
    const char* enable_message;  // printed before the change, "%i" is the adapter number
    const char* disable_message;
};

constexpr int OPTION_BIT_COUNT = 7;
// In the order the actions run.
extern const OptionBit OPTION_BITS[OPTION_BIT_COUNT];

// Sets or clears the row's bit as the setting asks and rewrites the checksum
// word. OP_OK, or OP_WRITE_FAILED when the word or the checksum word did not
// program; the refusals of ops/op_guard.h when the adapter's EEPROM cannot
// hold the word.
uint16_t op_toggle_option(AdapterRecord& record, uint16_t number, const OptionBit& row, OptionSetting setting);
