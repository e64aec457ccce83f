// The command lines KESTON.EFI takes without a Shell, on the host: the
// split into words, the program's name in front, the limits that refuse a
// line whole, load options that are text and those that are not, the first
// line of KESTON.CMD, and the typed line's keys.
#include "platforms/efi/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platforms/efi/command_file.h"
#include "platforms/efi/line_editor.h"
#include "platforms/efi/load_options.h"

namespace {

constexpr const char* PROGRAM = "KESTON";
constexpr const char* IMAGE = "BOOTX64.EFI";

std::vector<std::string> words_of(const CommandLine& command) {
    std::vector<std::string> words;
    for (int i = 1; i < command.argc; ++i) words.emplace_back(command.argv[i]);
    return words;
}

CommandLine split(const std::string& line) {
    CommandLine command{};
    command_line_split(line.data(), line.size(), PROGRAM, IMAGE, command);
    return command;
}

struct SplitCase {
    const char* test_name;
    const char* line;
    std::vector<std::string> words;
};

const SplitCase SPLIT_CASES[] = {
    {"words", "-NIC=1 -DUMP", {"-NIC=1", "-DUMP"}},
    {"blanks_and_tabs", " \t-NIC=1 \t -A  LIST.TXT\t ", {"-NIC=1", "-A", "LIST.TXT"}},
    {"quotes_keep_blanks", "-A \"MY LIST.TXT\" -DUMP", {"-A", "MY LIST.TXT", "-DUMP"}},
    {"quotes_inside_a_word", "-A MY\" \"LIST.TXT", {"-A", "MY LIST.TXT"}},
    {"empty_quotes_are_an_empty_word", "\"\" -DUMP", {"", "-DUMP"}},
    {"unclosed_quote_runs_to_the_end", "-A \"MY LIST", {"-A", "MY LIST"}},
    {"name_with_extension", "KESTON.EFI -NIC=1", {"-NIC=1"}},
    {"name_as_path", "fs0:\\efi\\boot\\bootx64.efi -NIC=1", {"-NIC=1"}},
    {"name_alone_in_lower_case", "keston -?", {"-?"}},
    {"image_stem", "BootX64 -NIC=1", {"-NIC=1"}},
    {"any_efi_file_is_a_name", "LOADER.EFI -NIC=1", {"-NIC=1"}},
    {"name_only_first", "-NIC=1 KESTON", {"-NIC=1", "KESTON"}},
    {"name_alone", "KESTON.EFI", {}},
    {"other_first_word", "KESTONX IMAGE.TXT", {"KESTONX", "IMAGE.TXT"}},
};

class CommandLineSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(CommandLineSplit, GivesTheShellsArgumentList) {
    const SplitCase& c = GetParam();
    const CommandLine command = split(c.line);
    EXPECT_FALSE(command.too_long);
    EXPECT_FALSE(command.empty);
    EXPECT_STREQ(command.argv[0], PROGRAM);
    EXPECT_EQ(words_of(command), c.words);
    EXPECT_EQ(command.argv[command.argc], nullptr);
}

INSTANTIATE_TEST_SUITE_P(Lines, CommandLineSplit, ::testing::ValuesIn(SPLIT_CASES),
                         [](const ::testing::TestParamInfo<SplitCase>& case_info) {
                             return case_info.param.test_name;
                         });

TEST(CommandLineSplit, BlankLineIsEmpty) {
    for (const char* line : {"", "   ", "\t \t"}) {
        const CommandLine command = split(line);
        EXPECT_TRUE(command.empty) << '"' << line << '"';
        EXPECT_EQ(command.argc, 1);
        EXPECT_FALSE(command.too_long);
    }
}

std::string words(int count) {
    std::string line;
    for (int i = 0; i < count; ++i) line += i == 0 ? "-DUMP" : " -DUMP";
    return line;
}

// The longest argument text taken: `length` characters, blanks between
// words included.
std::string characters(size_t length) {
    std::string line = "-A ";
    line += std::string(length - line.size(), 'N');
    return line;
}

struct LimitCase {
    const char* test_name;
    std::string line;
    bool too_long;
};

const LimitCase LIMIT_CASES[] = {
    {"words_at_the_limit", words(EFI_MAX_ARGUMENTS), false},
    {"one_word_more", words(EFI_MAX_ARGUMENTS + 1), true},
    {"name_is_no_argument", "KESTON.EFI " + words(EFI_MAX_ARGUMENTS), false},
    {"characters_at_the_limit", characters(EFI_MAX_ARGUMENT_CHARS), false},
    {"one_character_more", characters(EFI_MAX_ARGUMENT_CHARS + 1), true},
    {"blanks_around_are_not_counted", "  KESTON  " + characters(EFI_MAX_ARGUMENT_CHARS) + "   ", false},
    {"blanks_between_are_counted", "-A  " + std::string(EFI_MAX_ARGUMENT_CHARS - 3, 'N'), true},
};

class CommandLineLimit : public ::testing::TestWithParam<LimitCase> {};

// A refused line leaves no word of it: the list is the program's name alone.
TEST_P(CommandLineLimit, RefusesTheWholeLine) {
    const LimitCase& c = GetParam();
    const CommandLine command = split(c.line);
    EXPECT_EQ(command.too_long, c.too_long);
    if (c.too_long) {
        EXPECT_EQ(command.argc, 1);
        EXPECT_EQ(command.argv[1], nullptr);
    } else {
        EXPECT_GT(command.argc, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Limits, CommandLineLimit, ::testing::ValuesIn(LIMIT_CASES),
                         [](const ::testing::TestParamInfo<LimitCase>& case_info) {
                             return case_info.param.test_name;
                         });

TEST(CommandLineLimit, WordsAtTheLimitAreKeptWhole) {
    const CommandLine command = split(characters(EFI_MAX_ARGUMENT_CHARS));
    ASSERT_EQ(command.argc, 3);
    EXPECT_EQ(std::string(command.argv[2]).size(), EFI_MAX_ARGUMENT_CHARS - 3);
}

std::vector<unsigned char> ucs2(const std::u16string& text, bool with_nul) {
    std::vector<unsigned char> bytes;
    for (char16_t c : text) {
        bytes.push_back(static_cast<unsigned char>(c & 0xFF));
        bytes.push_back(static_cast<unsigned char>(c >> 8));
    }
    if (with_nul) bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

struct OptionsCase {
    const char* test_name;
    std::vector<unsigned char> bytes;
    LoadOptionsText result;
    const char* text;
};

const OptionsCase OPTIONS_CASES[] = {
    {"text_with_nul", ucs2(u"-NIC=1 -DUMP", true), LOAD_OPTIONS_TEXT, "-NIC=1 -DUMP"},
    {"text_without_nul", ucs2(u"KESTON.EFI -NIC=1", false), LOAD_OPTIONS_TEXT, "KESTON.EFI -NIC=1"},
    {"stops_at_nul", ucs2(u"-DUMP\0\x8C3D", false), LOAD_OPTIONS_TEXT, "-DUMP"},
    {"tab_is_text", ucs2(u"-NIC=1\t-DUMP", true), LOAD_OPTIONS_TEXT, "-NIC=1\t-DUMP"},
    // A firmware boot entry's own data: a GUID's bytes.
    {"guid",
     {0x8a, 0x25, 0x5c, 0x9e, 0x4e, 0x0f, 0x2c, 0x4d, 0xa5, 0x6b, 0x31, 0x43, 0x47, 0x18, 0x3f, 0xd6},
     LOAD_OPTIONS_NONE,
     ""},
    {"ascii_bytes", {'-', 'N', 'I', 'C', '=', '1'}, LOAD_OPTIONS_NONE, ""},
    {"control_character", ucs2(u"-NIC=1\r\n", true), LOAD_OPTIONS_NONE, ""},
    {"beyond_ascii", ucs2(u"-A LIST\u00C4.TXT", true), LOAD_OPTIONS_NONE, ""},
    {"odd_size", {'-', 0, 'D'}, LOAD_OPTIONS_NONE, ""},
    {"nul_first", ucs2(u"", true), LOAD_OPTIONS_NONE, ""},
    {"none", {}, LOAD_OPTIONS_NONE, ""},
};

class LoadOptions : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(LoadOptions, TextOnlyCounts) {
    const OptionsCase& c = GetParam();
    char line[COMMAND_LINE_INPUT_CHARS + 1] = "";
    size_t length = 99;
    const void* data = c.bytes.empty() ? nullptr : c.bytes.data();
    EXPECT_EQ(load_options_text(data, c.bytes.size(), line, COMMAND_LINE_INPUT_CHARS, length), c.result);
    if (c.result == LOAD_OPTIONS_TEXT) {
        EXPECT_STREQ(line, c.text);
        EXPECT_EQ(length, std::string(c.text).size());
    }
}

INSTANTIATE_TEST_SUITE_P(Options, LoadOptions, ::testing::ValuesIn(OPTIONS_CASES),
                         [](const ::testing::TestParamInfo<OptionsCase>& case_info) {
                             return case_info.param.test_name;
                         });

// Options need not start at an even address.
TEST(LoadOptions, UnalignedTextIsRead) {
    std::vector<unsigned char> bytes = ucs2(u"-DUMP", true);
    bytes.insert(bytes.begin(), 0xEE);
    char line[16] = "";
    size_t length = 0;
    EXPECT_EQ(load_options_text(bytes.data() + 1, bytes.size() - 1, line, sizeof line - 1, length), LOAD_OPTIONS_TEXT);
    EXPECT_STREQ(line, "-DUMP");
}

TEST(LoadOptions, TextLongerThanTheLineIsTooLong) {
    const std::vector<unsigned char> bytes = ucs2(u"-NIC=1 -DUMP", true);
    char line[13] = "";
    size_t length = 0;
    EXPECT_EQ(load_options_text(bytes.data(), bytes.size(), line, 11, length), LOAD_OPTIONS_TOO_LONG);
    EXPECT_EQ(load_options_text(bytes.data(), bytes.size(), line, 12, length), LOAD_OPTIONS_TEXT);
    EXPECT_STREQ(line, "-NIC=1 -DUMP");
}

struct FileCase {
    const char* test_name;
    std::string bytes;
    size_t capacity;
    size_t length;
    bool refused;
};

const FileCase FILE_CASES[] = {
    {"cr_lf", "-NIC=1 -DUMP\r\nsecond line\r\n", 64, 12, false},
    {"lf", "-NIC=1\nsecond", 64, 6, false},
    {"ctrl_z", "-NIC=1\x1A\r\n", 64, 6, false},
    {"no_line_end", "-NIC=1", 64, 6, false},
    {"empty_file", "", 64, 0, false},
    {"empty_line", "\r\n-NIC=1\r\n", 64, 0, false},
    {"fills_the_room", "-NIC=1", 6, 6, false},
    {"longer_than_the_room", "-NIC=1 ", 6, 7, true},
    {"end_past_the_room", "-NIC=1 \r\n", 6, 7, true},
    {"nul_in_the_line", std::string("-NIC=1\0 -DUMP\r\n", 15), 64, 6, true},
};

class CommandFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(CommandFile, FirstLineOfDosText) {
    const FileCase& c = GetParam();
    const CommandFileLine line = command_file_line(c.bytes.data(), c.bytes.size(), c.capacity);
    EXPECT_EQ(line.refused, c.refused);
    if (!c.refused) {
        EXPECT_EQ(line.length, c.length);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, CommandFile, ::testing::ValuesIn(FILE_CASES),
                         [](const ::testing::TestParamInfo<FileCase>& case_info) { return case_info.param.test_name; });

// KESTON.CMD asks for a run only with arguments: a line that asks for
// nothing would run a plain listing, which passes.
struct TakeCase {
    const char* test_name;
    std::string bytes;
    bool asks;
    int argc;
    bool too_long;
};

const TakeCase TAKE_CASES[] = {
    {"arguments", "-NIC=1 -DUMP\r\n", true, 3, false},
    {"name_and_arguments", "keston -NIC=1\r\n\x1A", true, 2, false},
    {"empty_file", "", false, 1, false},
    {"ctrl_z_alone", "\x1A", false, 1, false},
    {"blank_first_line", "\r\n-NIC=1 -DUMP\r\n", false, 1, false},
    {"blanks_and_tabs", "  \t \r\n", false, 1, false},
    {"the_name_alone", "KESTON.EFI\r\n", false, 1, false},
    {"too_long", std::string(COMMAND_LINE_INPUT_CHARS + 1, 'a'), true, 1, true},
    {"nul", std::string("-NIC=1\0\r\n", 9), true, 1, true},
};

class CommandFileTake : public ::testing::TestWithParam<TakeCase> {};

TEST_P(CommandFileTake, RunsOnlyALineWithArguments) {
    const TakeCase& c = GetParam();
    CommandLine command;
    EXPECT_EQ(command_file_take(c.bytes.data(), c.bytes.size(), false, "KESTON", "BOOTX64.EFI", command), c.asks);
    EXPECT_EQ(command.argc, c.argc);
    EXPECT_EQ(command.too_long, c.too_long);
}

INSTANTIATE_TEST_SUITE_P(Files, CommandFileTake, ::testing::ValuesIn(TAKE_CASES),
                         [](const ::testing::TestParamInfo<TakeCase>& case_info) { return case_info.param.test_name; });

TEST(CommandFileTakeRead, AFileCutShortByAReadErrorIsRefused) {
    CommandLine command;
    EXPECT_TRUE(command_file_take("-NIC=1", 6, true, "KESTON", "BOOTX64.EFI", command));
    EXPECT_TRUE(command.too_long);
}

constexpr uint16_t BACKSPACE = 0x08;
constexpr uint16_t ENTER = 0x0D;

LineEditor& type(LineEditor& editor, const std::string& keys) {
    for (char key : keys) line_editor_key(editor, static_cast<uint8_t>(key));
    return editor;
}

TEST(LineEditor, BackspaceTakesTheLastCharacterOff) {
    LineEditor editor;
    line_editor_start(editor);
    type(editor, "-DUMQ");
    EXPECT_EQ(line_editor_key(editor, BACKSPACE), LINE_KEY_ERASED);
    type(editor, "P");
    EXPECT_STREQ(editor.text, "-DUMP");
    EXPECT_EQ(editor.length, 5u);
    EXPECT_EQ(line_editor_key(editor, ENTER), LINE_KEY_ENTER);
}

TEST(LineEditor, KeysThatAreNoCharactersChangeNothing) {
    LineEditor editor;
    line_editor_start(editor);
    EXPECT_EQ(line_editor_key(editor, BACKSPACE), LINE_KEY_IGNORED);
    for (uint16_t key : {0x0000, 0x0009, 0x000A, 0x001B, 0x007F, 0x00C4, 0x263A}) {
        EXPECT_EQ(line_editor_key(editor, key), LINE_KEY_IGNORED) << key;
    }
    EXPECT_EQ(editor.length, 0u);
    EXPECT_STREQ(editor.text, "");
}

TEST(LineEditor, TypingPastTheRoomIsRefusedNotCut) {
    LineEditor editor;
    line_editor_start(editor);
    type(editor, std::string(COMMAND_LINE_INPUT_CHARS, 'A'));
    EXPECT_FALSE(line_editor_overflowed(editor));
    EXPECT_EQ(line_editor_key(editor, 'B'), LINE_KEY_ADDED);
    EXPECT_EQ(line_editor_key(editor, 'C'), LINE_KEY_ADDED);
    EXPECT_TRUE(line_editor_overflowed(editor));
    // Taking back what went past the room gives the line that fitted.
    line_editor_key(editor, BACKSPACE);
    EXPECT_TRUE(line_editor_overflowed(editor));
    line_editor_key(editor, BACKSPACE);
    EXPECT_FALSE(line_editor_overflowed(editor));
    EXPECT_EQ(std::string(editor.text), std::string(COMMAND_LINE_INPUT_CHARS, 'A'));
    line_editor_key(editor, BACKSPACE);
    EXPECT_EQ(std::string(editor.text), std::string(COMMAND_LINE_INPUT_CHARS - 1, 'A'));
}

}  // namespace
