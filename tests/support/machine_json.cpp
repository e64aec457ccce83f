#include "machine_json.h"

#include <cstdio>

namespace testing_support {

using nlohmann::json;

std::string hex(uint64_t value, int digits) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%0*llX", digits, static_cast<unsigned long long>(value));
    return text;
}

json machine_json(std::vector<int> mechanisms, std::optional<uint32_t> bios32) {
    json machine = {{"pci_mechanisms", mechanisms}, {"functions", json::array()}};
    machine["bios32"] = bios32 ? json(hex(*bios32, 5)) : json(nullptr);
    return machine;
}

json plain_function(int bus, int device, int function, uint32_t class_code, uint8_t header_type, uint16_t vendor,
                    uint16_t device_id) {
    return {{"bus", bus},
            {"device", device},
            {"function", function},
            {"vendor_id", hex(vendor)},
            {"device_id", hex(device_id)},
            {"class_code", hex(class_code, 6)},
            {"header_type", hex(header_type, 2)},
            {"command", "0x0007"}};
}

json adapter_function(int bus, int device, int function, const std::vector<uint16_t>& words, uint32_t io_base,
                      uint16_t command) {
    json list = json::array();
    for (uint16_t word : words) list.push_back(hex(word));
    return {{"bus", bus},
            {"device", device},
            {"function", function},
            {"vendor_id", hex(TEST_VENDOR)},
            {"device_id", hex(TEST_DEVICE)},
            {"class_code", "0x020000"},
            {"header_type", "0x00"},
            {"command", hex(command)},
            {"bars", {0, io_base == 0 ? 0u : io_base | 1u, 0, 0, 0, 0}},
            {"eeprom", {{"size", words.size()}, {"words", list}}}};
}

uint16_t word_sum(const std::vector<uint16_t>& words) {
    uint16_t sum = 0;
    for (uint16_t word : words) sum = static_cast<uint16_t>(sum + word);
    return sum;
}

void fix_checksum(std::vector<uint16_t>& words) {
    words.back() = 0;
    words.back() = static_cast<uint16_t>(0xBABA - word_sum(words));
}

std::vector<uint16_t> valid_image(int size, uint8_t tag) {
    std::vector<uint16_t> words(static_cast<size_t>(size), 0);
    words[0] = 0x4802;
    words[1] = 0x0058;
    words[2] = static_cast<uint16_t>(tag << 8);
    words[8] = 0x7310;
    words[9] = 0x0104;
    words[0x0A] = 0x4020;
    fix_checksum(words);
    return words;
}

std::vector<uint16_t> eeprom_words(const json& machine, size_t function_index) {
    std::vector<uint16_t> words;
    for (const json& word : machine.at("functions").at(function_index).at("eeprom").at("words")) {
        words.push_back(static_cast<uint16_t>(std::stoul(word.get<std::string>(), nullptr, 16)));
    }
    return words;
}

}  // namespace testing_support
