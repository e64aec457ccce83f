// The UEFI backend's own file checks among the shared ones: names however
// the Shell and the FAT driver let one write them (mapping, root, ".",
// "..", "/", trailing dots and blanks), directories, and a file in a
// subdirectory. The test script starts in FS0:\ with DATA\IN.TXT on the
// volume.
#include "check.h"
#include "groups.h"
#include "platform/platform.h"

extern "C" int memcmp(const void* a, const void* b, size_t count);

namespace {

constexpr char SUBDIRECTORY_TEXT[] = "IN\r\n";

struct SameCase {
    const char* name;
    bool same;
};

const SameCase SAME_CASES[] = {
    {"ktest.txt", true},
    {".\\KTEST.TXT", true},
    {"\\KTEST.TXT", true},
    {"FS0:\\KTEST.TXT", true},
    {"fs0:ktest.txt", true},
    {"DATA\\..\\KTEST.TXT", true},
    {"./data/../Ktest.Txt", true},
    {"KTEST.EFI", false},
    {SELFTEST_MISSING_FILE, false},
    {"DATA\\IN.TXT", false},
    // The FAT driver drops leading blanks and trailing blanks and dots.
    {"KTEST.TXT.", true},
    {" ktest.txt . ", true},
    {"DATA.\\..\\KTEST.TXT", true},
};

void check_lookups() {
    check(!file_exists("DATA") && file_open_read("DATA") == FILE_ERROR, "files: a directory is not a file");
    check(!file_exists("NOMAP9:\\KTEST.TXT"), "files: a mapping the Shell does not know leads nowhere");
}

void check_spellings() {
    uint32_t wrong = 0;
    for (const SameCase& c : SAME_CASES) wrong += file_same(SELFTEST_TEXT_FILE, c.name) != c.same;
    check_equal(wrong, 0, "files: mapping, root, '.', '..', '/' and case spellings of one file are the same");
    check(!file_same(SELFTEST_MISSING_FILE, SELFTEST_MISSING_FILE), "files: a missing file is not the same as itself");
    char buffer[16];
    const int length = selftest_read_file("data\\in.txt", buffer, sizeof buffer);
    check(
        length == sizeof SUBDIRECTORY_TEXT - 1 && memcmp(buffer, SUBDIRECTORY_TEXT, sizeof SUBDIRECTORY_TEXT - 1) == 0,
        "files: a file in a subdirectory, named in lower case");
}

void check_creates() {
    check_equal(static_cast<uint32_t>(file_create("ktest.txt. ", FILE_NEW_ONLY)), static_cast<uint32_t>(FILE_EXISTS),
                "files: a new-only create refuses the file under a name with trailing dots and blanks");
}

void check_failures() {
    check(file_create("NODIR\\NEW.TXT", FILE_REPLACE) == FILE_ERROR, "files: creating in a missing directory fails");
}

}  // namespace

const RuntimeFileChecks EFI_FILE_CHECKS = {
    .lookups = check_lookups, .spellings = check_spellings, .creates = check_creates, .failures = check_failures};
