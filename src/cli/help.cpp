#include "cli/help.h"

#include "base/exit_codes.h"
#include "base/out.h"
#include "platform/platform.h"

namespace {

// Each "-- More --" is followed by a carriage return, so the next text
// overwrites the prompt once the operator has pressed a key.
constexpr const char* HELP_PAGES[] = {
    "\n\nCommands:\n"
    "      -all\n"
    "           Selects all adapters found in system.\n"
    "      -dump\n"
    "           Dumps EEPROM memory contents to file.\n"
    "      -exitcodes\n"
    "           Brings up exit code help.\n"
    "      -help or -?\n"
    "           Brings up command line help.\n"
    "-- More --\r"
    "      -nic=XX\n"
    "           Selects a specific adapter (1-8).\n"
    "      -nochksum\n"
    "           Prevents EEPROM checksum from being updated.",

    "\n      -cb <offset> <bitmask>\n"
    "           Clears bits in the EEPROM, specified in <bitmask>.\n"
    "      -rw <word>\n"
    "           Reads <word> from the EEPROM.\n"
    "      -sb <offset> <bitmask>\n"
    "           Sets bits in the EEPROM, specified in <bitmask>.\n"
    "      -ww <word> <value>\n"
    "           Writes <value> into <word> in EEPROM.\n"
    "      <imagefile> <addrfile>\n"
    "           Programs EEPROM with image from <imagefile> and MAC\n"
    "           address from <addrfile>.\n"
    "      -a <addrfile> or -address <addrfile>\n"
    "           Programs the EEPROM with only the MAC address from\n"
    "           the <addrfile> without changing the rest of the\n"
    "           EEPROM.\n"
    "-- More --",

    "\r      -d <imagefile> or -data <imagefile>\n"
    "           Programs the EEPROM from the <imagefile> without\n"
    "           changing the MAC address.\n"
    "      <imagefile> -mac=macaddr\n"
    "           Programs EEPROM with image from <imagefile> and MAC\n"
    "           address of macaddr.\n"
    "      -mac=macaddr\n"
    "           Programs the EEPROM with only the MAC address of\n"
    "           macaddr without changing the rest of the EEPROM.",
};

constexpr const char* EXIT_CODE_PAGE =
    "\nExit codes:\n"
    "     0  := All EEPROM operations completed successfully.\n"
    "     1  := Operator termination.\n"
    "     2  := Invalid adapter selected.\n"
    "     3  := Bad command line parameter.\n"
    "     4  := EEPROM Checksum failed\n"
    "     5  := EEPROM Read operation failed\n"
    "     6  := EEPROM Write operation failed\n"
    "     7  := EEPROM Dump operation failed\n"
    "     8  := Image file is missing or corrupted.\n"
    "     9  := Out of Memory.\n"
    "     10 := No supported supported PCI network adapters detected.\n";

}  // namespace

int show_help_pages() {
    bool first = true;
    for (const char* page : HELP_PAGES) {
        // Any key turns the page; the last page waits for none.
        if (!first && !out_is_quiet()) console_wait_key();
        out_text(page);
        first = false;
    }
    return EXIT_BAD_PARAMETER;
}

int show_exit_codes() {
    out_text(EXIT_CODE_PAGE);
    return EXIT_ALL_DONE;
}
