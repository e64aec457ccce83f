// KTEST.COM: the self-test of the DOS runtime and platform backend, built
// like KESTON.COM and run by the test script in DOSBox and on FreeDOS in
// QEMU. Exit code 0 when every check passed, 1 otherwise.
#include "check.h"
#include "groups.h"
#include "program.h"

int dos_program(int argc, char** argv) {
    test_arguments(argc, argv);
    test_memory_functions();
    test_files(DOS_FILE_CHECKS);
    test_text_files();
    test_address_log();
    test_console();
    test_a20();
    test_flat_memory();
    test_timer();
    return check_summary();
}
