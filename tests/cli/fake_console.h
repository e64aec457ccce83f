// A console for the parser and help tests: output is captured, each key wait
// leaves a mark in it, and the end of the process jumps back to the test.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "cli/options.h"
#include "expected_text.h"

struct ParseOutcome {
    bool returned;  // parse_command_line came back: the line was accepted
    int exit_code;  // the code given to process_exit, when it did not return
    std::string output;
    Options options;
    std::vector<std::string> arguments_after;  // the argument strings once parsing ended
};

ParseOutcome run_parser(const std::vector<std::string>& arguments, uint8_t adapter_count);

// Runs a function that must end the process (help pages, exit-code page).
struct ExitOutcome {
    bool exited;
    int exit_code;
    std::string output;
};
ExitOutcome run_until_exit(void (*body)());
