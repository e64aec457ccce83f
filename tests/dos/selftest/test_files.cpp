// DOS's own file checks among the shared ones: the spellings of one file.
// The program runs from whatever drive the DOS started on: a DOSBox folder
// mounted as C:, a boot floppy as A:.
#include "check.h"
#include "groups.h"
#include "machine.h"
#include "platform/platform.h"

namespace {

void check_spellings() {
    char on_drive[] = "?:\\KTEST.TXT";
    on_drive[0] = machine_current_drive();
    check(file_same(SELFTEST_TEXT_FILE, "ktest.txt") && file_same(SELFTEST_TEXT_FILE, ".\\KTEST.TXT") &&
              file_same(SELFTEST_TEXT_FILE, on_drive),
          "files: case, directory and drive spellings are the same file");
    check(!file_same(SELFTEST_TEXT_FILE, "KTEST.COM") && !file_same(SELFTEST_TEXT_FILE, SELFTEST_MISSING_FILE) &&
              !file_same(SELFTEST_MISSING_FILE, SELFTEST_MISSING_FILE),
          "files: other or missing files are not the same");
}

}  // namespace

const RuntimeFileChecks DOS_FILE_CHECKS = {
    .lookups = nullptr, .spellings = check_spellings, .creates = nullptr, .failures = nullptr};
