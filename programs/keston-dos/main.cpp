// KESTON.COM: the utility itself on the DOS runtime.
#include "app/run.h"
#include "base/exit_codes.h"
#include "base/out.h"
#include "cli/parse_state.h"
#include "program.h"

// A line cut by the shell could end in a cut operand ("-WW 0x0A 0x4820" as
// "-WW 0x0A 0x4"), so a run on what is left of it is refused as a bad
// parameter before anything is scanned or written.
int dos_program(int argc, char** argv) {
    if (dos_command_line_cut()) {
        out_text(MSG_BAD_PARAMETER);
        return EXIT_BAD_PARAMETER;
    }
    return keston_run(argc, argv);
}
