// The option bits the boot agent and the controller read at power-up: boot
// ROM and wake-on-LAN in word 0x0A, the boot agent's menu options in word
// 0x31. Each switch sets or clears one bit and leaves every other bit alone.
#pragma once

#include <stdint.h>

#include "cli/options.h"
#include "nic/adapter.h"

enum ToggleAction : uint8_t { TOGGLE_SET, TOGGLE_CLEAR };

struct OptionToggle {
    uint8_t Options::*flag;  // the switch that asks for this row
    const char* message;     // printed by the driver before the toggle, "%i" is the adapter number
    uint16_t word;
    uint16_t mask;
    ToggleAction action;
};

constexpr int OPTION_TOGGLE_ROWS = 14;
// In the order the driver performs them.
extern const OptionToggle OPTION_TOGGLES[OPTION_TOGGLE_ROWS];

// Sets or clears the row's bit and rewrites the checksum word. OP_OK, or
// OP_WRITE_FAILED when the word or the checksum word did not program; the
// refusals of ops/op_guard.h when the adapter's EEPROM cannot hold the word.
uint16_t op_toggle_option(const AdapterRecord& record, uint16_t number, const OptionToggle& row);
