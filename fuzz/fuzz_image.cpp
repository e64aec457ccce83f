// The image-file parser on arbitrary file contents. Besides crashes and
// accesses past the image: no more than 256 words, nothing beyond the last
// number, and the words of an accepted file, written out the way a dump
// writes them, read back as the same words (a dump is an image file).
#include <stddef.h>
#include <stdint.h>

#include <string>

#include "formats/image_file.h"
#include "formats/text_file.h"

namespace {

constexpr int DUMP_WORDS_PER_LINE = 8;

void require(bool condition) {
    if (!condition) __builtin_trap();
}

int collect(TextWriter& writer, const void* data, size_t size) {
    static_cast<std::string*>(writer.context)->append(static_cast<const char*>(data), size);
    return static_cast<int>(size);
}

std::string as_dump(const ImageParser& parser) {
    std::string bytes;
    static TextWriter writer;
    text_writer_to(writer, collect, &bytes);
    for (int i = 0; i < parser.count; ++i) {
        text_printf(writer, "%04X ", parser.words[i]);
        if (i % DUMP_WORDS_PER_LINE == DUMP_WORDS_PER_LINE - 1) text_write(writer, "\n");
    }
    require(text_flush(writer));
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ImageParser parsed;
    static ImageParser again;
    const ImageStatus status = image_parse_bytes(data, size, parsed);
    require(status == IMAGE_OK || status == IMAGE_TOO_MANY_WORDS);
    require(parsed.count <= EEPROM_MAX_WORDS);
    if (status != IMAGE_OK) return 0;
    for (int i = parsed.count; i < EEPROM_MAX_WORDS; ++i) require(parsed.words[i] == 0);

    const std::string dump = as_dump(parsed);
    require(image_parse_bytes(reinterpret_cast<const uint8_t*>(dump.data()), dump.size(), again) == IMAGE_OK);
    require(again.count == parsed.count);
    for (int i = 0; i < EEPROM_MAX_WORDS; ++i) require(again.words[i] == parsed.words[i]);
    return 0;
}
