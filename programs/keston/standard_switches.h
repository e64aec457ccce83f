// "--version" and "--help", which every Linux tool answers: keston answers
// them before anything else, without privileges and without a look at the
// hardware. "--access=driver" and "--access=registers" choose, for one run,
// how keston reaches the adapters' EEPROMs; they are taken out of the
// arguments before the run reads them. The utility's own switches start with
// "-" or "/" and never with "--", so none of these ever stands for one of them.
#pragma once

#include <stdio.h>

#include "platforms/linux/eeprom_paths.h"

enum class StandardSwitch { NONE, VERSION, HELP };

// The first "--version" or "--help" among the arguments, or NONE.
StandardSwitch find_standard_switch(int argc, const char* const* argv);

// Prints the answer to the switch found; returns the exit code (0).
int answer_standard_switch(StandardSwitch found, FILE* out);

constexpr const char* ACCESS_SWITCH = "--access=";

// Takes every "--access=..." out of the arguments (argc and argv shrink, the
// order of the rest stays) and sets `access` from the last one: "driver" or
// "registers"; without one, AUTOMATIC. False, with `bad` pointing at it, for
// one that names neither.
bool take_access_switch(int& argc, char** argv, EepromAccess& access, const char*& bad);
