#include "base/fmt.h"

#include <stdint.h>

#include "base/text.h"

namespace {

// Appends to the buffer, counting also what no longer fits.
struct Sink {
    char* buffer;
    size_t capacity;
    size_t length;

    void put(char c) {
        if (length + 1 < capacity) buffer[length] = c;
        ++length;
    }
    void repeat(char c, int count) {
        for (int i = 0; i < count; ++i) put(c);
    }
};

struct Spec {
    bool left = false;
    bool zero = false;
    int width = 0;
};

void put_padded(Sink& sink, const Spec& spec, const char* text, int length, bool numeric) {
    int pad = spec.width > length ? spec.width - length : 0;
    if (!spec.left) {
        const bool zeros = spec.zero && numeric;
        // A sign stays in front of zero padding.
        if (zeros && length > 0 && text[0] == '-') {
            sink.put('-');
            ++text;
            --length;
        }
        sink.repeat(zeros ? '0' : ' ', pad);
    }
    for (int i = 0; i < length; ++i) sink.put(text[i]);
    if (spec.left) sink.repeat(' ', pad);
}

int unsigned_digits(char* out, uint32_t value, unsigned base, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char reversed[12];
    int count = 0;
    do {
        reversed[count++] = digits[value % base];
        value /= base;
    } while (value != 0);
    for (int i = 0; i < count; ++i) out[i] = reversed[count - 1 - i];
    return count;
}

void put_signed(Sink& sink, const Spec& spec, int32_t value) {
    char text[12];
    int length = 0;
    uint32_t magnitude = static_cast<uint32_t>(value);
    if (value < 0) {
        text[length++] = '-';
        magnitude = 0u - magnitude;
    }
    length += unsigned_digits(text + length, magnitude, 10, false);
    put_padded(sink, spec, text, length, true);
}

void put_unsigned(Sink& sink, const Spec& spec, uint32_t value, unsigned base, bool upper) {
    char text[12];
    const int length = unsigned_digits(text, value, base, upper);
    put_padded(sink, spec, text, length, true);
}

void put_string(Sink& sink, const Spec& spec, const char* text) {
    if (text == nullptr) text = "(null)";
    put_padded(sink, spec, text, static_cast<int>(text_length(text)), false);
}

const char* read_spec(const char* p, Spec& spec) {
    for (;; ++p) {
        if (*p == '-') {
            spec.left = true;
        } else if (*p == '0') {
            spec.zero = true;
        } else {
            break;
        }
    }
    while (*p >= '0' && *p <= '9') spec.width = spec.width * 10 + (*p++ - '0');
    return p;
}

// The value of one conversion, taken from the arguments.
void put_argument(Sink& sink, const Spec& spec, char conversion, bool is_long, va_list& args) {
    switch (conversion) {
        case 'd':
        case 'i':
            put_signed(sink, spec,
                       is_long ? static_cast<int32_t>(va_arg(args, long)) : static_cast<int32_t>(va_arg(args, int)));
            break;
        case 'u':
        case 'X':
        case 'x': {
            const uint32_t value =
                is_long ? static_cast<uint32_t>(va_arg(args, unsigned long)) : va_arg(args, unsigned);
            put_unsigned(sink, spec, value, conversion == 'u' ? 10 : 16, conversion == 'X');
            break;
        }
        case 'c': {
            const char c = static_cast<char>(va_arg(args, int));
            put_padded(sink, spec, &c, 1, false);
            break;
        }
        case 's': put_string(sink, spec, va_arg(args, const char*)); break;
        case '%': sink.put('%'); break;
        default:
            sink.put('%');
            sink.put(conversion);
            break;
    }
}

// One conversion from its '%'; returns where its last character is.
const char* put_conversion(Sink& sink, const char* percent, va_list& args) {
    Spec spec;
    const char* p = read_spec(percent + 1, spec);
    bool is_long = false;
    if (*p == 'l') {
        is_long = true;
        ++p;
    }
    // A lone '%' at the end prints nothing more.
    if (*p == '\0') return p - 1;
    put_argument(sink, spec, *p, is_long, args);
    return p;
}

}  // namespace

size_t fmt_vformat(char* buffer, size_t capacity, const char* format, va_list args) {
    Sink sink{buffer, capacity, 0};
    // A copy that the conversions can take arguments from by reference.
    va_list rest;
    va_copy(rest, args);
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p == '%') {
            p = put_conversion(sink, p, rest);
        } else {
            sink.put(*p);
        }
    }
    va_end(rest);
    if (capacity > 0) buffer[sink.length < capacity ? sink.length : capacity - 1] = '\0';
    return sink.length;
}

size_t fmt_format(char* buffer, size_t capacity, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const size_t length = fmt_vformat(buffer, capacity, format, args);
    va_end(args);
    return length;
}
