// Console, clock, PCI presence, configuration tables and the end of the
// program, each one firmware call or a few.
#include "efi_firmware.h"
// after efi.h, whose types it uses
#include <efipciio.h>
#include <efishell.h>

#include "efi_services.h"

EFI_HANDLE efi_image;
EFI_SYSTEM_TABLE* efi_system;
EFI_BOOT_SERVICES* efi_boot;

static EFI_GUID root_bridge_guid = EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_GUID;
static EFI_GUID shell_guid = EFI_SHELL_PROTOCOL_GUID;
static EFI_GUID shell_parameters_guid = EFI_SHELL_PARAMETERS_PROTOCOL_GUID;

void efi_services_start(void* image_handle, void* system_table) {
    efi_image = image_handle;
    efi_system = system_table;
    efi_boot = efi_system->BootServices;
}

void* efi_locate(EFI_GUID* guid) {
    void* protocol = NULL;
    if (efi_boot->LocateProtocol(guid, NULL, &protocol) != EFI_SUCCESS) return NULL;
    return protocol;
}

int efi_widen(const char* text, CHAR16* wide, size_t capacity) {
    size_t i = 0;
    for (; text[i] != '\0'; ++i) {
        if (i + 1 >= capacity) return 0;
        wide[i] = (unsigned char)text[i];
    }
    wide[i] = 0;
    return 1;
}

int efi_narrow(const CHAR16* wide, char* text, size_t capacity) {
    size_t i = 0;
    for (; wide[i] != 0; ++i) {
        if (i + 1 >= capacity) return 0;
        text[i] = wide[i] < 0x80 ? (char)wide[i] : '?';
    }
    text[i] = '\0';
    return 1;
}

void efi_console_output(const uint16_t* text) { efi_system->ConOut->OutputString(efi_system->ConOut, (CHAR16*)text); }

void efi_console_clear(void) { efi_system->ConOut->ClearScreen(efi_system->ConOut); }

// When the Shell feeds the input from a file ("< file"), its standard input
// is that file, whose size the Shell can tell (the console's cannot), and
// its key event is never signalled at the file's end: the end is looked for
// first.
static int input_file_ended(void) {
    EFI_SHELL_PARAMETERS_PROTOCOL* parameters = NULL;
    EFI_SHELL_PROTOCOL* shell = efi_locate(&shell_guid);
    if (shell == NULL ||
        efi_boot->HandleProtocol(efi_image, &shell_parameters_guid, (void**)&parameters) != EFI_SUCCESS) {
        return 0;
    }
    UINT64 size;
    UINT64 position;
    if (shell->GetFileSize(parameters->StdIn, &size) != EFI_SUCCESS ||
        shell->GetFilePosition(parameters->StdIn, &position) != EFI_SUCCESS) {
        return 0;
    }
    return position >= size;
}

void efi_console_wait_key(void) {
    SIMPLE_INPUT_INTERFACE* input = efi_system->ConIn;
    while (!input_file_ended()) {
        UINTN index;
        if (efi_boot->WaitForEvent(1, &input->WaitForKey, &index) != EFI_SUCCESS) return;
        EFI_INPUT_KEY key;
        if (input->ReadKeyStroke(input, &key) != EFI_NOT_READY) return;
    }
}

int efi_console_read_key(uint16_t* character, uint16_t* scan_code) {
    SIMPLE_INPUT_INTERFACE* input = efi_system->ConIn;
    for (;;) {
        UINTN index;
        if (efi_boot->WaitForEvent(1, &input->WaitForKey, &index) != EFI_SUCCESS) return 0;
        EFI_INPUT_KEY key;
        const EFI_STATUS status = input->ReadKeyStroke(input, &key);
        if (status == EFI_NOT_READY) continue;  // the event fired for a key someone else took
        if (status != EFI_SUCCESS) return 0;
        *character = key.UnicodeChar;
        *scan_code = key.ScanCode;
        return 1;
    }
}

// CheckEvent runs the event's check, which leaves the key in the buffer.
int efi_console_key_waiting(void) { return efi_boot->CheckEvent(efi_system->ConIn->WaitForKey) == EFI_SUCCESS; }

void efi_watchdog_off(void) { efi_boot->SetWatchdogTimer(0, 0, 0, NULL); }

void efi_stall(uint32_t microseconds) { efi_boot->Stall(microseconds); }

int efi_get_date(struct EfiDate* date) {
    EFI_TIME now;
    if (efi_system->RuntimeServices->GetTime(&now, NULL) != EFI_SUCCESS) return 0;
    date->year = now.Year;
    date->month = now.Month;
    date->day = now.Day;
    return 1;
}

int efi_pci_root_bridge_present(void) { return efi_locate(&root_bridge_guid) != NULL; }

uint64_t efi_configuration_table(const uint8_t guid[16]) {
    for (UINTN i = 0; i < efi_system->NumberOfTableEntries; ++i) {
        const EFI_CONFIGURATION_TABLE* table = &efi_system->ConfigurationTable[i];
        const uint8_t* vendor = (const uint8_t*)&table->VendorGuid;
        int same = 1;
        for (int b = 0; b < 16; ++b) same &= vendor[b] == guid[b];
        if (same) return (uint64_t)(uintptr_t)table->VendorTable;
    }
    return 0;
}

static void (*exit_hook)(void);

void efi_at_exit(void (*hook)(void)) { exit_hook = hook; }

void efi_exit(uint64_t status) {
    if (exit_hook != NULL) exit_hook();
    efi_boot->Exit(efi_image, (EFI_STATUS)status, 0, NULL);
    for (;;) {
    }
}
