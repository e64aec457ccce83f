// Where the parser stands on the argument list, shared by the switch handlers.
#pragma once

#include <stdint.h>

#include "cli/options.h"

constexpr const char* MSG_TYPE_FOR_HELP = "Type 'keston -?' for HELP.\n";
constexpr const char* MSG_BAD_PARAMETER = "ERROR: Bad Parameter!\n";
constexpr const char* MSG_NO_MAP_FILE = "ERROR: No Map file supplied. \n";
constexpr const char* MSG_NO_MAP_OR_MAC = "ERROR: No Map file or MAC address supplied. \n";
constexpr const char* MSG_NO_ADDRESS_FILE = "ERROR: No Address file supplied.\n";
constexpr const char* MSG_NAME_TOO_LONG = "ERROR: File name longer than 127 characters.\n";
constexpr const char* MSG_MAC_ECHO = "Mac address = ";
constexpr const char* MSG_MAC_LENGTH = "ERROR: Incorrect length on MAC address. \n";
// Around the text as typed, which is printed apart, whatever its length.
constexpr const char* MSG_MAC_NOT_HEX_BEFORE = "ERROR: MAC Address <";
constexpr const char* MSG_MAC_NOT_HEX_AFTER = "> is not 12 hexadecimal digits.\n";

struct ParseState {
    int argc;
    char** argv;
    int next;  // index of the next argument not yet examined or consumed
    uint8_t adapter_count;
    Options& options;
};

// The next argument, consumed; nullptr when the list has ended.
char* parse_take_next(ParseState& state);

// Prints the message; the run ends with the exit code.
ParseResult parse_fail(const char* message, int exit_code);

// Copies a file name given on the command line into an Options field.
// A name longer than the field is refused, leaving the field as it was,
// rather than cut: a shortened name could open some other file.
ParseResult parse_store_file_name(char (&field)[OPTION_TEXT_CHARS + 1], const char* name);

// Copies MAC text into address_operand (cut to the field; such text is too
// long anyway) and ends the run unless it is exactly 12 hexadecimal digits:
// text that is no address is refused before any card is touched.
ParseResult parse_store_mac_text(Options& options, const char* text);

// Makes the form whose flag is given (address_with_image or address_only)
// the one that programs the run's address, and the other one not: a card
// gets at most one address in a run, from the last source on the line.
void parse_take_address_source(Options& options, uint8_t Options::*form);
