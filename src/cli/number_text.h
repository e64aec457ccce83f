// Numbers typed on the command line.
#pragma once

#include <stdint.h>

// Reads a word operand: the whole text must be one number in one of three
// notations, "0x"/"0X" and hexadecimal digits, a leading 0 and octal digits,
// or decimal digits, with a value of at most 0xFFFF. No blanks, no sign, no
// trailing characters: an operand that is anything else (a letter O for a 0,
// a stray character, a number that would wrap) is refused rather than read
// as some other word. Returns false, leaving value alone, when it is refused.
bool number_parse_word(const char* text, uint16_t& value);

// Reads a decimal number: leading blanks and tabs, an optional sign, digits up
// to the first non-digit; no digits read as 0. A number beyond the range of
// 32 bits stops at the nearest limit, so that no count of digits can wrap it
// into a small one.
int32_t number_parse_decimal(const char* text);
