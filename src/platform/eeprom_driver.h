// An adapter's EEPROM as the network driver of the operating system offers
// it. Where a driver has the adapter, the driver moves the words under its
// own locking and the program touches none of the adapter's registers; where
// the system keeps the registers to itself (a kernel in lockdown), it is the
// only way to the EEPROM. A backend without such drivers takes the stub in
// platforms/stubs/: no function has a driver.
#pragma once

#include <stdint.h>

// What the driver of one PCI function offers.
struct DriverEeprom {
    int16_t handle;  // the backend's number for it, for the calls below
    uint32_t bytes;  // the EEPROM's length as the driver gives it; 0: it reports none
};

// True when this run moves the EEPROM words of the PCI function through its
// driver; `found` then says which EEPROM and how long.
bool driver_eeprom_find(uint16_t bus, uint16_t device, uint16_t function, DriverEeprom& found);

// The EEPROM's length as the driver gives it, in bytes, whether or not it is
// the size of a part; 0 for a handle that is not one of `driver_eeprom_find`'s.
uint32_t driver_eeprom_bytes(int16_t handle);

// Reads `count` words from `first` (word addresses). False when the driver did
// not deliver all of them; the words are then not defined.
bool driver_eeprom_read(int16_t handle, uint16_t first, uint16_t* words, uint16_t count);

enum DriverWriteStatus : uint8_t {
    DRIVER_WRITTEN,         // the driver took the request
    DRIVER_TOO_MANY_WORDS,  // it refused a request of several words as such: one word a request may pass
    DRIVER_REFUSED,         // it refused the request, or failed
};
// Writes `count` words from `first` in one request.
DriverWriteStatus driver_eeprom_write(int16_t handle, uint16_t first, const uint16_t* words, uint16_t count);

enum DriverNotice : uint8_t {
    DRIVER_KEEPS_OLD_ADDRESS,  // the run changed the MAC address words, which the driver read when it took the card
    DRIVER_REWROTE_CHECKSUM,   // the driver rewrote the checksum word itself after a write the run made without it
};
// Tells the operator beside the run's own report (on standard error) what the
// driver does with what the run wrote.
void driver_eeprom_notice(int16_t handle, DriverNotice notice);
