#include "platforms/efi/line_editor.h"

namespace {

constexpr uint16_t BACKSPACE = 0x08;
constexpr uint16_t ENTER = 0x0D;
constexpr uint16_t FIRST_PRINTABLE = 0x20;
constexpr uint16_t LAST_PRINTABLE = 0x7E;

}  // namespace

void line_editor_start(LineEditor& editor) {
    editor.length = 0;
    editor.text[0] = '\0';
}

LineKey line_editor_key(LineEditor& editor, uint16_t character) {
    if (character == ENTER) return LINE_KEY_ENTER;
    if (character == BACKSPACE) {
        if (editor.length == 0) return LINE_KEY_IGNORED;
        --editor.length;
        if (editor.length <= COMMAND_LINE_INPUT_CHARS) editor.text[editor.length] = '\0';
        return LINE_KEY_ERASED;
    }
    if (character < FIRST_PRINTABLE || character > LAST_PRINTABLE) return LINE_KEY_IGNORED;
    if (editor.length < COMMAND_LINE_INPUT_CHARS) {
        editor.text[editor.length] = static_cast<char>(character);
        editor.text[editor.length + 1] = '\0';
    }
    ++editor.length;
    return LINE_KEY_ADDED;
}

bool line_editor_overflowed(const LineEditor& editor) { return editor.length > COMMAND_LINE_INPUT_CHARS; }
