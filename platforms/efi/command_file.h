// The file that names an unattended run: KESTON.CMD in the root of the
// volume the program was started from, whose first line is a command line.
// It is DOS text: the line ends at CR or LF, and Ctrl-Z ends the file.
#pragma once

#include <stddef.h>

#include "platforms/efi/command_line.h"

constexpr const char* COMMAND_FILE_NAME = "\\KESTON.CMD";
// An unattended line that asks for nothing would run a plain listing, which
// passes: on a production line, a card left unprogrammed shown as PASS.
constexpr const char* COMMAND_FILE_NO_ARGUMENTS = "KESTON.CMD: no arguments on its first line. Nothing was run.";

struct CommandFileLine {
    size_t length;  // the first line's characters, from the start of the file
    bool refused;   // longer than what was read, or holding a NUL
};

// The first line of the file's first `size` bytes. A reader who wants lines
// of up to N characters reads N + 1 bytes: a line with no end among them is
// longer.
CommandFileLine command_file_line(const char* bytes, size_t size, size_t line_capacity);

// The command line of the file's first `size` bytes (read whole when not
// `cut_short` by a read error), split into `command` as the other command
// lines are; a line too long or holding a NUL comes refused (too_long).
// False when the line has no arguments: nothing, blanks, or the program's
// name alone.
bool command_file_take(const char* bytes, size_t size, bool cut_short, const char* program_name, const char* image_name,
                       CommandLine& command);
