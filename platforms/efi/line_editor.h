// The line the operator types at the prompt, key by key: printable
// characters are added, backspace takes the last one off, Enter ends the
// line; other keys do nothing. Typing past the line's room is not cut off:
// the keys are counted (and shown) all the same, and such a line is refused
// as a whole when Enter ends it, unless backspace has brought it back
// within its room.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "platforms/efi/command_line.h"

struct LineEditor {
    char text[COMMAND_LINE_INPUT_CHARS + 1];
    size_t length;  // the characters typed; only those within the room are in text
};

enum LineKey { LINE_KEY_IGNORED, LINE_KEY_ADDED, LINE_KEY_ERASED, LINE_KEY_ENTER };

void line_editor_start(LineEditor& editor);
// Takes a key's UCS-2 character (0 for a key without one).
LineKey line_editor_key(LineEditor& editor, uint16_t character);
// True when more was typed than the line holds.
bool line_editor_overflowed(const LineEditor& editor);
