#include "fake_console.h"

#include <string.h>

#include "platform/console.h"
#include "platform/process.h"

namespace {

std::string captured;

}  // namespace

void console_write(const char* text, size_t length) { captured.append(text, length); }

void console_wait_key() { captured += KEY_WAIT_MARK; }

// One program at a time, as on DOS.
uint32_t process_run_number() { return 0; }

ParseOutcome run_parser(const std::vector<std::string>& arguments, uint8_t adapter_count) {
    // Each argument in its own exactly sized buffer, as the C runtime hands
    // them over; the parser may rewrite them in place.
    std::vector<std::vector<char>> storage;
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        storage.emplace_back(argument.c_str(), argument.c_str() + argument.size() + 1);
    }
    for (std::vector<char>& buffer : storage) argv.push_back(buffer.data());
    argv.push_back(nullptr);

    ParseOutcome outcome{};
    memset(&outcome.options, 0, sizeof outcome.options);
    captured.clear();
    const ParseResult result =
        parse_command_line(static_cast<int>(arguments.size()), argv.data(), adapter_count, outcome.options);
    outcome.returned = result.go_on;
    outcome.exit_code = result.go_on ? -1 : result.exit_code;
    outcome.output = captured;
    for (const std::vector<char>& buffer : storage) outcome.arguments_after.emplace_back(buffer.data());
    return outcome;
}
