// The firmware services the UEFI backend and its programs use, in plain
// terms: ASCII text, integers and opaque file references. Only the C files
// beside this header see the UEFI definitions (Debian's gnu-efi headers),
// whose integer types are meant for C compilers.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Set up by the entry before the program runs.
void efi_services_start(void* image_handle, void* system_table);

// 1 when the Shell started the program: the argument list holds the
// Shell's words, and file names are the Shell's. Started by the firmware's
// boot manager or a boot loader, the argument list holds the program's name
// alone, and files are on the volume the program was loaded from.
int efi_started_by_shell(void);
// The load options its starter gave the program (a boot entry's optional
// data, a boot loader's command line), often no text at all; null when
// there are none. `bytes` gets their size.
const void* efi_load_options(size_t* bytes);
// The file name the program was loaded from, without its folders
// ("BOOTX64.EFI"), in ASCII; 0 when the firmware does not tell or it does
// not fit.
int efi_image_file_name(char* name, size_t capacity);
// Keeps the firmware from restarting the machine while the program waits:
// the boot manager gives a program it starts five minutes.
void efi_watchdog_off(void);

// The console through Simple Text Output and Simple Text Input. Text is
// UCS-2 and NUL-ended.
void efi_console_output(const uint16_t* text);
void efi_console_clear(void);
// Waits for one key stroke and takes it; returns when input ends or fails.
void efi_console_wait_key(void);
// Asks whether a key is waiting, without taking it: 1 or 0.
int efi_console_key_waiting(void);
// Waits for one key stroke and takes it: its UCS-2 character (0 for a key
// without one) and its scan code. 0 when input fails.
int efi_console_read_key(uint16_t* character, uint16_t* scan_code);

// Boot services' Stall: at least that many microseconds.
void efi_stall(uint32_t microseconds);

struct EfiDate {
    int year;
    int month;
    int day;
};
// The real-time clock's date; 0 when the firmware cannot give it.
int efi_get_date(struct EfiDate* date);

// 1 when the firmware has a PCI Root Bridge I/O protocol, that is when the
// machine has PCI.
int efi_pci_root_bridge_present(void);

// The physical address of a firmware configuration table (ACPI's root
// pointer and the like) found by its GUID bytes, or 0.
uint64_t efi_configuration_table(const uint8_t guid[16]);

// A function efi_exit calls first, to put back what the program changed.
void efi_at_exit(void (*hook)(void));
// Ends the program: its status goes to the Shell's %lasterror%.
__attribute__((noreturn)) void efi_exit(uint64_t status);

// Files on Simple File System volumes. A volume is named by a Shell mapping
// such as "FS0:"; the empty name is the volume the program was loaded from.
// Paths are absolute on their volume ("\DIR\NAME.TXT").
enum EfiFileAccess { EFI_ACCESS_READ, EFI_ACCESS_WRITE, EFI_ACCESS_CREATE };
enum EfiFileResult { EFI_FILE_DONE = 0, EFI_FILE_MISSING = 1, EFI_FILE_DENIED = 2, EFI_FILE_FAILED = 3 };
typedef struct EfiFile EfiFile;

// The Shell's current directory ("FS0:\DIR") of a mapping, or of the current
// mapping when `map` is empty. 0 when there is no Shell or no such mapping.
int efi_current_directory(const char* map, char* text, size_t capacity);
// Something that tells volumes apart (the handle of the volume's device);
// null when `map` names none.
const void* efi_volume_identity(const char* map);
// Opens a file (not a directory). EFI_ACCESS_CREATE makes the file when
// it is missing and opens it for writing.
int efi_file_open(const char* map, const char* path, enum EfiFileAccess access, EfiFile** file);
// Bytes read or written, or -1.
long efi_file_read(EfiFile* file, void* buffer, size_t size);
long efi_file_write(EfiFile* file, const void* data, size_t size);
// Cuts the file to nothing; EFI_FILE_DONE or EFI_FILE_FAILED.
int efi_file_truncate(EfiFile* file);
// Closes, after committing what was written when `commit` is 1 (a file
// opened for reading has nothing to commit); EFI_FILE_DONE or
// EFI_FILE_FAILED.
int efi_file_close(EfiFile* file, int commit);
// Hands what was written to the volume itself; EFI_FILE_DONE or
// EFI_FILE_FAILED.
int efi_file_flush(EfiFile* file);
// Hands the folder that holds the file `path` (its entries, a rename's
// among them) to the volume itself; EFI_FILE_DONE, EFI_FILE_MISSING or
// EFI_FILE_FAILED.
int efi_folder_flush(const char* map, const char* path);
// Deletes a file; EFI_FILE_DONE, EFI_FILE_MISSING or EFI_FILE_FAILED.
int efi_file_delete(const char* map, const char* path);
// Gives a file on a volume another path on the same volume, which must be
// free; EFI_FILE_DONE, EFI_FILE_MISSING or EFI_FILE_FAILED.
int efi_file_rename(const char* map, const char* path, const char* new_path);

#ifdef __cplusplus
}
#endif
