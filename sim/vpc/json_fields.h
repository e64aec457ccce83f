// Reading the fields of a machine file: numbers as JSON integers or "0x..."
// strings, every key known, every value in range.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

namespace vpc {

// Throws MachineFileError naming `where` unless every key of `object` is one
// of `allowed`.
void require_known_keys(const nlohmann::json& object, std::initializer_list<const char*> allowed,
                        const std::string& where);
// A number between low and high: a JSON integer, or a string in decimal or
// with a 0x prefix.
uint64_t number_field(const nlohmann::json& value, uint64_t low, uint64_t high, const std::string& where);
uint64_t optional_number(const nlohmann::json& object, const char* key, uint64_t fallback, uint64_t low,
                         uint64_t high, const std::string& where);
bool optional_bool(const nlohmann::json& object, const char* key, bool fallback, const std::string& where);
std::string hex_text(uint64_t value, int digits);

// At most a short piece of a text that goes into an error message: a hostile
// file must not turn one message into megabytes.
std::string excerpt(const std::string& text);
// A JSON value as an error message shows it: compact, cut to an excerpt.
std::string value_excerpt(const nlohmann::json& value);

}  // namespace vpc
