#include "sim/vpc/json_fields.h"

#include <cstdio>

#include "sim/vpc/machine_file.h"

namespace vpc {
namespace {

[[noreturn]] void fail(const std::string& where, const std::string& problem) {
    throw MachineFileError(where + ": " + problem);
}

// The message is appended piece by piece: GCC 12 at -O3 inlines the
// operator+ that puts a literal in front of a string and then warns about an
// overlap that cannot happen (-Wrestrict, a known false alarm of GCC 12).
[[noreturn]] void fail_not_a_number(const std::string& where, const std::string& text) {
    std::string problem = "\"";
    problem += excerpt(text);
    problem += "\" is not a number";
    fail(where, problem);
}

uint64_t parse_number_text(const std::string& text, const std::string& where) {
    std::string digits = text;
    int base = 10;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits = digits.substr(2);
        base = 16;
    }
    if (digits.empty() || digits.size() > 16) fail_not_a_number(where, text);
    uint64_t value = 0;
    for (char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) fail_not_a_number(where, text);
        value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
    }
    return value;
}

}  // namespace

void require_known_keys(const nlohmann::json& object, std::initializer_list<const char*> allowed,
                        const std::string& where) {
    if (!object.is_object()) fail(where, "must be an object");
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (const char* key : allowed) known = known || it.key() == key;
        if (!known) fail(where, "unknown key \"" + excerpt(it.key()) + "\"");
    }
}

uint64_t number_field(const nlohmann::json& value, uint64_t low, uint64_t high, const std::string& where) {
    uint64_t number = 0;
    if (value.is_number_unsigned()) {
        number = value.get<uint64_t>();
    } else if (value.is_number_integer()) {
        if (value.get<int64_t>() < 0) fail(where, "value " + value_excerpt(value) + " is out of range");
        number = static_cast<uint64_t>(value.get<int64_t>());
    } else if (value.is_string()) {
        number = parse_number_text(value.get<std::string>(), where);
    } else {
        fail(where, "must be a number or a \"0x...\" string");
    }
    if (number < low || number > high) {
        fail(where, "value " + value_excerpt(value) + " is out of range (" + std::to_string(low) + " to " +
                        std::to_string(high) + ")");
    }
    return number;
}

uint64_t optional_number(const nlohmann::json& object, const char* key, uint64_t fallback, uint64_t low, uint64_t high,
                         const std::string& where) {
    if (!object.contains(key)) return fallback;
    return number_field(object.at(key), low, high, where + "." + key);
}

bool optional_bool(const nlohmann::json& object, const char* key, bool fallback, const std::string& where) {
    if (!object.contains(key)) return fallback;
    if (!object.at(key).is_boolean()) fail(where + "." + key, "must be true or false");
    return object.at(key).get<bool>();
}

std::string hex_text(uint64_t value, int digits) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%0*llX", digits, static_cast<unsigned long long>(value));
    return text;
}

std::string excerpt(const std::string& text) {
    constexpr size_t SHOWN = 40;
    if (text.size() <= SHOWN) return text;
    return text.substr(0, SHOWN) + "...";
}

std::string value_excerpt(const nlohmann::json& value) {
    // The loader bounds the nesting depth before a value gets here, so
    // printing it cannot run out of stack; invalid UTF-8 is shown replaced.
    return excerpt(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace vpc
