/*
 * Formats into a fixed stack buffer and writes that straight to the descriptor, with no stdio
 * buffer to flush before exit.
 */
#include "platforms/linux/stderr_text.h"

#include <errno.h>
#include <stdarg.h>
#include <unistd.h>

#include "base/fmt.h"

namespace {
constexpr int STDERR = 2;
constexpr size_t MESSAGE_CAPACITY = 1024;
}  // namespace

void stderr_printf(const char* format, ...) {
    char message[MESSAGE_CAPACITY];
    va_list args;
    va_start(args, format);
    size_t length = fmt_vformat(message, sizeof message, format, args);
    va_end(args);
    // A returned length of 1500 becomes 1023, keeping the write inside the buffer.
    if (length >= sizeof message) length = sizeof message - 1;
    const char* next = message;
    while (length > 0) {
        const ssize_t written = write(STDERR, next, length);
        // Interrupted before any byte went out: the same bytes are tried again.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        next += written;
        length -= static_cast<size_t>(written);
    }
}
