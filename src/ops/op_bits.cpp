#include "eeprom/microwire.h"
#include "ops/op_guard.h"
#include "ops/op_result.h"
#include "ops/word_ops.h"

uint16_t op_change_bits(AdapterRecord& record, uint16_t number, uint16_t offset, uint16_t mask, BitChange change,
                        bool no_checksum) {
    const uint16_t checked = op_prepare_word_write(record, number, offset);
    if (checked != OP_OK) return checked;
    const uint16_t changed = bits_changed(eeprom_read_word(record.eeprom, offset), mask, change);
    // Written even when nothing changes: the operator asked for a write.
    return op_store_word(record, number, offset, changed, no_checksum);
}
