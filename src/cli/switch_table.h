// The switches the command line understands, in the order they are compared.
#pragma once

#include <stdint.h>

#include "cli/options.h"
#include "cli/parse_state.h"

struct SwitchRow;
// Applies the switch; the result tells whether the run goes on.
using SwitchHandler = ParseResult (*)(ParseState& state, const SwitchRow& row, const char* argument);

struct SwitchRow {
    const char* literal;    // upper case, as the argument is after upper-casing
    uint8_t prefix_length;  // 0: the whole argument must equal the literal
    SwitchHandler apply;
    uint8_t Options::*set_flag;    // set to 1, when present
    uint8_t Options::*clear_flag;  // the other flag of its pair, set to 0
    uint16_t Options::*first_operand;
    uint16_t Options::*second_operand;
};

// An option bit's switch (OPTION_BITS): records what it asks and returns
// true; false when the argument is no such switch.
bool switch_apply_option_bit(Options& options, const char* argument);

// The first row the (upper-cased) argument matches, or nullptr.
const SwitchRow* switch_find(const char* argument);
