// Files through the Simple File System of the volume a name leads to: the
// current directory is the Shell's, names are resolved here (file_names.h),
// and the FAT file system finds a name whatever its letter case. Handles are
// slots of a small table of open files.
#include "platform/files.h"

#include "platforms/efi/file_names.h"
#include "platforms/efi/open_files.h"
#include "platforms/efi/runtime/efi_services.h"

namespace {

// The program has at most two files open at once (an address file and its
// log); a few more slots cost little.
constexpr int MAX_OPEN_FILES = 8;

struct OpenFile {
    EfiFile* file;
    bool writable;
};
OpenFile open_files[MAX_OPEN_FILES];

bool shell_directory(const char* map, char* text, size_t capacity) {
    return efi_current_directory(map, text, capacity) != 0;
}

bool resolve(const char* name, ResolvedFileName& resolved) {
    return resolve_file_name(name, shell_directory, resolved);
}

// A free slot for the file, or FILE_ERROR after closing it again.
int take_slot(EfiFile* file, bool writable) {
    for (int handle = 0; handle < MAX_OPEN_FILES; ++handle) {
        if (open_files[handle].file == nullptr) {
            open_files[handle] = {file, writable};
            return handle;
        }
    }
    efi_file_close(file, writable ? 1 : 0);
    return FILE_ERROR;
}

OpenFile* slot(int handle) {
    if (handle < 0 || handle >= MAX_OPEN_FILES || open_files[handle].file == nullptr) return nullptr;
    return &open_files[handle];
}

int open_resolved(const ResolvedFileName& resolved, EfiFileAccess access, EfiFile*& file) {
    return efi_file_open(resolved.map, resolved.path, access, &file);
}

}  // namespace

int file_open_read(const char* name) {
    ResolvedFileName resolved;
    EfiFile* file = nullptr;
    if (!resolve(name, resolved) || open_resolved(resolved, EFI_ACCESS_READ, file) != EFI_FILE_DONE) return FILE_ERROR;
    return take_slot(file, false);
}

int file_create(const char* name, FileCreateMode mode) {
    ResolvedFileName resolved;
    if (!resolve(name, resolved)) return FILE_ERROR;
    EfiFile* file = nullptr;
    if (mode == FILE_NEW_ONLY && open_resolved(resolved, EFI_ACCESS_READ, file) == EFI_FILE_DONE) {
        efi_file_close(file, 0);
        return FILE_EXISTS;
    }
    if (open_resolved(resolved, EFI_ACCESS_CREATE, file) != EFI_FILE_DONE) return FILE_ERROR;
    if (efi_file_truncate(file) != EFI_FILE_DONE) {
        efi_file_close(file, 1);
        return FILE_ERROR;
    }
    return take_slot(file, true);
}

int file_read(int handle, void* buffer, size_t size) {
    OpenFile* open = slot(handle);
    if (open == nullptr) return FILE_ERROR;
    if (size == 0) return 0;
    const long got = efi_file_read(open->file, buffer, size);
    return got < 0 ? FILE_ERROR : static_cast<int>(got);
}

// A write the file system takes only in part has run out of room.
int file_write(int handle, const void* data, size_t size) {
    OpenFile* open = slot(handle);
    if (open == nullptr || !open->writable) return FILE_ERROR;
    if (size == 0) return 0;
    const long put = efi_file_write(open->file, data, size);
    return put == static_cast<long>(size) ? static_cast<int>(size) : FILE_ERROR;
}

int file_close(int handle) {
    OpenFile* open = slot(handle);
    if (open == nullptr) return FILE_ERROR;
    const int closed = efi_file_close(open->file, open->writable ? 1 : 0);
    *open = {nullptr, false};
    return closed == EFI_FILE_DONE ? FILE_OK : FILE_ERROR;
}

int file_commit(int handle) {
    OpenFile* open = slot(handle);
    if (open == nullptr || !open->writable) return FILE_ERROR;
    return efi_file_flush(open->file) == EFI_FILE_DONE ? FILE_OK : FILE_ERROR;
}

void files_close_all() {
    for (int handle = 0; handle < MAX_OPEN_FILES; ++handle) {
        if (open_files[handle].file != nullptr) file_close(handle);
    }
}

// The file system renames only to a free name on the same volume; the caller
// decides what becomes of a file that has the name already.
int file_rename_replace(const char* from, const char* to) {
    ResolvedFileName source;
    ResolvedFileName target;
    if (!resolve(from, source) || !resolve(to, target) || !file_exists(from)) return FILE_ERROR;
    if (efi_volume_identity(source.map) != efi_volume_identity(target.map)) return FILE_ERROR;
    if (file_exists(to)) return FILE_EXISTS;
    return efi_file_rename(source.map, source.path, target.path) == EFI_FILE_DONE ? FILE_OK : FILE_ERROR;
}

// The file and then its folder, where the file system keeps its name.
int file_commit_name(const char* name) {
    ResolvedFileName resolved;
    EfiFile* file = nullptr;
    if (!resolve(name, resolved) || open_resolved(resolved, EFI_ACCESS_WRITE, file) != EFI_FILE_DONE) {
        return FILE_ERROR;
    }
    const bool file_flushed = efi_file_close(file, 1) == EFI_FILE_DONE;
    const bool folder_flushed = efi_folder_flush(resolved.map, resolved.path) == EFI_FILE_DONE;
    return file_flushed && folder_flushed ? FILE_OK : FILE_ERROR;
}

// FAT has no links: a file lives where its name says.
int file_place(const char* name, char* place, size_t capacity, size_t* folder_chars) {
    if (name == nullptr || name[0] == '\0') return FILE_ERROR;
    size_t length = 0;
    while (name[length] != '\0') ++length;
    if (length + 1 > capacity) return FILE_ERROR;
    *folder_chars = 0;
    for (size_t i = 0; i <= length; ++i) {
        place[i] = name[i];
        if (name[i] == '\\' || name[i] == '/' || name[i] == ':') *folder_chars = i + 1;
    }
    return FILE_OK;
}

int file_remove(const char* name) {
    ResolvedFileName resolved;
    if (!resolve(name, resolved)) return FILE_ERROR;
    return efi_file_delete(resolved.map, resolved.path) == EFI_FILE_DONE ? FILE_OK : FILE_ERROR;
}

bool file_exists(const char* name) {
    ResolvedFileName resolved;
    EfiFile* file = nullptr;
    if (!resolve(name, resolved) || open_resolved(resolved, EFI_ACCESS_READ, file) != EFI_FILE_DONE) return false;
    efi_file_close(file, 0);
    return true;
}

// One volume (told apart by its device, whichever mapping names it) and one
// path on it.
bool file_same(const char* name_a, const char* name_b) {
    if (!file_exists(name_a) || !file_exists(name_b)) return false;
    ResolvedFileName a;
    ResolvedFileName b;
    if (!resolve(name_a, a) || !resolve(name_b, b)) return false;
    return efi_volume_identity(a.map) == efi_volume_identity(b.map) && same_path(a.path, b.path);
}

// The Shell runs one program at a time, and the Simple File System has no
// locks.
int file_hold(const char*, int) { return FILE_NO_LOCKS; }

void file_release(int) {}
