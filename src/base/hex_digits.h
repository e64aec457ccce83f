// Hexadecimal digits as the operator types them, in either letter case.
#pragma once

#include <stddef.h>

constexpr int NOT_HEX = -1;

inline int hex_digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return NOT_HEX;
}

// How many hexadecimal digits the text starts with.
inline size_t leading_hex_digits(const char* text) {
    size_t count = 0;
    while (hex_digit_value(text[count]) != NOT_HEX) ++count;
    return count;
}
