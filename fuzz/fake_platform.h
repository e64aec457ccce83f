// The platform of the fuzz targets: console text is counted and dropped, key
// waits pass at once, and ending the process jumps back to the target.
#pragma once

#include <stddef.h>

// Runs body(context). Returns true when it came back by itself, false when it
// ended the process; then *exit_code holds the code it ended with.
bool fuzz_run(void (*body)(void* context), void* context, int* exit_code);

// Bytes written to the console since the last fuzz_run began.
size_t fuzz_console_bytes();
