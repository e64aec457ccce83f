/*
 * Ties each switch to the handler that reads it and the operation that carries it out, and answers
 * lookups on that table. While the command line is read, an argument is tried against the option
 * bits and then against the rows, whose handlers fill the options. Later the rows are walked by
 * run_order, not by their place in the table or on the line, and the perform functions pass the
 * stored operands to the operations for one adapter at a time. A new switch is mostly a new row.
 */
#include "cli/switch_table.h"

#include "base/out.h"
#include "cli/arg_text.h"
#include "cli/switch_handlers.h"
#include "ops/op_dump_eeprom.h"
#include "ops/op_program_image.h"
#include "ops/op_program_mac.h"
#include "ops/op_result.h"
#include "ops/word_ops.h"

namespace {

using O = Options;

// Serves both "-D" and the positional form. They share the image_file field, so the last image
// name on the line is the one read.
uint16_t program_image(const Options& o, AdapterRecord& adapter, uint16_t number, AddressTaken&) {
    return op_program_image(adapter, number, o.image_file);
}

// The address_operand field holds either MAC digits or a file name, and mac_from_command_line
// tells the operation which. The taken record is passed by reference, so that what one card took
// is known when the next card is handled.
uint16_t program_address(const Options& o, AdapterRecord& adapter, uint16_t number, AddressTaken& taken) {
    return op_program_mac(adapter, number, o.address_operand, o.mac_from_command_line == 1, taken);
}

// A card whose image did not go in gets no address: the address would be
// used up on a card that goes back to the bench anyway. Nor does the pair
// program one when a later address switch on the line is the run's source.
uint16_t program_image_and_address(const Options& o, AdapterRecord& adapter, uint16_t number, AddressTaken& taken) {
    const uint16_t image = program_image(o, adapter, number, taken);
    // Two cases leave here: a failed image returns its own code, and a good image whose address
    // comes from a later switch returns OP_OK. In the second case the row with run_order 90
    // programs the address.
    if (image != OP_OK || o.address_with_image != 1) return image;
    return program_address(o, adapter, number, taken);
}

// The file name is derived from the adapter, so the switch takes no operand. The closing text is
// printed whatever the result, which is held until after it and then returned.
uint16_t dump(const Options&, AdapterRecord& adapter, uint16_t number, AddressTaken&) {
    char name[DUMP_NAME_CHARS + 1];
    op_dump_file_name(adapter, name);
    const uint16_t result = op_dump_eeprom(adapter, number, name);
    out_text(MSG_DONE);
    return result;
}

}  // namespace

