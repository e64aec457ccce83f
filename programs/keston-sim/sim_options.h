// keston-sim's own command line: its options come first, the utility's
// arguments after them (or after "--").
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace vpc {

struct SimOptions {
    std::string machine_file;  // empty: the built-in machine
    std::string trace_file;
    bool print_machine = false;
    bool report = false;
    bool changes = false;
    bool inspect = false;
    bool help = false;
    bool version = false;
    std::vector<std::string> program_arguments;
};

// Exit codes of keston-sim's own errors (sysexits), apart from the utility's.
constexpr int EX_USAGE_ERROR = 64;
constexpr int EX_DATA_ERROR = 65;
constexpr int EX_NO_INPUT = 66;
constexpr int EX_CANNOT_CREATE = 73;
constexpr int EX_IO_ERROR = 74;   // standard output could not take keston-sim's own answer
constexpr int EX_TEMPORARY = 75;  // another run held the machine file all the time waited; try again

// Returns false after printing a usage message to `errors`. The first
// argument that is not one of keston-sim's options, and everything after it,
// goes to the utility untouched; so does everything after a first "--".
bool parse_sim_options(int argc, char** argv, SimOptions& options, std::FILE* errors = stderr);

// The --help page and the --version line.
void print_sim_help(std::FILE* out);
void print_sim_version(std::FILE* out);

}  // namespace vpc
