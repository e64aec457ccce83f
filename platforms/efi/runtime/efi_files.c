// Files through the Simple File System protocol. The Shell maps names such
// as "FS0:" to device paths and keeps a current directory for each; the
// volume behind a mapping is the Simple File System on that device path.
// Without the Shell that started the program there are no mappings and no
// current directory: files are on the volume the program was loaded from,
// from its root, even when some Shell is there elsewhere in the machine.
#include "efi_firmware.h"
// after efi.h, whose types it uses
#include <efishell.h>

#include "efi_services.h"

// A Shell mapping is a few letters and digits and a colon; a path on a FAT
// volume is at most 260 characters.
#define MAP_CAPACITY 32
#define PATH_CAPACITY 300
// Room for the file information record and a name of the longest path.
#define INFO_CAPACITY (sizeof(EFI_FILE_INFO) + PATH_CAPACITY * sizeof(CHAR16))

static EFI_GUID shell_guid = EFI_SHELL_PROTOCOL_GUID;
static EFI_GUID file_system_guid = EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID;
static EFI_GUID file_info_guid = EFI_FILE_INFO_ID;

static _Alignas(8) uint8_t info_buffer[INFO_CAPACITY];

static EFI_SHELL_PROTOCOL* shell(void) { return efi_started_by_shell() ? efi_locate(&shell_guid) : NULL; }

// The device handle behind a mapping, or the device the program came from.
static EFI_HANDLE volume_device(const char* map) {
    if (map[0] == '\0') {
        const EFI_LOADED_IMAGE* image = efi_loaded_image();
        return image == NULL ? NULL : image->DeviceHandle;
    }
    EFI_SHELL_PROTOCOL* the_shell = shell();
    CHAR16 wide_map[MAP_CAPACITY];
    if (the_shell == NULL || !efi_widen(map, wide_map, MAP_CAPACITY)) return NULL;
    EFI_DEVICE_PATH* path = (EFI_DEVICE_PATH*)the_shell->GetDevicePathFromMap(wide_map);
    EFI_HANDLE device = NULL;
    if (path == NULL || efi_boot->LocateDevicePath(&file_system_guid, &path, &device) != EFI_SUCCESS) return NULL;
    return device;
}

static EFI_FILE_HANDLE open_root(const char* map) {
    EFI_HANDLE device = volume_device(map);
    EFI_SIMPLE_FILE_SYSTEM_PROTOCOL* file_system = NULL;
    if (device == NULL || efi_boot->HandleProtocol(device, &file_system_guid, (void**)&file_system) != EFI_SUCCESS) {
        return NULL;
    }
    EFI_FILE_HANDLE root = NULL;
    if (file_system->OpenVolume(file_system, &root) != EFI_SUCCESS) return NULL;
    return root;
}

static EFI_FILE_INFO* file_info(EFI_FILE_HANDLE file) {
    UINTN size = sizeof info_buffer;
    if (file->GetInfo(file, &file_info_guid, &size, info_buffer) != EFI_SUCCESS) return NULL;
    return (EFI_FILE_INFO*)info_buffer;
}

int efi_current_directory(const char* map, char* text, size_t capacity) {
    EFI_SHELL_PROTOCOL* the_shell = shell();
    CHAR16 wide_map[MAP_CAPACITY];
    if (the_shell == NULL || !efi_widen(map, wide_map, MAP_CAPACITY)) return 0;
    const CHAR16* directory = the_shell->GetCurDir(map[0] == '\0' ? NULL : wide_map);
    return directory != NULL && efi_narrow(directory, text, capacity);
}

const void* efi_volume_identity(const char* map) { return volume_device(map); }

int efi_file_open(const char* map, const char* path, enum EfiFileAccess access, EfiFile** file) {
    CHAR16 wide_path[PATH_CAPACITY];
    if (!efi_widen(path, wide_path, PATH_CAPACITY)) return EFI_FILE_FAILED;
    EFI_FILE_HANDLE root = open_root(map);
    if (root == NULL) return EFI_FILE_MISSING;
    UINT64 mode = EFI_FILE_MODE_READ;
    if (access != EFI_ACCESS_READ) mode |= EFI_FILE_MODE_WRITE;
    if (access == EFI_ACCESS_CREATE) mode |= EFI_FILE_MODE_CREATE;
    EFI_FILE_HANDLE opened = NULL;
    const EFI_STATUS status = root->Open(root, &opened, wide_path, mode, 0);
    root->Close(root);
    if (status == EFI_NOT_FOUND) return EFI_FILE_MISSING;
    if (status == EFI_ACCESS_DENIED || status == EFI_WRITE_PROTECTED) return EFI_FILE_DENIED;
    if (status != EFI_SUCCESS) return EFI_FILE_FAILED;
    const EFI_FILE_INFO* info = file_info(opened);
    if (info == NULL || (info->Attribute & EFI_FILE_DIRECTORY)) {
        opened->Close(opened);
        return EFI_FILE_DENIED;
    }
    *file = (EfiFile*)opened;
    return EFI_FILE_DONE;
}

