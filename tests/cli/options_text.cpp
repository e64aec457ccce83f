#include "options_text.h"

namespace {

struct FlagField {
    const char* name;
    uint8_t Options::*field;
};

struct WordField {
    const char* name;
    uint16_t Options::*field;
};

constexpr FlagField FLAG_FIELDS[] = {
    {"image_and_address", &Options::image_and_address},
    {"address_with_image", &Options::address_with_image},
    {"read_word", &Options::read_word},
    {"write_word", &Options::write_word},
    {"clear_bits", &Options::clear_bits},
    {"set_bits", &Options::set_bits},
    {"dump", &Options::dump},
    {"no_checksum", &Options::no_checksum},
};

constexpr FlagField LATER_FLAG_FIELDS[] = {
    {"address_only", &Options::address_only},
    {"data_only", &Options::data_only},
};

constexpr WordField WORD_FIELDS[] = {
    {"word_offset", &Options::word_offset},
    {"word_value", &Options::word_value},
    {"bits_offset", &Options::bits_offset},
    {"bits_mask", &Options::bits_mask},
};

void append(std::string& text, const std::string& item) {
    if (!text.empty()) text += ' ';
    text += item;
}

void append_number(std::string& text, const char* name, unsigned value, bool is_flag) {
    if (value == 0) return;
    append(text, (is_flag && value == 1) ? std::string(name) : std::string(name) + "=" + std::to_string(value));
}

// A text field must end inside its array; anything else is reported as such.
void append_text(std::string& text, const char* name, const char (&field)[OPTION_TEXT_CHARS + 1]) {
    std::string value;
    size_t i = 0;
    for (; i < sizeof field && field[i] != '\0'; ++i) value += field[i];
    if (i == sizeof field) {
        append(text, std::string(name) + " NOT TERMINATED");
    } else if (!value.empty()) {
        append(text, std::string(name) + "=\"" + value + "\"");
    }
}

}  // namespace

std::string options_text(const Options& options) {
    std::string text;
    for (int slot = 0; slot < MAX_ADAPTERS; ++slot) {
        const unsigned value = options.selected[slot];
        if (value == 1) append(text, "selected[" + std::to_string(slot) + "]");
        if (value > 1) append(text, "selected[" + std::to_string(slot) + "]=" + std::to_string(value));
    }
    for (const FlagField& flag : FLAG_FIELDS) append_number(text, flag.name, options.*flag.field, true);
    // Each option bit as "<name>_enable" or "<name>_disable".
    for (int bit = 0; bit < OPTION_BIT_COUNT; ++bit) {
        const OptionSetting setting = options.option_bits[bit];
        if (setting == OPTION_UNCHANGED) continue;
        append(text, std::string(OPTION_BITS[bit].name) + (setting == OPTION_ENABLE ? "_enable" : "_disable"));
    }
    for (const FlagField& flag : LATER_FLAG_FIELDS) append_number(text, flag.name, options.*flag.field, true);
    for (const WordField& word : WORD_FIELDS) append_number(text, word.name, options.*word.field, false);
    append_text(text, "image_file", options.image_file);
    append_text(text, "address_operand", options.address_operand);
    append_number(text, "mac_from_command_line", options.mac_from_command_line, true);
    return text;
}
