#include "base/out.h"
#include "eeprom/checksum.h"
#include "ops/op_result.h"
#include "ops/word_ops.h"

uint16_t op_store_word(const AdapterRecord& record, uint16_t number, uint16_t offset, uint16_t value,
                       bool no_checksum) {
    const EepromTarget eeprom = adapter_eeprom(record);
    bool written = eeprom_write_word(eeprom.control, eeprom.size, offset, value, eeprom.profile);
    if (!no_checksum) {
        out_printf(MSG_UPDATING_CHECKSUM, number);
        written = eeprom_update_checksum(eeprom) == OP_OK && written;
        out_text(MSG_DONE);
    }
    // Read after the checksum update, so that the line shows what the part
    // finally holds at this offset.
    uint16_t read_back = 0;
    eeprom_read_words(eeprom.control, eeprom.size, offset, &read_back, 1, eeprom.profile);
    out_printf(MSG_WORD, number, offset, read_back);
    return written && read_back == value ? OP_OK : OP_WRITE_FAILED;
}
