#include "cli/switch_table.h"

#include "base/exit_codes.h"
#include "base/out.h"
#include "base/text.h"
#include "cli/arg_text.h"
#include "cli/help.h"
#include "cli/number_text.h"
#include "eeprom/microwire.h"

namespace {

constexpr int32_t NIC_NUMBER_MAX = 9;  // 0 and 9 pass but name no slot

ParseResult set_flags(ParseState& state, const SwitchRow& row, const char*) {
    state.options.*row.set_flag = 1;
    if (row.clear_flag != nullptr) state.options.*row.clear_flag = 0;
    return PARSE_GO_ON;
}

// Operands are taken as they stand, even when they look like switches; a
// missing one means the operator needs the help pages. One that is not a
// whole word-sized number ends the run before any adapter is touched: read
// as anything else, it would name another word or write another value.
ParseResult read_operand(ParseState& state, uint16_t Options::*field) {
    const char* operand = parse_take_next(state);
    if (operand == nullptr) return {false, show_help_pages()};
    if (!number_parse_word(operand, state.options.*field)) {
        return parse_fail(MESSAGE_BAD_PARAMETER, EXIT_BAD_PARAMETER);
    }
    return PARSE_GO_ON;
}

// The first operand is a word offset. No part has more than 256 words, so a
// larger one is refused here, before any card is touched, rather than on the
// card after the actions before it have written theirs.
ParseResult word_operation(ParseState& state, const SwitchRow& row, const char* argument) {
    set_flags(state, row, argument);
    const ParseResult first = read_operand(state, row.first_operand);
    if (!first.go_on) return first;
    if (state.options.*row.first_operand >= EEPROM_MAX_WORDS)
        return parse_fail(MESSAGE_BAD_PARAMETER, EXIT_BAD_PARAMETER);
    if (row.second_operand == nullptr) return first;
    return read_operand(state, row.second_operand);
}

ParseResult select_all(ParseState& state, const SwitchRow&, const char*) {
    for (int slot = 0; slot < state.adapter_count && slot < MAX_ADAPTERS; ++slot) state.options.selected[slot] = 1;
    return PARSE_GO_ON;
}

ParseResult select_one(ParseState& state, const SwitchRow& row, const char* argument) {
    const int32_t number = number_parse_decimal(argument + row.prefix_length);
    if (number < 0 || number > NIC_NUMBER_MAX) return parse_fail(MESSAGE_BAD_PARAMETER, EXIT_BAD_PARAMETER);
    if (number >= 1 && number <= MAX_ADAPTERS) state.options.selected[number - 1] = 1;
    return PARSE_GO_ON;
}

ParseResult help_pages(ParseState&, const SwitchRow&, const char*) { return {false, show_help_pages()}; }

ParseResult exit_code_page(ParseState&, const SwitchRow&, const char*) { return {false, show_exit_codes()}; }

ParseResult bad_parameter(ParseState&, const SwitchRow&, const char*) {
    return parse_fail(MESSAGE_BAD_PARAMETER, EXIT_BAD_PARAMETER);
}

// The file operand of "-A" and "-D" must look like a name, not like a switch.
// Stores it in the field, or ends the run with the message.
ParseResult take_file_operand(ParseState& state, char (&field)[OPTION_TEXT_CHARS + 1], const char* missing_message) {
    const char* name = parse_take_next(state);
    if (name == nullptr || arg_is_switch(name)) return parse_fail(missing_message, EXIT_FILE_PROBLEM);
    return parse_store_file_name(field, name);
}

ParseResult address_file(ParseState& state, const SwitchRow&, const char*) {
    state.options.address_only = 1;
    const ParseResult taken =
        take_file_operand(state, state.options.address_operand, "ERROR: No Address file supplied.\n");
    // The file is now the address source: an earlier "-MAC=" no longer is.
    if (taken.go_on) {
        state.options.mac_from_command_line = 0;
        parse_take_address_source(state.options, &Options::address_only);
    }
    return taken;
}

ParseResult image_file(ParseState& state, const SwitchRow&, const char*) {
    state.options.data_only = 1;
    return take_file_operand(state, state.options.image_file, MESSAGE_NO_MAP_FILE);
}

// The echo shows the text in full as typed, in pieces, so that no length of
// argument can be cut or overrun a buffer.
ParseResult mac_address(ParseState& state, const SwitchRow& row, const char* argument) {
    const char* text = argument + row.prefix_length;
    out_text("Mac address = ");
    out_text(text);
    out_text("\n");
    const ParseResult stored = parse_store_mac_text(state.options, text);
    if (stored.go_on) parse_take_address_source(state.options, &Options::address_only);
    return stored;
}

constexpr SwitchRow flag(const char* literal, uint8_t Options::*set, uint8_t Options::*clear = nullptr) {
    return {literal, 0, set_flags, set, clear, nullptr, nullptr};
}

constexpr SwitchRow words(const char* literal, uint8_t Options::*set, uint8_t Options::*clear, uint16_t Options::*first,
                          uint16_t Options::*second = nullptr) {
    return {literal, 0, word_operation, set, clear, first, second};
}

constexpr SwitchRow action(const char* literal, SwitchHandler apply) {
    return {literal, 0, apply, nullptr, nullptr, nullptr, nullptr};
}

// A switch that carries its value in the same argument: only the literal's
// characters are compared, and the value starts right after them.
constexpr SwitchRow prefix(const char* literal, SwitchHandler apply) {
    return {literal, static_cast<uint8_t>(text_length(literal)), apply, nullptr, nullptr, nullptr, nullptr};
}

using O = Options;

constexpr SwitchRow SWITCH_TABLE[] = {
    action("-ALL", select_all),
    flag("-NOCHKSUM", &O::no_checksum),
    flag("-DUMP", &O::dump),
    action("-?", help_pages),
    action("-HELP", help_pages),
    action("-EXITCODES", exit_code_page),
    prefix("-NIC=", select_one),
    prefix("-DEVICE=", bad_parameter),
    words("-CB", &O::clear_bits, &O::set_bits, &O::bits_offset, &O::bits_mask),
    words("-RW", &O::read_word, &O::write_word, &O::word_offset),
    words("-SB", &O::set_bits, &O::clear_bits, &O::bits_offset, &O::bits_mask),
    words("-WW", &O::write_word, &O::read_word, &O::word_offset, &O::word_value),
    action("-A", address_file),
    action("-ADDRESS", address_file),
    action("-D", image_file),
    action("-DATA", image_file),
    prefix("-MAC=", mac_address),
};

bool row_matches(const SwitchRow& row, const char* argument) {
    if (row.prefix_length == 0) return arg_equals(argument, row.literal);
    return arg_starts_with(argument, row.literal);
}

}  // namespace

bool switch_apply_option_bit(Options& options, const char* argument) {
    for (int bit = 0; bit < OPTION_BIT_COUNT; ++bit) {
        const OptionBit& row = OPTION_BITS[bit];
        for (int way = 0; way < 2; ++way) {
            if (arg_equals(argument, row.enable_switches[way])) {
                options.option_bits[bit] = OPTION_ENABLE;
                return true;
            }
            if (arg_equals(argument, row.disable_switches[way])) {
                options.option_bits[bit] = OPTION_DISABLE;
                return true;
            }
        }
    }
    return false;
}

const SwitchRow* switch_find(const char* argument) {
    for (const SwitchRow& row : SWITCH_TABLE) {
        if (row_matches(row, argument)) return &row;
    }
    return nullptr;
}
