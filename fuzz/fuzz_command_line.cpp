// The command lines a run takes without a shell's word list, on arbitrary
// bytes: KESTON.CMD as KESTON.EFI reads it and as the stick's BIOS path turns
// it into a batch file, and a line typed key by key at KESTON.EFI's prompt.
// Besides crashes and accesses past a buffer:
//   - a line is split whole or refused whole (too_long), never cut: the
//     words fit the limits, hold no blank or quote, and end the list;
//   - KESTON.CMD runs only with arguments, and on the BIOS path only a line
//     of at most 124 characters without < > | % or NUL, which the batch
//     file holds exactly.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <string>

#include "platforms/dos/command_batch.h"
#include "platforms/efi/command_file.h"
#include "platforms/efi/command_line.h"
#include "platforms/efi/line_editor.h"

namespace {

constexpr const char* PROGRAM = "KESTON";
constexpr const char* IMAGE = "BOOTX64.EFI";

void require(bool condition) {
    if (!condition) __builtin_trap();
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

void check_split(const CommandLine& command) {
    require(command.argc >= 1 && strcmp(command.argv[0], PROGRAM) == 0);
    require(command.argv[command.argc] == nullptr);
    if (command.too_long) {
        require(command.argc == 1);
        return;
    }
    require(command.argc - 1 <= EFI_MAX_ARGUMENTS);
    size_t characters = 0;
    for (int i = 1; i < command.argc; ++i) {
        const char* word = command.argv[i];
        require(word >= command.text && word < command.text + sizeof command.text);
        const size_t length = strlen(word);
        characters += length;
        for (size_t k = 0; k < length; ++k) require(word[k] != '"');
        // A word without quotes holds no blank; quotes may keep one inside.
    }
    require(characters <= EFI_MAX_ARGUMENT_CHARS);
}

// KESTON.EFI's reading of KESTON.CMD: runs only with arguments.
void check_efi_command_file(const char* bytes, size_t size) {
    static CommandLine command;
    const bool asks = command_file_take(bytes, size, false, PROGRAM, IMAGE, command);
    check_split(command);
    require(asks == (command.too_long || command.argc > 1));
}

// The BIOS path's: the batch file holds the first line exactly, and only a
// line DOS runs as it stands.
void check_dos_command_file(const char* bytes, size_t size) {
    const BatchLine line = batch_line_check(bytes, size);
    require(line.length <= size);
    const std::string first(bytes, line.length);
    require(first.find_first_of("\r\n\x1A") == std::string::npos);
    require(line.length == size || strchr("\r\n\x1A", bytes[line.length]) != nullptr);
    const bool dos_text = first.find_first_of(std::string("<>|%\0", 5)) != std::string::npos;
    const bool words = first.find_first_not_of(" \t") != std::string::npos;
    BatchLineCheck expected = BATCH_LINE_TAKEN;
    if (!words) expected = BATCH_LINE_NO_ARGUMENTS;
    if (dos_text) expected = BATCH_LINE_DOS_TEXT;
    if (line.length > BATCH_LINE_CHARS) expected = BATCH_LINE_TOO_LONG;
    require(line.check == expected);
    require(line.check == BATCH_LINE_TAKEN || batch_line_refusal(line.check)[0] != '\0');
}

// Each byte a key, Enter ending the line, as the prompt takes them.
void check_typed_line(const uint8_t* data, size_t size) {
    static LineEditor editor;
    static CommandLine command;
    line_editor_start(editor);
    for (size_t i = 0; i < size; ++i) {
        const LineKey key = line_editor_key(editor, data[i]);
        if (key == LINE_KEY_ENTER) break;
    }
    require(editor.length <= COMMAND_LINE_INPUT_CHARS || line_editor_overflowed(editor));
    if (line_editor_overflowed(editor)) return;
    require(strlen(editor.text) == editor.length);
    for (size_t i = 0; i < editor.length; ++i) require(editor.text[i] >= 0x20 && editor.text[i] < 0x7F);
    command_line_split(editor.text, editor.length, PROGRAM, IMAGE, command);
    check_split(command);
    // Unquoted words never hold a blank.
    if (strchr(editor.text, '"') == nullptr) {
        for (int i = 1; i < command.argc; ++i) {
            for (const char* c = command.argv[i]; *c != '\0'; ++c) require(!is_blank(*c));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // KESTON.CMD's first bytes, as much as each reader reads of it.
    const size_t efi_size = size < COMMAND_LINE_INPUT_CHARS + 1 ? size : COMMAND_LINE_INPUT_CHARS + 1;
    check_efi_command_file(reinterpret_cast<const char*>(data), efi_size);
    const size_t dos_size = size < BATCH_LINE_CHARS + 2 ? size : BATCH_LINE_CHARS + 2;
    check_dos_command_file(reinterpret_cast<const char*>(data), dos_size);
    check_typed_line(data, size);
    return 0;
}
