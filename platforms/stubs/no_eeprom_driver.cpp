// A system without network drivers that offer an adapter's EEPROM (DOS, the
// UEFI firmware, a machine without hardware): every EEPROM goes through its
// registers.
#include "platform/eeprom_driver.h"

bool driver_eeprom_find(uint16_t, uint16_t, uint16_t, DriverEeprom&) { return false; }
uint32_t driver_eeprom_bytes(int16_t) { return 0; }
bool driver_eeprom_read(int16_t, uint16_t, uint16_t*, uint16_t) { return false; }
DriverWriteStatus driver_eeprom_write(int16_t, uint16_t, const uint16_t*, uint16_t) { return DRIVER_REFUSED; }
void driver_eeprom_notice(int16_t, DriverNotice) {}
