#include "ops/op_guard.h"

#include "base/out.h"
#include "ops/op_result.h"

uint16_t op_check_eeprom(const AdapterRecord& record, uint16_t number) {
    if (record.eeprom.size > 0) return OP_OK;
    out_printf(MSG_SIZE_UNKNOWN, number);
    return OP_READ_FAILED;
}

uint16_t op_check_word(const AdapterRecord& record, uint16_t number, uint16_t offset) {
    const uint16_t known = op_check_eeprom(record, number);
    if (known != OP_OK) return known;
    if (offset < record.eeprom.size) return OP_OK;
    out_printf(MSG_OFFSET_OUTSIDE, number, offset, record.eeprom.size);
    return OP_BAD_PARAMETER;
}
