// Plain NUL-terminated text.
#pragma once

#include <stddef.h>

// Characters before the terminating NUL.
constexpr size_t text_length(const char* text) {
    size_t length = 0;
    while (text[length] != '\0') ++length;
    return length;
}

constexpr char text_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Whether two texts are the same but for the letter case of a to z, as DOS
// compares names.
constexpr bool text_same_ignoring_case(const char* a, const char* b) {
    for (; *a != '\0' || *b != '\0'; ++a, ++b) {
        if (text_upper(*a) != text_upper(*b)) return false;
    }
    return true;
}
