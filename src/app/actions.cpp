#include "app/actions.h"

#include "app/run.h"
#include "base/fmt.h"
#include "base/out.h"
#include "formats/address_file.h"
#include "formats/mac_text.h"
#include "ops/op_dump_eeprom.h"
#include "ops/op_program_image.h"
#include "ops/op_program_mac.h"
#include "ops/op_result.h"
#include "ops/option_toggles.h"
#include "ops/word_ops.h"

namespace {

// The address-file lines the cards of this run took, so that the next card
// takes the next line.
AddressTaken address_lines;

// "12345678.EEP", and room for its NUL.
constexpr int DUMP_NAME_CHARS = 12;
constexpr int DUMP_NAME_FIRST_DIGIT = MAC_TEXT_DIGITS - DUMP_NAME_DIGITS;

uint16_t adapter_number() { return static_cast<uint16_t>(current_adapter_index + 1); }

uint16_t program_image(const Options& o) { return op_program_image(*current_adapter, adapter_number(), o.image_file); }

uint16_t program_address(const Options& o) {
    return op_program_mac(*current_adapter, adapter_number(), o.address_operand, o.mac_from_command_line == 1,
                          address_lines);
}

// A card whose image did not go in gets no address: the address would be
// used up on a card that goes back to the bench anyway.
uint16_t program_image_and_address(const Options& o) {
    const uint16_t image = program_image(o);
    if (image != OP_OK) return image;
    return program_address(o);
}

uint16_t read_word(const Options& o) { return op_read_word(*current_adapter, adapter_number(), o.word_offset); }

uint16_t write_word(const Options& o) {
    return op_write_word(*current_adapter, adapter_number(), o.word_offset, o.word_value, o.no_checksum);
}

uint16_t clear_bits(const Options& o) {
    return op_change_bits(*current_adapter, adapter_number(), o.bits_offset, o.bits_mask, BITS_CLEAR, o.no_checksum);
}

uint16_t set_bits(const Options& o) {
    return op_change_bits(*current_adapter, adapter_number(), o.bits_offset, o.bits_mask, BITS_SET, o.no_checksum);
}

uint16_t dump(const Options&) {
    const char* mac = current_adapter->mac_text + DUMP_NAME_FIRST_DIGIT;
    char digits[DUMP_NAME_CHARS + 1];
    fmt_format(digits, sizeof digits, "%c%c%c%c%c%c%c%c", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5], mac[6],
               mac[7]);
    char name[DUMP_NAME_CHARS + 1];
    fmt_format(name, sizeof name, "%s%s", digits, DUMP_NAME_EXTENSION);
    const uint16_t result = op_dump_eeprom(*current_adapter, adapter_number(), name);
    out_text(MSG_DONE);
    return result;
}

struct Action {
    uint8_t Options::*flag;
    uint16_t (*perform)(const Options& options);
};

// The option bits (OPTION_BITS) change between these two lists.
constexpr Action BEFORE_TOGGLES[] = {
    {&Options::image_and_address, program_image_and_address},
    {&Options::read_word, read_word},
    {&Options::write_word, write_word},
    {&Options::clear_bits, clear_bits},
    {&Options::set_bits, set_bits},
    {&Options::dump, dump},
};
constexpr Action AFTER_TOGGLES[] = {
    {&Options::address_only, program_address},
    {&Options::data_only, program_image},
};

// The run ends with its first failure: a later action that succeeds, on this
// card or the next, must not hide it from a production script.
void note_result(uint16_t result) {
    if (run_result == OP_OK) run_result = result;
}

template <int N>
void perform_list(const Action (&actions)[N], const Options& options) {
    for (const Action& action : actions) {
        if (options.*action.flag) note_result(action.perform(options));
    }
}

void perform_toggles(const Options& options) {
    for (int bit = 0; bit < OPTION_BIT_COUNT; ++bit) {
        const OptionSetting setting = options.option_bits[bit];
        if (setting == OPTION_UNCHANGED) continue;
        const OptionBit& row = OPTION_BITS[bit];
        out_printf(setting == OPTION_ENABLE ? row.enable_message : row.disable_message, adapter_number());
        note_result(op_toggle_option(*current_adapter, adapter_number(), row, setting));
        out_text(MSG_DONE);
    }
}

}  // namespace

void reset_actions() { address_lines = AddressTaken{}; }

void perform_actions(const Options& options) {
    perform_list(BEFORE_TOGGLES, options);
    perform_toggles(options);
    perform_list(AFTER_TOGGLES, options);
}
