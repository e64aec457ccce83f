// What the operator sees from the command line: messages and pages as they
// must appear, byte for byte.
#pragma once

#include <string>

// Stands in the output captured by the tests' console wherever the program
// waited for a key.
inline constexpr const char* KEY_WAIT_MARK = "{key}";

inline const std::string HELP_PAGE_1 =
    "\n\nCommands:\n      -all\n           Selects all adapters found in system.\n      -dump\n"
    "           Dumps EEPROM memory contents to file.\n      -exitcodes\n           Brings up exit code help.\n"
    "      -help or -?\n           Brings up command line help.\n-- More --\r      -nic=XX\n"
    "           Selects a specific adapter (1-8).\n      -nochksum\n"
    "           Prevents EEPROM checksum from being updated.";

inline const std::string HELP_PAGE_2 =
    "\n      -cb <offset> <bitmask>\n           Clears bits in the EEPROM, specified in <bitmask>.\n"
    "      -rw <word>\n           Reads <word> from the EEPROM.\n      -sb <offset> <bitmask>\n"
    "           Sets bits in the EEPROM, specified in <bitmask>.\n      -ww <word> <value>\n"
    "           Writes <value> into <word> in EEPROM.\n      <imagefile> <addrfile>\n"
    "           Programs EEPROM with image from <imagefile> and MAC\n           address from <addrfile>.\n"
    "      -a <addrfile> or -address <addrfile>\n           Programs the EEPROM with only the MAC address from\n"
    "           the <addrfile> without changing the rest of the\n           EEPROM.\n-- More --";

inline const std::string HELP_PAGE_3 =
    "\r      -d <imagefile> or -data <imagefile>\n           Programs the EEPROM from the <imagefile> without\n"
    "           changing the MAC address.\n      <imagefile> -mac=macaddr\n"
    "           Programs EEPROM with image from <imagefile> and MAC\n           address of macaddr.\n"
    "      -mac=macaddr\n           Programs the EEPROM with only the MAC address of\n"
    "           macaddr without changing the rest of the EEPROM.";

// The three pages with a key wait between them and none after the last.
inline const std::string HELP_PAGES = HELP_PAGE_1 + KEY_WAIT_MARK + HELP_PAGE_2 + KEY_WAIT_MARK + HELP_PAGE_3;

inline const std::string EXIT_CODE_PAGE =
    "\nExit codes:\n     0  := All EEPROM operations completed successfully.\n"
    "     1  := Operator termination.\n     2  := Invalid adapter selected.\n"
    "     3  := Bad command line parameter.\n     4  := EEPROM Checksum failed\n"
    "     5  := EEPROM Read operation failed\n     6  := EEPROM Write operation failed\n"
    "     7  := EEPROM Dump operation failed\n     8  := Image file is missing or corrupted.\n"
    "     9  := Out of Memory.\n     10 := No supported supported PCI network adapters detected.\n";

inline const std::string NO_ARGUMENTS = "Type 'keston -?' for HELP.\n";
inline const std::string BAD_PARAMETER = "ERROR: Bad Parameter!\n";
inline const std::string NO_MAP_FILE = "ERROR: No Map file supplied. \n";
inline const std::string NO_MAP_OR_MAC = "ERROR: No Map file or MAC address supplied. \n";
inline const std::string NO_ADDRESS_FILE = "ERROR: No Address file supplied.\n";
inline const std::string MAC_LENGTH = "ERROR: Incorrect length on MAC address. \n";
inline const std::string NAME_TOO_LONG = "ERROR: File name longer than 127 characters.\n";
