// What a program on the UEFI runtime defines: its work, given the argument
// list, returning the exit code that becomes the program's status. The entry
// is C, so the program's function has C linkage.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

int efi_program(int argc, char** argv);

// What the runtime tells the program: 1 when the Shell's line held more than the program takes whole
// (EFI_MAX_ARGUMENTS words or EFI_MAX_ARGUMENT_CHARS characters after the
// name): the argument list then holds the program's name alone, and a
// program that acts on its arguments must refuse to run.
int efi_arguments_cut(void);

#ifdef __cplusplus
}
#endif
