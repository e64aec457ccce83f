/*
 * Keeps each file twice in a fixed slot, as the program sees it now and as the disk holds it.
 * Opening, writing, renaming and removing touch only the present side; the commits copy it to the
 * disk side, and a power cut copies the disk side back. Handles refer to slots by index and carry
 * their own position. All of this is static state shared by every caller, so memory_files_reset
 * starts a fresh run.
 */
#include "platforms/stubs/memory_files.h"

#include <string.h>
#include <strings.h>

#include "platform/files.h"

namespace {

constexpr int MAX_HANDLES = 8;

struct Bytes {
    uint8_t data[MEMORY_FILE_BYTES];
    size_t size;
};

// A file: its name and bytes now, and its folder entry and bytes on the disk
// (an empty name: none).
struct Slot {
    // Stays true while either name is set: a removed file holds its slot until the removal is
    // committed.
    bool used;
    char name[MEMORY_FILE_NAME_CHARS];
    char disk_name[MEMORY_FILE_NAME_CHARS];
    Bytes now;
    Bytes disk;
};

// The slot is an index, not a name, so a handle goes on working after its file is renamed.
struct Handle {
    bool open;
    int slot;
    bool writable;
    size_t position;
};

Slot slots[MEMORY_FILES_MAX];
Handle handles[MAX_HANDLES];
LocalDate today{1980, 1, 1};

// The terminator needs a place as well, so the longest name is 31 characters.
bool fits(const char* name) { return name != nullptr && name[0] != '\0' && strlen(name) < MEMORY_FILE_NAME_CHARS; }

// Only as many bytes as the file has: the fuzz targets copy files millions
// of times.
void copy_bytes(Bytes& to, const Bytes& from) {
    // Bytes past `size` in the target keep their old values; only `size` tells what is valid.
    memcpy(to.data, from.data, from.size);
    to.size = from.size;
}

int find(const char* name) {
    if (!fits(name)) return -1;
    for (int i = 0; i < MEMORY_FILES_MAX; ++i) {
        // An empty name marks a file that is removed now but still on the disk, which lookups must
        // pass over.
        if (slots[i].used && slots[i].name[0] != '\0' && strcasecmp(slots[i].name, name) == 0) return i;
    }
    return -1;
}

int free_slot() {
    for (int i = 0; i < MEMORY_FILES_MAX; ++i) {
        if (!slots[i].used) return i;
    }
    return -1;
}

int open_handle(int slot, bool writable) {
    for (int h = 0; h < MAX_HANDLES; ++h) {
        if (!handles[h].open) {
            handles[h] = {true, slot, writable, 0};
            return h;
        }
    }
    return FILE_ERROR;
}

// Null for a number out of range and for a closed handle, so a use after file_close fails cleanly
// with FILE_ERROR.
Handle* handle_of(int h) { return h >= 0 && h < MAX_HANDLES && handles[h].open ? &handles[h] : nullptr; }

// The array reference keeps `sizeof to` at 32; a plain pointer would give the pointer's size.
// strncpy adds no terminator when it fills its length, hence the next line.
void set_name(char (&to)[MEMORY_FILE_NAME_CHARS], const char* name) {
    strncpy(to, name, sizeof to - 1);
    to[sizeof to - 1] = '\0';
}

// A file with no name now and none on the disk is gone.
void forget_if_nameless(Slot& slot) {
    if (slot.name[0] == '\0' && slot.disk_name[0] == '\0') slot.used = false;
}

}  // namespace

void memory_files_reset(int year, int month, int day) {
    // Clearing the flags is enough: whoever takes a slot sets its names and sizes anew.
    for (Slot& slot : slots) slot.used = false;
    for (Handle& handle : handles) handle.open = false;
    today = {year, month, day};
}

bool memory_files_put(const char* name, const void* bytes, size_t size) {
    int slot = find(name);
    if (slot < 0) slot = free_slot();
    // All checks come before the first change, so a failed put leaves the folder as it was.
    if (slot < 0 || !fits(name) || size > MEMORY_FILE_BYTES) return false;
    Slot& s = slots[slot];
    s.used = true;
    set_name(s.name, name);
    set_name(s.disk_name, name);
    memcpy(s.now.data, bytes, size);
    s.now.size = size;
    copy_bytes(s.disk, s.now);
    return true;
}

const uint8_t* memory_files_get(const char* name, size_t* size) {
    const int slot = find(name);
    if (slot < 0) return nullptr;
    *size = slots[slot].now.size;
    // This points into the slot itself, so later writes to the file show through it. `size` is not
    // set when null is returned.
    return slots[slot].now.data;
}

int memory_files_count() {
    int count = 0;
    for (const Slot& slot : slots) count += slot.used && slot.name[0] != '\0' ? 1 : 0;
    return count;
}

