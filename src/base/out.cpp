#include "base/out.h"

#include "base/fmt.h"
#include "base/text.h"
#include "platform/platform.h"

void out_printf(const char* format, ...) {
    char message[OUT_MAX_MESSAGE + 1];
    va_list args;
    va_start(args, format);
    size_t length = fmt_vformat(message, sizeof message, format, args);
    va_end(args);
    if (length > OUT_MAX_MESSAGE) length = OUT_MAX_MESSAGE;
    console_write(message, length);
}

void out_text(const char* text) { console_write(text, text_length(text)); }
