#include "ops/word_ops.h"

#include "base/out.h"
#include "eeprom/microwire.h"
#include "ops/eeprom_writes.h"
#include "ops/op_guard.h"
#include "ops/op_result.h"

uint16_t op_read_word(const AdapterRecord& record, uint16_t number, uint16_t offset) {
    // A read cannot harm the part, but the word of another offset shown under
    // this one would mislead: refused like a write.
    const uint16_t checked = op_check_word(record, number, offset);
    if (checked != OP_OK) return checked;
    out_printf(MSG_WORD, number, offset, eeprom_read_word(record.eeprom, offset));
    return OP_OK;
}

uint16_t op_write_word(AdapterRecord& record, uint16_t number, uint16_t offset, uint16_t value, bool no_checksum) {
    const uint16_t checked = op_prepare_word_write(record, number, offset);
    if (checked != OP_OK) return checked;
    return op_store_word(record, number, offset, value, no_checksum);
}

uint16_t op_change_bits(AdapterRecord& record, uint16_t number, uint16_t offset, uint16_t mask, BitChange change,
                        bool no_checksum) {
    const uint16_t checked = op_prepare_word_write(record, number, offset);
    if (checked != OP_OK) return checked;
    const uint16_t changed = bits_changed(eeprom_read_word(record.eeprom, offset), mask, change);
    // Written even when nothing changes: the operator asked for a write.
    return op_store_word(record, number, offset, changed, no_checksum);
}

uint16_t op_store_word(const AdapterRecord& record, uint16_t number, uint16_t offset, uint16_t value,
                       bool no_checksum) {
    bool written = op_write_eeprom_word(record.eeprom, offset, value);
    // What the word must hold in the end: the value, unless it is the
    // checksum word, which the update rewrites.
    uint16_t expected = value;
    if (!no_checksum) {
        out_printf(MSG_UPDATING_CHECKSUM, number);
        uint16_t checksum = 0;
        written = op_update_checksum(record.eeprom, &checksum) && written;
        if (offset == record.eeprom.size - 1) expected = checksum;
        out_text(MSG_DONE);
    }
    // Read after the checksum update, so that the line shows what the part
    // finally holds at this offset.
    const uint16_t read_back = eeprom_read_word(record.eeprom, offset);
    const bool holds = read_back == expected;
    // Every write took, yet the word is not what it must be: said like any
    // other word that did not program, never a failure without a word.
    if (written && !holds) out_printf(MSG_WRITE_FAILED, offset);
    out_printf(MSG_WORD, number, offset, read_back);
    return written && holds ? OP_OK : OP_WRITE_FAILED;
}
