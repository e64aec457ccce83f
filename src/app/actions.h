// The fixed sequence of actions performed on the current adapter.
#pragma once

#include <stdint.h>

#include "app/run_record.h"
#include "cli/options.h"

// Performs on run.current_adapter, in the run order of SWITCH_TABLE, every
// action the options ask for, and keeps the first failure in run_result.
void perform_actions(RunRecord& run);
// For a selected adapter number that no adapter has: names the number and
// keeps the failure (EXIT_NO_SUCH_ADAPTER) in run_result.
void report_missing_adapter(RunRecord& run, uint16_t number);

// Before the first adapter, for a run that takes addresses from a file: puts
// back a log that a stopped run left only as its backup, and holds the
// address list against other runs until finish_actions. OP_OK, or the
// failure (its message printed) that ends the run before anything is
// written.
uint16_t start_actions(const Options& options);
// After the last adapter: lets the address list go.
void finish_actions();
