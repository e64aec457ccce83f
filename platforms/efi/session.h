// The program started without a Shell, by the firmware's boot manager (as
// a removable medium's \EFI\BOOT\BOOTX64.EFI, say) or by a boot loader. Its
// command line comes from the first of these that gives one:
//   - the load options, when they are text with arguments: one run, whose
//     exit code becomes the program's status, as in the Shell;
//   - KESTON.CMD in the root of the volume it was started from: one run
//     that starts with no key pressed, then its exit code with PASS or FAIL,
//     and the result stays on the screen until a key is pressed (on a
//     production line the machine is switched off there);
//   - the keyboard: a run without arguments, then a prompt for the
//     arguments of a run, that run, its exit code with PASS or FAIL, and
//     the prompt again; Enter alone returns to the firmware.
// Every run starts as the first run of a start would: the program resets
// its own state, the backend's open files are closed.
#pragma once

// One run of a command line. A line that is too long to take whole comes
// with `too_long` set and the program's name alone, and is to be refused.
using SessionRun = int (*)(int argc, char** argv, bool too_long);

// Returns the program's status; `program_name` is every run's argv[0].
int efi_session(const char* program_name, SessionRun run);
