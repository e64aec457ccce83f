// KESTON.EFI: the utility itself on the UEFI runtime.
#include "app/run.h"
#include "platforms/efi/runtime/program.h"

int efi_program(int argc, char** argv) { return keston_run(argc, argv); }
