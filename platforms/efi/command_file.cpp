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

bool command_file_take(const char* bytes, size_t size, bool cut_short, const char* program_name, const char* image_name,
                       CommandLine& command) {
    const CommandFileLine first = command_file_line(bytes, size, COMMAND_LINE_INPUT_CHARS);
    if (cut_short || first.refused) {
        command_line_refuse(program_name, command);
        return true;
    }
    command_line_split(bytes, first.length, program_name, image_name, command);
    return command.too_long || command.argc > 1;
}
