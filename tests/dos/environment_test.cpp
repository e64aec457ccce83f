// Finding a variable in a DOS environment block, read a byte at a time as the
// start-up reads the block from its own segment.
#include "environment.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

std::string block;  // the environment the reader serves

uint8_t block_byte(uint16_t offset) {
    return offset < block.size() ? static_cast<uint8_t>(block[offset]) : 0xFF;  // past the block: no end mark
}

using namespace std::string_literals;

struct EnvironmentCase {
    const char* name;
    std::string block;  // NUL-ended strings and the empty string after them
    EnvironmentLookup lookup;
    std::string value;
};

const EnvironmentCase ENVIRONMENT_CASES[] = {
    {"the first variable", "CMDLINE=KESTON -ALL\0PATH=A:\\\0\0"s, ENVIRONMENT_FOUND, "KESTON -ALL"},
    {"after other variables", "PATH=A:\\\0COMSPEC=A:\\COMMAND.COM\0CMDLINE=KESTON -ALL\0\0"s, ENVIRONMENT_FOUND,
     "KESTON -ALL"},
    {"an empty value", "CMDLINE=\0\0"s, ENVIRONMENT_FOUND, ""},
    {"a value holding '='", "CMDLINE=KESTON -NIC=1\0\0"s, ENVIRONMENT_FOUND, "KESTON -NIC=1"},
    {"a longer name that begins with it", "CMDLINEX=other\0CMDLINE=KESTON\0\0"s, ENVIRONMENT_FOUND, "KESTON"},
    {"a name that ends with it", "XCMDLINE=other\0\0"s, ENVIRONMENT_ABSENT, ""},
    {"a shorter name", "CMD=other\0\0"s, ENVIRONMENT_ABSENT, ""},
    {"the name in lower case", "cmdline=other\0\0"s, ENVIRONMENT_ABSENT, ""},
    {"the name in a value", "PATH=CMDLINE=other\0\0"s, ENVIRONMENT_ABSENT, ""},
    {"the name without '='", "CMDLINE\0\0"s, ENVIRONMENT_ABSENT, ""},
    {"an empty environment", "\0\0"s, ENVIRONMENT_ABSENT, ""},
    {"a value without its end", "PATH=A:\\\0CMDLINE=KESTON"s, ENVIRONMENT_TOO_LONG, ""},
    {"a value longer than the buffer", "CMDLINE="s + std::string(16, 'x') + "\0\0"s, ENVIRONMENT_TOO_LONG, ""},
    {"a value that just fits", "CMDLINE="s + std::string(15, 'x') + "\0\0"s, ENVIRONMENT_FOUND, std::string(15, 'x')},
};

constexpr size_t VALUE_CAPACITY = 16;

class EnvironmentCaseTest : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P(EnvironmentCaseTest, FindsTheVariableByItsWholeName) {
    const EnvironmentCase& c = GetParam();
    block = c.block;
    char value[VALUE_CAPACITY];
    const EnvironmentLookup lookup = environment_find(block_byte, "CMDLINE", value, sizeof value);
    EXPECT_EQ(lookup, c.lookup);
    if (lookup == ENVIRONMENT_FOUND) {
        EXPECT_EQ(std::string(value), c.value);
    }
}

INSTANTIATE_TEST_SUITE_P(Blocks, EnvironmentCaseTest, ::testing::ValuesIn(ENVIRONMENT_CASES),
                         [](const ::testing::TestParamInfo<EnvironmentCase>& case_info) {
                             std::string name;
                             for (const char c : std::string(case_info.param.name)) {
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

// A block that never ends is read no further than DOS lets an environment
// grow.
uint32_t highest_offset;
uint8_t endless_byte(uint16_t offset) {
    if (offset > highest_offset) highest_offset = offset;
    return 'x';
}

TEST(Environment, AnEndlessBlockIsReadOnlyToTheLimit) {
    highest_offset = 0;
    char value[VALUE_CAPACITY];
    EXPECT_EQ(environment_find(endless_byte, "CMDLINE", value, sizeof value), ENVIRONMENT_ABSENT);
    EXPECT_LT(highest_offset, ENVIRONMENT_LIMIT);
}

}  // namespace
