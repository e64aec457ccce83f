#include "platforms/dos/a20.h"

#include "platform/ports.h"
#include "platform/timer.h"

namespace {

constexpr uint16_t KBC_DATA = 0x60;
constexpr uint16_t KBC_STATUS_COMMAND = 0x64;
constexpr uint8_t KBC_STATUS_INPUT_FULL = 0x02;
constexpr uint8_t KBC_WRITE_OUTPUT_PORT = 0xD1;
constexpr uint8_t OUTPUT_PORT_A20_ON = 0xDF;
// A controller that never takes a byte must not hang the program: the wait
// gives up after this many polls and the sequence goes on.
constexpr uint32_t KBC_POLL_LIMIT = 11ul * 65536;

uint8_t a20_enabled = 0;

void kbc_wait_input_empty() {
    for (uint32_t poll = 0; poll < KBC_POLL_LIMIT; ++poll) {
        if (!(port_in8(KBC_STATUS_COMMAND) & KBC_STATUS_INPUT_FULL)) return;
        // A counter read takes a few bus cycles: a short pause between polls.
        static_cast<void>(pit_read_counter());
    }
}

}  // namespace

void a20_enable() {
    if (a20_enabled) return;
    a20_enabled = 1;
    kbc_wait_input_empty();
    port_out8(KBC_STATUS_COMMAND, KBC_WRITE_OUTPUT_PORT);
    kbc_wait_input_empty();
    port_out8(KBC_DATA, OUTPUT_PORT_A20_ON);
    kbc_wait_input_empty();
}
