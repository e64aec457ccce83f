// Small machine descriptions for tests, built in code so each test shows the
// one thing it is about.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

constexpr uint16_t TEST_VENDOR = 0x4858;
constexpr uint16_t TEST_DEVICE = 0x7310;
constexpr uint16_t OTHER_VENDOR = 0x5650;

// A machine with the given configuration mechanisms, a valid BIOS32 header
// at `bios32` (none when absent) and no functions yet.
nlohmann::json machine_json(std::vector<int> mechanisms = {1}, std::optional<uint32_t> bios32 = 0xFD000);

// A function that is not an adapter.
nlohmann::json plain_function(int bus, int device, int function, uint32_t class_code = 0x060000,
                              uint8_t header_type = 0x00, uint16_t vendor = OTHER_VENDOR, uint16_t device_id = 0x0001);

// An adapter of the supported controller with an EEPROM of `words.size()`
// words (64, 128 or 256) and its I/O window at `io_base`.
nlohmann::json adapter_function(int bus, int device, int function, const std::vector<uint16_t>& words,
                                uint32_t io_base = 0xE000, uint16_t command = 0x0000);

// EEPROM contents whose words sum to 0xBABA: MAC address 02:48:58:00:00:`tag`,
// board number, option words, the rest zero.
std::vector<uint16_t> valid_image(int size, uint8_t tag = 1);
// Replaces the last word so that all words sum to 0xBABA.
void fix_checksum(std::vector<uint16_t>& words);
uint16_t word_sum(const std::vector<uint16_t>& words);

// The EEPROM words of the adapter at `function_index` in a machine file.
std::vector<uint16_t> eeprom_words(const nlohmann::json& machine, size_t function_index);

std::string hex(uint64_t value, int digits = 4);

}  // namespace testing_support
