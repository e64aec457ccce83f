// How long a command line the programs take whole, wherever it comes from
// (the Shell, load options, a file, the keyboard): the words after the
// program's name, and their characters with one blank between words. A
// longer line is refused, never cut: a cut line could end in a cut operand.
// Shared by the C runtime and the C++ backend.
#pragma once

#define EFI_MAX_ARGUMENTS 64
#define EFI_MAX_ARGUMENT_CHARS 1024
