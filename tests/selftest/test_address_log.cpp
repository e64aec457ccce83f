// The address log's files where a rename cannot replace a file (DOS, UEFI):
// the new log takes a name no file has (one that exists is skipped, never
// opened), the old log steps aside under the backup name until the new one
// has its name, a backup left beside a log is dropped, and a log left only
// as its backup is put back. The test script reads the files from the host
// afterwards.
#include "check.h"
#include "core_groups.h"
#include "formats/address_file.h"
#include "ops/address_log.h"

extern "C" int memcmp(const void* a, const void* b, size_t count);

namespace {

constexpr char PLANTED[] = "EELOG.$0";
constexpr char THEIRS[] = "THEIRS\r\n";

TextWriter writer;

bool write_file(const char* name, const char* text) {
    size_t length = 0;
    while (text[length] != '\0') ++length;
    const int handle = file_create(name, FILE_REPLACE);
    if (handle < 0) return false;
    const bool written = file_write(handle, text, length) == static_cast<int>(length);
    return file_close(handle) == FILE_OK && written;
}

// Whether the file holds exactly `text`.
bool holds(const char* name, const char* text) {
    char buffer[32];
    const int handle = file_open_read(name);
    if (handle < 0) return false;
    const int length = file_read(handle, buffer, sizeof buffer);
    file_close(handle);
    size_t expected = 0;
    while (text[expected] != '\0') ++expected;
    return length == static_cast<int>(expected) && memcmp(buffer, text, expected) == 0;
}

bool same_text(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// Writes a new log holding `text` and puts it in place; the name it had.
bool commit_new_log(const char* text, char (&name)[ADDRESS_LOG_TEMPORARY_CHARS]) {
    if (address_log_create(writer, name) != FILE_OK) return false;
    text_write(writer, text);
    return text_commit_close_write(writer) && address_log_commit(name);
}

}  // namespace

void test_address_log() {
    check(write_file(ADDRESS_LOG_NAME, "OLD\r\n") && write_file(PLANTED, THEIRS), "address log: plant the old log");
    check(file_rename_replace(PLANTED, ADDRESS_LOG_NAME) == FILE_EXISTS && holds(ADDRESS_LOG_NAME, "OLD\r\n") &&
              holds(PLANTED, THEIRS),
          "address log: a rename onto an existing file changes neither");

    char name[ADDRESS_LOG_TEMPORARY_CHARS];
    check(commit_new_log("NEW\n", name), "address log: the new log takes the log's place");
    check(same_text(name, "eelog.$1"), "address log: the name another file has is skipped");
    check(holds(ADDRESS_LOG_NAME, "NEW\r\n") && holds(PLANTED, THEIRS) && !file_exists(name) &&
              !file_exists(ADDRESS_LOG_BACKUP_NAME),
          "address log: the new log in place, the skipped file as it was, no backup left");

    check(write_file(ADDRESS_LOG_BACKUP_NAME, "STALE\r\n") && commit_new_log("NEWER\n", name) &&
              holds(ADDRESS_LOG_NAME, "NEWER\r\n") && !file_exists(ADDRESS_LOG_BACKUP_NAME),
          "address log: a backup left beside the log gives way");

    check(file_remove(ADDRESS_LOG_NAME) == FILE_OK && write_file(ADDRESS_LOG_BACKUP_NAME, "KEPT\r\n") &&
              address_log_recover() && holds(ADDRESS_LOG_NAME, "KEPT\r\n") && !file_exists(ADDRESS_LOG_BACKUP_NAME),
          "address log: a log left only as its backup is put back");
    check(file_commit_name(ADDRESS_LOG_NAME) == FILE_OK && file_commit_name(PLANTED) == FILE_OK,
          "address log: a file's name is handed to the disk");
    check(file_commit_name("KTESTNO.NE") != FILE_OK, "address log: a name without a file is not");

    char place[ADDRESS_LOG_PATH_CHARS];
    size_t folder_chars = 99;
    check(file_place(ADDRESS_LOG_NAME, place, sizeof place, &folder_chars) == FILE_OK &&
              same_text(place, ADDRESS_LOG_NAME) && folder_chars == 0,
          "address log: the log lives under its own name, no link leads elsewhere");
    check(address_list_start(ADDRESS_LOG_NAME) == FILE_OK && address_log_form() == ADDRESS_LOG_IN_PLACE,
          "address log: holding the list needs no locks here; the list is the log");
    address_list_release();
}
