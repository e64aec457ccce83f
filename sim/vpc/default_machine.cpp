// The machine keston-sim runs on when it is given none: a small PCI system
// with a host bridge, an ISA bridge with its IDE function, a display, a
// PCI-to-PCI bridge, and two adapters of the supported controller, one with a
// 64-word EEPROM on bus 0 and one with a 256-word EEPROM behind the bridge.
#include <cstdint>
#include <vector>

#include "eeprom/checksum.h"
#include "nic/device_ids.h"
#include "sim/vpc/json_fields.h"
#include "sim/vpc/machine_file.h"

namespace vpc {
namespace {

using nlohmann::json;

constexpr uint16_t CHIPSET_VENDOR = 0x5650;  // the virtual PC's own chipset

// A card as the factory programs it: locally administered MAC address,
// board number, boot ROM on, wake-on-LAN on, all boot agent menus enabled.
std::vector<uint16_t> factory_image(int size, uint16_t mac_low, uint16_t pwa_suffix) {
    std::vector<uint16_t> words(static_cast<size_t>(size), 0x0000);
    words[0] = 0x4802;  // 02 48 ...: locally administered
    words[1] = 0x0158;
    words[2] = mac_low;
    words[3] = 0x0203;  // image version
    words[5] = 0x0201;
    words[8] = 0x7310;  // board number 731001-0xx
    words[9] = static_cast<uint16_t>(0x0100 | pwa_suffix);
    words[0x0A] = 0x4020;  // boot ROM enabled, wake-on-LAN enabled
    words[0x0B] = 0x0001;  // subsystem ID
    words[0x0C] = SUPPORTED_VENDOR_ID;
    words[0x0D] = SUPPORTED_DEVICE_ID;
    words[0x31] = 0x0000;  // every boot agent option enabled
    for (int i = 64; i < size - 1; ++i) words[static_cast<size_t>(i)] = 0xFFFF;
    words[static_cast<size_t>(size - 1)] = checksum_for_image(words.data(), size);
    return words;
}

json hex_words(const std::vector<uint16_t>& words) {
    json list = json::array();
    for (uint16_t word : words) list.push_back(hex_text(word, 4));
    return list;
}

json plain_function(int bus, int device, int function, uint16_t device_id, uint32_t class_code, uint8_t header) {
    return {{"bus", bus},
            {"device", device},
            {"function", function},
            {"vendor_id", hex_text(CHIPSET_VENDOR, 4)},
            {"device_id", hex_text(device_id, 4)},
            {"class_code", hex_text(class_code, 6)},
            {"header_type", hex_text(header, 2)},
            {"command", "0x0007"}};
}

json adapter(int bus, int device, const char* io_bar, const char* memory_bar, int size, uint16_t mac_low,
             uint16_t pwa_suffix) {
    return {{"bus", bus},
            {"device", device},
            {"function", 0},
            {"vendor_id", hex_text(SUPPORTED_VENDOR_ID, 4)},
            {"device_id", hex_text(SUPPORTED_DEVICE_ID, 4)},
            {"class_code", "0x020000"},
            {"revision", "0x08"},
            {"header_type", "0x00"},
            {"command", "0x0000"},
            {"bars", {memory_bar, io_bar, 0, 0, 0, 0}},
            {"eeprom", {{"size", size}, {"words", hex_words(factory_image(size, mac_low, pwa_suffix))}}}};
}

}  // namespace

json default_machine_json() {
    json functions = json::array();
    functions.push_back(plain_function(0, 0, 0, 0x0100, 0x060000, 0x00));  // host bridge
    functions.push_back(plain_function(0, 7, 0, 0x0110, 0x060100, 0x80));  // ISA bridge, multi-function
    functions.push_back(plain_function(0, 7, 1, 0x0111, 0x010180, 0x00));  // its IDE controller
    functions.push_back(plain_function(0, 8, 0, 0x0200, 0x030000, 0x00));  // display
    functions.push_back(adapter(0, 0x0B, "0xE001", "0xFEBFF000", 64, 0x3412, 0x04));
    functions.push_back(plain_function(0, 0x1E, 0, 0x0120, 0x060400, 0x01));  // PCI-to-PCI bridge
    functions.push_back(adapter(1, 0x05, "0xD001", "0xFEAFF000", 256, 0x7856, 0x11));
    return {
        {"pci_mechanisms", {1}},
        {"bios32", "0xFD4A0"},
        {"timing", {{"io_access_ns", 500}, {"memory_access_ns", 250}, {"spin_round_ns", 30}, {"key_status_ns", 10000}}},
        {"functions", functions}};
}

}  // namespace vpc
