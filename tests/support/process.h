// Running a program as a child process with given arguments, standard input
// and working directory, and collecting its output and exit status.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace testing_support {

struct ProcessResult {
    std::string out;
    std::string err;
    int exit_code = -1;  // -1: the child did not exit normally
};

// `input` absent: the child's standard input is closed (no input at all).
ProcessResult run_process(const std::string& program, const std::vector<std::string>& args,
                          const std::optional<std::string>& input = std::nullopt, const std::string& directory = "");

}  // namespace testing_support
