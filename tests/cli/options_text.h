// Options written out as the fields that are not zero: selected slots, the
// flags and word operands in the run order of their switches, the texts,
// so that a test names what it expects and a failure shows what differs.
#pragma once

#include <string>

#include "cli/options.h"

// Flags at 1 appear as their name, other numbers as name=value, texts as
// name="text", selected slots as selected[i].
std::string options_text(const Options& options);