long efi_file_read(EfiFile* file, void* buffer, size_t size) {
    EFI_FILE_HANDLE handle = (EFI_FILE_HANDLE)file;
    UINTN done = size;
    if (handle->Read(handle, &done, buffer) != EFI_SUCCESS) return -1;
    return (long)done;
}

long efi_file_write(EfiFile* file, const void* data, size_t size) {
    EFI_FILE_HANDLE handle = (EFI_FILE_HANDLE)file;
    UINTN done = size;
    if (handle->Write(handle, &done, (void*)data) != EFI_SUCCESS) return -1;
    return (long)done;
}

int efi_file_truncate(EfiFile* file) {
    EFI_FILE_HANDLE handle = (EFI_FILE_HANDLE)file;
    EFI_FILE_INFO* info = file_info(handle);
    if (info == NULL) return EFI_FILE_FAILED;
    info->FileSize = 0;
    if (handle->SetInfo(handle, &file_info_guid, info->Size, info) != EFI_SUCCESS) return EFI_FILE_FAILED;
    return EFI_FILE_DONE;
}

int efi_file_close(EfiFile* file, int commit) {
    EFI_FILE_HANDLE handle = (EFI_FILE_HANDLE)file;
    const EFI_STATUS flushed = commit ? handle->Flush(handle) : EFI_SUCCESS;
    handle->Close(handle);
    return flushed == EFI_SUCCESS ? EFI_FILE_DONE : EFI_FILE_FAILED;
}

int efi_file_flush(EfiFile* file) {
    EFI_FILE_HANDLE handle = (EFI_FILE_HANDLE)file;
    return handle->Flush(handle) == EFI_SUCCESS ? EFI_FILE_DONE : EFI_FILE_FAILED;
}

int efi_folder_flush(const char* map, const char* path) {
    EFI_FILE_HANDLE root = open_root(map);
    if (root == NULL) return EFI_FILE_MISSING;
    CHAR16 wide_path[PATH_CAPACITY];
    size_t folder = 0;
    for (size_t i = 0; path[i] != '\0'; ++i) {
        if (path[i] == '\\') folder = i;
    }
    EFI_FILE_HANDLE handle = root;
    int result = EFI_FILE_FAILED;
    if (folder > 0 && folder < PATH_CAPACITY && efi_widen(path, wide_path, PATH_CAPACITY)) {
        wide_path[folder] = 0;
        const EFI_STATUS status = root->Open(root, &handle, wide_path, EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE, 0);
        if (status == EFI_NOT_FOUND) result = EFI_FILE_MISSING;
        if (status != EFI_SUCCESS) handle = NULL;
    }
    if (handle != NULL) {
        result = handle->Flush(handle) == EFI_SUCCESS ? EFI_FILE_DONE : EFI_FILE_FAILED;
        if (handle != root) handle->Close(handle);
    }
    root->Close(root);
    return result;
}

int efi_file_delete(const char* map, const char* path) {
    EfiFile* file = NULL;
    const int opened = efi_file_open(map, path, EFI_ACCESS_WRITE, &file);
    if (opened != EFI_FILE_DONE) return opened == EFI_FILE_MISSING ? EFI_FILE_MISSING : EFI_FILE_FAILED;
    // Delete closes the handle whether or not the file could be deleted.
    EFI_FILE_HANDLE handle = (EFI_FILE_HANDLE)file;
    return handle->Delete(handle) == EFI_SUCCESS ? EFI_FILE_DONE : EFI_FILE_FAILED;
}

// The file system renames a file when its information record is set with
// another name; a name that starts with a backslash is a path from the root.
int efi_file_rename(const char* map, const char* path, const char* new_path) {
    EfiFile* file = NULL;
    const int opened = efi_file_open(map, path, EFI_ACCESS_WRITE, &file);
    if (opened != EFI_FILE_DONE) return opened == EFI_FILE_MISSING ? EFI_FILE_MISSING : EFI_FILE_FAILED;
    EFI_FILE_HANDLE handle = (EFI_FILE_HANDLE)file;
    EFI_FILE_INFO* info = file_info(handle);
    CHAR16 wide_path[PATH_CAPACITY];
    int result = EFI_FILE_FAILED;
    if (info != NULL && efi_widen(new_path, wide_path, PATH_CAPACITY)) {
        UINTN length = 0;
        while (wide_path[length] != 0) ++length;
        CHAR16* name = info->FileName;
        for (UINTN i = 0; i <= length; ++i) name[i] = wide_path[i];
        info->Size = SIZE_OF_EFI_FILE_INFO + (length + 1) * sizeof(CHAR16);
        if (handle->SetInfo(handle, &file_info_guid, info->Size, info) == EFI_SUCCESS) result = EFI_FILE_DONE;
    }
    const EFI_STATUS flushed = handle->Flush(handle);
    handle->Close(handle);
    return result == EFI_FILE_DONE && flushed == EFI_SUCCESS ? EFI_FILE_DONE : EFI_FILE_FAILED;
}
