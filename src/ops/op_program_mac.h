// Programming an adapter's MAC address (EEPROM words 0 to 2, then the
// checksum word), from 12 digits given on the command line or from the next
// unused line of an address file, which also writes the log "eelog.dat".
#pragma once

#include <stdint.h>

#include "formats/address_file.h"
#include "nic/adapter.h"

constexpr const char* MSG_MAC_DONE = "\n %i: Eeprom MAC Address updated to %s";

// `operand` holds the MAC digits when `from_command_line`, else the address
// file's name; `taken` carries the lines earlier cards of this run took.
// Always reads the address back into the record's mac_bytes and mac_text.
// OP_OK when every word was written, or nothing needed to be (no usable
// address): the closing line then shows the address the card holds.
// OP_WRITE_FAILED when a word did not program: no closing line.
// OP_FILE_PROBLEM when the address file cannot be opened or read to its end,
// is the log itself, or the log cannot be written: nothing is programmed.
uint16_t op_program_mac(AdapterRecord& record, uint16_t number, const char* operand, bool from_command_line,
                        AddressTaken& taken);
