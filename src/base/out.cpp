#include "base/out.h"

#include "base/fmt.h"
#include "base/text.h"
#include "platform/console.h"

namespace {

bool quiet = false;

}  // namespace

void out_set_quiet(bool on) { quiet = on; }

bool out_is_quiet() { return quiet; }

void out_printf(const char* format, ...) {
    if (quiet) return;
    char message[OUT_MAX_MESSAGE + 1];
    va_list args;
    va_start(args, format);
    size_t length = fmt_vformat(message, sizeof message, format, args);
    va_end(args);
    if (length > OUT_MAX_MESSAGE) length = OUT_MAX_MESSAGE;
    console_write(message, length);
}

void out_text(const char* text) {
    if (!quiet) console_write(text, text_length(text));
}
