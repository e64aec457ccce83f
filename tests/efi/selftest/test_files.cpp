// Files through the backend: what is written is read back byte for byte
// (CR LF and Ctrl-Z are plain bytes here), names are found whatever their
// letter case and however the Shell and the FAT driver let one write them
// (mapping, root, ".", "..", "/", trailing dots and blanks), and the create
// modes and failures are the platform's.
// The test script starts in FS0:\ with DATA\IN.TXT on the volume and reads
// KTEST.TXT and KTESTNEW.TXT back on the host.
#include "check.h"
#include "groups.h"
#include "platform/platform.h"

extern "C" int memcmp(const void* a, const void* b, size_t count);

namespace {

constexpr char TEXT_FILE[] = "KTEST.TXT";
constexpr char TEXT[] = "LINE ONE\r\nLINE TWO\r\n\x1A";
constexpr size_t TEXT_LENGTH = sizeof TEXT - 1;
constexpr char LONGER_TEXT[] = "A LONGER TEXT THAT THE REPLACEMENT MUST CUT OFF\r\n";
constexpr char NEW_FILE[] = "KTESTNEW.TXT";
constexpr char MISSING_FILE[] = "NOSUCH.TXT";
constexpr char SUBDIRECTORY_TEXT[] = "IN\r\n";
// Small reads cross the line ends and meet the end of the file mid-buffer.
constexpr size_t READ_PIECE = 7;

bool write_file(const char* name, const char* text, size_t length) {
    const int handle = file_create(name, FILE_REPLACE);
    if (handle < 0) return false;
    const bool written = file_write(handle, text, length) == static_cast<int>(length);
    return file_close(handle) == FILE_OK && written;
}

// Bytes read in small pieces up to the end, or -1.
int read_file(const char* name, char* buffer, size_t capacity) {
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

void test_round_trip() {
    check(write_file(TEXT_FILE, LONGER_TEXT, sizeof LONGER_TEXT - 1), "files: create and write a text file");
    check(write_file(TEXT_FILE, TEXT, TEXT_LENGTH), "files: replace it with a shorter text");
    char buffer[64];
    const int length = read_file("ktest.txt", buffer, sizeof buffer);
    check_equal(static_cast<uint32_t>(length), TEXT_LENGTH, "files: read back the replaced length");
    check(length == static_cast<int>(TEXT_LENGTH) && memcmp(buffer, TEXT, TEXT_LENGTH) == 0,
          "files: read back CR LF and Ctrl-Z unchanged");
}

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
    {MISSING_FILE, false},
    {"DATA\\IN.TXT", false},
    // The FAT driver drops leading blanks and trailing blanks and dots.
    {"KTEST.TXT.", true},
    {" ktest.txt . ", true},
    {"DATA.\\..\\KTEST.TXT", true},
};

void test_names() {
    check(file_exists(TEXT_FILE) && file_exists("ktest.txt"), "files: exists, whatever the letter case");
    check(!file_exists(MISSING_FILE) && !file_exists(""), "files: a missing or empty name does not exist");
    check(!file_exists("DATA") && file_open_read("DATA") == FILE_ERROR, "files: a directory is not a file");
    check(!file_exists("NOMAP9:\\KTEST.TXT"), "files: a mapping the Shell does not know leads nowhere");
    check_equal(static_cast<uint32_t>(file_open_read(MISSING_FILE)), static_cast<uint32_t>(FILE_ERROR),
                "files: opening a missing file fails");
    uint32_t wrong = 0;
    for (const SameCase& c : SAME_CASES) wrong += file_same(TEXT_FILE, c.name) != c.same;
    check_equal(wrong, 0, "files: mapping, root, '.', '..', '/' and case spellings of one file are the same");
    check(!file_same(MISSING_FILE, MISSING_FILE), "files: a missing file is not the same as itself");
    char buffer[16];
    const int length = read_file("data\\in.txt", buffer, sizeof buffer);
    check(
        length == sizeof SUBDIRECTORY_TEXT - 1 && memcmp(buffer, SUBDIRECTORY_TEXT, sizeof SUBDIRECTORY_TEXT - 1) == 0,
        "files: a file in a subdirectory, named in lower case");
}

void test_create_modes() {
    check_equal(static_cast<uint32_t>(file_create(TEXT_FILE, FILE_NEW_ONLY)), static_cast<uint32_t>(FILE_EXISTS),
                "files: a new-only create refuses an existing file");
    char buffer[64];
    check_equal(static_cast<uint32_t>(read_file(TEXT_FILE, buffer, sizeof buffer)), TEXT_LENGTH,
                "files: the refused create leaves the file alone");
    check_equal(static_cast<uint32_t>(file_create("ktest.txt. ", FILE_NEW_ONLY)), static_cast<uint32_t>(FILE_EXISTS),
                "files: a new-only create refuses the file under a name with trailing dots and blanks");
    const int handle = file_create(NEW_FILE, FILE_NEW_ONLY);
    check(handle >= 0, "files: a new-only create makes a new file");
    if (handle >= 0) file_close(handle);
    check(file_exists(NEW_FILE), "files: the new file exists");
}

void test_failures() {
    const int handle = file_open_read(TEXT_FILE);
    check(handle >= 0 && file_write(handle, "X", 1) == FILE_ERROR, "files: writing through a read-only handle fails");
    if (handle >= 0) file_close(handle);
    check_equal(static_cast<uint32_t>(file_close(handle)), static_cast<uint32_t>(FILE_ERROR),
                "files: closing a closed handle fails");
    check(file_create("NODIR\\NEW.TXT", FILE_REPLACE) == FILE_ERROR, "files: creating in a missing directory fails");
}

}  // namespace

void test_files() {
    test_round_trip();
    test_names();
    test_create_modes();
    test_failures();
}
