// What the adapter keeps in its EEPROM, in the words keston-sim shows it:
// the annotated map of --inspect and the changes of --changes say the same
// things the same way.
#pragma once

#include <cstdint>
#include <string>

namespace vpc {

// "MAC address (words 0-2)", "PWA number (words 8-9)": the two fields of
// more than one word, and what they hold.
struct MapField {
    const char* title;
    int first;
    int count;
    std::string (*value)(const uint16_t* words);
};
extern const MapField MAP_FIELDS[];
extern const int MAP_FIELD_COUNT;

// The field a word belongs to, or nullptr.
const MapField* map_field_of(int word);
// "MAC address (words 0-2)"
std::string map_field_name(const MapField& field);

// Whether the word holds option bits (word 0x0A, word 0x31).
bool map_is_option_word(int word);
// The option bits of the word among `bits`, each with its state:
// "boot ROM enabled, wake-on-LAN enabled".
std::string map_option_states(int word, uint16_t value, uint16_t bits = 0xFFFF);
// The bits of the word that name an option.
uint16_t map_option_mask(int word);
// Each option bit of `bits` as it went: "boot ROM enabled -> disabled".
std::string map_option_changes(int word, uint16_t before, uint16_t after, uint16_t bits);

// The checksum word's verdict on the words: "good" or "BAD".
const char* map_checksum_verdict(const uint16_t* words, int size);

}  // namespace vpc
