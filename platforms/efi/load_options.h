// The load options a program's starter gives it, as a command line. A boot
// loader or a boot entry made for the purpose gives UCS-2 text; the
// firmware's own boot entries often carry data of their own there (a GUID,
// a vendor's record), which is no command line at all. Only plain text
// counts: printable ASCII characters and tabs, up to a NUL or the end.
#pragma once

#include <stddef.h>

enum LoadOptionsText {
    LOAD_OPTIONS_NONE,      // no options, or no text
    LOAD_OPTIONS_TEXT,      // the text is in the line
    LOAD_OPTIONS_TOO_LONG,  // text, longer than the line holds
};

// Narrows the options (`bytes` long, any alignment) to ASCII in `line`,
// which holds `capacity` characters and a NUL; `length` gets the text's
// length.
LoadOptionsText load_options_text(const void* options, size_t bytes, char* line, size_t capacity, size_t& length);
