#include "programs/keston-sim/sim_options.h"

#include <cstdio>
#include <cstring>

namespace vpc {
namespace {

constexpr const char* USAGE =
    "usage: keston-sim [--machine FILE] [--print-machine] [--inspect] [--trace FILE.vcd] [--report] [--] "
    "ARGS...\n";

bool take_value(int argc, char** argv, int& i, std::string& value) {
    if (i + 1 >= argc) {
        std::fprintf(stderr, "keston-sim: %s needs a file name\n%s", argv[i], USAGE);
        return false;
    }
    value = argv[++i];
    return true;
}

}  // namespace

bool parse_sim_options(int argc, char** argv, SimOptions& options) {
    int i = 1;
    for (; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--") == 0) {
            ++i;
            break;
        }
        if (std::strncmp(arg, "--", 2) != 0) break;  // the utility's arguments start here
        if (std::strcmp(arg, "--machine") == 0) {
            if (!take_value(argc, argv, i, options.machine_file)) return false;
        } else if (std::strcmp(arg, "--trace") == 0) {
            if (!take_value(argc, argv, i, options.trace_file)) return false;
        } else if (std::strcmp(arg, "--print-machine") == 0) {
            options.print_machine = true;
        } else if (std::strcmp(arg, "--report") == 0) {
            options.report = true;
        } else if (std::strcmp(arg, "--inspect") == 0) {
            options.inspect = true;
        } else if (std::strcmp(arg, "--help") == 0) {
            std::fputs(USAGE, stdout);
            options.help = true;
            return true;
        } else {
            std::fprintf(stderr, "keston-sim: unknown option %s\n%s", arg, USAGE);
            return false;
        }
    }
    for (; i < argc; ++i) options.program_arguments.emplace_back(argv[i]);
    return true;
}

}  // namespace vpc
