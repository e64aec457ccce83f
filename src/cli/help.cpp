#include "cli/help.h"

#include "base/exit_codes.h"
#include "base/out.h"
#include "cli/switch_table.h"
#include "platform/platform.h"

namespace {

constexpr const char* HELP_TITLE = "\n\nCommands:\n";
// The prompt is followed by a carriage return, so the next text overwrites
// it once the operator has pressed a key.
constexpr const char* MORE_PROMPT = "-- More --";

// Any key turns the page.
void wait_for_key() {
    if (!out_is_quiet()) console_wait_key();
}

void print_break(HelpBreak help_break) {
    switch (help_break) {
        case HELP_NEXT: out_text("\n"); return;
        case HELP_MORE_MARK:
            out_text("\n");
            out_text(MORE_PROMPT);
            out_text("\r");
            return;
        case HELP_PAGE:
            wait_for_key();
            out_text("\n");
            return;
        case HELP_MORE_PAGE:
            out_text("\n");
            out_text(MORE_PROMPT);
            wait_for_key();
            out_text("\r");
            return;
    }
}

constexpr const char* EXIT_CODE_PAGE =
    "\nExit codes:\n"
    "     0  := All EEPROM operations completed successfully.\n"
    "     1  := Operator termination.\n"
    "     2  := Invalid adapter selected.\n"
    "     3  := Bad command line parameter.\n"
    "     4  := EEPROM Checksum failed\n"
    "     5  := EEPROM Read operation failed\n"
    "     6  := EEPROM Write operation failed\n"
    "     7  := EEPROM Dump operation failed\n"
    "     8  := Image file is missing or corrupted.\n"
    "     9  := Out of Memory.\n"
    "     10 := No supported supported PCI network adapters detected.\n";

}  // namespace

int show_help_pages() {
    out_text(HELP_TITLE);
    const SwitchRow* previous = nullptr;
    for (int i = 0; i < SWITCH_COUNT; ++i) {
        const SwitchRow& row = SWITCH_TABLE[i];
        if (row.help == nullptr) continue;
        // The last lines end the page without a line end or a wait.
        if (previous != nullptr) print_break(previous->help_break);
        out_text(row.help);
        previous = &row;
    }
    return EXIT_BAD_PARAMETER;
}

int show_exit_codes() {
    out_text(EXIT_CODE_PAGE);
    return EXIT_ALL_DONE;
}
