// A command line given as one line of text (a boot entry's load options, a
// file, what the operator types), split into the argument list a program
// gets from the Shell. Words are separated by blanks and tabs; double
// quotes keep blanks inside a word and are not part of it. The line may
// start with the program's own name, as boot loaders pass it; that word is
// left out. A line with more words or characters than the program takes
// (command_limits.h) is refused whole, never cut.
#pragma once

#include <stddef.h>

#include "platforms/efi/runtime/command_limits.h"

// What a line may hold before its name and blanks are counted out: room
// for a name, a path and generous blanks around the longest line taken.
constexpr size_t COMMAND_LINE_INPUT_CHARS = 2 * EFI_MAX_ARGUMENT_CHARS;

struct CommandLine {
    int argc;  // the program's name included
    char* argv[EFI_MAX_ARGUMENTS + 2];
    bool empty;     // the line held no word at all
    bool too_long;  // refused: the list holds the program's name alone
    char text[EFI_MAX_ARGUMENT_CHARS + 1];
};

// Whether a word names the program: its last part (after the last '\', '/'
// or ':') ends in ".EFI", or is `program_name` or the stem of `image_name`
// (the file the program was loaded from, "BOOTX64.EFI"), letter case
// ignored.
bool command_line_names_program(const char* word, const char* program_name, const char* image_name);

// Splits `length` characters of `line` into `command`, whose argv[0] is
// `program_name` and whose list ends with a null pointer.
void command_line_split(const char* line, size_t length, const char* program_name, const char* image_name,
                        CommandLine& command);

// A line refused before it could be split (longer than its source holds):
// the list holds `program_name` alone.
void command_line_refuse(const char* program_name, CommandLine& command);
