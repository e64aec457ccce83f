// Which I/O ports the Linux build asks the kernel for on the first access of
// a port: the configuration block, the mechanism-2 window only while it is
// open, and otherwise exactly the ports of the access.
#include "platforms/linux/port_grant.h"

#include <gtest/gtest.h>

namespace {

struct GrantCase {
    uint32_t port;
    uint32_t width;
    bool window_open;
    uint32_t first;
    uint32_t count;
};

TEST(PortGrantTest, RangeAskedForOnFirstAccess) {
    const GrantCase cases[] = {
        {0xCF8, 1, false, 0xCF8, 8},  // mechanism probe
        {0xCF8, 4, false, 0xCF8, 8},  // CONFIG_ADDRESS
        {0xCFC, 4, false, 0xCF8, 8},  // CONFIG_DATA
        {0xCFA, 1, true, 0xCF8, 8},   // forward register
        {0xC508, 4, true, 0xC000, 0x1000}, {0xCFFC, 4, true, 0xC000, 0x1000},
        {0xC00E, 1, false, 0xC00E, 1},  // an adapter's register where the window would be
        {0xD00E, 1, true, 0xD00E, 1},      {0xE010, 4, false, 0xE010, 4},
        {0xFFFE, 4, false, 0xFFFE, 2},  // clipped at the end of port space
    };
    for (const GrantCase& c : cases) {
        const PortRange range = port_grant_range(c.port, c.width, c.window_open);
        EXPECT_EQ(range.first, c.first) << std::hex << c.port;
        EXPECT_EQ(range.count, c.count) << std::hex << c.port;
    }
}

TEST(PortGrantTest, WindowOpensWithANonZeroKey) {
    const struct {
        uint8_t value;
        bool open;
    } cases[] = {{0x00, false}, {0x0E, false}, {0x0F, false}, {0x10, true}, {0xF0, true}, {0xF4, true}};
    for (const auto& c : cases) EXPECT_EQ(mech2_window_opened_by(c.value), c.open) << std::hex << int{c.value};
}

}  // namespace
