/*
 * Plain arithmetic on port numbers: the caller supplies the window state, makes the ioperm call
 * and records the grant.
 */
#include "platforms/linux/port_grant.h"

namespace {

constexpr uint8_t MECH2_KEY_MASK = 0xF0;

bool contains(const PortRange& range, uint32_t port) { return port >= range.first && port < range.first + range.count; }

}  // namespace

PortRange port_grant_range(uint32_t port, uint32_t width, bool mech2_window_open) {
    if (contains(CONFIG_PORTS, port)) return CONFIG_PORTS;
    if (mech2_window_open && contains(MECH2_WINDOW_PORTS, port)) return MECH2_WINDOW_PORTS;
    // Cut at the top of port space: a dword at 0xFFFE yields first 0xFFFE, count 2.
    const uint32_t end = port + width > PORT_SPACE_SIZE ? PORT_SPACE_SIZE : port + width;
    return PortRange{port, end - port};
}

bool mech2_window_opened_by(uint8_t enable_register) { return (enable_register & MECH2_KEY_MASK) != 0; }
