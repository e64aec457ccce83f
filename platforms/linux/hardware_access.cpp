#include "platforms/linux/hardware_access.h"

#include <errno.h>
#include <sys/io.h>

#include "platforms/linux/phys_mem.h"
#include "platforms/linux/port_grant.h"
#include "platforms/linux/refusal.h"

void require_hardware_access() {
    // Asking for a port does not touch it. The configuration ports are the
    // first ones every run needs; they are given back at once and asked for
    // again when the scan first reaches them.
    if (ioperm(CONFIG_PORTS.first, CONFIG_PORTS.count, 1) != 0) {
        refuse_ports(CONFIG_PORTS.first, CONFIG_PORTS.first + CONFIG_PORTS.count - 1, errno);
    }
    ioperm(CONFIG_PORTS.first, CONFIG_PORTS.count, 0);
    const int error = phys_mem_open(PHYS_MEM_DEVICE);
    if (error != 0) refuse_memory_device(PHYS_MEM_DEVICE, error);
}
