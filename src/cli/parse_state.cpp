/*
 * Shared steps of the switch handlers: one cursor hands out each argument once, and the store
 * functions check text on its way into the options. A failed check prints its message and returns
 * a result that ends the run.
 */
#include "cli/parse_state.h"

#include "base/exit_codes.h"
#include "base/hex_digits.h"
#include "base/out.h"
#include "base/text.h"
#include "cli/arg_text.h"

namespace {

constexpr size_t MAC_TEXT_CHARS = 12;

}  // namespace

char* parse_take_next(ParseState& state) {
    if (state.next >= state.argc) return nullptr;
    return state.argv[state.next++];
}

ParseResult parse_fail(const char* message, int exit_code) {
    out_text(message);
    return {false, exit_code};
}

ParseResult parse_store_file_name(char (&field)[OPTION_TEXT_CHARS + 1], const char* name) {
    if (text_length(name) > OPTION_TEXT_CHARS) return parse_fail(MSG_NAME_TOO_LONG, EXIT_FILE_PROBLEM);
    arg_copy(field, sizeof field, name);
    return PARSE_GO_ON;
}

ParseResult parse_store_mac_text(Options& options, const char* text) {
    arg_copy(options.address_operand, sizeof options.address_operand, text);
    if (text_length(text) != MAC_TEXT_CHARS) {
        return parse_fail(MSG_MAC_LENGTH, EXIT_FILE_PROBLEM);
    }
    // The length is already known to be 12, so eleven hex digits and a G stop here with a count of
    // 11.
    if (leading_hex_digits(text) != MAC_TEXT_CHARS) {
        out_text(MSG_MAC_NOT_HEX_BEFORE);
        out_text(text);
        return parse_fail(MSG_MAC_NOT_HEX_AFTER, EXIT_FILE_PROBLEM);
    }
    options.mac_from_command_line = 1;
    return PARSE_GO_ON;
}

// The form must be one of the two flags cleared here, or neither would be left on.
void parse_take_address_source(Options& options, uint8_t Options::*form) {
    options.address_with_image = 0;
    options.address_only = 0;
    options.*form = 1;
}
