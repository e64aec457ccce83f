#include "programs/keston-sim/sim_options.h"

#include <cstring>

#ifndef KESTON_VERSION_TEXT
#error "The build sets KESTON_VERSION_TEXT (src/identity.cmake), the version the banner shows too"
#endif

namespace vpc {
namespace {

// The utility's switches start with "-" or "/" and never with "--", so only
// a "--" argument can be one of keston-sim's; the first argument that is not
// starts the utility's. This small parser stays rather than an option
// library: CLI11 (Debian's 2.1) stops at the first positional argument only,
// so after the utility's "-NIC=1" it would still take "--machine x" for
// keston-sim, it keeps a leading "--" among the utility's arguments, passes
// an unknown "--option" on instead of refusing it, and accepts "--report=1".
struct SimOption {
    const char* name;
    const char* value_name;  // nullptr: a flag
    const char* help;
};

enum OptionIndex { MACHINE, PRINT_MACHINE, INSPECT, TRACE, REPORT, CHANGES, HELP, VERSION };

// Help texts wrap before column 80: at most 58 characters a line.
constexpr SimOption OPTIONS[] = {
    {"--machine", "FILE",
     "run on the PC described in the machine file FILE and\n"
     "write what the run changed (EEPROM words, command\n"
     "registers) back into it; without it, a built-in PC with\n"
     "two adapters (a 64-word and a 256-word EEPROM)"},
    {"--print-machine", nullptr, "print the built-in PC as a machine file and exit"},
    {"--inspect", nullptr,
     "show each adapter's EEPROM as an annotated map instead\n"
     "of running the utility"},
    {"--trace", "FILE.vcd",
     "record CS, SK, DI and DO of every EEPROM on the virtual\n"
     "clock, for a waveform viewer"},
    {"--report", nullptr,
     "after the run, print register accesses, virtual time and\n"
     "EEPROM timing violations per adapter to standard error"},
    {"--changes", nullptr,
     "after the run, print each EEPROM word the run changed,\n"
     "old and new, with what it holds, to standard error"},
    {"--help", nullptr, "show this help and exit"},
    {"--version", nullptr, "show keston-sim's version and exit"},
};
constexpr int OPTION_COUNT = sizeof OPTIONS / sizeof OPTIONS[0];

constexpr const char* USAGE = "usage: keston-sim [OPTION...] [--] [ARGS...]\n";
constexpr int HELP_COLUMN = 22;

int find_option(const char* arg) {
    for (int i = 0; i < OPTION_COUNT; ++i) {
        if (std::strcmp(arg, OPTIONS[i].name) == 0) return i;
    }
    return -1;
}

void set_flag(int index, SimOptions& options) {
    switch (index) {
        case PRINT_MACHINE: options.print_machine = true; break;
        case INSPECT: options.inspect = true; break;
        case REPORT: options.report = true; break;
        case CHANGES: options.changes = true; break;
        case HELP: options.help = true; break;
        case VERSION: options.version = true; break;
        default: break;
    }
}

std::string& value_of(int index, SimOptions& options) {
    return index == MACHINE ? options.machine_file : options.trace_file;
}

// Help lines after the first start at the help column.
void print_help_text(std::FILE* out, const char* help) {
    for (const char* c = help; *c != '\0'; ++c) {
        std::fputc(*c, out);
        if (*c == '\n') std::fprintf(out, "%*s", HELP_COLUMN, "");
    }
    std::fputc('\n', out);
}

}  // namespace

bool parse_sim_options(int argc, char** argv, SimOptions& options, std::FILE* errors) {
    int i = 1;
    for (; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--") == 0) {
            ++i;
            break;
        }
        if (std::strncmp(arg, "--", 2) != 0) break;  // the utility's arguments start here
        const int index = find_option(arg);
        if (index < 0) {
            std::fprintf(errors, "keston-sim: unknown option %s\n%s", arg, USAGE);
            return false;
        }
        if (OPTIONS[index].value_name == nullptr) {
            set_flag(index, options);
            continue;
        }
        if (i + 1 >= argc) {
            std::fprintf(errors, "keston-sim: %s needs a file name\n%s", arg, USAGE);
            return false;
        }
        const char* value = argv[++i];
        // An empty name would quietly mean no file at all (the built-in
        // machine, no trace), and a switch taken for a name would be missing
        // from the utility's arguments.
        if (value[0] == '\0') {
            std::fprintf(errors, "keston-sim: %s needs a file name, not an empty one\n%s", arg, USAGE);
            return false;
        }
        if (value[0] == '-') {
            std::fprintf(errors, "keston-sim: %s needs a file name, not \"%.40s\" (a file of that name: ./%.40s)\n%s",
                         arg, value, value, USAGE);
            return false;
        }
        value_of(index, options) = value;
    }
    for (; i < argc; ++i) options.program_arguments.emplace_back(argv[i]);
    return true;
}

void print_sim_help(std::FILE* out) {
    std::fputs(USAGE, out);
    std::fputs(
        "Runs the keston utility on a virtual PC with the arguments ARGS, for example\n"
        "  keston-sim --machine pc.json -- -NIC=1 factory64.img addresses.txt\n"
        "Standard output is exactly the utility's and the exit status its exit code;\n"
        "keston-sim's own errors go to standard error with exit codes 64 to 78.\n"
        "\n"
        "Options come first. The first argument that is not one of them, and all\n"
        "after it, go to the utility untouched; so does everything after \"--\".\n"
        "\n",
        out);
    for (const SimOption& option : OPTIONS) {
        char head[64];
        std::snprintf(head, sizeof head, "  %s%s%s", option.name, option.value_name ? " " : "",
                      option.value_name ? option.value_name : "");
        std::fprintf(out, "%-*s", HELP_COLUMN, head);
        if (std::strlen(head) >= static_cast<size_t>(HELP_COLUMN)) std::fprintf(out, "\n%*s", HELP_COLUMN, "");
        print_help_text(out, option.help);
    }
    std::fputs("\nThe utility's own switches: keston-sim -- -?   The manual: man keston-sim\n", out);
}

void print_sim_version(std::FILE* out) { std::fprintf(out, "keston-sim %s\n", KESTON_VERSION_TEXT); }

}  // namespace vpc
