// The argument list from the command tail, and the date. The test script
// starts the program as
//   KTEST.COM DATE=yyyy-mm-dd alpha  Beta<tab>gamma
// with the date DOS has: the host's, which DOSBox takes over, or the one
// QEMU's clock is started at. The runtime names the program KESTON.
#include "argument_checks.h"
#include "check.h"
#include "groups.h"

void test_arguments(int argc, char** argv) {
    check(selftest_arguments_match(argc, argv, "KESTON"),
          "arguments: program name, then the words split at blanks and tabs");
    check_date_argument(argc, argv, "date: DOS's local date is the host's date");
}
