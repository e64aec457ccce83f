// Programming an adapter's MAC address (EEPROM words 0 to 2, then the
// checksum word), from 12 digits given on the command line or from the next
// unused line of an address file, which also writes the log "eelog.dat".
#pragma once

#include <stdint.h>

#include "formats/address_file.h"
#include "nic/adapter.h"

constexpr const char* MSG_MAC_DONE = "\n %i: Eeprom MAC Address updated to %s";
constexpr const char* MSG_NO_UNUSED_ADDRESS = "\n %i  ERROR: File <%s> has no unused address.";
constexpr const char* MSG_NOT_AN_ADDRESS = "\n %i  ERROR: MAC Address <%s> is not 12 hexadecimal digits.";

// `operand` holds the MAC digits when `from_command_line`, else the address
// file's name; `taken` carries the lines earlier cards of this run took.
// Reads the address back into the record's mac_bytes and mac_text after any
// word was written.
// OP_OK when every word was written: the closing line shows the address.
// OP_WRITE_FAILED when a word did not program: no closing line.
// OP_FILE_PROBLEM when the address file cannot be opened or read to its end,
// has no unused line left, or the log cannot be written, and when the MAC
// text is not 12 hexadecimal digits: nothing is programmed, an error line
// instead of the closing line. The address file may be the log "eelog.dat"
// itself: it is read to its end before the new log takes its name, so the
// list advances in place.
uint16_t op_program_mac(AdapterRecord& record, uint16_t number, const char* operand, bool from_command_line,
                        AddressTaken& taken);
