#include "cli/number_text.h"

namespace {

constexpr uint32_t LONG_MAX_MAGNITUDE = 0x7FFFFFFFu;
constexpr uint32_t LONG_MIN_MAGNITUDE = 0x80000000u;
constexpr uint32_t BASE_HEX = 16;
constexpr uint32_t BASE_OCTAL = 8;
constexpr uint32_t BASE_DECIMAL = 10;
constexpr int NOT_A_DIGIT = 99;

bool is_white_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return NOT_A_DIGIT;
}

bool is_digit_of(char c, uint32_t base) { return digit_value(c) < static_cast<int>(base); }

// Consumes an optional sign; true when it was a minus.
bool read_sign(const char*& p) {
    if (*p != '-' && *p != '+') return false;
    return *p++ == '-';
}

// "0x" counts as a prefix only when a hexadecimal digit follows; otherwise the
// 0 alone is the number and the 'x' ends it.
uint32_t read_base(const char*& p) {
    if (p[0] != '0') return BASE_DECIMAL;
    if ((p[1] == 'x' || p[1] == 'X') && is_digit_of(p[2], BASE_HEX)) {
        p += 2;
        return BASE_HEX;
    }
    return BASE_OCTAL;
}

}  // namespace

bool number_parse_auto_base(const char* text, int32_t& value) {
    const char* p = text;
    while (is_white_space(*p)) ++p;
    const bool negative = read_sign(p);
    const uint32_t base = read_base(p);
    if (!is_digit_of(*p, base)) return false;
    const uint32_t limit = negative ? LONG_MIN_MAGNITUDE : LONG_MAX_MAGNITUDE;
    uint32_t magnitude = 0;
    for (; is_digit_of(*p, base); ++p) {
        const uint32_t digit = static_cast<uint32_t>(digit_value(*p));
        magnitude = (magnitude > (limit - digit) / base) ? limit : magnitude * base + digit;
    }
    value = negative ? static_cast<int32_t>(0u - magnitude) : static_cast<int32_t>(magnitude);
    return true;
}

int16_t number_parse_decimal16(const char* text) {
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    const bool negative = read_sign(p);
    // Unsigned arithmetic wraps, and the low 16 bits of the wrapped sum are
    // those of the full number however many digits there are.
    uint16_t number = 0;
    for (; *p >= '0' && *p <= '9'; ++p) number = static_cast<uint16_t>(number * BASE_DECIMAL + (*p - '0'));
    if (negative) number = static_cast<uint16_t>(0u - number);
    return static_cast<int16_t>(number);
}
