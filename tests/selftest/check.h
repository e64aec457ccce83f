// The self-test's verdicts: one "PASS name" or "FAIL name" line per check on
// standard output, and a count of failures for the exit code.
#pragma once

#include <stdint.h>

void check(bool passed, const char* name);
// On failure also shows what was seen and what was expected.
void check_equal(uint32_t seen, uint32_t expected, const char* name);
int check_failures();
// Prints the closing line and returns the program's exit code: 0 when every
// check passed, 1 otherwise.
int check_summary();
