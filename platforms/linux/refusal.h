// What happens when the kernel will not let the program at the hardware: one
// message on standard error that names what was refused and how to run the
// program, then the end of the process. The refused access is never made.
#pragma once

#include <stdint.h>

#include "base/exit_codes.h"

// Without the hardware no adapter can be detected, so the run ends as one
// that found none ("No supported PCI network adapters detected"): nothing
// was touched, and a script that programs a batch of machines passes over
// this one instead of taking it for a failed EEPROM operation.
constexpr int EXIT_HARDWARE_REFUSED = EXIT_NO_ADAPTER;

[[noreturn]] void refuse_ports(uint32_t first, uint32_t last, int error_number);
// A supported adapter that no network driver offers (`address`, "0000:02:00.0")
// while kernel lockdown, in `mode`, closes its registers even to root.
[[noreturn]] void refuse_locked_adapter(const char* address, const char* mode);
// A supported adapter that no network driver offers in a run that asked for
// the drivers alone (--access=driver).
[[noreturn]] void refuse_adapter_without_driver(const char* address);
[[noreturn]] void refuse_memory(uint32_t first, uint32_t last, int error_number);
[[noreturn]] void refuse_memory_device(const char* path, int error_number);
