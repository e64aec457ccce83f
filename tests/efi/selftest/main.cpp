// KTEST.EFI: the self-test of the UEFI runtime and platform backend, built
// like KESTON.EFI and run in QEMU by the test script. Exit code 0 when every
// check passed, 1 otherwise.
#include "check.h"
#include "groups.h"
#include "platforms/efi/runtime/program.h"

int efi_program(int argc, char** argv) {
    test_arguments(argc, argv);
    test_memory_functions();
    test_files(EFI_FILE_CHECKS);
    test_text_files();
    test_address_log();
    test_console();
    test_physical_memory();
    test_timer();
    return check_summary();
}
