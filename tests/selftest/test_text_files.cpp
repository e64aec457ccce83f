// The core's DOS text files over the DOS file services: a writer turns "\n"
// into CR LF on disk (the test script reads KTEXT.TXT from the host too), a
// reader turns CR LF back into "\n" and stops at Ctrl-Z.
#include "check.h"
#include "core_groups.h"
#include "formats/text_file.h"

namespace {

constexpr char WRITTEN_FILE[] = "KTEXT.TXT";
constexpr char MARKED_FILE[] = "KEOF.TXT";
constexpr char MARKED_BYTES[] = "ONE\r\nTWO\r\n\x1AJUNK AFTER THE MARK\r\n";
constexpr size_t LINE_CAPACITY = 32;

TextWriter writer;
TextReader reader;

bool same_text(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// Whether the file reads as exactly these lines, then the end.
bool reads_as(const char* name, const char* const* lines, int count) {
    if (!text_open_read(reader, name)) return false;
    bool same = true;
    char line[LINE_CAPACITY];
    for (int i = 0; same && i < count; ++i) {
        same = text_read_line(reader, line, sizeof line) > 0 && same_text(line, lines[i]);
    }
    same = same && text_read_line(reader, line, sizeof line) == TEXT_END;
    text_close_read(reader);
    return same;
}

void test_writer() {
    const bool created = text_create(writer, WRITTEN_FILE, FILE_REPLACE) == FILE_OK;
    if (created) {
        text_write(writer, "FIRST LINE\nSECOND\n");
        text_printf(writer, "%s %i\n", "NUMBER", 42);
    }
    check(created && text_close_write(writer), "text files: write lines through the text writer");
    const char* const lines[] = {"FIRST LINE\n", "SECOND\n", "NUMBER 42\n"};
    check(reads_as(WRITTEN_FILE, lines, 3), "text files: the reader gives back the lines written");
}

void test_end_mark() {
    const int handle = file_create(MARKED_FILE, FILE_REPLACE);
    const bool written =
        handle >= 0 && file_write(handle, MARKED_BYTES, sizeof MARKED_BYTES - 1) == sizeof MARKED_BYTES - 1;
    if (handle >= 0) file_close(handle);
    const char* const lines[] = {"ONE\n", "TWO\n"};
    check(written && reads_as(MARKED_FILE, lines, 2), "text files: CR LF reads as one line feed, Ctrl-Z ends the text");
}

}  // namespace

void test_text_files() {
    test_writer();
    test_end_mark();
}
