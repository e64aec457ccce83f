#include "machine.h"

#include "dos_services.h"
#include "platform/platform.h"

namespace {

constexpr uint32_t PARAGRAPH = 16;
constexpr uint32_t FLAGS_INTERRUPT_ENABLE = 0x200;
constexpr uint16_t CR0_PROTECTION_ENABLE = 0x1;
constexpr uint32_t BIOS_TICK_COUNT = 0x46C;
constexpr uint8_t VIDEO_GET_CURSOR = 0x03;
constexpr uint16_t XMS_INSTALLED_CHECK = 0x4300;
constexpr uint8_t XMS_INSTALLED = 0x80;
constexpr uint16_t KBC_DATA = 0x60;
constexpr uint16_t KBC_STATUS_COMMAND = 0x64;
constexpr uint8_t KBC_STATUS_INPUT_FULL = 0x02;
constexpr uint8_t KBC_WRITE_OUTPUT_PORT = 0xD1;
constexpr uint8_t OUTPUT_PORT_A20_ON = 0xDF;
constexpr uint8_t OUTPUT_PORT_A20_OFF = 0xDD;
constexpr uint32_t KBC_POLL_LIMIT = 0x100000;
constexpr uint16_t TOP_SEGMENT = 0xFFFF;  // its offset x reaches linear 0xFFFF0 + x
constexpr uint32_t TOP_SEGMENT_BASE = 0xFFFF0;
constexpr uint32_t ONE_MIB = 0x100000;
// The probe byte must lie below 64 KiB - 16 to be reached through segment
// 0xFFFF, and a DOS may load the program far higher. The 16 bytes at 0x4F0
// are the area PC firmware and DOS leave to programs for their own use.
constexpr uint32_t A20_PROBE = 0x4F0;
constexpr uint8_t PROBE_PATTERNS[] = {0x55, 0xAA};
constexpr uint8_t FN_GET_CURRENT_DRIVE = 0x19;
constexpr uint16_t PIT_CHANNEL0 = 0x40;
constexpr uint16_t PIT_COMMAND = 0x43;
// Read-back, status only (count not latched), channel 0.
constexpr uint8_t PIT_READ_BACK_STATUS_CHANNEL0 = 0xE2;
constexpr uint8_t PIT_STATUS_MODE_SHIFT = 1;
constexpr uint8_t PIT_STATUS_MODE_MASK = 0x07;
constexpr uint8_t PIT_MODE_ALIAS_BIT = 0x04;  // modes 6 and 7 are 2 and 3

void kbc_wait_input_empty() {
    for (uint32_t poll = 0; poll < KBC_POLL_LIMIT; ++poll) {
        if (!(port_in8(KBC_STATUS_COMMAND) & KBC_STATUS_INPUT_FULL)) return;
    }
}

}  // namespace

DescriptorTableImage machine_descriptor_table() {
    DescriptorTableImage image;
    __asm__ volatile("sgdtl %0" : "=m"(image) : : "memory");
    return image;
}

bool machine_interrupts_enabled() {
    uint32_t flags;
    __asm__ volatile("pushfl\n\tpopl %0" : "=r"(flags));
    return (flags & FLAGS_INTERRUPT_ENABLE) != 0;
}

bool machine_protected_mode() {
    uint16_t status;
    __asm__ volatile("smsw %0" : "=r"(status));
    return (status & CR0_PROTECTION_ENABLE) != 0;
}

uint32_t machine_linear(const volatile void* pointer) {
    uint16_t data_segment;
    __asm__("movw %%ds, %0" : "=r"(data_segment));
    return data_segment * PARAGRAPH + static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
}

// GS is free: neither the compiled code nor the backend uses it.
uint8_t machine_segment_read8(uint16_t segment, uint32_t offset) {
    uint8_t value;
    __asm__ volatile("movw %w1, %%gs\n\tmovb %%gs:(%2), %0" : "=&q"(value) : "r"(segment), "r"(offset) : "memory");
    return value;
}

uint8_t machine_far_read8(uint32_t linear) {
    return machine_segment_read8(static_cast<uint16_t>(linear / PARAGRAPH), linear % PARAGRAPH);
}

