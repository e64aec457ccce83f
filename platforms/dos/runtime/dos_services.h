// The DOS and BIOS services the program uses, each one software interrupt.
// The program is a tiny-model .COM: DS, ES and SS all hold the one segment,
// so every pointer here is an offset in it and reaches DOS as DS:DX or ES:DI.
#pragma once

#include <stdint.h>

// Registers in and out of one software interrupt. `carry` is the carry flag
// on return, which DOS sets on failure with the error code in ax.
struct DosRegisters {
    uint16_t ax;
    uint16_t bx;
    uint16_t cx;
    uint16_t dx;
    uint16_t si;
    uint16_t di;
    bool carry;
};

void dos_call(DosRegisters& registers);    // int 21h
void video_call(DosRegisters& registers);  // int 10h

// A file-service result: the value DOS returned in ax, or its error code.
struct DosResult {
    bool ok;
    uint16_t value;
};

constexpr uint16_t DOS_ERROR_INVALID_FUNCTION = 0x01;
constexpr uint16_t DOS_ERROR_FILE_EXISTS = 0x50;
constexpr uint16_t DOS_ATTRIBUTE_NONE = 0x00;
constexpr uint8_t DOS_OPEN_READ_ONLY = 0x00;
// Canonical names are at most 128 characters with their NUL.
constexpr uint16_t DOS_TRUENAME_CAPACITY = 128;

DosResult dos_open(const char* name, uint8_t access);
DosResult dos_create(const char* name);      // replaces a file of that name
DosResult dos_create_new(const char* name);  // fails when the name exists
DosResult dos_read(uint16_t handle, void* buffer, uint16_t size);
DosResult dos_write(uint16_t handle, const void* data, uint16_t size);
DosResult dos_close(uint16_t handle);
DosResult dos_commit(uint16_t handle);  // DOS 3.3 on; earlier ones write at close
// Writes every buffer DOS holds to its disk, folder entries included (a disk
// cache hooked into DOS writes its own along); no result.
void dos_disk_reset();
DosResult dos_delete(const char* name);
DosResult dos_rename(const char* from, const char* to);  // fails when `to` exists
DosResult dos_get_attributes(const char* name);
DosResult dos_truename(const char* name, char (&canonical)[DOS_TRUENAME_CAPACITY]);

struct DosDate {
    uint16_t year;
    uint8_t month;
    uint8_t day;
};
DosDate dos_get_date();

// Device information of a handle (IOCTL 4400h): whether it is a device and
// whether it is the console's input.
struct DosDeviceInfo {
    bool ok;
    bool is_device;
    bool is_console_input;
};
DosDeviceInfo dos_device_info(uint16_t handle);

// One byte of memory outside the program's segment, below 1 MiB: the
// environment block, the BIOS area. ES is borrowed for the read.
uint8_t dos_far_read8(uint16_t segment, uint16_t offset);

uint8_t dos_read_char_no_echo();
// Whether a key is waiting (0 or 0xFF); DOS also looks for Ctrl-C here.
uint8_t dos_keyboard_status();
[[noreturn]] void dos_terminate(uint8_t code);

// Text screen: blank a window with an attribute, place the cursor on page 0.
void video_clear_window(uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom, uint8_t right);
void video_set_cursor(uint8_t row, uint8_t column);
