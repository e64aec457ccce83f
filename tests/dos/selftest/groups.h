// The self-test's groups of checks, run in this order by main: the shared
// ones of every runtime, and DOS's own.
#pragma once

#include "core_groups.h"

void test_arguments(int argc, char** argv);
extern const RuntimeFileChecks DOS_FILE_CHECKS;
void test_console();
void test_a20();  // before any other physical access
void test_flat_memory();
void test_timer();
