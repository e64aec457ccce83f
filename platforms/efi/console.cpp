// The console through Simple Text Output, which takes UCS-2 text and wants
// CR LF line ends. The Shell puts its own Simple Text Output in place when
// the program's output is redirected ("> file" in UCS-2, ">a file" in
// ASCII), so the same calls write the file.
#include "platform/console.h"
#include "platforms/efi/runtime/efi_services.h"

namespace {

constexpr size_t OUTPUT_CHUNK = 128;

void write_chunk(uint16_t* chunk, size_t& used) {
    if (used == 0) return;
    chunk[used] = 0;
    efi_console_output(chunk);
    used = 0;
}

}  // namespace

// A NUL in the text would end a chunk early; the console never shows one,
// so it is left out.
void console_write(const char* text, size_t length) {
    uint16_t chunk[OUTPUT_CHUNK + 1];
    size_t used = 0;
    for (size_t i = 0; i < length; ++i) {
        if (used + 2 > OUTPUT_CHUNK) write_chunk(chunk, used);
        const uint8_t byte = static_cast<uint8_t>(text[i]);
        if (byte == 0) continue;
        if (byte == '\n') chunk[used++] = '\r';
        chunk[used++] = byte;
    }
    write_chunk(chunk, used);
}

void console_clear() { efi_console_clear(); }

void console_wait_key() { efi_console_wait_key(); }

void console_key_status_pause() { static_cast<void>(efi_console_key_waiting()); }
