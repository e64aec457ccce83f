// The platform of the fuzz targets: console text is read and dropped, and key
// waits pass at once.
#include "platform/console.h"
#include "platform/process.h"

void console_write(const char* text, size_t length) {
    // Touch every byte, so that the sanitizer sees a read past the text.
    volatile char sink = 0;
    for (size_t i = 0; i < length; ++i) sink = text[i];
    (void)sink;
}

void console_wait_key() {}

// One program at a time.
uint32_t process_run_number() { return 0; }
