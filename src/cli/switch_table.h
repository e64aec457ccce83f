// The switches the command line understands, one row each: how it is spelt,
// what it takes, where its action runs in the fixed order of actions, what
// the help page says of it and which operation it performs. The parser, the
// help page and the run read this one table; the option bits have a table of
// their own (OPTION_BITS).
#pragma once

#include <stdint.h>

#include "cli/options.h"
#include "cli/switch_row.h"

// The option bits (OPTION_BITS) change at this place in the run order. Rows
// leave gaps between their places, so that a new action slots in between.
constexpr uint8_t RUN_ORDER_OPTION_BITS = 80;

extern const SwitchRow SWITCH_TABLE[];
extern const int SWITCH_COUNT;

// An option bit's switch (OPTION_BITS): records what it asks and returns
// true; false when the argument is no such switch.
bool switch_apply_option_bit(Options& options, const char* argument);

// The first row the (upper-cased) argument matches, or nullptr.
const SwitchRow* switch_find(const char* argument);
// The row of the positional form.
const SwitchRow& switch_positional();
// The row with the smallest run order above `after`, or nullptr.
const SwitchRow* switch_next_in_run_order(uint8_t after);
