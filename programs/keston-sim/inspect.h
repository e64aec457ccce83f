// --inspect: each adapter's EEPROM as an annotated map, without running the
// utility.
#pragma once

#include <cstdio>

#include "sim/vpc/machine.h"

namespace vpc {
void print_inspection(FILE* out, const Machine& machine);
}
