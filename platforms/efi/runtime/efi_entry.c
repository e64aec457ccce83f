// The image's entry: the firmware's tables, the argument list from the
// Shell, the program's work, and its exit code as the image's status.
#include "efi_firmware.h"
// after efi.h, whose types it uses
#include <efishell.h>

#include "command_limits.h"
#include "efi_services.h"
#include "program.h"

// Room for the words with a NUL each, and for the program's name as the
// Shell gives it (a path on a FAT volume is at most 260 characters).
#define ARGUMENT_TEXT_CAPACITY (EFI_MAX_ARGUMENT_CHARS + 1)
#define NAME_CAPACITY 261

static EFI_GUID shell_parameters_guid = EFI_SHELL_PARAMETERS_PROTOCOL_GUID;
static char* argument_vector[EFI_MAX_ARGUMENTS + 2];
static char argument_text[ARGUMENT_TEXT_CAPACITY];
static char name_text[NAME_CAPACITY];
// The name when the Shell gives none, or one too long to keep.
static char program_name[] = "KESTON";
static int shell_started;
static int arguments_cut;

static size_t wide_length(const CHAR16* text) {
    size_t length = 0;
    while (text[length] != 0) ++length;
    return length;
}

// Whether the words after the name fit, with one blank between two words.
static int arguments_fit(const EFI_SHELL_PARAMETERS_PROTOCOL* parameters) {
    if (parameters->Argc - 1 > EFI_MAX_ARGUMENTS) return 0;
    size_t characters = 0;
    for (UINTN i = 1; i < parameters->Argc; ++i) {
        characters += wide_length(parameters->Argv[i]) + (i > 1 ? 1 : 0);
        if (characters > EFI_MAX_ARGUMENT_CHARS) return 0;
    }
    return 1;
}

// Copies the Shell's words to ASCII; returns how many there are, the name
// included. A line that does not fit whole leaves the name alone.
static int collect_arguments(void) {
    EFI_SHELL_PARAMETERS_PROTOCOL* parameters = NULL;
    argument_vector[0] = program_name;
    if (efi_boot->HandleProtocol(efi_image, &shell_parameters_guid, (void**)&parameters) != EFI_SUCCESS) return 1;
    shell_started = 1;
    if (parameters->Argc == 0) return 1;
    if (efi_narrow(parameters->Argv[0], name_text, sizeof name_text)) argument_vector[0] = name_text;
    if (!arguments_fit(parameters)) {
        arguments_cut = 1;
        return 1;
    }
    int count = 1;
    size_t used = 0;
    for (UINTN i = 1; i < parameters->Argc; ++i) {
        char* word = argument_text + used;
        efi_narrow(parameters->Argv[i], word, sizeof argument_text - used);  // fits: measured above
        argument_vector[count++] = word;
        while (argument_text[used] != '\0') ++used;
        ++used;
    }
    return count;
}

int efi_started_by_shell(void) { return shell_started; }

int efi_arguments_cut(void) { return arguments_cut; }

EFI_STATUS efi_main(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table) {
    efi_services_start(image, system_table);
    const int count = collect_arguments();
    argument_vector[count] = NULL;
    efi_exit((uint64_t)efi_program(count, argument_vector));
    return EFI_SUCCESS;  // efi_exit does not come back
}
