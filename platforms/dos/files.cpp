// Files through DOS handles. DOS itself ignores letter case in names and
// resolves them against the current drive and directory.
#include "platform/files.h"

#include "dos_services.h"

namespace {

// One DOS read or write moves at most this many bytes; a write of 0 bytes
// would cut the file at the current position, so it is never made.
constexpr size_t TRANSFER_LIMIT = 0x8000;

// DOS's handle or byte count, or the failure.
int value_or_error(DosResult result) {
    if (!result.ok) return FILE_ERROR;
    return result.value;
}

bool has_name(const char* name) { return name != nullptr && name[0] != '\0'; }

size_t transfer_size(size_t size) { return size < TRANSFER_LIMIT ? size : TRANSFER_LIMIT; }

bool names_equal(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

}  // namespace

// A device name (CON, AUX, NUL, ...) opens too; reading the keyboard or a
// serial line as a file would wait for ever, so devices are refused.
int file_open_read(const char* name) {
    if (!has_name(name)) return FILE_ERROR;
    const DosResult opened = dos_open(name, DOS_OPEN_READ_ONLY);
    if (!opened.ok) return FILE_ERROR;
    const DosDeviceInfo info = dos_device_info(opened.value);
    if (!info.ok || info.is_device) {
        dos_close(opened.value);
        return FILE_ERROR;
    }
    return opened.value;
}

int file_create(const char* name, FileCreateMode mode) {
    if (!has_name(name)) return FILE_ERROR;
    if (mode == FILE_REPLACE) return value_or_error(dos_create(name));
    if (file_exists(name)) return FILE_EXISTS;
    const DosResult created = dos_create_new(name);
    if (created.ok) return created.value;
    return created.value == DOS_ERROR_FILE_EXISTS ? FILE_EXISTS : FILE_ERROR;
}

int file_read(int handle, void* buffer, size_t size) {
    if (size == 0) return 0;
    return value_or_error(dos_read(static_cast<uint16_t>(handle), buffer, static_cast<uint16_t>(transfer_size(size))));
}

// A write that DOS takes only in part has run out of disk space.
int file_write(int handle, const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    size_t done = 0;
    while (done < size) {
        const uint16_t part = static_cast<uint16_t>(transfer_size(size - done));
        const DosResult put = dos_write(static_cast<uint16_t>(handle), bytes + done, part);
        if (!put.ok || put.value != part) return FILE_ERROR;
        done += part;
    }
    return static_cast<int>(done);
}

// DOS before 3.3 has no commit call and answers it as an unknown function;
// its buffers reach the disk at close.
int file_commit(int handle) {
    const DosResult committed = dos_commit(static_cast<uint16_t>(handle));
    return committed.ok || committed.value == DOS_ERROR_INVALID_FUNCTION ? FILE_OK : FILE_ERROR;
}

int file_close(int handle) { return dos_close(static_cast<uint16_t>(handle)).ok ? FILE_OK : FILE_ERROR; }

// A rename changes the folder's sectors in DOS's buffers, which reach the
// disk when DOS needs the buffer or at a disk reset: the file is committed
// once more, then every buffer is written.
int file_commit_name(const char* name) {
    if (!has_name(name)) return FILE_ERROR;
    const DosResult opened = dos_open(name, DOS_OPEN_READ_ONLY);
    if (!opened.ok) return FILE_ERROR;
    const int committed = file_commit(opened.value);
    const bool closed = dos_close(opened.value).ok;
    dos_disk_reset();
    return committed == FILE_OK && closed ? FILE_OK : FILE_ERROR;
}

// FAT has no links: a file lives where its name says.
int file_place(const char* name, char* place, size_t capacity, size_t* folder_chars) {
    if (!has_name(name)) return FILE_ERROR;
    size_t length = 0;
    while (name[length] != '\0') ++length;
    if (length + 1 > capacity) return FILE_ERROR;
    for (size_t i = 0; i <= length; ++i) place[i] = name[i];
    *folder_chars = 0;
    for (size_t i = 0; i < length; ++i) {
        if (name[i] == '\\' || name[i] == '/' || name[i] == ':') *folder_chars = i + 1;
    }
    return FILE_OK;
}

// DOS renames only to a free name; the caller decides what becomes of a
// file that has the name already.
int file_rename_replace(const char* from, const char* to) {
    if (!has_name(from) || !has_name(to) || !file_exists(from)) return FILE_ERROR;
    if (file_exists(to)) return FILE_EXISTS;
    return dos_rename(from, to).ok ? FILE_OK : FILE_ERROR;
}

int file_remove(const char* name) { return has_name(name) && dos_delete(name).ok ? FILE_OK : FILE_ERROR; }

bool file_exists(const char* name) { return has_name(name) && dos_get_attributes(name).ok; }

// DOS's canonical name holds drive, full path and upper case, so two names
// of one file give the same text.
bool file_same(const char* name_a, const char* name_b) {
    if (!file_exists(name_a) || !file_exists(name_b)) return false;
    char canonical_a[DOS_TRUENAME_CAPACITY];
    char canonical_b[DOS_TRUENAME_CAPACITY];
    if (!dos_truename(name_a, canonical_a).ok || !dos_truename(name_b, canonical_b).ok) return false;
    return names_equal(canonical_a, canonical_b);
}

// DOS runs one program at a time. Its region locks need SHARE or a network
// redirector and keep other programs from reading the region, which is no
// advisory lock.
int file_hold(const char*, int) { return FILE_NO_LOCKS; }

void file_release(int) {}
