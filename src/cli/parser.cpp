/*
 * Walks the argument list once, left to right, and stops at the first result that does not go on.
 * Handlers take their operands from the same ParseState, so an operand is never examined as a
 * switch and keeps its letters.
 */
#include "base/exit_codes.h"
#include "base/out.h"
#include "cli/arg_text.h"
#include "cli/options.h"
#include "cli/parse_state.h"
#include "cli/switch_table.h"

namespace {

ParseResult examine(ParseState& state, char* argument) {
    arg_upper_case(argument);
    if (!arg_is_switch(argument)) {
        const SwitchRow& positional = switch_positional();
        return positional.apply(state, positional, argument);
    }
    // Option bits are tried first, so a spelling present in both tables would never reach its
    // SWITCH_TABLE row.
    if (switch_apply_option_bit(state.options, argument)) return PARSE_GO_ON;
    const SwitchRow* row = switch_find(argument);
    if (row == nullptr) return parse_fail(MSG_BAD_PARAMETER, EXIT_BAD_PARAMETER);
    return row->apply(state, *row, argument);
}

}  // namespace

ParseResult parse_command_line(int argc, char** argv, uint8_t adapter_count, Options& options) {
    if (argc <= 0) {
        out_text(MSG_TYPE_FOR_HELP);
        return {false, EXIT_ALL_DONE};
    }
    ParseState state{argc, argv, 0, adapter_count, options};
    while (char* argument = parse_take_next(state)) {
        const ParseResult result = examine(state, argument);
        if (!result.go_on) return result;
    }
    return PARSE_GO_ON;
}
