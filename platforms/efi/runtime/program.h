// What a program on the UEFI runtime defines: its work, given the argument
// list, returning the exit code that becomes the program's status. The entry
// is C, so the program's function has C linkage.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

int efi_program(int argc, char** argv);

#ifdef __cplusplus
}
#endif