uint16_t machine_far_read16(uint32_t linear) {
    return static_cast<uint16_t>(machine_far_read8(linear) | machine_far_read8(linear + 1) << 8);
}

void machine_far_write8(uint32_t linear, uint8_t value) {
    const uint16_t segment = static_cast<uint16_t>(linear / PARAGRAPH);
    const uint32_t offset = linear % PARAGRAPH;
    __asm__ volatile("movw %w0, %%gs\n\tmovb %b1, %%gs:(%2)" : : "r"(segment), "q"(value), "r"(offset) : "memory");
}

void machine_far_write16(uint32_t linear, uint16_t value) {
    const uint16_t segment = static_cast<uint16_t>(linear / PARAGRAPH);
    const uint32_t offset = linear % PARAGRAPH;
    __asm__ volatile("movw %w0, %%gs\n\tmovw %w1, %%gs:(%2)" : : "r"(segment), "r"(value), "r"(offset) : "memory");
}

bool machine_xms_present() {
    uint8_t installed;
    __asm__ volatile("pushl %%ebp\n\tint $0x2F\n\tpopl %%ebp" : "=a"(installed) : "a"(XMS_INSTALLED_CHECK) : "memory");
    return installed == XMS_INSTALLED;
}

void machine_set_a20(bool on) {
    kbc_wait_input_empty();
    port_out8(KBC_STATUS_COMMAND, KBC_WRITE_OUTPUT_PORT);
    kbc_wait_input_empty();
    port_out8(KBC_DATA, on ? OUTPUT_PORT_A20_ON : OUTPUT_PORT_A20_OFF);
    kbc_wait_input_empty();
}

// With A20 off, linear 1 MiB + x is x again: the probe byte shows through
// segment 0xFFFF, whatever pattern it holds. Interrupts stay off while the
// byte is borrowed.
bool machine_a20_wraps() {
    const uint32_t alias = ONE_MIB + A20_PROBE - TOP_SEGMENT_BASE;
    __asm__ volatile("cli" : : : "memory");
    const uint8_t saved = machine_far_read8(A20_PROBE);
    bool wraps = true;
    for (const uint8_t pattern : PROBE_PATTERNS) {
        machine_far_write8(A20_PROBE, pattern);
        wraps = wraps && machine_segment_read8(TOP_SEGMENT, alias) == pattern;
    }
    machine_far_write8(A20_PROBE, saved);
    __asm__ volatile("sti" : : : "memory");
    return wraps;
}

char machine_current_drive() {
    DosRegisters r{static_cast<uint16_t>(FN_GET_CURRENT_DRIVE << 8), 0, 0, 0, 0, 0, false};
    dos_call(r);
    return static_cast<char>('A' + (r.ax & 0xFF));
}

uint8_t machine_timer_mode() {
    __asm__ volatile("cli" : : : "memory");
    port_out8(PIT_COMMAND, PIT_READ_BACK_STATUS_CHANNEL0);
    const uint8_t status = port_in8(PIT_CHANNEL0);
    __asm__ volatile("sti" : : : "memory");
    const uint8_t mode = (status >> PIT_STATUS_MODE_SHIFT) & PIT_STATUS_MODE_MASK;
    return mode >= 6 ? static_cast<uint8_t>(mode & ~PIT_MODE_ALIAS_BIT) : mode;
}

// Read with interrupts off, so that the timer interrupt cannot carry between
// the bytes.
uint32_t machine_bios_ticks() {
    __asm__ volatile("cli" : : : "memory");
    uint32_t ticks = 0;
    for (uint32_t i = 4; i-- > 0;) ticks = ticks << 8 | machine_far_read8(BIOS_TICK_COUNT + i);
    __asm__ volatile("sti" : : : "memory");
    return ticks;
}

CursorPosition machine_cursor() {
    DosRegisters r{static_cast<uint16_t>(VIDEO_GET_CURSOR << 8), 0, 0, 0, 0, 0, false};
    video_call(r);
    return {static_cast<uint8_t>(r.dx >> 8), static_cast<uint8_t>(r.dx)};
}
