// KESTON.EFI: the utility itself on the UEFI runtime. Started by the Shell
// it takes the Shell's words; started without one, it finds its command
// lines as platforms/efi/session.h tells.
#include "app/run.h"
#include "base/exit_codes.h"
#include "base/out.h"
#include "cli/parse_state.h"
#include "platforms/efi/runtime/efi_services.h"
#include "platforms/efi/runtime/program.h"
#include "platforms/efi/session.h"

namespace {

constexpr const char* PROGRAM_NAME = "KESTON";

// A line too long to take whole could end in a cut operand ("-WW 0x0A
// 0x4820" as "-WW 0x0A 0x4"), so it is refused as a bad parameter before
// anything is scanned or written.
int run_line(int argc, char** argv, bool too_long) {
    if (too_long) {
        out_text(MSG_BAD_PARAMETER);
        return EXIT_BAD_PARAMETER;
    }
    return keston_run(argc, argv);
}

}  // namespace

int efi_program(int argc, char** argv) {
    if (efi_started_by_shell()) return run_line(argc, argv, efi_arguments_cut() != 0);
    return efi_session(PROGRAM_NAME, run_line);
}
