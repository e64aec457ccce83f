// What the firmware tells about the program's own image: the device and
// file it was loaded from, and the load options its starter gave it.
#include "efi_firmware.h"
// after efi.h, whose types it uses
#include <efidevp.h>

#include "efi_services.h"

static EFI_GUID loaded_image_guid = EFI_LOADED_IMAGE_PROTOCOL_GUID;

EFI_LOADED_IMAGE* efi_loaded_image(void) {
    EFI_LOADED_IMAGE* image = NULL;
    if (efi_boot->HandleProtocol(efi_image, &loaded_image_guid, (void**)&image) != EFI_SUCCESS) return NULL;
    return image;
}

const void* efi_load_options(size_t* bytes) {
    const EFI_LOADED_IMAGE* image = efi_loaded_image();
    if (image == NULL || image->LoadOptions == NULL || image->LoadOptionsSize == 0) return NULL;
    *bytes = image->LoadOptionsSize;
    return image->LoadOptions;
}

// The file path's last file node; its name may hold folders ("\EFI\BOOT\
// BOOTX64.EFI") or a path may come one folder a node.
static const CHAR16* image_path_name(const EFI_LOADED_IMAGE* image) {
    const CHAR16* name = NULL;
    const EFI_DEVICE_PATH* node = image->FilePath;
    while (node != NULL && !IsDevicePathEnd(node) && (size_t)DevicePathNodeLength(node) >= sizeof(EFI_DEVICE_PATH)) {
        if (DevicePathType(node) == MEDIA_DEVICE_PATH && DevicePathSubType(node) == MEDIA_FILEPATH_DP) {
            name = ((const FILEPATH_DEVICE_PATH*)node)->PathName;
        }
        node = NextDevicePathNode(node);
    }
    return name;
}

int efi_image_file_name(char* name, size_t capacity) {
    const EFI_LOADED_IMAGE* image = efi_loaded_image();
    const CHAR16* path = image == NULL ? NULL : image_path_name(image);
    if (path == NULL) return 0;
    const CHAR16* last = path;
    for (const CHAR16* c = path; *c != 0; ++c) {
        if (*c == '\\' || *c == '/') last = c + 1;
    }
    return efi_narrow(last, name, capacity) && name[0] != '\0';
}
