// "--version" and "--help", which every Linux tool answers: keston answers
// them before anything else, without privileges and without a look at the
// hardware. The utility's own switches start with "-" or "/" and never with
// "--", so these two never stand for one of them.
#pragma once

#include <stdio.h>

enum class StandardSwitch { NONE, VERSION, HELP };

// The first "--version" or "--help" among the arguments, or NONE.
StandardSwitch find_standard_switch(int argc, const char* const* argv);

// Prints the answer to the switch found; returns the exit code (0).
int answer_standard_switch(StandardSwitch found, FILE* out);
