// Plain NUL-terminated text.
#pragma once

#include <stddef.h>

// Characters before the terminating NUL.
constexpr size_t text_length(const char* text) {
    size_t length = 0;
    while (text[length] != '\0') ++length;
    return length;
}
