#include "platforms/linux/hardware_access.h"

#include <errno.h>
#include <sys/io.h>

#include "platforms/linux/phys_mem.h"
#include "platforms/linux/port_grant.h"
#include "platforms/linux/refusal.h"

HardwareAccess probe_hardware_access() {
    // Asking for a port does not touch it. The configuration ports are the
    // first ones every run needs; they are given back at once and asked for
    // again when the scan first reaches them.
    HardwareAccess access{};
    if (ioperm(CONFIG_PORTS.first, CONFIG_PORTS.count, 1) != 0) {
        access.ports_error = errno;
        return access;
    }
    ioperm(CONFIG_PORTS.first, CONFIG_PORTS.count, 0);
    access.memory_error = phys_mem_open(PHYS_MEM_DEVICE);
    return access;
}

void refuse_hardware_access(const HardwareAccess& access) {
    if (access.ports_error != 0) {
        refuse_ports(CONFIG_PORTS.first, CONFIG_PORTS.first + CONFIG_PORTS.count - 1, access.ports_error);
    }
    refuse_memory_device(PHYS_MEM_DEVICE, access.memory_error);
}

void require_hardware_access() {
    const HardwareAccess access = probe_hardware_access();
    if (!registers_open(access)) refuse_hardware_access(access);
}
