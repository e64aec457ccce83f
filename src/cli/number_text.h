// Numbers typed on the command line.
#pragma once

#include <stdint.h>

// Reads a number the way the standard conversion with automatic base does:
// leading white space, an optional sign, then "0x"/"0X" and hexadecimal
// digits, or a leading 0 and octal digits, or decimal digits, up to the first
// character that does not fit. The value is that of a 32-bit long, so a number
// beyond its range stops at the nearest limit. Returns false, leaving value
// alone, when no digit is found.
bool number_parse_auto_base(const char* text, int32_t& value);

// Reads a decimal number: leading blanks and tabs, an optional sign, digits up
// to the first non-digit; no digits read as 0. The result is the low 16 bits of
// the number, taken as signed.
int16_t number_parse_decimal16(const char* text);
