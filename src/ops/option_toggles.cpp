#include "ops/option_toggles.h"

#include "eeprom/eeprom_words.h"
#include "ops/eeprom_writes.h"
#include "ops/op_guard.h"
#include "ops/op_result.h"

uint16_t op_toggle_option(AdapterRecord& record, uint16_t number, const OptionBit& row, OptionSetting setting) {
    const uint16_t checked = op_prepare_word_write(record, number, row.word);
    if (checked != OP_OK) return checked;
    const BitChange change =
        setting == OPTION_ENABLE ? row.when_enabled : (row.when_enabled == BITS_SET ? BITS_CLEAR : BITS_SET);
    const uint16_t word = bits_changed(eeprom_read_word(record.eeprom, row.word), row.mask, change);
    // Written even when unchanged, and the checksum always follows: a toggle
    // also repairs an EEPROM whose checksum word was wrong.
    const bool written = op_write_eeprom_word(record.eeprom, row.word, word);
    const bool checksum_written = op_update_checksum(record.eeprom);
    return written && checksum_written ? OP_OK : OP_WRITE_FAILED;
}
