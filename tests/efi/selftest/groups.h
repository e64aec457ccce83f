// The self-test's groups of checks, run in this order by main. Memory
// functions, text files and the address log are the DOS self-test's own
// groups: the same checks hold for every runtime.
#pragma once

void test_arguments(int argc, char** argv);
void test_memory_functions();
void test_files();
void test_text_files();
void test_address_log();
void test_console();
void test_physical_memory();
void test_timer();
