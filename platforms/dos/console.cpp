// The console through DOS and the video BIOS. Output goes to standard output,
// so it can be redirected to a file; DOS text ends its lines with CR LF where
// the program writes "\n".
#include "dos_services.h"
#include "platform/console.h"

namespace {

constexpr uint16_t STANDARD_INPUT = 0;
constexpr uint16_t STANDARD_OUTPUT = 1;
constexpr uint8_t ATTRIBUTE_LIGHT_GREY_ON_BLACK = 0x07;
// The largest text screen there is (50 lines); the BIOS clips the window to
// the screen actually shown.
constexpr uint8_t SCREEN_LAST_ROW = 49;
constexpr uint8_t SCREEN_LAST_COLUMN = 79;
constexpr size_t OUTPUT_CHUNK = 128;
constexpr uint8_t EXTENDED_KEY_PREFIX = 0x00;

void write_chunk(const char* chunk, size_t& used) {
    if (used > 0) dos_write(STANDARD_OUTPUT, chunk, static_cast<uint16_t>(used));
    used = 0;
}

bool input_is_keyboard() {
    const DosDeviceInfo info = dos_device_info(STANDARD_INPUT);
    return info.ok && info.is_console_input;
}

}  // namespace

void console_write(const char* text, size_t length) {
    char chunk[OUTPUT_CHUNK];
    size_t used = 0;
    for (size_t i = 0; i < length; ++i) {
        if (used + 2 > OUTPUT_CHUNK) write_chunk(chunk, used);
        if (text[i] == '\n') chunk[used++] = '\r';
        chunk[used++] = text[i];
    }
    write_chunk(chunk, used);
}

void console_clear() {
    video_clear_window(ATTRIBUTE_LIGHT_GREY_ON_BLACK, 0, 0, SCREEN_LAST_ROW, SCREEN_LAST_COLUMN);
    video_set_cursor(0, 0);
}

// From the keyboard a function or cursor key arrives as two characters, a
// zero and its scan code; both are taken so that it counts as one key. From
// a redirected file one byte is one key, and the end of the file is one too.
void console_wait_key() {
    if (input_is_keyboard()) {
        if (dos_read_char_no_echo() == EXTENDED_KEY_PREFIX) dos_read_char_no_echo();
        return;
    }
    char byte;
    dos_read(STANDARD_INPUT, &byte, 1);
}

void console_key_status_pause() { dos_keyboard_status(); }
