// The self-test's groups of checks, run in this order by main: the shared
// ones of every runtime, and the UEFI backend's own.
#pragma once

#include "core_groups.h"

void test_arguments(int argc, char** argv);
extern const RuntimeFileChecks EFI_FILE_CHECKS;
void test_console();
void test_physical_memory();
void test_timer();
