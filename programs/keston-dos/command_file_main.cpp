// CMDFILE.COM: the bench stick's BIOS path turns KESTON.CMD into the batch
// file that runs KESTON.COM unattended with its line, or refuses the line
// (platforms/dos/command_batch.h says which lines and why).
//
//   CMDFILE.COM COMMAND_FILE BATCH_FILE
//
// Exit code 0 with BATCH_FILE written; 3, KESTON.COM's bad parameter, after
// the line that tells why the run is not made; 8 when a file cannot be read
// or written. Its line ends without a line end, as KESTON.COM's last does.
#include "base/exit_codes.h"
#include "base/text.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platforms/dos/command_batch.h"
#include "program.h"

namespace {

constexpr int ARGUMENTS = 3;  // the program's name, the command file, the batch file
constexpr const char* CANNOT_READ = "KESTON.CMD: it cannot be read. Nothing was run.";
constexpr const char* CANNOT_WRITE = "KESTON.CMD: its batch file cannot be written. Nothing was run.";

// Enough to tell the longest line taken from a longer one.
char bytes[BATCH_LINE_CHARS + 2];

void say(const char* text) { console_write(text, text_length(text)); }

// The file's first bytes; -1 when it cannot be read.
int read_start(const char* name) {
    const int file = file_open_read(name);
    if (file < 0) return -1;
    size_t size = 0;
    int got = 0;
    while (size < sizeof bytes && (got = file_read(file, bytes + size, sizeof bytes - size)) > 0) {
        size += static_cast<size_t>(got);
    }
    file_close(file);
    return got < 0 ? -1 : static_cast<int>(size);
}

bool write_batch(const char* name, size_t length) {
    const int file = file_create(name, FILE_REPLACE);
    if (file < 0) return false;
    const size_t head = text_length(BATCH_HEAD);
    const size_t tail = text_length(BATCH_TAIL);
    const bool written = file_write(file, BATCH_HEAD, head) == static_cast<int>(head) &&
                         file_write(file, bytes, length) == static_cast<int>(length) &&
                         file_write(file, BATCH_TAIL, tail) == static_cast<int>(tail);
    return file_close(file) == FILE_OK && written;
}

}  // namespace

int dos_program(int argc, char** argv) {
    if (argc != ARGUMENTS || dos_command_line_cut()) return EXIT_BAD_PARAMETER;
    const int size = read_start(argv[1]);
    if (size < 0) {
        say(CANNOT_READ);
        return EXIT_FILE_PROBLEM;
    }
    const BatchLine line = batch_line_check(bytes, static_cast<size_t>(size));
    if (line.check != BATCH_LINE_TAKEN) {
        say(batch_line_refusal(line.check));
        return EXIT_BAD_PARAMETER;
    }
    if (!write_batch(argv[2], line.length)) {
        say(CANNOT_WRITE);
        return EXIT_FILE_PROBLEM;
    }
    return EXIT_ALL_DONE;
}
