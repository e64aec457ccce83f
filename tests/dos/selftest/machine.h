// What the self-test looks at behind the backend's back: processor state,
// memory through a real-mode segment of its own, the video BIOS's cursor.
#pragma once

#include <stdint.h>

struct [[gnu::packed]] DescriptorTableImage {
    uint16_t limit;
    uint32_t base;
};

DescriptorTableImage machine_descriptor_table();
bool machine_interrupts_enabled();
bool machine_protected_mode();
// Linear address of a location in the program's segment.
uint32_t machine_linear(const volatile void* pointer);

uint8_t machine_segment_read8(uint16_t segment, uint32_t offset);
uint8_t machine_far_read8(uint32_t linear);
uint16_t machine_far_read16(uint32_t linear);
void machine_far_write8(uint32_t linear, uint8_t value);
void machine_far_write16(uint32_t linear, uint16_t value);

// Whether an XMS driver is installed; it owns the A20 line when it is.
bool machine_xms_present();
// Switches A20 through the keyboard controller's output port.
void machine_set_a20(bool on);
// Whether addresses wrap at 1 MiB (A20 off), seen from real mode: a byte low
// in memory is looked at through segment 0xFFFF.
bool machine_a20_wraps();

// The current drive's letter, 'A' for the first.
char machine_current_drive();

// The mode of 8254 channel 0 as the firmware left it (0 to 5), from the
// timer's read-back command.
uint8_t machine_timer_mode();

// The BIOS's count of timer interrupts since midnight, about 18.2 a second.
uint32_t machine_bios_ticks();

struct CursorPosition {
    uint8_t row;
    uint8_t column;
};
CursorPosition machine_cursor();
