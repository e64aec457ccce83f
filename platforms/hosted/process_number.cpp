// The run's number on a host: its process ID, which no other process has
// while this one runs.
#include <unistd.h>

#include "platform/process.h"

uint32_t process_run_number() { return static_cast<uint32_t>(getpid()); }
