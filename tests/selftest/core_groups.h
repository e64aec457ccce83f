// The groups of checks that hold for every runtime's self-test (KTEST.COM,
// KTEST.EFI): each program's main runs them among its own groups.
#pragma once

#include "file_checks.h"

void test_memory_functions();
void test_text_files();
void test_address_log();
