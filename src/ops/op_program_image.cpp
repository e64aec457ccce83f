#include "ops/op_program_image.h"

#include "base/out.h"
#include "formats/image_file.h"
#include "nic/eeprom_map.h"
#include "ops/eeprom_writes.h"
#include "ops/file_messages.h"
#include "ops/op_guard.h"
#include "ops/op_result.h"

namespace {

// Too large for the stack of a small machine.
TextReader reader;
ImageParser image;

uint16_t read_image(uint16_t number, const char* file_name) {
    if (!text_open_read(reader, file_name)) {
        out_text(MSG_CANNOT_OPEN);
        return OP_FILE_PROBLEM;
    }
    const ImageStatus status = image_parse(reader, image);
    text_close_read(reader);
    if (status == IMAGE_OK) return OP_OK;
    if (status == IMAGE_READ_ERROR) {
        out_printf(MSG_FILE_READ_ERROR, number, file_name);
    } else {
        out_printf(MSG_IMAGE_TOO_LONG, number, file_name, EEPROM_MAX_WORDS);
    }
    return OP_FILE_PROBLEM;
}

bool write_image(const EepromTarget& eeprom) {
    const int last = eeprom.size < EEPROM_MAX_WORDS ? eeprom.size : EEPROM_MAX_WORDS;
    const int count = last > WORD_IMAGE_FIRST ? last - WORD_IMAGE_FIRST : 0;
    return op_write_words_and_checksum(eeprom, WORD_IMAGE_FIRST, image.words + WORD_IMAGE_FIRST, count);
}

}  // namespace

uint16_t op_program_image(AdapterRecord& record, uint16_t number, const char* file_name) {
    const uint16_t checked = op_check_eeprom(record, number);
    if (checked != OP_OK) return checked;
    const uint16_t loaded = read_image(number, file_name);
    if (loaded != OP_OK) return loaded;
    const uint16_t prepared = op_prepare_write(record, number);
    if (prepared != OP_OK) return prepared;
    if (!write_image(record.eeprom)) return OP_WRITE_FAILED;
    out_text("\n");
    out_printf(MSG_IMAGE_DONE, number);
    return OP_OK;
}
