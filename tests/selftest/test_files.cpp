#include "check.h"
#include "file_checks.h"
#include "platform/platform.h"

extern "C" int memcmp(const void* a, const void* b, size_t count);

namespace {

constexpr char TEXT[] = "LINE ONE\r\nLINE TWO\r\n\x1A";
constexpr size_t TEXT_LENGTH = sizeof TEXT - 1;
constexpr char LONGER_TEXT[] = "A LONGER TEXT THAT THE REPLACEMENT MUST CUT OFF\r\n";
constexpr char NEW_FILE[] = "KTESTNEW.TXT";  // the test script starts without it
// Small reads cross the line ends and meet the end of the file mid-buffer.
constexpr size_t READ_PIECE = 7;

bool write_file(const char* name, const char* text, size_t length) {
    const int handle = file_create(name, FILE_REPLACE);
    if (handle < 0) return false;
    const bool written = file_write(handle, text, length) == static_cast<int>(length);
    return file_close(handle) == FILE_OK && written;
}

void run(void (*own_checks)()) {
    if (own_checks != nullptr) own_checks();
}

void test_round_trip() {
    check(write_file(SELFTEST_TEXT_FILE, LONGER_TEXT, sizeof LONGER_TEXT - 1), "files: create and write a text file");
    check(write_file(SELFTEST_TEXT_FILE, TEXT, TEXT_LENGTH), "files: replace it with a shorter text");
    char buffer[64];
    const int length = selftest_read_file("ktest.txt", buffer, sizeof buffer);
    check_equal(static_cast<uint32_t>(length), TEXT_LENGTH, "files: read back the replaced length");
    check(length == static_cast<int>(TEXT_LENGTH) && memcmp(buffer, TEXT, TEXT_LENGTH) == 0,
          "files: read back CR LF and Ctrl-Z unchanged");
}

void test_names(const RuntimeFileChecks& own) {
    check(file_exists(SELFTEST_TEXT_FILE) && file_exists("ktest.txt"), "files: exists, whatever the letter case");
    check(!file_exists(SELFTEST_MISSING_FILE) && !file_exists(""), "files: a missing or empty name does not exist");
    run(own.lookups);
    check_equal(static_cast<uint32_t>(file_open_read(SELFTEST_MISSING_FILE)), static_cast<uint32_t>(FILE_ERROR),
                "files: opening a missing file fails");
    run(own.spellings);
}

void test_create_modes(const RuntimeFileChecks& own) {
    check_equal(static_cast<uint32_t>(file_create(SELFTEST_TEXT_FILE, FILE_NEW_ONLY)),
                static_cast<uint32_t>(FILE_EXISTS), "files: a new-only create refuses an existing file");
    char buffer[64];
    check_equal(static_cast<uint32_t>(selftest_read_file(SELFTEST_TEXT_FILE, buffer, sizeof buffer)), TEXT_LENGTH,
                "files: the refused create leaves the file alone");
    run(own.creates);
    const int handle = file_create(NEW_FILE, FILE_NEW_ONLY);
    check(handle >= 0, "files: a new-only create makes a new file");
    if (handle >= 0) file_close(handle);
    check(file_exists(NEW_FILE), "files: the new file exists");
}

void test_failures(const RuntimeFileChecks& own) {
    const int handle = file_open_read(SELFTEST_TEXT_FILE);
    check(handle >= 0 && file_write(handle, "X", 1) == FILE_ERROR, "files: writing through a read-only handle fails");
    if (handle >= 0) file_close(handle);
    check_equal(static_cast<uint32_t>(file_close(handle)), static_cast<uint32_t>(FILE_ERROR),
                "files: closing a closed handle fails");
    run(own.failures);
}

}  // namespace

int selftest_read_file(const char* name, char* buffer, size_t capacity) {
    const int handle = file_open_read(name);
    if (handle < 0) return -1;
    size_t total = 0;
    for (;;) {
        const size_t want = capacity - total < READ_PIECE ? capacity - total : READ_PIECE;
        const int got = file_read(handle, buffer + total, want);
        if (got <= 0) {
            file_close(handle);
            return got < 0 ? -1 : static_cast<int>(total);
        }
        total += static_cast<size_t>(got);
    }
}

void test_files(const RuntimeFileChecks& own) {
    test_round_trip();
    test_names(own);
    test_create_modes(own);
    test_failures(own);
}
