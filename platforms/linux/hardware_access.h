// The up-front check of the Linux build: before anything is printed or
// touched, make sure the kernel lets this process at I/O ports and physical
// memory, so that a run without the privileges ends with one clear message
// instead of halfway through.
#pragma once

// Returns when both are granted; otherwise reports on standard error and
// ends the process (see refusal.h).
void require_hardware_access();
