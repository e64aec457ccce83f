// KESTON.CMD on the bench stick's BIOS path: the first line of the file, the
// arguments of an unattended run, becomes a batch file that runs KESTON.COM
// with them, for DOS to run at boot. The line is checked first, so that the
// exit code the stick shows after the run is always KESTON.COM's own: a
// line that asks for nothing would run a plain listing, which passes, and
// in a batch line DOS takes "<", ">" and "|" as redirections and pipes and
// "%" as a variable, whose exit codes or output would be others'.
#pragma once

#include <stddef.h>

// The longest line a batch file holds behind the program's name and a blank
// that DOS still runs.
constexpr size_t BATCH_LINE_CHARS = 124;
// What the batch file holds before and after the line.
constexpr const char* BATCH_HEAD = "@A:\\KESTON.COM ";
constexpr const char* BATCH_TAIL = "\r\n";

enum BatchLineCheck {
    BATCH_LINE_TAKEN,         // the line runs as KESTON.COM's arguments
    BATCH_LINE_NO_ARGUMENTS,  // nothing on the first line but blanks
    BATCH_LINE_TOO_LONG,      // longer than BATCH_LINE_CHARS
    BATCH_LINE_DOS_TEXT,      // a character DOS would take for itself, or a NUL
};

struct BatchLine {
    BatchLineCheck check;
    size_t length;  // the first line's characters, from the start of the file
};

// The first line of the file's bytes: it ends at CR or LF, and Ctrl-Z ends
// the file. `size` bytes were read of it; a reader who reads
// BATCH_LINE_CHARS + 1 bytes or more can tell a line too long.
BatchLine batch_line_check(const char* bytes, size_t size);

// The line the operator reads for a line that is not taken.
const char* batch_line_refusal(BatchLineCheck check);
