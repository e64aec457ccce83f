// One row of the switch table: how a switch is spelt, what it takes, where
// its action runs in the fixed order of actions, what the help page says of
// it and which operation it performs. The table (cli/switch_table.h) and the
// handlers that read a row's switch (cli/switch_handlers.h) both build on it.
#pragma once

#include <stdint.h>

#include "cli/options.h"
#include "cli/parse_state.h"
#include "formats/address_file.h"
#include "nic/adapter.h"

struct SwitchRow;
// Reads the switch and what it takes; the result tells whether the run goes
// on.
using SwitchHandler = ParseResult (*)(ParseState& state, const SwitchRow& row, const char* argument);
// Performs the switch's action on one adapter, the number the operator knows
// it by (slot + 1) printed with its lines; `taken` carries the address-file
// lines earlier cards of the run took. Returns a result code.
using SwitchAction = uint16_t (*)(const Options& options, AdapterRecord& adapter, uint16_t number, AddressTaken& taken);

// What the help page prints after a row's lines.
enum HelpBreak : uint8_t {
    HELP_NEXT,       // a line end
    HELP_MORE_MARK,  // a line end and the "-- More --" prompt, overwritten at once
    HELP_PAGE,       // a wait for a key, then a line end
    HELP_MORE_PAGE,  // a line end and the prompt, a wait for a key, then the prompt overwritten
};

// An operand the switch takes after it, and how tests name its field.
struct SwitchOperand {
    const char* name = nullptr;
    uint16_t Options::*field = nullptr;
};

// Whether the argument must equal a spelling, or only start with it and
// carry its value right after it ("-NIC=2").
enum SwitchForm : uint8_t { SWITCH_WHOLE, SWITCH_PREFIX };

struct SwitchRow {
    // Upper case, as the argument is after upper-casing; none: the row of
    // the positional form, which is every argument that is no switch.
    const char* spellings[2] = {};
    SwitchForm form = SWITCH_WHOLE;
    SwitchHandler apply = nullptr;
    const char* name = nullptr;          // how tests call the flag below
    uint8_t Options::*flag = nullptr;    // set to 1 when the switch is given
    uint8_t Options::*unflag = nullptr;  // the other flag of its pair, set to 0
    SwitchOperand operands[2] = {};      // word operands, in the order they follow
    uint8_t run_order = 0;               // where the action runs among the others; 0: none
    SwitchAction perform = nullptr;      // nullptr: the flag changes other actions
    const char* help = nullptr;          // the help page's lines, without the last line end
    HelpBreak help_break = HELP_NEXT;
};
