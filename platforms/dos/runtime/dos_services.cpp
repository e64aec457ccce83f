/*
 * Turns plain function calls into register images for DOS and the video BIOS, and the registers
 * that come back into small results. A wrapper packs the function number into AH, a subfunction or
 * argument into AL, and handles, counts and offsets into the rest; the software_interrupt template
 * then loads them, runs the interrupt and stores them back with the carry flag. Calls that take
 * BX, CX and DX and answer in AX share call_with; the others fill their own image. dos_far_read8
 * raises no interrupt and reads memory through ES. No state is kept here between calls.
 */
#include "dos_services.h"

namespace {

constexpr uint8_t FN_GET_DATE = 0x2A;
constexpr uint8_t FN_READ_CHAR_NO_ECHO = 0x08;
constexpr uint8_t FN_DISK_RESET = 0x0D;
constexpr uint8_t FN_KEYBOARD_STATUS = 0x0B;
constexpr uint8_t FN_CREATE = 0x3C;
constexpr uint8_t FN_OPEN = 0x3D;
constexpr uint8_t FN_CLOSE = 0x3E;
constexpr uint8_t FN_READ = 0x3F;
constexpr uint8_t FN_WRITE = 0x40;
constexpr uint8_t FN_DELETE = 0x41;
constexpr uint8_t FN_ATTRIBUTES = 0x43;
constexpr uint8_t FN_IOCTL = 0x44;
constexpr uint8_t FN_TERMINATE = 0x4C;
constexpr uint8_t FN_RENAME = 0x56;
constexpr uint8_t FN_CREATE_NEW = 0x5B;
constexpr uint8_t FN_TRUENAME = 0x60;
constexpr uint8_t FN_COMMIT = 0x68;
constexpr uint8_t SUB_GET_ATTRIBUTES = 0x00;
constexpr uint8_t SUB_GET_DEVICE_INFO = 0x00;
constexpr uint16_t DEVICE_INFO_IS_DEVICE = 0x0080;
constexpr uint16_t DEVICE_INFO_CONSOLE_INPUT = 0x0001;

constexpr uint8_t VIDEO_SET_CURSOR = 0x02;
constexpr uint8_t VIDEO_SCROLL_UP = 0x06;
constexpr uint8_t VIDEO_PAGE = 0;
constexpr uint8_t SCROLL_BLANK_ALL = 0;  // a line count of 0 blanks the window

// The function goes in the high byte, AH, and the subfunction in AL: 0x44 and 0x00 give 0x4400.
uint16_t ah_al(uint8_t function, uint8_t sub) { return static_cast<uint16_t>(function << 8 | sub); }
uint16_t high_low(uint8_t high, uint8_t low) { return static_cast<uint16_t>(high << 8 | low); }

// Dropping the upper half loses nothing while the object lies in the program's one 64 KiB segment;
// nullptr becomes offset 0.
uint16_t offset_of(const void* pointer) { return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(pointer)); }

// For file services BX carries the handle and CX the byte count or the new file's attributes. A
// clear carry makes AX the answer, a set one makes it the error code.
DosResult call_with(uint8_t function, uint8_t sub, uint16_t bx, uint16_t cx, const void* dx_pointer) {
    DosRegisters r{ah_al(function, sub), bx, cx, offset_of(dx_pointer), 0, 0, false};
    dos_call(r);
    return {!r.carry, r.ax};
}

// Some BIOSes lose BP in their video services, so it is kept across every call.
template <uint8_t VECTOR>
void software_interrupt(DosRegisters& registers) {
    uint16_t ax = registers.ax, bx = registers.bx, cx = registers.cx;
    uint16_t dx = registers.dx, si = registers.si, di = registers.di;
    bool carry;
    // INT takes its number only as an immediate, hence the template parameter. POP leaves the
    // flags alone, so the carry read afterwards is still the service's. The "memory" clobber is
    // needed because the service reads and fills buffers the compiler sees here only as 16-bit
    // numbers.
    __asm__ volatile("pushl %%ebp\n\tint %[vector]\n\tpopl %%ebp"
                     : "+a"(ax), "+b"(bx), "+c"(cx), "+d"(dx), "+S"(si), "+D"(di), "=@ccc"(carry)
                     : [vector] "i"(VECTOR)
                     : "memory");
    registers = {ax, bx, cx, dx, si, di, carry};
}

}  // namespace

void dos_call(DosRegisters& registers) { software_interrupt<0x21>(registers); }

void video_call(DosRegisters& registers) { software_interrupt<0x10>(registers); }

DosResult dos_open(const char* name, uint8_t access) { return call_with(FN_OPEN, access, 0, 0, name); }

DosResult dos_create(const char* name) { return call_with(FN_CREATE, 0, 0, DOS_ATTRIBUTE_NONE, name); }

DosResult dos_create_new(const char* name) { return call_with(FN_CREATE_NEW, 0, 0, DOS_ATTRIBUTE_NONE, name); }

