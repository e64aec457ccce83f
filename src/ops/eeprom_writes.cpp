#include "ops/eeprom_writes.h"

#include "base/out.h"
#include "eeprom/checksum.h"
#include "eeprom/driver_words.h"
#include "eeprom/eeprom_parts.h"
#include "eeprom/eeprom_words.h"

namespace {

// Too large for the stack of a small machine.
bool took[EEPROM_MAX_WORDS];

// The words of a batch that are written before the checksum update. Through a
// driver only what changes in the end is written, and the checksum word at
// the end of the batch is what the update right after sets anyway.
int words_before_update(const EepromTarget& eeprom, uint16_t first, int count) {
    if (count > EEPROM_MAX_WORDS) count = EEPROM_MAX_WORDS;
    const bool ends_at_checksum = count > 0 && first + count == eeprom.size;
    return eeprom_moved_by_driver(eeprom) && ends_at_checksum ? count - 1 : count;
}

}  // namespace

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
    const int written = words_before_update(eeprom, first, count);
    eeprom_write_words(eeprom, first, values, static_cast<int16_t>(written), took);
    bool all_written = true;
    for (int k = 0; k < written; ++k) {
        if (took[k]) continue;
        out_printf(MSG_WRITE_FAILED, first + k);
        all_written = false;
    }
    return op_update_checksum(eeprom) && all_written;
}
