/*
 * Turns hexadecimal text into EEPROM words one character at a time. image_parse resets the parser,
 * then feeds it from a text reader until the text ends, a read fails or a character is refused.
 * All state between characters lies in ImageParser, and a word is stored only when a separator
 * ends its digits.
 */
#include "formats/image_file.h"

#include "base/hex_digits.h"

namespace {

constexpr uint8_t COMMENT_START = ';';
constexpr uint8_t LINE_END = '\n';
constexpr uint32_t HEX_BASE = 16;

uint32_t append_digit(uint32_t number, int digit) {
    const uint32_t value = static_cast<uint32_t>(digit);
    // Tests before multiplying, so the product cannot wrap: 0x7FFFFFF takes a further F and gives
    // 0x7FFFFFFF, while 0x8000000 saturates with any digit.
    if (number > (IMAGE_NUMBER_LIMIT - value) / HEX_BASE) return IMAGE_NUMBER_LIMIT;
    return number * HEX_BASE + value;
}

bool end_number(ImageParser& parser) {
    // A separator with no digits before it, as in a run of spaces, stores nothing.
    if (!parser.in_number) return true;
    if (parser.count == EEPROM_MAX_WORDS) {
        parser.status = IMAGE_TOO_MANY_WORDS;
        return false;
    }
    parser.words[parser.count++] = static_cast<uint16_t>(parser.number & 0xFFFF);
    parser.number = 0;
    parser.in_number = false;
    return true;
}

}  // namespace

void image_parser_start(ImageParser& parser) { parser = ImageParser{}; }

bool image_parser_put(ImageParser& parser, uint8_t c) {
    if (parser.status != IMAGE_OK) return false;
    if (parser.comment_left > 0) {
        --parser.comment_left;
        if (c == LINE_END) parser.comment_left = 0;
        return true;
    }
    // The pending number stays open: "12;x", a line feed and "34 " give the one word 0x1234.
    if (c == COMMENT_START) {
        parser.comment_left = IMAGE_COMMENT_CHARS;
        return true;
    }
    const int digit = hex_digit_value(static_cast<char>(c));
    if (digit == NOT_HEX) return end_number(parser);
    parser.number = append_digit(parser.number, digit);
    parser.in_number = true;
    return true;
}

ImageStatus image_parse(TextReader& reader, ImageParser& parser) {
    image_parser_start(parser);
    for (;;) {
        const int c = text_getc(reader);
        if (c == TEXT_END) break;
        if (c == TEXT_READ_ERROR) {
            parser.status = IMAGE_READ_ERROR;
            break;
        }
        if (!image_parser_put(parser, static_cast<uint8_t>(c))) break;
    }
    return parser.status;
}

ImageStatus image_parse_bytes(const uint8_t* bytes, size_t size, ImageParser& parser) {
    TextReader reader;
    text_reader_from_bytes(reader, bytes, size);
    return image_parse(reader, parser);
}
