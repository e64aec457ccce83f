// The running program: how it ends and how it tells itself from others.
#pragma once

#include <stdint.h>

// Flushes the console and ends the process with the given exit code.
[[noreturn]] void process_exit(int code);

// A number that tells this run from every other one running on the machine
// at the same time: the process ID; 0 where one program runs at a time.
uint32_t process_run_number();
