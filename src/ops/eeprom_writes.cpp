#include "ops/eeprom_writes.h"

#include "base/out.h"
#include "eeprom/checksum.h"
#include "eeprom/microwire.h"

bool op_write_eeprom_word(const EepromTarget& eeprom, uint16_t address, uint16_t value) {
    if (eeprom_write_word(eeprom, address, value)) return true;
    out_printf(MSG_WRITE_FAILED, address);
    return false;
}

bool op_update_checksum(const EepromTarget& eeprom, uint16_t* checksum) {
    if (eeprom_update_checksum(eeprom, checksum)) return true;
    // An EEPROM of unknown size has no checksum word to report.
    if (eeprom.size > 0) out_printf(MSG_WRITE_FAILED, eeprom.size - 1);
    return false;
}

bool op_write_words_and_checksum(const EepromTarget& eeprom, uint16_t first, const uint16_t* values, int count) {
    bool all_written = true;
    for (int k = 0; k < count; ++k) {
        const uint16_t address = static_cast<uint16_t>(first + k);
        if (!op_write_eeprom_word(eeprom, address, values[k])) all_written = false;
    }
    return op_update_checksum(eeprom) && all_written;
}
