// From the start-up code to the program: the argument list from the command
// tail, then the program's own work, then the exit code back to DOS.
#include <stdint.h>

#include "command_tail.h"
#include "dos_services.h"
#include "program.h"

// The program segment prefix lies at offset 0 of the program's segment (the
// linker script places it there); its command tail starts at offset 0x80.
extern "C" const volatile uint8_t dos_psp[];

namespace {
constexpr uint16_t PSP_COMMAND_TAIL = 0x80;
ArgumentList arguments;
}  // namespace

extern "C" [[noreturn]] void dos_start() {
    command_tail_split(dos_psp + PSP_COMMAND_TAIL, arguments);
    const int code = dos_program(arguments.count, arguments.vector);
    dos_terminate(static_cast<uint8_t>(code));
}
