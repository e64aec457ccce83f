#include "ops/op_guard.h"
#include "ops/op_result.h"
#include "ops/word_ops.h"

namespace {

enum BitChange { CLEAR_BITS, SET_BITS };

uint16_t change_bits(const AdapterRecord& record, uint16_t number, uint16_t offset, uint16_t mask, bool no_checksum,
                     BitChange change) {
    const uint16_t checked = op_check_word(record, number, offset);
    if (checked != OP_OK) return checked;
    uint16_t word = 0;
    eeprom_read_words(record.eeprom_control_address, record.eeprom_size, offset, &word, 1, record.access_profile);
    const uint16_t changed =
        change == SET_BITS ? static_cast<uint16_t>(word | mask) : static_cast<uint16_t>(word & ~mask);
    // Written even when nothing changes: the operator asked for a write.
    return op_store_word(record, number, offset, changed, no_checksum);
}

}  // namespace

uint16_t op_clear_bits(const AdapterRecord& record, uint16_t number, uint16_t offset, uint16_t mask, bool no_checksum) {
    return change_bits(record, number, offset, mask, no_checksum, CLEAR_BITS);
}

uint16_t op_set_bits(const AdapterRecord& record, uint16_t number, uint16_t offset, uint16_t mask, bool no_checksum) {
    return change_bits(record, number, offset, mask, no_checksum, SET_BITS);
}
