#include "ops/address_take.h"

#include "base/out.h"
#include "ops/address_log.h"
#include "ops/file_messages.h"
#include "ops/op_result.h"

namespace {

// Too large for the stack of a small machine.
TextReader address_list;
TextReader address_list_copy;  // the same list again, for the log's copy of each line
TextWriter address_log;
char new_log[ADDRESS_LOG_TEMPORARY_CHARS];

// The scan's own failures, with the message for card `number`.
uint16_t scan_failed(uint16_t number, const char* file_name, AddressScanStatus status) {
    out_printf(status == ADDRESS_SCAN_LOSES_TEXT ? MSG_LIST_LOSES_TEXT : MSG_FILE_READ_ERROR, number, file_name);
    return OP_FILE_PROBLEM;
}

bool open_list_twice(const char* file_name) {
    if (!text_open_read(address_list, file_name)) return false;
    if (text_open_read(address_list_copy, file_name)) return true;
    text_close_read(address_list);
    return false;
}

}  // namespace

AddressListCheck address_list_check(const char* file_name, const AddressTaken& taken) {
    if (!text_open_read(address_list, file_name)) return ADDRESS_LIST_UNOPENED;
    AddressChoice unused;
    const AddressScanStatus status =
        address_scan(address_list, nullptr, taken, LocalDate{}, nullptr, ADDRESS_LOG_COPY, unused);
    text_close_read(address_list);
    if (status == ADDRESS_SCAN_READ_ERROR) return ADDRESS_LIST_UNREADABLE;
    if (status == ADDRESS_SCAN_LOSES_TEXT) return ADDRESS_LIST_LOSES_TEXT;
    return unused.found ? ADDRESS_LIST_FINE : ADDRESS_LIST_USED_UP;
}

uint16_t address_write_log(uint16_t number, const char* file_name, const AddressTaken& taken, const LocalDate& today,
                           AddressChoice& choice) {
    if (!open_list_twice(file_name)) return scan_failed(number, file_name, ADDRESS_SCAN_READ_ERROR);
    if (address_log_create(address_log, new_log) != FILE_OK) {
        text_close_read(address_list);
        text_close_read(address_list_copy);
        out_printf(MSG_FILE_ACCESS_ERROR, number, ADDRESS_LOG_NAME);
        return OP_FILE_PROBLEM;
    }
    const AddressScanStatus status =
        address_scan(address_list, &address_list_copy, taken, today, &address_log, address_log_form(), choice);
    text_close_read(address_list);
    text_close_read(address_list_copy);
    const bool written = text_commit_close_write(address_log);
    if (status != ADDRESS_SCAN_OK || !written) file_remove(new_log);
    if (status != ADDRESS_SCAN_OK) return scan_failed(number, file_name, status);
    if (!written || !address_log_commit(new_log)) {
        out_printf(MSG_FILE_ACCESS_ERROR, number, ADDRESS_LOG_NAME);
        return OP_FILE_PROBLEM;
    }
    return OP_OK;
}
