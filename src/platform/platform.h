// Everything the core needs of a machine, one header per concern. Each
// backend (platforms/) defines every function these headers declare; the
// backend is chosen when the program is linked, so the core never knows
// which machine it runs on. A backend without files or without hardware, or
// whose system offers no network drivers and no configuration space of its
// own, takes the shared stub sets in platforms/stubs/.
#pragma once

#include "platform/console.h"
#include "platform/eeprom_driver.h"
#include "platform/files.h"
#include "platform/phys_memory.h"
#include "platform/ports.h"
#include "platform/process.h"
#include "platform/system_pci.h"
#include "platform/timer.h"
