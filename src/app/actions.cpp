#include "app/actions.h"

#include "app/run.h"
#include "base/fmt.h"
#include "base/out.h"
#include "formats/address_file.h"
#include "formats/mac_text.h"
#include "ops/address_log.h"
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
// used up on a card that goes back to the bench anyway. Nor does the pair
// program one when a later address switch on the line is the run's source.
uint16_t program_image_and_address(const Options& o) {
    const uint16_t image = program_image(o);
    if (image != OP_OK || o.address_with_image != 1) return image;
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

// Whether some card of the run takes its address from an address file.
bool takes_from_address_file(const Options& o) {
    if (o.mac_from_command_line == 1) return false;
    if (!(o.image_and_address == 1 && o.address_with_image == 1) && o.address_only != 1) return false;
    for (uint16_t selected : o.selected) {
        if (selected == 1) return true;
    }
    return false;
}

}  // namespace

void reset_actions() {
    address_lines = AddressTaken{};
    address_list_release();
}

uint16_t start_actions(const Options& options) {
    if (!takes_from_address_file(options)) return OP_OK;
    const char* list = options.address_operand;
    // The backup is the old log while a new one takes its place; it is
    // removed when it is left beside a log, so it can be no list.
    if (file_same(list, ADDRESS_LOG_BACKUP_NAME)) {
        out_printf("ERROR: File <%s> is the address log's backup.\n", list);
        return OP_FILE_PROBLEM;
    }
    if (!address_log_recover()) {
        out_printf("ERROR: File <%s> Access Error.\n", ADDRESS_LOG_NAME);
        return OP_FILE_PROBLEM;
    }
    if (address_list_hold(list) == FILE_BUSY) {
        out_printf("ERROR: File <%s> is in use by another run.\n", list);
        return OP_FILE_PROBLEM;
    }
    return OP_OK;
}

void finish_actions() { address_list_release(); }

void perform_actions(const Options& options) {
    perform_list(BEFORE_TOGGLES, options);
    perform_toggles(options);
    perform_list(AFTER_TOGGLES, options);
}
