// LONGLINE.COM: starts a program with a command line longer than a command
// tail holds, laid out the ways DOS shells lay it out, so that a test can run
// KESTON.COM on such a line in a real DOS. (FreeCOM on the test floppy
// refuses lines that long instead of passing them.)
//
//   LONGLINE.COM STYLE FILE
//
// FILE holds the whole line, program name first, on its first line. STYLE:
//   CMDLINE  the tail holds the first 126 characters after the program name
//            with a length byte of 127, and the environment variable CMDLINE
//            holds the whole line
//   CUT      the same 126 characters with a length byte of 126 and no
//            CMDLINE: a shell that cuts the line without a word
//   STALE    as CMDLINE, but CMDLINE holds the line of another command
// The exit code is the program's, or 255 when it could not be started.
#include <stddef.h>
#include <stdint.h>

#include "dos_services.h"
#include "program.h"

extern "C" char __stack_paragraphs[];  // from the linker script

namespace {

constexpr uint16_t STANDARD_OUTPUT = 1;
constexpr int LAUNCH_FAILED = 255;
constexpr int TAIL_CHARACTERS = 126;
constexpr uint8_t LENGTH_OF_CUT_TAIL = 126;
constexpr uint8_t LENGTH_OF_LONG_TAIL = 127;
constexpr uint8_t CARRIAGE_RETURN = 0x0D;
constexpr size_t LINE_CAPACITY = 400;
constexpr size_t ENVIRONMENT_CAPACITY = 512;
constexpr uint16_t PSP_FCB1 = 0x5C;
constexpr uint16_t PSP_FCB2 = 0x6C;
constexpr uint16_t FN_RESIZE_MEMORY = 0x4A00;
constexpr uint16_t FN_EXEC_LOAD_AND_RUN = 0x4B00;
constexpr uint16_t FN_CHILD_RETURN_CODE = 0x4D00;
constexpr const char* STALE_ARGUMENTS = " -NIC=1 -RW 3";

struct __attribute__((packed)) ExecParameters {
    uint16_t environment_segment;
    uint16_t tail_offset, tail_segment;
    uint16_t fcb1_offset, fcb1_segment;
    uint16_t fcb2_offset, fcb2_segment;
};

char line[LINE_CAPACITY + 1];
char program[LINE_CAPACITY + 1];
uint8_t tail[1 + TAIL_CHARACTERS + 1];
alignas(16) char environment[ENVIRONMENT_CAPACITY];
size_t environment_used;
ExecParameters parameters;
uint32_t saved_stack;

size_t length_of(const char* text) {
    size_t n = 0;
    while (text[n] != '\0') ++n;
    return n;
}

bool same(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) ++a, ++b;
    return *a == *b;
}

int fail(const char* message) {
    dos_write(STANDARD_OUTPUT, message, static_cast<uint16_t>(length_of(message)));
    return LAUNCH_FAILED;
}

uint16_t code_segment() {
    uint16_t segment;
    __asm__("movw %%cs, %0" : "=r"(segment));
    return segment;
}

uint16_t offset_of(const void* pointer) { return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(pointer)); }

// The first line of the file, without its line end.
bool read_line(const char* name) {
    const DosResult opened = dos_open(name, DOS_OPEN_READ_ONLY);
    if (!opened.ok) return false;
    const DosResult read = dos_read(opened.value, line, LINE_CAPACITY);
    dos_close(opened.value);
    if (!read.ok) return false;
    size_t n = 0;
    while (n < read.value && line[n] != '\r' && line[n] != '\n' && line[n] != 0x1A) ++n;
    line[n] = '\0';
    return n > 0;
}

// The program name is the line's first word; the tail is what follows it.
const char* split_program() {
    size_t n = 0;
    while (line[n] != '\0' && line[n] != ' ') {
        program[n] = line[n];
        ++n;
    }
    program[n] = '\0';
    return line + n;
}

