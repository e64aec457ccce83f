// What the command line asks for: the adapters to work on, the actions and
// their operands. Filled once by parse_command_line.
#pragma once

#include <stdint.h>

#include "nic/adapter.h"
#include "ops/option_toggles.h"

constexpr int OPTION_TEXT_CHARS = 127;  // longest file name or MAC text kept

struct Options {
    uint16_t selected[MAX_ADAPTERS];  // 1: slot i is worked on
    // "-NIC=0" (also "-NIC=" without digits) and "-NIC=9" pass the parser but
    // name a number that no slot holds: the run reports it as a missing card.
    uint8_t selected_below_slots;
    uint8_t selected_above_slots;
    uint8_t image_and_address;   // positional form: image file, then MAC address
    uint8_t address_with_image;  // the positional form's address is the run's (no later source replaced it)
    uint8_t read_word;
    uint8_t write_word;
    uint8_t clear_bits;
    uint8_t set_bits;
    uint8_t dump;
    uint8_t no_checksum;
    OptionSetting option_bits[OPTION_BIT_COUNT];  // one per row of OPTION_BITS
    uint8_t address_only;
    uint8_t data_only;
    uint16_t word_offset;
    uint16_t word_value;
    uint16_t bits_offset;
    uint16_t bits_mask;
    char image_file[OPTION_TEXT_CHARS + 1];
    char address_operand[OPTION_TEXT_CHARS + 1];
    uint16_t mac_from_command_line;  // 1: address_operand holds MAC digits, 0: a file name
};

// How reading the command line ended: the run goes on to the adapters, or it
// ends at once with an exit code (no arguments, help, the exit-code page and
// every error, each after its text).
struct ParseResult {
    bool go_on;
    int exit_code;  // when !go_on
};
constexpr ParseResult PARSE_GO_ON = {true, 0};

// Turns the arguments (program name excluded) into options. Upper-cases the
// arguments it examines as switches, in place.
ParseResult parse_command_line(int argc, char** argv, uint8_t adapter_count, Options& options);
