// An adapter's EEPROM through its network driver, by the kernel's ethtool
// requests (SIOCETHTOOL): ETHTOOL_GDRVINFO names the driver and gives the
// EEPROM's length in bytes (eedump_len), ETHTOOL_GEEPROM reads bytes and
// answers with the driver's magic number, ETHTOOL_SEEPROM writes bytes when
// given that number back. The driver moves the words under its own locking,
// and the requests stay open to root under kernel lockdown. Words are pairs
// of bytes, the low byte first, as the part holds them.
#pragma once

#include <stddef.h>
#include <stdint.h>

constexpr size_t INTERFACE_NAME_CAPACITY = 16;  // IFNAMSIZ: 15 characters and the NUL
constexpr size_t ETHTOOL_DRIVER_CAPACITY = 32;  // as GDRVINFO gives it
// The longest request: the largest part, 256 words.
constexpr uint32_t ETHTOOL_EEPROM_MAX_BYTES = 512;

// One request on the named interface, `request` the ethtool structure with its
// data behind it: 0, or the error number the kernel answered with.
using EthtoolCall = int (*)(const char* interface, void* request);
// Replaces the kernel's answers, for a test's stand-in at the ioctl boundary;
// nullptr puts the kernel back.
void ethtool_set_call(EthtoolCall call);

struct EthtoolEeprom {
    char interface[INTERFACE_NAME_CAPACITY];
    char driver[ETHTOOL_DRIVER_CAPACITY];
    uint32_t bytes;    // the EEPROM's length as the driver gives it; 0: none
    uint32_t magic;    // what the driver's last read answered with
    bool magic_known;  // a read has answered since the interface was opened
};

// Asks the driver of `interface` for its name and its EEPROM's length: 0 or
// the error number.
int ethtool_eeprom_open(const char* interface, EthtoolEeprom& eeprom);
// Reads `count` words from word `first`. A driver may answer with fewer bytes
// than asked: the rest is asked for again, from the first word not complete.
// 0, or the error number (EIO for an answer without one whole word).
int ethtool_eeprom_read(EthtoolEeprom& eeprom, uint16_t first, uint16_t* words, uint16_t count);
// Writes `count` words from word `first` in one request, with the magic number
// of a read (one word is read first when none has answered yet): 0 or the
// error number.
int ethtool_eeprom_write(EthtoolEeprom& eeprom, uint16_t first, const uint16_t* words, uint16_t count);
