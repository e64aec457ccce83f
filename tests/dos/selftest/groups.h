// The self-test's groups of checks, run in this order by main.
#pragma once

void test_arguments(int argc, char** argv);
void test_memory_functions();
void test_files();
void test_text_files();
void test_address_log();
void test_console();
void test_a20();  // before any other physical access
void test_flat_memory();
void test_timer();
