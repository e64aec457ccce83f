#include "cli/help.h"

#include "base/exit_codes.h"
#include "base/out.h"
#include "cli/switch_table.h"
#include "platform/console.h"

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
    out_text("\nExit codes:\n");
    for (const ExitCodeLine& line : EXIT_CODE_LINES) out_printf("     %-2i := %s\n", line.code, line.text);
    return EXIT_ALL_DONE;
}
