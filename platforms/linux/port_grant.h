// Which I/O ports the program asks the kernel for. It asks only when a port
// is first reached, and only for what is used: the configuration registers
// 0xCF8-0xCFF as one block, the mechanism-2 configuration window
// 0xC000-0xCFFF as one block while that window is open, and any other port
// (an adapter's registers) exactly as wide as the access.
#pragma once

#include <stdint.h>

struct PortRange {
    uint32_t first;
    uint32_t count;
};

constexpr PortRange CONFIG_PORTS = {0xCF8, 8};
constexpr PortRange MECH2_WINDOW_PORTS = {0xC000, 0x1000};
constexpr uint32_t PORT_SPACE_SIZE = 0x10000;

// The range to ask for when `port` is reached and not yet granted. The
// mechanism-2 window is open while the key in the high nibble of the enable
// register (port 0xCF8, written as a byte) is not zero; otherwise the same
// ports belong to whatever device decodes them.
PortRange port_grant_range(uint32_t port, uint32_t width, bool mech2_window_open);

// True when a byte written to port 0xCF8 opens the mechanism-2 window.
bool mech2_window_opened_by(uint8_t enable_register);

// The ranges granted so far in this run, in ascending order, for a test tool
// that shows what the program asked the kernel for. Returns how many there
// are; at most `capacity` are filled.
int ports_granted(PortRange* ranges, int capacity);
