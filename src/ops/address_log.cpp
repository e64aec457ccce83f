#include "ops/address_log.h"

#include "base/fmt.h"

namespace {

constexpr const char* TEMPORARY_STEM = "eelog.$";
// Room after the folder for "eelog.$" and a 32-bit number, or the log's or
// the backup's name.
constexpr size_t NAME_IN_FOLDER_CHARS = 20;

int list_hold = FILE_NO_LOCKS;
bool list_is_log = false;
// Where the log lives: its folder (the first log_folder_chars characters)
// and its name there.
char log_place[ADDRESS_LOG_PATH_CHARS];
size_t log_folder_chars = 0;
// The backup's name in that folder; too large for the stack of a small
// machine.
char backup[ADDRESS_LOG_PATH_CHARS];

void place_log_here() {
    fmt_format(log_place, sizeof log_place, "%s", ADDRESS_LOG_NAME);
    log_folder_chars = 0;
}

// Until a run has started, the log is the one in the current folder.
const char* log_path() {
    if (log_place[0] == '\0') place_log_here();
    return log_place;
}

// `name` in the log's folder.
void in_log_folder(char (&path)[ADDRESS_LOG_PATH_CHARS], const char* name) {
    for (size_t i = 0; i < log_folder_chars; ++i) path[i] = log_place[i];
    fmt_format(path + log_folder_chars, sizeof path - log_folder_chars, "%s", name);
}

// Where a rename cannot replace a file, the old log takes the backup name
// first, so that at every moment one of the two holds a log.
bool replace_through_backup(const char* temporary) {
    in_log_folder(backup, ADDRESS_LOG_BACKUP_NAME);
    // A backup beside a log was left by a run that stopped after its new log
    // had the name: the log holds all the backup held and more.
    if (file_exists(backup) && file_remove(backup) != FILE_OK) return false;
    if (file_rename_replace(log_path(), backup) != FILE_OK) return false;
    if (file_rename_replace(temporary, log_path()) != FILE_OK) {
        file_rename_replace(backup, log_path());
        return false;
    }
    file_remove(backup);
    return true;
}

}  // namespace

int address_log_create(TextWriter& log, char (&name)[ADDRESS_LOG_TEMPORARY_CHARS]) {
    log_path();
    in_log_folder(name, "");
    return text_create_numbered(log, name, sizeof name, log_folder_chars, TEMPORARY_STEM, nullptr);
}

bool address_log_commit(const char* temporary) {
    // When the list is the log, the run goes on holding the list it reads
    // next, the new log: held before it takes the name, so that a run waiting
    // for the old one finds the new one held as well, and the old one let go
    // only after.
    const int new_hold = list_is_log && list_hold >= 0 ? file_hold(temporary, 0) : FILE_NO_LOCKS;
    int renamed = file_rename_replace(temporary, log_path());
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
    // Until its name is on the disk, a power cut would bring the old log
    // back, and the next card would get the address this one is about to.
    return file_commit_name(log_path()) == FILE_OK;
}

bool address_log_recover() {
    if (file_exists(ADDRESS_LOG_NAME) || !file_exists(ADDRESS_LOG_BACKUP_NAME)) return true;
    return file_rename_replace(ADDRESS_LOG_BACKUP_NAME, ADDRESS_LOG_NAME) == FILE_OK;
}

int address_list_start(const char* list) {
    address_list_release();
    const int held = file_hold(list, LIST_HOLD_SECONDS);
    if (held == FILE_BUSY) return FILE_BUSY;
    list_hold = held;
    if (!file_same(list, ADDRESS_LOG_NAME)) return FILE_OK;
    list_is_log = true;
    const int placed =
        file_place(ADDRESS_LOG_NAME, log_place, sizeof log_place - NAME_IN_FOLDER_CHARS, &log_folder_chars);
    if (placed != FILE_OK) address_list_release();
    return placed;
}

void address_list_release() {
    file_release(list_hold);
    list_hold = FILE_NO_LOCKS;
    list_is_log = false;
    place_log_here();
}

AddressLogForm address_log_form() { return list_is_log ? ADDRESS_LOG_IN_PLACE : ADDRESS_LOG_COPY; }
