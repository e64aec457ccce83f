// Image files: a whole EEPROM as hexadecimal numbers in a text file, word 0
// first. Numbers are runs of hexadecimal digits separated by anything else;
// ';' starts a comment that runs to the end of its line, but swallows at most
// 79 characters (the line buffer the format was made for), and does not end
// a number it interrupts. A number with no separator after it before the end
// of the file is dropped.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "eeprom/eeprom_parts.h"
#include "formats/text_file.h"

constexpr uint8_t IMAGE_COMMENT_CHARS = 79;
// A number's value saturates here before its low 16 bits are taken, so any
// number above it gives 0xFFFF, however many digits it has.
constexpr uint32_t IMAGE_NUMBER_LIMIT = 0x7FFFFFFF;

enum ImageStatus : uint8_t {
    IMAGE_OK,
    IMAGE_TOO_MANY_WORDS,  // more numbers than any EEPROM has words
    IMAGE_READ_ERROR,      // the file could not be read to its end
};

struct ImageParser {
    uint16_t words[EEPROM_MAX_WORDS];  // zero where the file gives no number
    uint16_t count;                    // numbers stored so far
    uint32_t number;                   // value of the digits read so far
    bool in_number;
    uint8_t comment_left;  // characters the current comment may still swallow
    ImageStatus status;
};

void image_parser_start(ImageParser& parser);
// One character of the text. False once the file is refused.
bool image_parser_put(ImageParser& parser, uint8_t c);
// Parses the whole text. Stops at the first problem: the words are then not
// to be programmed.
ImageStatus image_parse(TextReader& reader, ImageParser& parser);
// The same for a file's bytes held in memory.
ImageStatus image_parse_bytes(const uint8_t* bytes, size_t size, ImageParser& parser);
