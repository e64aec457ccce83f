#include "platforms/efi/command_file.h"

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';
constexpr char END_OF_FILE = 0x1A;

}  // namespace

// A NUL would end the line early for everything that reads it later, so a
// line holding one is refused rather than cut there.
CommandFileLine command_file_line(const char* bytes, size_t size, size_t line_capacity) {
    for (size_t i = 0; i < size; ++i) {
        const char c = bytes[i];
        if (c == CR || c == LF || c == END_OF_FILE) return {i, i > line_capacity};
        if (c == '\0') return {i, true};
    }
    return {size, size > line_capacity};
}
