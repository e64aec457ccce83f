#include "cli/number_text.h"

#include "base/hex_digits.h"

namespace {

constexpr uint32_t WORD_MAX = 0xFFFF;
constexpr uint32_t DECIMAL_LIMIT = 0x7FFFFFFFu;
constexpr uint32_t BASE_HEX = 16;
constexpr uint32_t BASE_OCTAL = 8;
constexpr uint32_t BASE_DECIMAL = 10;
// Octal, decimal and hexadecimal digits are all hexadecimal digits.
bool is_digit_of(char c, uint32_t base) {
    const int value = hex_digit_value(c);
    return value != NOT_HEX && value < static_cast<int>(base);
}

// Consumes an optional sign; true when it was a minus.
bool read_sign(const char*& p) {
    if (*p != '-' && *p != '+') return false;
    return *p++ == '-';
}

}  // namespace

bool number_parse_word(const char* text, uint16_t& value) {
    const char* p = text;
    uint32_t base = BASE_DECIMAL;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = BASE_HEX;
        p += 2;
    } else if (p[0] == '0') {
        base = BASE_OCTAL;  // "0" alone is an octal number too
    }
    if (*p == '\0') return false;
    uint32_t number = 0;
    for (; *p != '\0'; ++p) {
        if (!is_digit_of(*p, base)) return false;
        number = number * base + static_cast<uint32_t>(hex_digit_value(*p));
        if (number > WORD_MAX) return false;
    }
    value = static_cast<uint16_t>(number);
    return true;
}

int32_t number_parse_decimal(const char* text) {
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    const bool negative = read_sign(p);
    uint32_t magnitude = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        const uint32_t digit = static_cast<uint32_t>(*p - '0');
        magnitude =
            magnitude > (DECIMAL_LIMIT - digit) / BASE_DECIMAL ? DECIMAL_LIMIT : magnitude * BASE_DECIMAL + digit;
    }
    return negative ? -static_cast<int32_t>(magnitude) : static_cast<int32_t>(magnitude);
}
