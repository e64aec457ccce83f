#include "ops/op_program_image.h"

#include "base/out.h"
#include "eeprom/checksum.h"
#include "formats/image_file.h"
#include "ops/file_messages.h"
#include "ops/op_guard.h"
#include "ops/op_result.h"

namespace {

constexpr uint16_t FIRST_IMAGE_WORD = 3;  // words 0 to 2 hold the MAC address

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
    out_printf(status == IMAGE_READ_ERROR ? MSG_FILE_READ_ERROR : MSG_IMAGE_TOO_LONG, number, file_name);
    return OP_FILE_PROBLEM;
}

bool write_image(const EepromTarget& eeprom) {
    bool all_written = true;
    const int last = eeprom.size < IMAGE_WORDS ? eeprom.size : IMAGE_WORDS;
    for (int w = FIRST_IMAGE_WORD; w < last; ++w) {
        const uint16_t offset = static_cast<uint16_t>(w);
        // A word that fails does not stop the rest: the operator sees every
        // word that did not take.
        if (!eeprom_write_word(eeprom.control, eeprom.size, offset, image.words[w], eeprom.profile)) {
            all_written = false;
        }
    }
    return eeprom_update_checksum(eeprom) == OP_OK && all_written;
}

}  // namespace

uint16_t op_program_image(const AdapterRecord& record, uint16_t number, const char* file_name) {
    const uint16_t checked = op_check_eeprom(record, number);
    if (checked != OP_OK) return checked;
    const uint16_t loaded = read_image(number, file_name);
    if (loaded != OP_OK) return loaded;
    if (!write_image(adapter_eeprom(record))) return OP_WRITE_FAILED;
    out_text("\n");
    out_printf(MSG_IMAGE_DONE, number);
    return OP_OK;
}
