#include "argument_checks.h"

#include "check.h"
#include "platform/platform.h"

namespace {

const char* const EXPECTED_WORDS[] = {nullptr, nullptr, "alpha", "Beta", "gamma"};
constexpr int EXPECTED_COUNT = sizeof EXPECTED_WORDS / sizeof EXPECTED_WORDS[0];
constexpr char DATE_PREFIX[] = "DATE=";

bool starts_with(const char* text, const char* prefix) {
    while (*prefix != '\0' && *text == *prefix) {
        ++text;
        ++prefix;
    }
    return *prefix == '\0';
}

// Reads `digits` decimal digits, or -1.
int number_at(const char* text, int digits) {
    int value = 0;
    for (int i = 0; i < digits; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

bool selftest_same_text(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

bool selftest_arguments_match(int argc, char** argv, const char* program_name) {
    if (argc != EXPECTED_COUNT || argv[argc] != nullptr) return false;
    if (program_name != nullptr && !selftest_same_text(argv[0], program_name)) return false;
    for (int i = 1; i < EXPECTED_COUNT; ++i) {
        if (EXPECTED_WORDS[i] != nullptr && !selftest_same_text(argv[i], EXPECTED_WORDS[i])) return false;
    }
    return true;
}

void check_date_argument(int argc, char** argv, const char* date_name) {
    const bool has_date = argc > 1 && starts_with(argv[1], DATE_PREFIX);
    check(has_date, "arguments: the date word comes first");
    if (!has_date) return;
    const char* text = argv[1] + sizeof DATE_PREFIX - 1;
    const LocalDate date = clock_local_date();
    check(date.year == number_at(text, 4) && date.month == number_at(text + 5, 2) && date.day == number_at(text + 8, 2),
          date_name);
}
