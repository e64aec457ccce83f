// The EEPROM of an adapter that the operating system's network driver has:
// the provider DRIVER_WORDS moves its words through the driver
// (platform/eeprom_driver.h) and never touches the adapter's registers.
//
// A write through the driver changes only the words that differ from what the
// part holds, each run of neighbouring words in one request (one word a
// request for a driver that takes no more), and then reads back every word it
// was given: a word counts as written only when its request was taken and it
// reads back as meant.
#pragma once

#include <stdint.h>

#include "eeprom/eeprom_target.h"
#include "platform/eeprom_driver.h"

extern const EepromWordProvider DRIVER_WORDS;

// When this run moves the EEPROM of the PCI function through its driver:
// makes `eeprom` the driver's, with the size the driver gives when that is the
// size of a part (otherwise 0, as for a part that never answered), and
// returns true. False leaves `eeprom` alone.
bool eeprom_attach_driver(EepromTarget& eeprom, uint16_t bus, uint16_t device, uint16_t function);
bool eeprom_moved_by_driver(const EepromTarget& eeprom);
// The length the driver that moves `eeprom`'s words gives for it, in bytes,
// also one that is the size of no part; 0 for an EEPROM no driver moves.
uint32_t eeprom_driver_bytes(const EepromTarget& eeprom);
// Passes the notice on to the driver's backend; nothing for any other EEPROM.
void eeprom_driver_notice(const EepromTarget& eeprom, DriverNotice notice);
