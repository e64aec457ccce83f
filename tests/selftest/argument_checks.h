// The argument list every runtime's self-test is started with: the program
// name, then
//   DATE=yyyy-mm-dd alpha  Beta gamma
// (blanks, or a tab, between the words), the date the one the machine's
// clock should give.
#pragma once

// True when the list holds the expected words and ends with a null entry;
// the first word is not compared when `program_name` is null.
bool selftest_arguments_match(int argc, char** argv, const char* program_name);

// Checks that the date word comes first and that the platform's local date
// is the one it names; `date_name` names that check.
void check_date_argument(int argc, char** argv, const char* date_name);

bool selftest_same_text(const char* a, const char* b);
