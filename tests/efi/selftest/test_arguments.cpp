// The argument list from the Shell, and the date. The test script starts
// the program as
//   KTEST.EFI DATE=yyyy-mm-dd alpha  Beta gamma
// with the host's date in UTC, which QEMU's clock starts from.
#include "argument_checks.h"
#include "check.h"
#include "groups.h"

namespace {

constexpr char PROGRAM_FILE[] = "KTEST.EFI";

bool ends_with(const char* text, const char* suffix) {
    const char* end = text;
    while (*end != '\0') ++end;
    const char* suffix_end = suffix;
    while (*suffix_end != '\0') ++suffix_end;
    return end - text >= suffix_end - suffix && selftest_same_text(end - (suffix_end - suffix), suffix);
}

}  // namespace

void test_arguments(int argc, char** argv) {
    check(selftest_arguments_match(argc, argv, nullptr),
          "arguments: program name, then the words the Shell split at blanks");
    check(argc > 0 && ends_with(argv[0], PROGRAM_FILE), "arguments: the program name is its file");
    check_date_argument(argc, argv, "date: the firmware's date is the host's date");
}
