// The timer counter on a PC whose 8254 the program may read itself (the
// virtual PC and DOS): latch channel 0, then read its count low byte first.
#include "platform/ports.h"
#include "platform/timer.h"

namespace {
constexpr uint16_t PIT_CHANNEL0 = 0x40;
constexpr uint16_t PIT_COMMAND = 0x43;
constexpr uint8_t PIT_LATCH_CHANNEL0 = 0x00;
}  // namespace

uint16_t pit_read_counter() {
    port_out8(PIT_COMMAND, PIT_LATCH_CHANNEL0);
    const uint8_t low = port_in8(PIT_CHANNEL0);
    const uint8_t high = port_in8(PIT_CHANNEL0);
    return static_cast<uint16_t>(high * 256u + low);
}
