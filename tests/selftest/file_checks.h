// The file checks of every runtime: a text file (CR LF line ends, Ctrl-Z at
// its end) written, replaced and read back byte for byte, names found
// whatever their letter case, the create modes and the failures of the
// platform's file functions. A runtime adds its own checks, each run where
// its subject is among the shared ones; the test script reads KTEST.TXT and
// KTESTNEW.TXT back on the host.
#pragma once

#include <stddef.h>

// The file the checks write and replace, and a name no file has.
constexpr char SELFTEST_TEXT_FILE[] = "KTEST.TXT";
constexpr char SELFTEST_MISSING_FILE[] = "NOSUCH.TXT";

// A runtime's own file checks; a null entry adds nothing.
struct RuntimeFileChecks {
    void (*lookups)();    // after the lookups of missing names
    void (*spellings)();  // names for the same file, after opening a missing one
    void (*creates)();    // after a new-only create was refused
    void (*failures)();   // after the failures of handles
};

void test_files(const RuntimeFileChecks& own);

// The bytes of a file, read in small pieces up to its end, or -1.
int selftest_read_file(const char* name, char* buffer, size_t capacity);
