#include "base/out.h"
#include "eeprom/microwire.h"
#include "ops/eeprom_writes.h"
#include "ops/op_result.h"
#include "ops/word_ops.h"

uint16_t op_store_word(const AdapterRecord& record, uint16_t number, uint16_t offset, uint16_t value,
                       bool no_checksum) {
    bool written = op_write_eeprom_word(record.eeprom, offset, value);
    if (!no_checksum) {
        out_printf(MSG_UPDATING_CHECKSUM, number);
        written = op_update_checksum(record.eeprom) && written;
        out_text(MSG_DONE);
    }
    // Read after the checksum update, so that the line shows what the part
    // finally holds at this offset.
    const uint16_t read_back = eeprom_read_word(record.eeprom, offset);
    out_printf(MSG_WORD, number, offset, read_back);
    return written && read_back == value ? OP_OK : OP_WRITE_FAILED;
}
