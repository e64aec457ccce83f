// The program's one way of printing to standard output.
#pragma once

#include <stddef.h>

// Formats like printf (see base/fmt.h for the conversions) and writes the
// text to the console. A single message of more than OUT_MAX_MESSAGE
// characters is cut there.
constexpr size_t OUT_MAX_MESSAGE = 512;
void out_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes a text unchanged, however long.
void out_text(const char* text);
// While quiet, nothing is written and the help pages wait for no key: for
// reading a command line ahead of its run without showing anything twice.
void out_set_quiet(bool quiet);
bool out_is_quiet();
