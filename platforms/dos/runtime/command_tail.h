// The argument list of a DOS program. DOS hands a program only the text that
// followed its name on the command line (the command tail in the program
// segment prefix: a length byte, the characters, a carriage return), without
// the redirections COMMAND.COM has taken out; it gives no program name.
#pragma once

#include <stdint.h>

constexpr const char* DOS_PROGRAM_NAME = "KESTON";
constexpr int COMMAND_TAIL_CAPACITY = 127;
// Words need a blank between them, so 127 characters hold at most 64.
constexpr int MAX_TAIL_WORDS = (COMMAND_TAIL_CAPACITY + 1) / 2;

struct ArgumentList {
    int count;
    char* vector[1 + MAX_TAIL_WORDS + 1];  // program name, the words, a null pointer
    char text[COMMAND_TAIL_CAPACITY + 1];  // the words, each ended by a NUL
};

// Splits the command tail at blanks and tabs into `list`, after argv[0] =
// DOS_PROGRAM_NAME. The tail ends at its length byte or at the first carriage
// return, whichever comes first. The strings are a copy the program may
// change.
void command_tail_split(const volatile uint8_t* tail, ArgumentList& list);
