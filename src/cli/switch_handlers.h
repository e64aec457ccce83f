// What each kind of switch takes from the command line: the handlers the
// rows of SWITCH_TABLE name. Each records what the switch asks in the
// options, or ends the run with a message and an exit code.
#pragma once

#include "cli/parse_state.h"
#include "cli/switch_row.h"

// The row's flag on, the other flag of its pair off.
ParseResult parse_flag(ParseState& state, const SwitchRow& row, const char* argument);
// The flag, then the row's word operands; the first one is a word offset.
ParseResult parse_word_operands(ParseState& state, const SwitchRow& row, const char* argument);
ParseResult parse_select_all(ParseState& state, const SwitchRow& row, const char* argument);
// "-NIC=n": adapter n (1 to 8); 0 and 9 pass but select nothing.
ParseResult parse_select_one(ParseState& state, const SwitchRow& row, const char* argument);
ParseResult parse_help_pages(ParseState& state, const SwitchRow& row, const char* argument);
ParseResult parse_exit_code_page(ParseState& state, const SwitchRow& row, const char* argument);
// A switch that is known but never accepted.
ParseResult parse_refused(ParseState& state, const SwitchRow& row, const char* argument);
// "-A <addrfile>": the address file, which becomes the run's address source.
ParseResult parse_address_file(ParseState& state, const SwitchRow& row, const char* argument);
// "-D <imagefile>".
ParseResult parse_image_file(ParseState& state, const SwitchRow& row, const char* argument);
// "-MAC=<digits>": the address itself, which becomes the run's address source.
ParseResult parse_mac_address(ParseState& state, const SwitchRow& row, const char* argument);
// "<imagefile> <addrfile>" or "<imagefile> -MAC=<digits>", wherever it stands.
ParseResult parse_positional(ParseState& state, const SwitchRow& row, const char* argument);
