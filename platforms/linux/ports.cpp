// Port I/O on Linux: the processor's own IN and OUT instructions, after the
// kernel has opened the ports for this process with ioperm. Ports are asked
// for the first time they are reached (see port_grant.h); the 8254 and the
// keyboard controller belong to the kernel and are never asked for.
#include <errno.h>
#include <sys/io.h>

#include "platform/ports.h"
#include "platforms/linux/port_grant.h"
#include "platforms/linux/refusal.h"
#include "platforms/x86/x86_io.h"

namespace {

constexpr uint32_t BITS_PER_BYTE = 8;
constexpr uint16_t MECH2_ENABLE_PORT = 0xCF8;

uint8_t granted[PORT_SPACE_SIZE / BITS_PER_BYTE];
bool mech2_window_open = false;

bool is_granted(uint32_t port) { return (granted[port / BITS_PER_BYTE] >> (port % BITS_PER_BYTE)) & 1u; }

void mark_granted(const PortRange& range) {
    for (uint32_t port = range.first; port < range.first + range.count; ++port) {
        granted[port / BITS_PER_BYTE] =
            static_cast<uint8_t>(granted[port / BITS_PER_BYTE] | 1u << (port % BITS_PER_BYTE));
    }
}

// Every port the access covers must be open before the instruction runs: a
// refused port would otherwise end the process with a fault.
void require_ports(uint16_t port, uint32_t width) {
    const uint32_t end = port + width > PORT_SPACE_SIZE ? PORT_SPACE_SIZE : port + width;
    for (uint32_t p = port; p < end; ++p) {
        if (is_granted(p)) continue;
        const PortRange range = port_grant_range(p, end - p, mech2_window_open);
        if (ioperm(range.first, range.count, 1) != 0) refuse_ports(range.first, range.first + range.count - 1, errno);
        mark_granted(range);
    }
}

}  // namespace

int ports_granted(PortRange* ranges, int capacity) {
    int count = 0;
    uint32_t port = 0;
    while (port < PORT_SPACE_SIZE) {
        if (!is_granted(port)) {
            ++port;
            continue;
        }
        const uint32_t first = port;
        while (port < PORT_SPACE_SIZE && is_granted(port)) ++port;
        if (count < capacity) ranges[count] = PortRange{first, port - first};
        ++count;
    }
    return count;
}

uint8_t port_in8(uint16_t port) {
    require_ports(port, sizeof(uint8_t));
    return x86_in8(port);
}

uint16_t port_in16(uint16_t port) {
    require_ports(port, sizeof(uint16_t));
    return x86_in16(port);
}

uint32_t port_in32(uint16_t port) {
    require_ports(port, sizeof(uint32_t));
    return x86_in32(port);
}

void port_out8(uint16_t port, uint8_t value) {
    require_ports(port, sizeof(uint8_t));
    x86_out8(port, value);
    if (port == MECH2_ENABLE_PORT) mech2_window_open = mech2_window_opened_by(value);
}

void port_out16(uint16_t port, uint16_t value) {
    require_ports(port, sizeof(uint16_t));
    x86_out16(port, value);
}

void port_out32(uint16_t port, uint32_t value) {
    require_ports(port, sizeof(uint32_t));
    x86_out32(port, value);
}
