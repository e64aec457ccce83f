// Kernel lockdown closes raw port access and /dev/mem even to root. The
// securityfs file lists the modes with the active one in brackets:
// "none [integrity] confidentiality".
#pragma once

#include <stddef.h>

constexpr const char* LOCKDOWN_FILE = "/sys/kernel/security/lockdown";

// Copies the bracketed mode of `text` into `mode`. False when there is none
// or it is "none", that is when lockdown is off.
bool lockdown_active_mode(const char* text, char* mode, size_t capacity);
// Reads the file; false when lockdown is off or the file cannot be read.
bool lockdown_read_active_mode(const char* path, char* mode, size_t capacity);
