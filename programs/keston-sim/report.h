// --report: after the run, on standard error, what each adapter's EEPROM
// control register saw: accesses, virtual time, timing violations.
#pragma once

#include <cstdio>

#include "sim/vpc/machine.h"

namespace vpc {
void print_report(FILE* out, const Machine& machine);
}
