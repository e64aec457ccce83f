// Image files programmed through keston-sim: which words change, the lines
// printed, and the files that are refused before any word is written.
#include <filesystem>
#include <optional>

#include "ops_machine.h"

namespace ops_test {
namespace {

using testing_support::fix_checksum;
using testing_support::valid_image;
using testing_support::word_sum;

const std::string SUCCESS = "\n 1: Eeprom image (excluding MAC Address) updated successfully.";
const std::string FOLDER = "<folder>";  // the image "file" is a folder: no file to open

struct ImageCase {
    const char* name;
    int card_size;
    std::optional<std::string> file;  // none: no such file
    std::string tail;
    int exit_code;
    std::vector<uint16_t> image;  // the words 3 and on that the EEPROM holds afterwards; empty: unchanged
};

void PrintTo(const ImageCase& c, std::ostream* os) { *os << c.name; }

std::string numbers(int count, int first = 0) {
    std::string text;
    for (int i = first; i < first + count; ++i)
        text += testing_support::hex(static_cast<uint16_t>(i * 0x0101)).substr(2) + " ";
    return text;
}

std::vector<uint16_t> counting(int from, int to) {
    std::vector<uint16_t> words;
    for (int i = from; i < to; ++i) words.push_back(static_cast<uint16_t>(i * 0x0101));
    return words;
}

std::vector<uint16_t> example_words() {
    std::vector<uint16_t> words(60, 0);
    words[0] = 0x0203;
    words[1] = 0xFFFF;
    return words;
}

const ImageCase IMAGE_CASES[] = {
    {"example_file", 64, "; EEPROM image for the test bench\r\n0000 0000 0000 0203 FFFF\r\n", SUCCESS, 0,
     example_words()},
    {"empty_file_programs_zeros", 64, "", SUCCESS, 0, std::vector<uint16_t>(60, 0)},
    {"only_comments", 64, "; nothing\r\n;here\r\n", SUCCESS, 0, std::vector<uint16_t>(60, 0)},
    {"short_image_leaves_zeros_behind", 256, numbers(64), SUCCESS, 0,
     [] {
         std::vector<uint16_t> words = counting(3, 64);
         words.resize(252, 0);
         return words;
     }()},
    {"long_image_on_a_small_part", 64, numbers(256), SUCCESS, 0, counting(3, 63)},
    {"whole_256_word_image", 256, numbers(256), SUCCESS, 0, counting(3, 255)},
    {"missing_file", 64, std::nullopt, "File cannot be opened for reading\n", 8, {}},
    {"more_than_256_numbers", 64, numbers(257), "\n 1  ERROR: File <factory.img> holds more than 256 words.", 8, {}},
    // A directory is no file: it does not even open.
    {"file_is_a_directory", 64, FOLDER, "File cannot be opened for reading\n", 8, {}},
};

class ImageTest : public OpsMachine, public ::testing::WithParamInterface<ImageCase> {};

TEST_P(ImageTest, ProgramsEveryWordButTheMacAddressThenTheChecksum) {
    const ImageCase& c = GetParam();
    const Words card = valid_image(c.card_size);
    add_adapter(card);
    if (c.file == FOLDER) {
        std::filesystem::create_directory(path("factory.img"));
    } else if (c.file) {
        write_file("factory.img", *c.file);
    }
    run({"-NIC=1", "-D", "factory.img"});
    EXPECT_EQ(tail(), c.tail);
    EXPECT_EQ(exit_code(), c.exit_code);
    Words expected = card;
    if (!c.image.empty()) {
        ASSERT_EQ(c.image.size(), card.size() - 4);
        std::copy(c.image.begin(), c.image.end(), expected.begin() + 3);
        fix_checksum(expected);
    }
    EXPECT_EQ(words(0), expected);
}

INSTANTIATE_TEST_SUITE_P(Files, ImageTest, ::testing::ValuesIn(IMAGE_CASES),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(OpsMachine, ADumpProgramsAnotherCardWithTheSameImage) {
    Words source(256);
    for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint16_t>(0x9E37 * (i + 1));
    fix_checksum(source);
    add_adapter(source);
    add_adapter(valid_image(256, 2));
    const Words target = words(1);
    run({"-NIC=1", "-DUMP"});
    ASSERT_EQ(exit_code(), 0);
    const std::string dump_name = mac_text(source).substr(4) + ".EEP";
    ASSERT_TRUE(exists(dump_name)) << tail();

    run({"-NIC=2", "-D", dump_name});
    EXPECT_EQ(tail(), "\n 2: Eeprom image (excluding MAC Address) updated successfully.");
    const Words programmed = words(1);
    EXPECT_EQ(Words(programmed.begin(), programmed.begin() + 3), Words(target.begin(), target.begin() + 3));
    EXPECT_EQ(Words(programmed.begin() + 3, programmed.end() - 1), Words(source.begin() + 3, source.end() - 1));
    EXPECT_EQ(word_sum(programmed), 0xBABA);
}

}  // namespace
}  // namespace ops_test
