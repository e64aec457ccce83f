#include "app/exit_codes.h"
#include "base/out.h"
#include "cli/arg_text.h"
#include "cli/options.h"
#include "cli/parse_state.h"
#include "cli/switch_table.h"
#include "platform/platform.h"

namespace {

constexpr const char* MAC_SWITCH = "-MAC=";
constexpr size_t MAC_SWITCH_CHARS = 5;

// "<imagefile> <addrfile>" or "<imagefile> -MAC=<digits>", wherever it stands.
// The image name has been upper-cased like every examined argument; the
// second argument keeps its letters.
void positional_form(ParseState& state, const char* image_name) {
    Options& options = state.options;
    options.image_and_address = 1;
    parse_store_file_name(options.image_file, image_name);
    const char* second = parse_take_next(state);
    if (second == nullptr) parse_fail(MESSAGE_NO_MAP_FILE, EXIT_FILE_PROBLEM);
    if (!arg_is_switch(second)) {
        parse_store_file_name(options.address_operand, second);
    } else if (arg_starts_with(second, MAC_SWITCH)) {
        parse_store_mac_text(options, second + MAC_SWITCH_CHARS);
    } else {
        parse_fail("ERROR: No Map file or MAC address supplied. \n", EXIT_FILE_PROBLEM);
    }
}

void examine(ParseState& state, char* argument) {
    arg_upper_case(argument);
    if (!arg_is_switch(argument)) {
        positional_form(state, argument);
        return;
    }
    const SwitchRow* row = switch_find(argument);
    if (row == nullptr) parse_fail(MESSAGE_BAD_PARAMETER, EXIT_BAD_PARAMETER);
    row->apply(state, *row, argument);
}

}  // namespace

void parse_command_line(int argc, char** argv, uint8_t adapter_count, Options& options) {
    if (argc <= 0) {
        out_text("Type 'keston -?' for HELP.\n");
        process_exit(EXIT_ALL_DONE);
    }
    ParseState state{argc, argv, 0, adapter_count, options};
    while (char* argument = parse_take_next(state)) examine(state, argument);
}
