#include "platforms/dos/command_batch.h"

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';
constexpr char END_OF_FILE = 0x1A;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// What DOS's command interpreter does not pass on as it stands in a batch
// line, and a NUL, which would end the line for every reader.
bool dos_takes(char c) { return c == '<' || c == '>' || c == '|' || c == '%' || c == '\0'; }

size_t first_line_length(const char* bytes, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        if (bytes[i] == CR || bytes[i] == LF || bytes[i] == END_OF_FILE) return i;
    }
    return size;
}

}  // namespace

BatchLine batch_line_check(const char* bytes, size_t size) {
    const size_t length = first_line_length(bytes, size);
    if (length > BATCH_LINE_CHARS) return {BATCH_LINE_TOO_LONG, length};
    bool words = false;
    for (size_t i = 0; i < length; ++i) {
        if (dos_takes(bytes[i])) return {BATCH_LINE_DOS_TEXT, length};
        words = words || !is_blank(bytes[i]);
    }
    return {words ? BATCH_LINE_TAKEN : BATCH_LINE_NO_ARGUMENTS, length};
}

// Each fits on one line of an 80-column screen.
const char* batch_line_refusal(BatchLineCheck check) {
    switch (check) {
        case BATCH_LINE_TAKEN: break;
        case BATCH_LINE_NO_ARGUMENTS: return "KESTON.CMD: no arguments on its first line. Nothing was run.";
        case BATCH_LINE_TOO_LONG: return "KESTON.CMD: its first line is longer than DOS takes (124). Nothing was run.";
        case BATCH_LINE_DOS_TEXT: return "KESTON.CMD: DOS would take < > | % or NUL in its line. Nothing was run.";
    }
    return "";
}
