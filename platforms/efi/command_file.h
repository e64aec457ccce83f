// The file that names an unattended run: KESTON.CMD in the root of the
// volume the program was started from, whose first line is a command line.
// It is DOS text: the line ends at CR or LF, and Ctrl-Z ends the file.
#pragma once

#include <stddef.h>

constexpr const char* COMMAND_FILE_NAME = "\\KESTON.CMD";

struct CommandFileLine {
    size_t length;  // the first line's characters, from the start of the file
    bool refused;   // longer than what was read, or holding a NUL
};

// The first line of the file's first `size` bytes. A reader who wants lines
// of up to N characters reads N + 1 bytes: a line with no end among them is
// longer.
CommandFileLine command_file_line(const char* bytes, size_t size, size_t line_capacity);
