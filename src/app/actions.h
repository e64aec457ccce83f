// The fixed sequence of actions performed on the current adapter.
#pragma once

#include "cli/options.h"

// A dump file is named after the card: the last eight digits of its MAC
// address and ".EEP" ("12345678.EEP").
constexpr int DUMP_NAME_DIGITS = 8;
constexpr const char* DUMP_NAME_EXTENSION = ".EEP";

// Performs, in their fixed order, every action the options ask for on
// current_adapter. run_result keeps the first failure of the run (0 while
// every action succeeded).
void perform_actions(const Options& options);

// Forgets what an earlier run in the same process left behind: the lines of
// the address file that its cards took, and its hold on the list should it
// have ended without finish_actions. A new run calls it before its first
// adapter.
void reset_actions();

// Before the first adapter, for a run that takes addresses from a file: puts
// back a log that a stopped run left only as its backup, and holds the
// address list against other runs until finish_actions. OP_OK, or the
// failure (its message printed) that ends the run before anything is
// written.
uint16_t start_actions(const Options& options);
// After the last adapter: lets the address list go.
void finish_actions();
