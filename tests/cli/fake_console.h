// A console for the parser and help tests: output is captured and each key
// wait leaves a mark in it.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "cli/options.h"
#include "expected_text.h"

struct ParseOutcome {
    bool returned;  // the line was accepted: the run goes on to the adapters
    int exit_code;  // the code the run ends with, when it does not go on
    std::string output;
    Options options;
    std::vector<std::string> arguments_after;  // the argument strings once parsing ended
};

ParseOutcome run_parser(const std::vector<std::string>& arguments, uint8_t adapter_count);
