#include "base/exit_codes.h"
#include "base/out.h"
#include "cli/arg_text.h"
#include "cli/options.h"
#include "cli/parse_state.h"
#include "cli/switch_table.h"

namespace {

constexpr const char* MAC_SWITCH = "-MAC=";
constexpr size_t MAC_SWITCH_CHARS = 5;

// "<imagefile> <addrfile>" or "<imagefile> -MAC=<digits>", wherever it stands.
// The image name has been upper-cased like every examined argument; the
// second argument keeps its letters.
ParseResult positional_form(ParseState& state, const char* image_name) {
    Options& options = state.options;
    options.image_and_address = 1;
    const ParseResult image = parse_store_file_name(options.image_file, image_name);
    if (!image.go_on) return image;
    const char* second = parse_take_next(state);
    if (second == nullptr) return parse_fail(MESSAGE_NO_MAP_FILE, EXIT_FILE_PROBLEM);
    ParseResult stored;
    if (!arg_is_switch(second)) {
        stored = parse_store_file_name(options.address_operand, second);
        // The later of an address file and "-MAC=" is the address source.
        if (stored.go_on) options.mac_from_command_line = 0;
    } else if (arg_starts_with(second, MAC_SWITCH)) {
        stored = parse_store_mac_text(options, second + MAC_SWITCH_CHARS);
    } else {
        return parse_fail("ERROR: No Map file or MAC address supplied. \n", EXIT_FILE_PROBLEM);
    }
    // A card gets one address in a run, from the last source named: an
    // address switch before this pair no longer programs one.
    if (stored.go_on) parse_take_address_source(options, &Options::address_with_image);
    return stored;
}

ParseResult examine(ParseState& state, char* argument) {
    arg_upper_case(argument);
    if (!arg_is_switch(argument)) return positional_form(state, argument);
    if (switch_apply_option_bit(state.options, argument)) return PARSE_GO_ON;
    const SwitchRow* row = switch_find(argument);
    if (row == nullptr) return parse_fail(MESSAGE_BAD_PARAMETER, EXIT_BAD_PARAMETER);
    return row->apply(state, *row, argument);
}

}  // namespace

ParseResult parse_command_line(int argc, char** argv, uint8_t adapter_count, Options& options) {
    if (argc <= 0) {
        out_text("Type 'keston -?' for HELP.\n");
        return {false, EXIT_ALL_DONE};
    }
    ParseState state{argc, argv, 0, adapter_count, options};
    while (char* argument = parse_take_next(state)) {
        const ParseResult result = examine(state, argument);
        if (!result.go_on) return result;
    }
    return PARSE_GO_ON;
}
