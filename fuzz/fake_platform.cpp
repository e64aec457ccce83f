#include "fake_platform.h"

#include <setjmp.h>

#include "platform/platform.h"

namespace {

jmp_buf exit_jump;
int exit_code_seen;
size_t console_bytes;

}  // namespace

void console_write(const char* text, size_t length) {
    // Touch every byte, so that the sanitizer sees a read past the text.
    volatile char sink = 0;
    for (size_t i = 0; i < length; ++i) sink = text[i];
    (void)sink;
    console_bytes += length;
}

void console_wait_key() {}

void process_exit(int code) {
    exit_code_seen = code;
    longjmp(exit_jump, 1);
}

bool fuzz_run(void (*body)(void* context), void* context, int* exit_code) {
    console_bytes = 0;
    if (setjmp(exit_jump) != 0) {
        *exit_code = exit_code_seen;
        return false;
    }
    body(context);
    return true;
}

size_t fuzz_console_bytes() { return console_bytes; }
