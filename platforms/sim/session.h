// The machine the core's platform calls land on while keston runs on the
// virtual PC, and what happens when the program ends the process.
#pragma once

#include "sim/vpc/machine.h"

namespace vpc {

// Makes `machine` the one the platform functions act on (nullptr: none).
void session_attach(Machine* machine);
Machine& session_machine();

// Called by process_exit with the exit code; it must not return. The
// default ends the process.
using ExitHandler = void (*)(int code);
void session_set_exit_handler(ExitHandler handler);

}  // namespace vpc
