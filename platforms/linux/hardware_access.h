// The up-front check of the Linux build: before anything is printed or
// touched, find out whether the kernel lets this process at I/O ports and
// physical memory, so that a run without them ends with one clear message
// instead of halfway through, or goes through the adapters' network drivers.
#pragma once

// What the kernel granted: the registers are open only when both are.
struct HardwareAccess {
    int ports_error;   // errno of the request for the configuration ports; 0 when granted
    int memory_error;  // errno of opening the physical-memory device; 0 when open
};

inline bool registers_open(const HardwareAccess& access) { return access.ports_error == 0 && access.memory_error == 0; }

// Asks for both without touching a port and without ending the process.
HardwareAccess probe_hardware_access();
// Reports on standard error what was refused and ends the process (see
// refusal.h); for a probe that found the registers closed.
[[noreturn]] void refuse_hardware_access(const HardwareAccess& access);
// Returns when both are granted; otherwise reports and ends the process.
void require_hardware_access();
