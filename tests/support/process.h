// Running a program as a child process with given arguments, standard input
// and working directory, and collecting its output and exit status.
#pragma once

#include <functional>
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
// `file_size_limit` bytes, when given, is the most the child may write into
// any one file, as on a disk that is full beyond that point.
ProcessResult run_process(const std::string& program, const std::vector<std::string>& args,
                          const std::optional<std::string>& input = std::nullopt, const std::string& directory = "",
                          std::optional<size_t> file_size_limit = std::nullopt);

// Runs `body` in a child process and collects its standard error; standard
// output stays as the body leaves it, uncollected. The body ends the child
// itself (exec, exit, a function that ends the process); should it return,
// the child exits with 127.
ProcessResult run_in_child(const std::function<void()>& body);

}  // namespace testing_support
