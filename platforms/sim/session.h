// The machine the core's platform calls land on while keston runs on the
// virtual PC.
#pragma once

#include "sim/vpc/machine.h"

namespace vpc {

// Makes `machine` the one the platform functions act on (nullptr: none).
void session_attach(Machine* machine);
Machine& session_machine();

}  // namespace vpc
