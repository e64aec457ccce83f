// The argument list from the command tail, and the date. The test script
// starts the program as
//   KTEST.COM DATE=yyyy-mm-dd alpha  Beta<tab>gamma
// with the date DOS has: the host's, which DOSBox takes over, or the one
// QEMU's clock is started at.
#include "check.h"
#include "groups.h"
#include "platform/platform.h"

namespace {

const char* const EXPECTED_WORDS[] = {"KESTON", nullptr, "alpha", "Beta", "gamma"};
constexpr int EXPECTED_COUNT = sizeof EXPECTED_WORDS / sizeof EXPECTED_WORDS[0];
constexpr char DATE_PREFIX[] = "DATE=";

bool starts_with(const char* text, const char* prefix) {
    while (*prefix != '\0' && *text == *prefix) {
        ++text;
        ++prefix;
    }
    return *prefix == '\0';
}

bool same_text(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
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

void test_date(const char* argument) {
    const char* text = argument + sizeof DATE_PREFIX - 1;
    const LocalDate date = clock_local_date();
    check(date.year == number_at(text, 4) && date.month == number_at(text + 5, 2) && date.day == number_at(text + 8, 2),
          "date: DOS's local date is the host's date");
}

}  // namespace

void test_arguments(int argc, char** argv) {
    bool words_match = argc == EXPECTED_COUNT && argv[argc] == nullptr;
    for (int i = 0; words_match && i < EXPECTED_COUNT; ++i) {
        if (EXPECTED_WORDS[i] != nullptr) words_match = same_text(argv[i], EXPECTED_WORDS[i]);
    }
    check(words_match, "arguments: program name, then the words split at blanks and tabs");
    const bool has_date = argc > 1 && starts_with(argv[1], DATE_PREFIX);
    check(has_date, "arguments: the date word comes first");
    if (has_date) test_date(argv[1]);
}
