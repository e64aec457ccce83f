#include "ops/op_guard.h"

#include "base/out.h"
#include "eeprom/part_size.h"
#include "ops/eeprom_writes.h"
#include "ops/op_result.h"

namespace {

uint16_t check_offset(const AdapterRecord& record, uint16_t number, uint16_t offset) {
    if (offset < record.eeprom.size) return OP_OK;
    out_printf(MSG_OFFSET_OUTSIDE, number, offset, record.eeprom.size);
    return OP_BAD_PARAMETER;
}

}  // namespace

uint16_t op_check_eeprom(const AdapterRecord& record, uint16_t number) {
    if (record.eeprom.size > 0) return OP_OK;
    out_printf(MSG_SIZE_UNKNOWN, number);
    return OP_READ_FAILED;
}

uint16_t op_check_word(const AdapterRecord& record, uint16_t number, uint16_t offset) {
    const uint16_t known = op_check_eeprom(record, number);
    if (known != OP_OK) return known;
    return check_offset(record, number, offset);
}

uint16_t op_prepare_write(AdapterRecord& record, uint16_t number) {
    const uint16_t known = op_check_eeprom(record, number);
    if (known != OP_OK) return known;
    if (eeprom_settle_size(record.eeprom)) return OP_OK;
    // The probe's word as the part addresses it: the word that took no
    // write, or the one whose old value could not be put back.
    out_printf(MSG_WRITE_FAILED, record.eeprom.size_unsettled ? SIZE_PROBE_WORD : record.eeprom.size - 1);
    return OP_WRITE_FAILED;
}

uint16_t op_prepare_word_write(AdapterRecord& record, uint16_t number, uint16_t offset) {
    const uint16_t prepared = op_prepare_write(record, number);
    if (prepared != OP_OK) return prepared;
    return check_offset(record, number, offset);
}
