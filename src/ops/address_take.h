// Taking the next address from an address list: the list read whole before
// anything is written, then the new log written, put in place and on the
// disk before the card gets the address.
#pragma once

#include <stdint.h>

#include "formats/address_file.h"
#include "platform/files.h"

constexpr const char* MSG_LIST_LOSES_TEXT = "\n %i  ERROR: File <%s> has a CR without LF or text after Ctrl-Z.";

enum AddressListCheck : uint8_t {
    ADDRESS_LIST_FINE,        // it has an unused line, and a log can keep all of it
    ADDRESS_LIST_UNOPENED,    // it cannot be opened
    ADDRESS_LIST_UNREADABLE,  // it cannot be read to its end
    ADDRESS_LIST_LOSES_TEXT,  // a log of it would lose text (address_file.h)
    ADDRESS_LIST_USED_UP,     // no unused line is left in it
};

// Reads the whole list once, skipping the lines in `taken`.
AddressListCheck address_list_check(const char* file_name, const AddressTaken& taken);

// Writes the complete new log from the list `file_name` (in the form
// address_log_form says), dating the line it chooses `today`, puts it in
// the log's place and hands its name to the disk: an address never goes
// into a card unless the log on the disk records it as taken. OP_OK with
// the choice, which may have found no line if the list changed since it
// was checked; otherwise OP_FILE_PROBLEM after the message for card
// `number`, and the old log is as it was.
uint16_t address_write_log(uint16_t number, const char* file_name, const AddressTaken& taken, const LocalDate& today,
                           AddressChoice& choice);
