/*
 * Turns raw EEPROM words into display text and tells callers what a word belongs to. Everything
 * about option bits goes through one walk over the OPTION_BITS table, so the mask, the list of
 * states and the list of changes agree on the rows and their order. Fields of several words come
 * from MAP_FIELDS, where a word range is paired with the function that formats it.
 */
#include "programs/keston-sim/eeprom_map_text.h"

#include <cstdio>
#include <cstring>

#include "eeprom/checksum.h"
#include "nic/eeprom_map.h"
#include "ops/option_toggles.h"

namespace vpc {
namespace {

// The options as the map names them, by the name of their row in the
// utility's own table of option bits (its words, masks and polarities).
struct ShownOption {
    const char* row;
    const char* shown;
};
constexpr ShownOption SHOWN_OPTIONS[] = {
    {"boot_rom", "boot ROM"},
    {"wol", "wake-on-LAN"},
    {"setup_menu", "setup menu"},
    {"title_message", "title message"},
    {"protocol_select", "protocol option selection"},
    {"boot_order", "boot order option selection"},
    {"legacy_wakeup", "legacy OS wakeup support option selection"},
};

const char* shown_name(const OptionBit& row) {
    for (const ShownOption& option : SHOWN_OPTIONS) {
        if (std::strcmp(option.row, row.name) == 0) return option.shown;
    }
    // An option without an entry in SHOWN_OPTIONS still appears, under its table name.
    return row.name;
}

bool enabled(const OptionBit& row, uint16_t value) {
    // For a mask of several bits, one set bit is enough to count as set.
    const bool set = (value & row.mask) != 0;
    // Some options are enabled by clear bits: with such a row and mask 0x0001, the value 0x0000
    // means enabled.
    return row.when_enabled == BITS_SET ? set : !set;
}

const char* on_off(bool on) { return on ? "enabled" : "disabled"; }

std::string mac_value(const uint16_t* w) {
    // Formatters take the start of the whole EEPROM and add the field's offset themselves, so
    // callers must not pass a pointer to the field.
    const uint16_t* mac = w + WORD_MAC_FIRST;
    char text[16];
    // The low byte of each word comes first: 0x1100, 0x3322, 0x5544 give "001122334455".
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X%02X%02X", mac[0] & 0xFF, mac[0] >> 8, mac[1] & 0xFF, mac[1] >> 8,
                  mac[2] & 0xFF, mac[2] >> 8);
    return text;
}

std::string pwa_value(const uint16_t* w) {
    const uint16_t* pwa = w + WORD_PWA_FIRST;
    char text[16];
    // Here the high byte comes first, unlike the MAC address: 0x1234, 0x5678 give "123456-078".
    std::snprintf(text, sizeof text, "%02X%02X%02X-0%02X", pwa[0] >> 8, pwa[0] & 0xFF, pwa[1] >> 8, pwa[1] & 0xFF);
    return text;
}

// Calls `each` for every option bit of the word among `bits`, in the order
// of the utility's table.
template <typename Each>
void for_each_option(int word, uint16_t bits, Each each) {
    for (const OptionBit& row : OPTION_BITS) {
        // One shared bit selects a row, and the callback then judges the row by its full mask.
        if (row.word == word && (row.mask & bits) != 0) each(row);
    }
}

void append_item(std::string& list, const std::string& item) {
    if (!list.empty()) list += ", ";
    list += item;
}

}  // namespace

const MapField MAP_FIELDS[] = {
    {"MAC address", WORD_MAC_FIRST, MAC_WORDS, mac_value},
    {"PWA number", WORD_PWA_FIRST, PWA_WORDS, pwa_value},
};
const int MAP_FIELD_COUNT = sizeof MAP_FIELDS / sizeof MAP_FIELDS[0];

const MapField* map_field_of(int word) {
    for (const MapField& field : MAP_FIELDS) {
        if (word >= field.first && word < field.first + field.count) return &field;
    }
    return nullptr;
}

std::string map_field_name(const MapField& field) {
    return std::string(field.title) + " (words " + std::to_string(field.first) + "-" +
           std::to_string(field.first + field.count - 1) + ")";
}

bool map_is_option_word(int word) { return map_option_mask(word) != 0; }

uint16_t map_option_mask(int word) {
    uint16_t mask = 0;
    for_each_option(word, 0xFFFF, [&](const OptionBit& row) { mask = static_cast<uint16_t>(mask | row.mask); });
    return mask;
}

std::string map_option_states(int word, uint16_t value, uint16_t bits) {
    std::string list;
    for_each_option(word, bits, [&](const OptionBit& row) {
        append_item(list, std::string(shown_name(row)) + " " + on_off(enabled(row, value)));
    });
    return list;
}

std::string map_option_changes(int word, uint16_t before, uint16_t after, uint16_t bits) {
    std::string list;
    for_each_option(word, bits, [&](const OptionBit& row) {
        append_item(list, std::string(shown_name(row)) + " " + on_off(enabled(row, before)) + " -> " +
                              on_off(enabled(row, after)));
    });
    return list;
}

const char* map_checksum_verdict(const uint16_t* words, int size) {
    // The stored checksum is the last word, so `size` must be at least 1.
    return checksum_for_image(words, size) == words[size - 1] ? "good" : "BAD";
}

}  // namespace vpc
