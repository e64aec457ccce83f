// Channel 2 of the 8254, the one whose output drives the speaker. With a
// count of 0 (65536) in mode 3 it falls by 2 per input clock and wraps at
// 65536, as the timer counter must. Its gate is bit 0 of port 0x61; bit 1
// would pass its output to the speaker and stays off.
#include "platforms/efi/runtime/efi_services.h"
#include "platforms/efi/timer_source.h"
#include "platforms/x86/x86_io.h"

namespace {

constexpr uint16_t PIT_CHANNEL2 = 0x42;
constexpr uint16_t PIT_COMMAND = 0x43;
constexpr uint16_t SYSTEM_CONTROL_PORT_B = 0x61;
constexpr uint8_t GATE2 = 0x01;
constexpr uint8_t SPEAKER_DATA = 0x02;
constexpr uint8_t PORT_B_WRITABLE = 0x0F;  // the upper four bits read status
constexpr uint8_t CHANNEL2_MODE3_BINARY_LOW_HIGH = 0xB6;
constexpr uint8_t LATCH_CHANNEL2 = 0x80;

// The probe pauses 2 ms with Stall: 2386.6 clocks, 4773 counter units. Stall
// may run long, and the program may be interrupted between the reads, so
// the fall may be larger, up to the quarter pass allowed here; a probe that
// falls outside is made again before the 8254 counts as not answering.
constexpr uint32_t PROBE_MICROSECONDS = 2000;
constexpr uint16_t PROBE_LEAST_FALL = 4773 - 4773 / 16;
constexpr uint16_t PROBE_MOST_FALL = 16384;
constexpr int PROBE_TRIES = 4;

uint8_t port_b_before;
bool gate_taken = false;

}  // namespace

uint16_t pit2_read_counter() {
    x86_out8(PIT_COMMAND, LATCH_CHANNEL2);
    const uint8_t low = x86_in8(PIT_CHANNEL2);
    const uint8_t high = x86_in8(PIT_CHANNEL2);
    return static_cast<uint16_t>(high * 256u + low);
}

bool pit2_start() {
    if (!gate_taken) {
        port_b_before = x86_in8(SYSTEM_CONTROL_PORT_B);
        efi_at_exit(pit2_release);
    }
    gate_taken = true;
    x86_out8(SYSTEM_CONTROL_PORT_B, static_cast<uint8_t>(((port_b_before & PORT_B_WRITABLE) & ~SPEAKER_DATA) | GATE2));
    x86_out8(PIT_COMMAND, CHANNEL2_MODE3_BINARY_LOW_HIGH);
    x86_out8(PIT_CHANNEL2, 0);
    x86_out8(PIT_CHANNEL2, 0);
    for (int attempt = 0; attempt < PROBE_TRIES; ++attempt) {
        const uint16_t before = pit2_read_counter();
        efi_stall(PROBE_MICROSECONDS);
        const uint16_t fall = static_cast<uint16_t>(before - pit2_read_counter());
        if (fall >= PROBE_LEAST_FALL && fall <= PROBE_MOST_FALL) return true;
    }
    return false;
}

void pit2_release() {
    if (!gate_taken) return;
    x86_out8(SYSTEM_CONTROL_PORT_B, port_b_before & PORT_B_WRITABLE);
    gate_taken = false;
}
