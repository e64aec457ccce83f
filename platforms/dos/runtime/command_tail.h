// The argument list of a DOS program. DOS hands a program only the text that
// followed its name on the command line (the command tail in the program
// segment prefix: a length byte, the characters, a carriage return), without
// the redirections COMMAND.COM has taken out; it gives no program name.
//
// The tail holds at most 126 characters and its carriage return. A shell
// given a longer line passes its first 126 characters (some put the line's
// true length, or 127, in the length byte) and leaves the whole line, program
// name first, in the environment variable CMDLINE. Other shells cut the line
// without a word. So a full tail may be a cut one, and its last word may be a
// cut word: "-WW 0x0A 0x4820" arriving as "-WW 0x0A 0x4" would write 0x0004.
#pragma once

#include <stdint.h>

constexpr const char* DOS_PROGRAM_NAME = "KESTON";
constexpr int COMMAND_TAIL_CAPACITY = 127;
// The most characters a shell passes in the tail before the line is cut.
constexpr int COMMAND_TAIL_FULL = 126;
// The longest whole line taken from CMDLINE, program name included; the
// shells that pass long lines this way stop at about 250 characters.
constexpr int COMMAND_LINE_CAPACITY = 255;
// Words need a blank between them.
constexpr int MAX_LINE_WORDS = (COMMAND_LINE_CAPACITY + 1) / 2;

struct ArgumentList {
    int count;
    // The tail was full and the whole line was not to be had, or the tail
    // held a NUL: the list holds the program name alone, and the program
    // must not run on it.
    bool cut;
    char* vector[1 + MAX_LINE_WORDS + 1];  // program name, the words, a null pointer
    char text[COMMAND_LINE_CAPACITY + 1];  // the words, each ended by a NUL
};

// True when the tail holds as many characters as DOS passes, so that the
// line it came from may have been longer. The tail ends at its length byte or
// at the first carriage return, whichever comes first.
bool command_tail_is_full(const volatile uint8_t* tail);

// Splits the command line at blanks and tabs into `list`, after argv[0] =
// DOS_PROGRAM_NAME. A tail that is not full is the whole line, unless it
// holds a NUL, which would cut the word it stands in: then the list is
// marked cut. A full one is
// replaced by `whole_line` (CMDLINE's text, or nullptr) only when that text,
// after the program name as typed, begins with exactly the tail's characters:
// a CMDLINE left behind by another command never matches. Otherwise the list
// is marked cut. The strings are a copy the program may change.
void command_line_split(const volatile uint8_t* tail, const char* whole_line, ArgumentList& list);