void build_tail(const char* rest, uint8_t length_byte) {
    int n = 0;
    for (; n < TAIL_CHARACTERS && rest[n] != '\0'; ++n) tail[1 + n] = static_cast<uint8_t>(rest[n]);
    tail[1 + n] = CARRIAGE_RETURN;
    tail[0] = n < TAIL_CHARACTERS ? static_cast<uint8_t>(n) : length_byte;
}

bool add_to_environment(const char* text) {
    for (; *text != '\0'; ++text) {
        if (environment_used == ENVIRONMENT_CAPACITY) return false;
        environment[environment_used++] = *text;
    }
    return true;
}

bool end_environment_string() {
    if (environment_used == ENVIRONMENT_CAPACITY) return false;
    environment[environment_used++] = '\0';
    return true;
}

// "PATH=A:\", then CMDLINE with the two parts when they are given, then the
// empty string that ends the block.
bool build_environment(const char* first, const char* second) {
    environment_used = 0;
    bool built = add_to_environment("PATH=A:\\") && end_environment_string();
    if (first != nullptr) {
        built = built && add_to_environment("CMDLINE=") && add_to_environment(first) && add_to_environment(second) &&
                end_environment_string();
    }
    return built && end_environment_string();
}

bool shrink_memory() {
    DosRegisters r{
        FN_RESIZE_MEMORY, static_cast<uint16_t>(reinterpret_cast<uintptr_t>(__stack_paragraphs)), 0, 0, 0, 0, false};
    dos_call(r);  // ES holds the program's own segment
    return !r.carry;
}

// EXEC; DOS 2 lost every register but CS:IP, so the stack comes back from CS.
bool run_program() {
    const uint16_t segment = code_segment();
    parameters = {static_cast<uint16_t>(segment + offset_of(environment) / 16),
                  offset_of(tail),
                  segment,
                  PSP_FCB1,
                  segment,
                  PSP_FCB2,
                  segment};
    uint16_t ax = FN_EXEC_LOAD_AND_RUN;
    uint16_t dx = offset_of(program);
    uint16_t bx = offset_of(&parameters);
    bool carry;
    __asm__ volatile(
        "pushl %%ebp\n\t"
        "pushw %%ds\n\t"
        "pushw %%es\n\t"
        "movl %%esp, %%cs:%[stack]\n\t"
        "int $0x21\n\t"
        "cli\n\t"
        "movw %%cs, %%bp\n\t"
        "movw %%bp, %%ss\n\t"
        "movl %%cs:%[stack], %%esp\n\t"
        "sti\n\t"
        "popw %%es\n\t"
        "popw %%ds\n\t"
        "popl %%ebp"
        : "+a"(ax), "+b"(bx), "+d"(dx), "=@ccc"(carry), [stack] "+m"(saved_stack)
        :
        : "ecx", "esi", "edi", "memory");
    return !carry;
}

int child_return_code() {
    DosRegisters r{FN_CHILD_RETURN_CODE, 0, 0, 0, 0, 0, false};
    dos_call(r);
    return r.ax & 0xFF;
}

}  // namespace

int dos_program(int argc, char** argv) {
    if (argc != 3) return fail("usage: LONGLINE.COM CMDLINE|CUT|STALE FILE\r\n");
    if (!read_line(argv[2])) return fail("LONGLINE: cannot read the line file\r\n");
    const char* rest = split_program();
    bool ready;
    if (same(argv[1], "CMDLINE")) {
        build_tail(rest, LENGTH_OF_LONG_TAIL);
        ready = build_environment(line, "");
    } else if (same(argv[1], "CUT")) {
        build_tail(rest, LENGTH_OF_CUT_TAIL);
        ready = build_environment(nullptr, nullptr);
    } else if (same(argv[1], "STALE")) {
        build_tail(rest, LENGTH_OF_LONG_TAIL);
        ready = build_environment(program, STALE_ARGUMENTS);
    } else {
        return fail("LONGLINE: unknown style\r\n");
    }
    if (!ready) return fail("LONGLINE: the line does not fit the environment\r\n");
    if (!shrink_memory()) return fail("LONGLINE: cannot give memory back to DOS\r\n");
    if (!run_program()) return fail("LONGLINE: cannot start the program\r\n");
    return child_return_code();
}
