// What the C files of the runtime share: the UEFI definitions and the
// firmware's tables as the entry received them.
#pragma once

#include <efi.h>
#include <efiapi.h>
#include <stddef.h>

extern EFI_HANDLE efi_image;
extern EFI_SYSTEM_TABLE* efi_system;
extern EFI_BOOT_SERVICES* efi_boot;

// The program's own loaded image, or null.
EFI_LOADED_IMAGE* efi_loaded_image(void);
// The protocol by GUID anywhere in the system, or null.
void* efi_locate(EFI_GUID* guid);
// ASCII to UCS-2 into `wide` (capacity in characters, NUL included); 0 when
// the text does not fit.
int efi_widen(const char* text, CHAR16* wide, size_t capacity);
// UCS-2 to ASCII; characters beyond ASCII become '?'. 0 when it does not fit.
int efi_narrow(const CHAR16* wide, char* text, size_t capacity);