void memory_files_power_cut() {
    for (Handle& handle : handles) handle.open = false;
    for (Slot& slot : slots) {
        if (!slot.used) continue;
        // Undoes uncommitted names: a file renamed from A to B is A again, and a removed one
        // returns. One whose name never reached the disk gets an empty name and is forgotten, even
        // if file_commit saved its bytes.
        memcpy(slot.name, slot.disk_name, sizeof slot.name);
        copy_bytes(slot.now, slot.disk);
        forget_if_nameless(slot);
    }
}

LocalDate clock_local_date() { return today; }

int file_open_read(const char* name) {
    const int slot = find(name);
    return slot < 0 ? FILE_ERROR : open_handle(slot, false);
}

int file_create(const char* name, FileCreateMode mode) {
    int slot = find(name);
    if (slot >= 0 && mode == FILE_NEW_ONLY) return FILE_EXISTS;
    if (slot < 0) {
        slot = free_slot();
        if (slot < 0 || !fits(name)) return FILE_ERROR;
        slots[slot].used = true;
        set_name(slots[slot].name, name);
        // The new file has no entry on the disk until file_commit_name.
        slots[slot].disk_name[0] = '\0';
        slots[slot].disk.size = 0;
    }
    // Only the present bytes are emptied; the old ones stay on the disk side until a commit, so a
    // power cut brings them back.
    slots[slot].now.size = 0;
    return open_handle(slot, true);
}

int file_read(int h, void* buffer, size_t size) {
    Handle* handle = handle_of(h);
    if (handle == nullptr) return FILE_ERROR;
    const Bytes& bytes = slots[handle->slot].now;
    // The position can lie past the end after another handle empties the file; the test keeps the
    // subtraction from wrapping, and the read returns 0.
    const size_t left = bytes.size > handle->position ? bytes.size - handle->position : 0;
    const size_t count = size < left ? size : left;
    memcpy(buffer, bytes.data + handle->position, count);
    handle->position += count;
    return static_cast<int>(count);
}

int file_write(int h, const void* data, size_t size) {
    Handle* handle = handle_of(h);
    // A write that would pass the limit fails whole: 10 bytes at position 65530 would end at
    // 65540, over 65536, and none are stored.
    if (handle == nullptr || !handle->writable || handle->position + size > MEMORY_FILE_BYTES) return FILE_ERROR;
    Bytes& bytes = slots[handle->slot].now;
    memcpy(bytes.data + handle->position, data, size);
    handle->position += size;
    // Overwriting in the middle must not shorten the file, so the size only grows here.
    if (handle->position > bytes.size) bytes.size = handle->position;
    return static_cast<int>(size);
}

// Saves the bytes but not the name: a new file also needs file_commit_name to survive a power cut.
int file_commit(int h) {
    Handle* handle = handle_of(h);
    if (handle == nullptr || !handle->writable) return FILE_ERROR;
    copy_bytes(slots[handle->slot].disk, slots[handle->slot].now);
    return FILE_OK;
}

int file_close(int h) {
    Handle* handle = handle_of(h);
    if (handle == nullptr) return FILE_ERROR;
    // Closing commits nothing.
    handle->open = false;
    return FILE_OK;
}

int file_rename_replace(const char* from, const char* to) {
    const int slot = find(from);
    if (slot < 0 || !fits(to)) return FILE_ERROR;
    // Letter case is ignored, so changing only the case of a name finds the file itself and gives
    // FILE_EXISTS.
    if (find(to) >= 0) return FILE_EXISTS;
    set_name(slots[slot].name, to);
    return FILE_OK;
}

// The folder's entries reach the disk together, and the file's bytes with
// them.
int file_commit_name(const char* name) {
    const int named = find(name);
    if (named < 0) return FILE_ERROR;
    copy_bytes(slots[named].disk, slots[named].now);
    for (Slot& slot : slots) {
        if (!slot.used) continue;
        // Copies empty names too, which is how a removal reaches the disk and frees its slot.
        // Other files' bytes are not committed here, only their names.
        memcpy(slot.disk_name, slot.name, sizeof slot.disk_name);
        forget_if_nameless(slot);
    }
    return FILE_OK;
}

int file_place(const char* name, char* place, size_t capacity, size_t* folder_chars) {
    // The 1 is for the terminator, which is copied too.
    if (name == nullptr || strlen(name) + 1 > capacity) return FILE_ERROR;
    memcpy(place, name, strlen(name) + 1);
    *folder_chars = 0;
    return FILE_OK;
}

int file_remove(const char* name) {
    const int slot = find(name);
    if (slot < 0) return FILE_ERROR;
    slots[slot].name[0] = '\0';
    forget_if_nameless(slots[slot]);
    return FILE_OK;
}

bool file_exists(const char* name) { return find(name) >= 0; }

bool file_same(const char* name_a, const char* name_b) {
    const int a = find(name_a);
    // Without the first test, two missing names would both give -1 and count as the same file.
    return a >= 0 && a == find(name_b);
}

int file_hold(const char*, int) { return FILE_NO_LOCKS; }

void file_release(int) {}
