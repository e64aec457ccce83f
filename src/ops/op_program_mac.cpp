#include "ops/op_program_mac.h"

#include "base/hex_digits.h"
#include "base/out.h"
#include "nic/identity.h"
#include "ops/address_log.h"
#include "ops/eeprom_writes.h"
#include "ops/file_messages.h"
#include "ops/op_guard.h"
#include "ops/op_result.h"

namespace {

constexpr uint16_t LAST_MAC_WORD = MAC_WORDS - 1;

// Too large for the stack of a small machine.
TextReader address_list;
TextReader address_list_copy;  // the same list again, for the log's copy of each line
TextWriter address_log;

uint16_t write_address(AdapterRecord& record, uint16_t number, const char* mac_text) {
    const uint16_t prepared = op_prepare_write(record, number);
    if (prepared != OP_OK) return prepared;
    uint8_t bytes[MAC_BYTES];
    mac_text_to_bytes(mac_text, bytes);
    uint16_t words[MAC_WORDS];
    for (int k = 0; k < MAC_WORDS; ++k) words[k] = mac_word(bytes, k);
    return op_write_words_and_checksum(record.eeprom, WORD_MAC_FIRST, words, MAC_WORDS) ? OP_OK : OP_WRITE_FAILED;
}

// Reads the whole list once before the log replaces the last one, so that a
// list that cannot be read leaves both the card and the old log as they were.
// The list may be the log itself: it is read to its end before the new log
// takes its name.
uint16_t check_list(uint16_t number, const char* file_name, const AddressTaken& taken) {
    if (!text_open_read(address_list, file_name)) {
        out_text(MSG_CANNOT_OPEN);
        return OP_FILE_PROBLEM;
    }
    AddressChoice unused;
    const AddressScanStatus status = address_scan(address_list, nullptr, taken, LocalDate{}, nullptr, unused);
    text_close_read(address_list);
    if (status != ADDRESS_SCAN_OK) {
        out_printf(MSG_FILE_READ_ERROR, number, file_name);
        return OP_FILE_PROBLEM;
    }
    // A list used up is an error, not a card left with its old address.
    if (!unused.found) {
        out_printf(MSG_NO_UNUSED_ADDRESS, number, file_name);
        return OP_FILE_PROBLEM;
    }
    return OP_OK;
}

// Writes the complete log before anything is programmed: an address never
// goes into a card unless the log records it as taken.
uint16_t write_log(uint16_t number, const char* file_name, const AddressTaken& taken, const LocalDate& today,
                   AddressChoice& choice) {
    if (!text_open_read(address_list, file_name)) {
        out_printf(MSG_FILE_READ_ERROR, number, file_name);
        return OP_FILE_PROBLEM;
    }
    if (!text_open_read(address_list_copy, file_name)) {
        text_close_read(address_list);
        out_printf(MSG_FILE_READ_ERROR, number, file_name);
        return OP_FILE_PROBLEM;
    }
    char new_log[ADDRESS_LOG_TEMPORARY_CHARS];
    if (address_log_create(address_log, new_log) != FILE_OK) {
        text_close_read(address_list);
        text_close_read(address_list_copy);
        out_printf(MSG_FILE_ACCESS_ERROR, number, ADDRESS_LOG_NAME);
        return OP_FILE_PROBLEM;
    }
    const AddressScanStatus status = address_scan(address_list, &address_list_copy, taken, today, &address_log, choice);
    text_close_read(address_list);
    text_close_read(address_list_copy);
    const bool written = text_commit_close_write(address_log);
    if (status != ADDRESS_SCAN_OK) {
        file_remove(new_log);
        out_printf(MSG_FILE_READ_ERROR, number, file_name);
        return OP_FILE_PROBLEM;
    }
    if (!written) {
        file_remove(new_log);
        out_printf(MSG_FILE_ACCESS_ERROR, number, ADDRESS_LOG_NAME);
        return OP_FILE_PROBLEM;
    }
    if (!address_log_commit(new_log)) {
        out_printf(MSG_FILE_ACCESS_ERROR, number, ADDRESS_LOG_NAME);
        return OP_FILE_PROBLEM;
    }
    return OP_OK;
}

uint16_t program_from_file(AdapterRecord& record, uint16_t number, const char* file_name, AddressTaken& taken) {
    const uint16_t checked = check_list(number, file_name, taken);
    if (checked != OP_OK) return checked;
    const LocalDate today = clock_local_date();
    AddressChoice choice;
    const uint16_t logged = write_log(number, file_name, taken, today, choice);
    if (logged != OP_OK) return logged;
    // The list changed since it was checked and has no unused line now.
    if (!choice.found) {
        out_printf(MSG_NO_UNUSED_ADDRESS, number, file_name);
        return OP_FILE_PROBLEM;
    }
    // Taken even if the card does not take it: part of it may be in the card.
    address_taken_add(taken, choice.line, today);
    return write_address(record, number, choice.mac_text);
}

uint16_t program_from_text(AdapterRecord& record, uint16_t number, const char* mac_text) {
    // Anything but 12 hexadecimal digits is no address: nothing is programmed,
    // and the operator is told so.
    if (leading_hex_digits(mac_text) < static_cast<size_t>(MAC_TEXT_DIGITS)) {
        out_printf(MSG_NOT_AN_ADDRESS, number, mac_text);
        return OP_FILE_PROBLEM;
    }
    return write_address(record, number, mac_text);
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
