#include "cli/switch_handlers.h"

#include "base/exit_codes.h"
#include "base/out.h"
#include "base/text.h"
#include "cli/arg_text.h"
#include "cli/help.h"
#include "cli/number_text.h"
#include "eeprom/eeprom_parts.h"

namespace {

constexpr int32_t NIC_NUMBER_MAX = 9;  // 0 and 9 pass but name no slot
constexpr const char* MAC_SWITCH = "-MAC=";
constexpr size_t MAC_SWITCH_CHARS = 5;

const char* value_of(const SwitchRow& row, const char* argument) { return argument + text_length(row.spellings[0]); }

// Operands are taken as they stand, even when they look like switches; a
// missing one means the operator needs the help pages. One that is not a
// whole word-sized number ends the run before any adapter is touched: read
// as anything else, it would name another word or write another value.
ParseResult read_operand(ParseState& state, uint16_t Options::*field) {
    const char* operand = parse_take_next(state);
    if (operand == nullptr) return {false, show_help_pages()};
    if (!number_parse_word(operand, state.options.*field)) {
        return parse_fail(MSG_BAD_PARAMETER, EXIT_BAD_PARAMETER);
    }
    return PARSE_GO_ON;
}

// The file operand of "-A" and "-D" must look like a name, not like a switch.
// Stores it in the field, or ends the run with the message.
ParseResult take_file_operand(ParseState& state, char (&field)[OPTION_TEXT_CHARS + 1], const char* missing_message) {
    const char* name = parse_take_next(state);
    if (name == nullptr || arg_is_switch(name)) return parse_fail(missing_message, EXIT_FILE_PROBLEM);
    return parse_store_file_name(field, name);
}

}  // namespace

ParseResult parse_flag(ParseState& state, const SwitchRow& row, const char*) {
    state.options.*row.flag = 1;
    if (row.unflag != nullptr) state.options.*row.unflag = 0;
    return PARSE_GO_ON;
}

// No part has more than EEPROM_MAX_WORDS words, so a larger offset is refused here,
// before any card is touched, rather than on the card after the actions
// before it have written theirs.
ParseResult parse_word_operands(ParseState& state, const SwitchRow& row, const char* argument) {
    parse_flag(state, row, argument);
    const ParseResult first = read_operand(state, row.operands[0].field);
    if (!first.go_on) return first;
    if (state.options.*row.operands[0].field >= EEPROM_MAX_WORDS)
        return parse_fail(MSG_BAD_PARAMETER, EXIT_BAD_PARAMETER);
    if (row.operands[1].field == nullptr) return first;
    return read_operand(state, row.operands[1].field);
}

ParseResult parse_select_all(ParseState& state, const SwitchRow&, const char*) {
    for (int slot = 0; slot < state.adapter_count && slot < MAX_ADAPTERS; ++slot) state.options.selected[slot] = 1;
    return PARSE_GO_ON;
}

ParseResult parse_select_one(ParseState& state, const SwitchRow& row, const char* argument) {
    const int32_t number = number_parse_decimal(value_of(row, argument));
    if (number < 0 || number > NIC_NUMBER_MAX) return parse_fail(MSG_BAD_PARAMETER, EXIT_BAD_PARAMETER);
    if (number >= 1 && number <= MAX_ADAPTERS) state.options.selected[number - 1] = 1;
    if (number == 0) state.options.selected_below_slots = 1;
    if (number == NIC_NUMBER_MAX) state.options.selected_above_slots = 1;
    return PARSE_GO_ON;
}

ParseResult parse_help_pages(ParseState&, const SwitchRow&, const char*) { return {false, show_help_pages()}; }

ParseResult parse_exit_code_page(ParseState&, const SwitchRow&, const char*) { return {false, show_exit_codes()}; }

ParseResult parse_refused(ParseState&, const SwitchRow&, const char*) {
    return parse_fail(MSG_BAD_PARAMETER, EXIT_BAD_PARAMETER);
}

ParseResult parse_address_file(ParseState& state, const SwitchRow& row, const char*) {
    state.options.*row.flag = 1;
    const ParseResult taken = take_file_operand(state, state.options.address_operand, MSG_NO_ADDRESS_FILE);
    // The file is now the address source: an earlier "-MAC=" no longer is.
    if (taken.go_on) {
        state.options.mac_from_command_line = 0;
        parse_take_address_source(state.options, row.flag);
    }
    return taken;
}

ParseResult parse_image_file(ParseState& state, const SwitchRow& row, const char*) {
    state.options.*row.flag = 1;
    return take_file_operand(state, state.options.image_file, MSG_NO_MAP_FILE);
}

// The echo shows the text in full as typed, in pieces, so that no length of
// argument can be cut or overrun a buffer.
ParseResult parse_mac_address(ParseState& state, const SwitchRow& row, const char* argument) {
    const char* text = value_of(row, argument);
    out_text(MSG_MAC_ECHO);
    out_text(text);
    out_text("\n");
    const ParseResult stored = parse_store_mac_text(state.options, text);
    if (stored.go_on) parse_take_address_source(state.options, &Options::address_only);
    return stored;
}

// The image name has been upper-cased like every examined argument; the
// second argument keeps its letters.
ParseResult parse_positional(ParseState& state, const SwitchRow& row, const char* image_name) {
    Options& options = state.options;
    options.*row.flag = 1;
    const ParseResult image = parse_store_file_name(options.image_file, image_name);
    if (!image.go_on) return image;
    const char* second = parse_take_next(state);
    if (second == nullptr) return parse_fail(MSG_NO_MAP_FILE, EXIT_FILE_PROBLEM);
    ParseResult stored;
    if (!arg_is_switch(second)) {
        stored = parse_store_file_name(options.address_operand, second);
        // The later of an address file and "-MAC=" is the address source.
        if (stored.go_on) options.mac_from_command_line = 0;
    } else if (arg_starts_with(second, MAC_SWITCH)) {
        stored = parse_store_mac_text(options, second + MAC_SWITCH_CHARS);
    } else {
        return parse_fail(MSG_NO_MAP_OR_MAC, EXIT_FILE_PROBLEM);
    }
    // A card gets one address in a run, from the last source named: an
    // address switch before this pair no longer programs one.
    if (stored.go_on) parse_take_address_source(options, &Options::address_with_image);
    return stored;
}
