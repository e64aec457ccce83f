// Where the parser stands on the argument list, shared by the switch handlers.
#pragma once

#include <stdint.h>

#include "cli/options.h"

struct ParseState {
    int argc;
    char** argv;
    int next;  // index of the next argument not yet examined or consumed
    uint8_t adapter_count;
    Options& options;
};

// The next argument, consumed; nullptr when the list has ended.
char* parse_take_next(ParseState& state);

// Prints the message; the run ends with the exit code.
ParseResult parse_fail(const char* message, int exit_code);

// Copies a file name given on the command line into an Options field.
// A name longer than the field is refused, leaving the field as it was,
// rather than cut: a shortened name could open some other file.
ParseResult parse_store_file_name(char (&field)[OPTION_TEXT_CHARS + 1], const char* name);

// Copies MAC text into address_operand (cut to the field; such text is too
// long anyway) and ends the run unless it has exactly 12 characters.
ParseResult parse_store_mac_text(Options& options, const char* text);

extern const char* const MESSAGE_BAD_PARAMETER;
extern const char* const MESSAGE_NO_MAP_FILE;
extern const char* const MESSAGE_NAME_TOO_LONG;
