// Small text helpers for the argument strings. The core has no C library, so
// these stand in for the few string functions the parser needs.
#pragma once

#include <stddef.h>

// Letters a to z become A to Z; every other byte stays as it is.
void arg_upper_case(char* text);
// True when text starts with prefix, letter case ignored on both sides.
bool arg_starts_with(const char* text, const char* prefix);
// True when text and literal are the same, byte for byte.
bool arg_equals(const char* text, const char* literal);
// True when the argument marks a switch: empty, or starting with '-' or '/'.
bool arg_is_switch(const char* text);
// Copies text with its NUL into a field of capacity bytes when it fits;
// otherwise copies the first capacity - 1 bytes and returns false.
bool arg_copy(char* field, size_t capacity, const char* text);
