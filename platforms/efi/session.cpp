#include "platforms/efi/session.h"

#include "base/exit_codes.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platforms/efi/command_file.h"
#include "platforms/efi/command_line.h"
#include "platforms/efi/line_editor.h"
#include "platforms/efi/load_options.h"
#include "platforms/efi/open_files.h"
#include "platforms/efi/runtime/efi_services.h"

namespace {

constexpr const char* PROMPT =
    "\nType the arguments of a run and press Enter; Enter alone returns to the firmware.\nkeston ";
constexpr const char* AFTER_UNATTENDED_RUN = "Press a key to return to the firmware.";
constexpr const char* ECHO_ERASE = "\b \b";
constexpr const char* ECHO_ENTER = "\n";
// A file name on a FAT volume.
constexpr size_t IMAGE_NAME_CHARS = 260;
constexpr size_t DECIMAL_CHARS = 12;

const char* program;
SessionRun run_program;
char image_name[IMAGE_NAME_CHARS + 1];
char line[COMMAND_LINE_INPUT_CHARS + 1];
CommandLine command;
bool command_asks_nothing;  // KESTON.CMD's line has no arguments
LineEditor editor;

size_t length_of(const char* text) {
    size_t length = 0;
    while (text[length] != '\0') ++length;
    return length;
}

void write(const char* text) { console_write(text, length_of(text)); }

void write_decimal(int value) {
    char digits[DECIMAL_CHARS];
    size_t count = 0;
    unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) write("-");
    while (count > 0) console_write(&digits[--count], 1);
}

// The same line after every run, whatever started it: "Exit code N: PASS"
// for 0, "Exit code N: FAIL" for anything else, on a line of its own below
// the run's last line, which need not have ended.
void show_exit_code(int code) {
    write("\nExit code ");
    write_decimal(code);
    write(code == 0 ? ": PASS\n" : ": FAIL\n");
}

// Runs the command line in `command`.
int run() {
    const int code = run_program(command.argc, command.argv, command.too_long);
    files_close_all();
    return code;
}

void split(const char* text, size_t length) { command_line_split(text, length, program, image_name, command); }

// False when the options give no arguments: no text, or the name alone.
bool take_load_options() {
    size_t bytes = 0;
    const void* options = efi_load_options(&bytes);
    size_t length = 0;
    switch (load_options_text(options, bytes, line, COMMAND_LINE_INPUT_CHARS, length)) {
        case LOAD_OPTIONS_NONE: return false;
        case LOAD_OPTIONS_TOO_LONG: command_line_refuse(program, command); return true;
        case LOAD_OPTIONS_TEXT: split(line, length); return command.too_long || command.argc > 1;
    }
    return false;
}

// Reads the command file's first COMMAND_LINE_INPUT_CHARS + 1 bytes, enough
// to tell a line that fits from one that does not. False when there is no
// such file.
bool take_command_file() {
    const int file = file_open_read(COMMAND_FILE_NAME);
    if (file < 0) return false;
    size_t size = 0;
    bool failed = false;
    while (size < sizeof line) {
        const int got = file_read(file, line + size, sizeof line - size);
        if (got <= 0) {
            failed = got < 0;
            break;
        }
        size += static_cast<size_t>(got);
    }
    file_close(file);
    command_asks_nothing = !command_file_take(line, size, failed, program, image_name, command);
    return true;
}

// False when the keyboard fails, which ends the session.
bool read_typed_line() {
    line_editor_start(editor);
    for (;;) {
        uint16_t character = 0;
        uint16_t scan_code = 0;
        if (!efi_console_read_key(&character, &scan_code)) return false;
        switch (line_editor_key(editor, character)) {
            case LINE_KEY_IGNORED: break;
            case LINE_KEY_ADDED: {
                const char typed = static_cast<char>(character);
                console_write(&typed, 1);
                break;
            }
            case LINE_KEY_ERASED: write(ECHO_ERASE); break;
            case LINE_KEY_ENTER: write(ECHO_ENTER); return true;
        }
    }
}

// A line that asks for nothing is refused, not run: the plain listing it
// would run passes.
int unattended_run() {
    int code = EXIT_BAD_PARAMETER;
    if (command_asks_nothing) {
        write(COMMAND_FILE_NO_ARGUMENTS);
    } else {
        code = run();
    }
    show_exit_code(code);
    write(AFTER_UNATTENDED_RUN);
    uint16_t character = 0;
    uint16_t scan_code = 0;
    efi_console_read_key(&character, &scan_code);
    write("\n");
    return 0;
}

int typed_runs() {
    split("", 0);
    run();
    for (;;) {
        write(PROMPT);
        if (!read_typed_line()) return 0;
        if (line_editor_overflowed(editor)) {
            command_line_refuse(program, command);
        } else {
            split(editor.text, editor.length);
            if (command.empty) return 0;
        }
        show_exit_code(run());
    }
}

}  // namespace

int efi_session(const char* program_name, SessionRun run_line) {
    program = program_name;
    run_program = run_line;
    // The prompt and a result on the screen wait as long as they must.
    efi_watchdog_off();
    if (!efi_image_file_name(image_name, sizeof image_name)) image_name[0] = '\0';
    if (take_load_options()) return run();
    if (take_command_file()) return unattended_run();
    return typed_runs();
}
