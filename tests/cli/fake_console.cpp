#include "fake_console.h"

#include <setjmp.h>
#include <string.h>

#include "platform/platform.h"

namespace {

std::string captured;
jmp_buf exit_jump;
int exit_code_seen;

struct ParseCall {
    int argc;
    char** argv;
    uint8_t adapter_count;
    Options* options;
};
ParseCall parse_call;

void call_parser() {
    parse_command_line(parse_call.argc, parse_call.argv, parse_call.adapter_count, *parse_call.options);
}

// Kept free of objects with destructors: process_exit jumps back into it.
bool run_to_end(void (*body)()) {
    if (setjmp(exit_jump) != 0) return false;
    body();
    return true;
}

}  // namespace

void console_write(const char* text, size_t length) { captured.append(text, length); }

void console_wait_key() { captured += KEY_WAIT_MARK; }

void process_exit(int code) {
    exit_code_seen = code;
    longjmp(exit_jump, 1);
}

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
    exit_code_seen = -1;
    parse_call = {static_cast<int>(arguments.size()), argv.data(), adapter_count, &outcome.options};
    outcome.returned = run_to_end(call_parser);
    outcome.exit_code = exit_code_seen;
    outcome.output = captured;
    for (const std::vector<char>& buffer : storage) outcome.arguments_after.emplace_back(buffer.data());
    return outcome;
}

ExitOutcome run_until_exit(void (*body)()) {
    captured.clear();
    exit_code_seen = -1;
    const bool returned = run_to_end(body);
    return {!returned, exit_code_seen, captured};
}
