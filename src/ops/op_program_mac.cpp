#include "ops/op_program_mac.h"

#include "base/hex_digits.h"
#include "base/out.h"
#include "nic/identity.h"
#include "ops/address_take.h"
#include "ops/eeprom_writes.h"
#include "ops/file_messages.h"
#include "ops/op_guard.h"
#include "ops/op_result.h"

namespace {

constexpr uint16_t LAST_MAC_WORD = MAC_WORDS - 1;

uint16_t write_address(AdapterRecord& record, const char* mac_text) {
    uint8_t bytes[MAC_BYTES];
    mac_text_to_bytes(mac_text, bytes);
    uint16_t words[MAC_WORDS];
    for (int k = 0; k < MAC_WORDS; ++k) words[k] = mac_word(bytes, k);
    return op_write_words_and_checksum(record.eeprom, WORD_MAC_FIRST, words, MAC_WORDS) ? OP_OK : OP_WRITE_FAILED;
}

// The list is read whole before anything is written, so that a list that
// cannot be read leaves both the card and the old log as they were. The list
// may be the log itself: it is read to its end before the new log takes its
// name.
uint16_t check_list(uint16_t number, const char* file_name, const AddressTaken& taken) {
    switch (address_list_check(file_name, taken)) {
        case ADDRESS_LIST_FINE: return OP_OK;
        case ADDRESS_LIST_UNOPENED: out_text(MSG_CANNOT_OPEN); break;
        case ADDRESS_LIST_UNREADABLE: out_printf(MSG_FILE_READ_ERROR, number, file_name); break;
        case ADDRESS_LIST_LOSES_TEXT: out_printf(MSG_LIST_LOSES_TEXT, number, file_name); break;
        // A list used up is an error, not a card left with its old address.
        case ADDRESS_LIST_USED_UP: out_printf(MSG_NO_UNUSED_ADDRESS, number, file_name); break;
    }
    return OP_FILE_PROBLEM;
}

// The part's size is settled before the log dates a line: a part that takes
// no write uses up no address.
uint16_t program_from_file(AdapterRecord& record, uint16_t number, const char* file_name, AddressTaken& taken) {
    const uint16_t checked = check_list(number, file_name, taken);
    if (checked != OP_OK) return checked;
    const uint16_t prepared = op_prepare_write(record, number);
    if (prepared != OP_OK) return prepared;
    const LocalDate today = clock_local_date();
    AddressChoice choice;
    const uint16_t logged = address_write_log(number, file_name, taken, today, choice);
    if (logged != OP_OK) return logged;
    // The list changed since it was checked and has no unused line now.
    if (!choice.found) {
        out_printf(MSG_NO_UNUSED_ADDRESS, number, file_name);
        return OP_FILE_PROBLEM;
    }
    // Taken even if the card does not take it: part of it may be in the card.
    address_taken_add(taken, choice.line, today);
    return write_address(record, choice.mac_text);
}

uint16_t program_from_text(AdapterRecord& record, uint16_t number, const char* mac_text) {
    // Anything but 12 hexadecimal digits is no address: nothing is programmed,
    // and the operator is told so.
    if (leading_hex_digits(mac_text) < static_cast<size_t>(MAC_TEXT_DIGITS)) {
        out_printf(MSG_NOT_AN_ADDRESS, number, mac_text);
        return OP_FILE_PROBLEM;
    }
    const uint16_t prepared = op_prepare_write(record, number);
    if (prepared != OP_OK) return prepared;
    return write_address(record, mac_text);
}

}  // namespace

uint16_t op_program_mac(AdapterRecord& record, uint16_t number, const char* operand, bool from_command_line,
                        AddressTaken& taken) {
    const uint16_t checked = op_check_word(record, number, LAST_MAC_WORD);
    if (checked != OP_OK) return checked;
    const uint16_t result = from_command_line ? program_from_text(record, number, operand)
                                              : program_from_file(record, number, operand, taken);
    if (result == OP_FILE_PROBLEM) return result;
    read_mac_into_record(record);
    if (result == OP_OK) out_printf(MSG_MAC_DONE, number, record.mac_text);
    return result;
}