DosResult dos_read(uint16_t handle, void* buffer, uint16_t size) { return call_with(FN_READ, 0, handle, size, buffer); }

// A short count still comes back with ok true, so the caller has to compare value with size.
DosResult dos_write(uint16_t handle, const void* data, uint16_t size) {
    return call_with(FN_WRITE, 0, handle, size, data);
}

DosResult dos_close(uint16_t handle) { return call_with(FN_CLOSE, 0, handle, 0, nullptr); }

DosResult dos_commit(uint16_t handle) { return call_with(FN_COMMIT, 0, handle, 0, nullptr); }

void dos_disk_reset() { call_with(FN_DISK_RESET, 0, 0, 0, nullptr); }

DosResult dos_delete(const char* name) { return call_with(FN_DELETE, 0, 0, 0, name); }

// The new name goes in ES:DI; ES is the one segment already.
DosResult dos_rename(const char* from, const char* to) {
    DosRegisters r{ah_al(FN_RENAME, 0), 0, 0, offset_of(from), 0, offset_of(to), false};
    dos_call(r);
    return {!r.carry, r.ax};
}

DosResult dos_get_attributes(const char* name) {
    DosRegisters r{ah_al(FN_ATTRIBUTES, SUB_GET_ATTRIBUTES), 0, 0, offset_of(name), 0, 0, false};
    dos_call(r);
    // This service answers in CX, not AX; AX matters only as the error code.
    return {!r.carry, r.carry ? r.ax : r.cx};
}

DosResult dos_truename(const char* name, char (&canonical)[DOS_TRUENAME_CAPACITY]) {
    // The name goes in DS:SI and the result buffer in ES:DI, so DX stays 0.
    DosRegisters r{ah_al(FN_TRUENAME, 0), 0, 0, 0, offset_of(name), offset_of(canonical), false};
    dos_call(r);
    return {!r.carry, r.ax};
}

DosDate dos_get_date() {
    DosRegisters r{ah_al(FN_GET_DATE, 0), 0, 0, 0, 0, 0, false};
    dos_call(r);
    // The year is in CX, the month in DH and the day in DL: DX = 0x0C1F is 31 December.
    return {r.cx, static_cast<uint8_t>(r.dx >> 8), static_cast<uint8_t>(r.dx)};
}

DosDeviceInfo dos_device_info(uint16_t handle) {
    DosRegisters r{ah_al(FN_IOCTL, SUB_GET_DEVICE_INFO), handle, 0, 0, 0, 0, false};
    dos_call(r);
    if (r.carry) return {false, false, false};
    const bool is_device = (r.dx & DEVICE_INFO_IS_DEVICE) != 0;
    // Bit 0 means console input only for a device. For a disk file the low bits hold the drive
    // number, so a file on B: would otherwise pass for the keyboard.
    return {true, is_device, is_device && (r.dx & DEVICE_INFO_CONSOLE_INPUT) != 0};
}

uint8_t dos_far_read8(uint16_t segment, uint16_t offset) {
    uint8_t value;
    // ES is put back at once because compiled code, string instructions above all, expects it to
    // equal DS.
    __asm__ volatile(
        "pushw %%es\n\t"
        "movw %w1, %%es\n\t"
        "movb %%es:(%2), %0\n\t"
        "popw %%es"
        : "=&q"(value)
        : "r"(segment), "r"(static_cast<uint32_t>(offset))
        : "memory");
    return value;
}

uint8_t dos_read_char_no_echo() {
    DosRegisters r{ah_al(FN_READ_CHAR_NO_ECHO, 0), 0, 0, 0, 0, 0, false};
    dos_call(r);
    return static_cast<uint8_t>(r.ax);
}

uint8_t dos_keyboard_status() {
    DosRegisters r{ah_al(FN_KEYBOARD_STATUS, 0), 0, 0, 0, 0, 0, false};
    dos_call(r);
    return static_cast<uint8_t>(r.ax);
}

void dos_terminate(uint8_t code) {
    DosRegisters r{ah_al(FN_TERMINATE, code), 0, 0, 0, 0, 0, false};
    dos_call(r);
    // DOS does not come back from this function; saying so lets the compiler end the code here, as
    // [[noreturn]] promises.
    __builtin_unreachable();
}

void video_clear_window(uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom, uint8_t right) {
    // BH holds the attribute, CX the top left corner and DX the bottom right, row in the high
    // byte: row 49, column 79 is 0x314F.
    DosRegisters r{ah_al(VIDEO_SCROLL_UP, SCROLL_BLANK_ALL),
                   high_low(attribute, 0),
                   high_low(top, left),
                   high_low(bottom, right),
                   0,
                   0,
                   false};
    video_call(r);
}

void video_set_cursor(uint8_t row, uint8_t column) {
    DosRegisters r{ah_al(VIDEO_SET_CURSOR, 0), high_low(VIDEO_PAGE, 0), 0, high_low(row, column), 0, 0, false};
    video_call(r);
}
