// The command-line parser on arbitrary argument lists. The input is the
// argument list with a NUL byte between arguments; each argument sits in a
// buffer of exactly its size, so a read or write past its end is caught.
// Besides crashes, every accepted line must leave consistent options.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "cli/options.h"

namespace {

constexpr int MAX_ARGUMENTS = 4096;

struct ParseInput {
    int argc;
    char** argv;
    uint8_t adapter_count;
    Options options;
};

void require(bool condition) {
    if (!condition) __builtin_trap();
}

bool terminated(const char (&field)[OPTION_TEXT_CHARS + 1]) { return memchr(field, '\0', sizeof field) != nullptr; }

bool at_most_one(uint8_t a, uint8_t b) { return a + b <= 1; }

void check_accepted(const Options& o) {
    for (uint16_t slot : o.selected) require(slot <= 1);
    require(at_most_one(o.read_word, o.write_word));
    require(at_most_one(o.clear_bits, o.set_bits));
    for (OptionSetting setting : o.option_bits) require(setting <= OPTION_DISABLE);
    require(o.mac_from_command_line <= 1);
    // MAC characters come only with one of the two actions that program them,
    // and every action that needs a name or MAC text has one.
    require(!o.mac_from_command_line || o.image_and_address || o.address_only);
    require(!o.image_and_address || (o.image_file[0] != '\0' && o.address_operand[0] != '\0'));
    require(!o.data_only || o.image_file[0] != '\0');
    require(!o.address_only || o.address_operand[0] != '\0');
}

// Cuts the input at its NUL bytes; an empty input is an empty list.
int split_arguments(const uint8_t* data, size_t size, char** arguments) {
    int argc = 0;
    size_t start = 0;
    for (size_t i = 0; size > 0 && i <= size && argc < MAX_ARGUMENTS; ++i) {
        if (i < size && data[i] != 0) continue;
        const size_t length = i - start;
        char* argument = static_cast<char*>(malloc(length + 1));
        memcpy(argument, data + start, length);
        argument[length] = '\0';
        arguments[argc++] = argument;
        start = i + 1;
    }
    return argc;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    char* arguments[MAX_ARGUMENTS];
    const int argc = split_arguments(data, size, arguments);

    static ParseInput input;
    memset(&input, 0, sizeof input);
    input.argc = argc;
    input.argv = arguments;
    // The number of adapters varies with the input, so "-ALL" meets every count.
    input.adapter_count = static_cast<uint8_t>(size % (MAX_ADAPTERS + 1));

    const ParseResult result = parse_command_line(input.argc, input.argv, input.adapter_count, input.options);
    if (result.go_on) {
        check_accepted(input.options);
    } else {
        require(result.exit_code == 0 || result.exit_code == 3 || result.exit_code == 8);
    }
    require(terminated(input.options.image_file) && terminated(input.options.address_operand));

    for (int i = 0; i < argc; ++i) free(arguments[i]);
    return 0;
}