// In the order of the help page; the parser's matches do not depend on it.
const SwitchRow SWITCH_TABLE[] = {
    {.spellings = {"-ALL"},
     .apply = parse_select_all,
     .help = "      -all\n"
             "           Selects all adapters found in system."},
    {.spellings = {"-DUMP"},
     .apply = parse_flag,
     .name = "dump",
     .flag = &O::dump,
     .run_order = 60,
     .perform = dump,
     .help = "      -dump\n"
             "           Dumps EEPROM memory contents to file."},
    {.spellings = {"-EXITCODES"},
     .apply = parse_exit_code_page,
     .help = "      -exitcodes\n"
             "           Brings up exit code help."},
    {.spellings = {"-?", "-HELP"},
     .apply = parse_help_pages,
     .help = "      -help or -?\n"
             "           Brings up command line help.",
     .help_break = HELP_MORE_MARK},
    {.spellings = {"-NIC="},
     .form = SWITCH_PREFIX,
     .apply = parse_select_one,
     .help = "      -nic=XX\n"
             "           Selects a specific adapter (1-8)."},
    {.spellings = {"-NOCHKSUM"},
     .apply = parse_flag,
     .name = "no_checksum",
     .flag = &O::no_checksum,
     .run_order = 70,
     .help = "      -nochksum\n"
             "           Prevents EEPROM checksum from being updated.",
     .help_break = HELP_PAGE},
    {.spellings = {"-CB"},
     .apply = parse_word_operands,
     .name = "clear_bits",
     .flag = &O::clear_bits,
     .unflag = &O::set_bits,
     .operands = {{"bits_offset", &O::bits_offset}, {"bits_mask", &O::bits_mask}},
     .run_order = 40,
     .perform =
         [](const Options& o, AdapterRecord& adapter, uint16_t number, AddressTaken&) {
             // "-CB" and "-SB" share the offset and mask fields, and each switches the other's
             // flag off, so the last one on the line wins. After "-CB 5 1 -SB 6 2" only set_bits
             // is on, with offset 6 and mask 2.
             return op_change_bits(adapter, number, o.bits_offset, o.bits_mask, BITS_CLEAR, o.no_checksum);
         },
     .help = "      -cb <offset> <bitmask>\n"
             "           Clears bits in the EEPROM, specified in <bitmask>."},
    {.spellings = {"-RW"},
     .apply = parse_word_operands,
     .name = "read_word",
     .flag = &O::read_word,
     .unflag = &O::write_word,
     .operands = {{"word_offset", &O::word_offset}},
     .run_order = 20,
     .perform = [](const Options& o, AdapterRecord& adapter, uint16_t number,
                   AddressTaken&) { return op_read_word(adapter, number, o.word_offset); },
     .help = "      -rw <word>\n"
             "           Reads <word> from the EEPROM."},
    {.spellings = {"-SB"},
     .apply = parse_word_operands,
     .name = "set_bits",
     .flag = &O::set_bits,
     .unflag = &O::clear_bits,
     .operands = {{"bits_offset", &O::bits_offset}, {"bits_mask", &O::bits_mask}},
     .run_order = 50,
     .perform =
         [](const Options& o, AdapterRecord& adapter, uint16_t number, AddressTaken&) {
             // The no_checksum flag is read when the action runs, so "-NOCHKSUM" counts even when
             // it stands after this switch on the line.
             return op_change_bits(adapter, number, o.bits_offset, o.bits_mask, BITS_SET, o.no_checksum);
         },
     .help = "      -sb <offset> <bitmask>\n"
             "           Sets bits in the EEPROM, specified in <bitmask>."},
    {.spellings = {"-WW"},
     .apply = parse_word_operands,
     .name = "write_word",
     .flag = &O::write_word,
     .unflag = &O::read_word,
     .operands = {{"word_offset", &O::word_offset}, {"word_value", &O::word_value}},
     .run_order = 30,
     .perform =
         [](const Options& o, AdapterRecord& adapter, uint16_t number, AddressTaken&) {
             // The parser has only held the offset below EEPROM_MAX_WORDS, the size of the largest
             // part; the part on this adapter may have fewer words.
             return op_write_word(adapter, number, o.word_offset, o.word_value, o.no_checksum);
         },
     .help = "      -ww <word> <value>\n"
             "           Writes <value> into <word> in EEPROM."},
    {.spellings = {},
     .apply = parse_positional,
     .name = "image_and_address",
     .flag = &O::image_and_address,
     .run_order = 10,
     .perform = program_image_and_address,
     .help = "      <imagefile> <addrfile>\n"
             "           Programs EEPROM with image from <imagefile> and MAC\n"
             "           address from <addrfile>."},
    {.spellings = {"-A", "-ADDRESS"},
     .apply = parse_address_file,
     .name = "address_only",
     .flag = &O::address_only,
     .run_order = 90,
     .perform = program_address,
     .help = "      -a <addrfile> or -address <addrfile>\n"
             "           Programs the EEPROM with only the MAC address from\n"
             "           the <addrfile> without changing the rest of the\n"
             "           EEPROM.",
     .help_break = HELP_MORE_PAGE},
    {.spellings = {"-D", "-DATA"},
     .apply = parse_image_file,
     .name = "data_only",
     .flag = &O::data_only,
     .run_order = 100,
     .perform = program_image,
     .help = "      -d <imagefile> or -data <imagefile>\n"
             "           Programs the EEPROM from the <imagefile> without\n"
             "           changing the MAC address."},
    // Programs through the address-only action (or the positional form's).
    {.spellings = {"-MAC="},
     .form = SWITCH_PREFIX,
     .apply = parse_mac_address,
     .help = "      <imagefile> -mac=macaddr\n"
             "           Programs EEPROM with image from <imagefile> and MAC\n"
             "           address of macaddr.\n"
             "      -mac=macaddr\n"
             "           Programs the EEPROM with only the MAC address of\n"
             "           macaddr without changing the rest of the EEPROM."},
    {.spellings = {"-DEVICE="}, .form = SWITCH_PREFIX, .apply = parse_refused},
};
// The header declares the table without a size, so the count can be taken only here, where the
// rows are known. It includes the positional row.
const int SWITCH_COUNT = sizeof SWITCH_TABLE / sizeof SWITCH_TABLE[0];

namespace {

bool row_matches(const SwitchRow& row, const char* argument) {
    for (const char* spelling : row.spellings) {
        // A row with one spelling leaves the second null. The positional row leaves both null, so
        // it never matches here and is found through switch_positional instead.
        if (spelling == nullptr) continue;
        // Whole rows need an exact match: "-DUMP" does not match the "-D" row, while "-NIC=2"
        // matches the prefix "-NIC=".
        if (row.form == SWITCH_PREFIX ? arg_starts_with(argument, spelling) : arg_equals(argument, spelling))
            return true;
    }
    return false;
}

}  // namespace

// The setting is stored per bit, so a later switch for the same bit replaces an earlier one. False
// is no error: the parser then tries SWITCH_TABLE.
bool switch_apply_option_bit(Options& options, const char* argument) {
    for (int bit = 0; bit < OPTION_BIT_COUNT; ++bit) {
        const OptionBit& row = OPTION_BITS[bit];
        // Each bit has two spellings for enabling and two for disabling.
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

// As the rows stand, no argument matches two of them. A new prefix row that also begins another
// row's spelling would make the table order matter.
const SwitchRow* switch_find(const char* argument) {
    for (const SwitchRow& row : SWITCH_TABLE) {
        if (row_matches(row, argument)) return &row;
    }
    return nullptr;
}

// The row is known by its missing first spelling, so no other row may leave that out.
const SwitchRow& switch_positional() {
    for (const SwitchRow& row : SWITCH_TABLE) {
        if (row.spellings[0] == nullptr) return row;
    }
    return SWITCH_TABLE[0];  // the table always has the positional row
}

// Called with 0 and then with each returned row's run_order, this visits 10, 20, 30 and so on up
// to 100, then gives nullptr. Rows with run_order 0 are never returned. Place 80 has no row, so 70
// is followed by 90 and the caller must fit the option bits in between. The row at 70 has no
// perform function, so that pointer must be tested before it is called.
const SwitchRow* switch_next_in_run_order(uint8_t after) {
    const SwitchRow* next = nullptr;
    for (const SwitchRow& row : SWITCH_TABLE) {
        // The comparison is strict, so of two rows with the same run_order only the first in the
        // table would ever be returned.
        if (row.run_order > after && (next == nullptr || row.run_order < next->run_order)) next = &row;
    }
    return next;
}
