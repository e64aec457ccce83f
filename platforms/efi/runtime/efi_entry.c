// The image's entry: the firmware's tables, the argument list from the
// Shell, the program's work, and its exit code as the image's status.
#include "efi_firmware.h"
// after efi.h, whose types it uses
#include <efishell.h>

#include "efi_services.h"
#include "program.h"

// The Shell's command line holds at most a few hundred characters; words
// beyond these limits are left out.
#define MAX_ARGUMENTS 64
#define ARGUMENT_TEXT_CAPACITY 1024

static EFI_GUID shell_parameters_guid = EFI_SHELL_PARAMETERS_PROTOCOL_GUID;
static char* argument_vector[MAX_ARGUMENTS + 1];
static char argument_text[ARGUMENT_TEXT_CAPACITY];
// Without a Shell (started from the boot manager) the program has its name
// alone.
static char program_name[] = "KESTON";

// Copies the Shell's words to ASCII; returns how many there are.
static int collect_arguments(void) {
    EFI_SHELL_PARAMETERS_PROTOCOL* parameters = NULL;
    if (efi_boot->HandleProtocol(efi_image, &shell_parameters_guid, (void**)&parameters) != EFI_SUCCESS ||
        parameters->Argc == 0) {
        argument_vector[0] = program_name;
        return 1;
    }
    int count = 0;
    size_t used = 0;
    for (UINTN i = 0; i < parameters->Argc && count < MAX_ARGUMENTS; ++i) {
        char* word = argument_text + used;
        if (!efi_narrow(parameters->Argv[i], word, sizeof argument_text - used)) break;
        argument_vector[count++] = word;
        while (argument_text[used] != '\0') ++used;
        ++used;
    }
    return count;
}

EFI_STATUS efi_main(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table) {
    efi_services_start(image, system_table);
    const int count = collect_arguments();
    argument_vector[count] = NULL;
    efi_exit((uint64_t)efi_program(count, argument_vector));
    return EFI_SUCCESS;  // efi_exit does not come back
}
