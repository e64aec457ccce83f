// --inspect: each adapter's EEPROM as an annotated map, without running the
// utility.
#pragma once

#include <cstdio>
#include <string>

#include "sim/vpc/machine.h"

namespace vpc {
void print_inspection(FILE* out, const Machine& machine);
// "adapter at bus 0, device 0B, function 0": how the views name an adapter.
std::string adapter_location(const PciFunction& function);
}  // namespace vpc
