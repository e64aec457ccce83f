#include "ops/address_log.h"

#include "base/fmt.h"
#include "formats/address_file.h"
#include "platform/process.h"

namespace {

// On DOS the names are eelog.$0 to eelog.$99, which keeps the extension to
// three characters.
constexpr uint32_t TEMPORARY_TRIES = 100;

int list_hold = FILE_NO_LOCKS;
bool list_is_log = false;

// Where a rename cannot replace a file, the old log takes the backup name
// first, so that at every moment one of the two holds a log.
bool replace_through_backup(const char* temporary) {
    // A backup beside a log was left by a run that stopped after its new log
    // had the name: the log holds all the backup held and more.
    if (file_exists(ADDRESS_LOG_BACKUP_NAME) && file_remove(ADDRESS_LOG_BACKUP_NAME) != FILE_OK) return false;
    if (file_rename_replace(ADDRESS_LOG_NAME, ADDRESS_LOG_BACKUP_NAME) != FILE_OK) return false;
    if (file_rename_replace(temporary, ADDRESS_LOG_NAME) != FILE_OK) {
        file_rename_replace(ADDRESS_LOG_BACKUP_NAME, ADDRESS_LOG_NAME);
        return false;
    }
    file_remove(ADDRESS_LOG_BACKUP_NAME);
    return true;
}

}  // namespace

int address_log_create(TextWriter& log, char (&name)[ADDRESS_LOG_TEMPORARY_CHARS]) {
    const uint32_t first = process_run_number();
    for (uint32_t n = 0; n < TEMPORARY_TRIES; ++n) {
        fmt_format(name, sizeof name, "eelog.$%u", first + n);
        const int created = text_create(log, name, FILE_NEW_ONLY);
        if (created != FILE_EXISTS) return created;
    }
    return FILE_ERROR;
}

bool address_log_commit(const char* temporary) {
    // When the list is the log, the run goes on holding the list it reads
    // next, the new log: held before it takes the name, so that a run waiting
    // for the old one finds the new one held as well, and the old one let go
    // only after.
    const int new_hold = list_is_log && list_hold >= 0 ? file_hold(temporary, 0) : FILE_NO_LOCKS;
    int renamed = file_rename_replace(temporary, ADDRESS_LOG_NAME);
    if (renamed == FILE_EXISTS) renamed = replace_through_backup(temporary) ? FILE_OK : FILE_ERROR;
    if (renamed != FILE_OK) {
        file_release(new_hold);
        file_remove(temporary);
        return false;
    }
    if (new_hold >= 0) {
        file_release(list_hold);
        list_hold = new_hold;
    }
    return true;
}

bool address_log_recover() {
    if (file_exists(ADDRESS_LOG_NAME) || !file_exists(ADDRESS_LOG_BACKUP_NAME)) return true;
    return file_rename_replace(ADDRESS_LOG_BACKUP_NAME, ADDRESS_LOG_NAME) == FILE_OK;
}

int address_list_hold(const char* list) {
    address_list_release();
    const int held = file_hold(list, LIST_HOLD_SECONDS);
    if (held == FILE_BUSY) return FILE_BUSY;
    list_hold = held;
    list_is_log = held >= 0 && file_same(list, ADDRESS_LOG_NAME);
    return FILE_OK;
}

void address_list_release() {
    file_release(list_hold);
    list_hold = FILE_NO_LOCKS;
    list_is_log = false;
}
