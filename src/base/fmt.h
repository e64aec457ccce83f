// Formatted text into a caller's buffer, without the C library: the same code
// serves the hosted builds and the DOS build. Understands the conversions the
// program prints with: %d %i %u %X %x %c %s and %%, with the flags '-' and
// '0' and a field width.
#pragma once

#include <stdarg.h>
#include <stddef.h>

// Writes at most capacity - 1 characters and a terminating NUL (when
// capacity > 0). Returns the number of characters the whole text has, which
// may be more than was written.
size_t fmt_vformat(char* buffer, size_t capacity, const char* format, va_list args);
size_t fmt_format(char* buffer, size_t capacity, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
