// From the start-up code to the program: the argument list from the command
// tail (or, for a line longer than the tail holds, from the shell's CMDLINE),
// then the program's own work, then the exit code back to DOS.
#include <stdint.h>

#include "command_tail.h"
#include "dos_services.h"
#include "environment.h"
#include "program.h"

// The program segment prefix lies at offset 0 of the program's segment (the
// linker script places it there); its command tail starts at offset 0x80.
extern "C" const volatile uint8_t dos_psp[];

namespace {
constexpr uint16_t PSP_ENVIRONMENT_SEGMENT = 0x2C;
constexpr uint16_t PSP_COMMAND_TAIL = 0x80;
constexpr const char* LONG_LINE_VARIABLE = "CMDLINE";

ArgumentList arguments;
char whole_line[COMMAND_LINE_CAPACITY + 1];
uint16_t environment_segment;

uint8_t environment_byte(uint16_t offset) { return dos_far_read8(environment_segment, offset); }

// The whole line a shell left for a tail it had to cut; nullptr when there
// is none (no environment at all, no CMDLINE, or one too long to take).
const char* long_line() {
    environment_segment =
        static_cast<uint16_t>(dos_psp[PSP_ENVIRONMENT_SEGMENT] | dos_psp[PSP_ENVIRONMENT_SEGMENT + 1] << 8);
    if (environment_segment == 0) return nullptr;
    const EnvironmentLookup found =
        environment_find(environment_byte, LONG_LINE_VARIABLE, whole_line, sizeof whole_line);
    return found == ENVIRONMENT_FOUND ? whole_line : nullptr;
}

}  // namespace

bool dos_command_line_cut() { return arguments.cut; }

extern "C" [[noreturn]] void dos_start() {
    const volatile uint8_t* tail = dos_psp + PSP_COMMAND_TAIL;
    command_line_split(tail, command_tail_is_full(tail) ? long_line() : nullptr, arguments);
    const int code = dos_program(arguments.count, arguments.vector);
    dos_terminate(static_cast<uint8_t>(code));
}
