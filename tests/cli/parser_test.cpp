// Command lines against the options they leave, what they print and how the
// process ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expected_text.h"
#include "fake_console.h"
#include "options_text.h"

namespace {

constexpr int ACCEPTED = -1;  // parse_command_line returned to the driver
constexpr int EXIT_OK = 0;
constexpr int EXIT_BAD = 3;
constexpr int EXIT_FILE = 8;

struct ParserCase {
    const char* title;
    std::vector<std::string> arguments;
    std::string options;  // options_text of the options afterwards
    int exit_code;
    std::string output;
    uint8_t adapters = 2;
};

void PrintTo(const ParserCase& c, std::ostream* os) { *os << c.title; }

const std::string NAME_127(127, 'N');
const std::string NAME_128(128, 'N');
const std::string MAC_300(300, 'A');

std::string MAC_NOT_HEX(const std::string& text) {
    return "ERROR: MAC Address <" + text + "> is not 12 hexadecimal digits.\n";
}

// clang-format off
const ParserCase CASES[] = {
    {"NoArguments", {}, "", EXIT_OK, NO_ARGUMENTS},

    // Letter case, switch marks and unknown switches.
    {"LowerCaseSwitch", {"-be"}, "boot_rom_enable", ACCEPTED, ""},
    {"MixedCaseLongSwitch", {"-BootDisable"}, "boot_rom_disable", ACCEPTED, ""},
    {"ChecksumAndDump", {"-nochksum", "-DUMP"}, "dump no_checksum", ACCEPTED, ""},
    {"SlashSwitch", {"/ALL"}, "", EXIT_BAD, BAD_PARAMETER},
    {"SlashQuestionMark", {"/?"}, "", EXIT_BAD, BAD_PARAMETER},
    {"LoneDash", {"-"}, "", EXIT_BAD, BAD_PARAMETER},
    {"EmptyArgument", {""}, "", EXIT_BAD, BAD_PARAMETER},
    {"SwitchWithExtraLetter", {"-ALLX"}, "", EXIT_BAD, BAD_PARAMETER},
    {"ShortenedSwitch", {"-AL"}, "", EXIT_BAD, BAD_PARAMETER},
    {"SwitchWithTrailingBlank", {"-BE "}, "", EXIT_BAD, BAD_PARAMETER},
    {"BadSwitchAfterGoodOnes", {"-BE", "-XYZ", "-BD"}, "boot_rom_enable", EXIT_BAD, BAD_PARAMETER},
    {"DeviceSwitch", {"-DEVICE=7310"}, "", EXIT_BAD, BAD_PARAMETER},
    {"DeviceSwitchEmpty", {"-device="}, "", EXIT_BAD, BAD_PARAMETER},

    // Pairs: the later switch wins.
    {"EnableThenDisable", {"-BE", "-BD"}, "boot_rom_disable", ACCEPTED, ""},
    {"DisableThenEnable", {"-bd", "-be"}, "boot_rom_enable", ACCEPTED, ""},
    {"PairsAreIndependent", {"-WOLE", "-BD", "-WOLD", "-BE"}, "boot_rom_enable wol_disable", ACCEPTED, ""},

    // Adapter selection.
    {"AllAdapters", {"-all"}, "selected[0] selected[1] selected[2]", ACCEPTED, "", 3},
    {"AllOfEight", {"-ALL"}, "selected[0] selected[1] selected[2] selected[3] selected[4] selected[5] selected[6] "
                             "selected[7]", ACCEPTED, "", 8},
    {"NicAddsToAll", {"-ALL", "-NIC=5"}, "selected[0] selected[1] selected[4]", ACCEPTED, ""},
    {"NicsAddUp", {"-nic=1", "-NIC=8"}, "selected[0] selected[7]", ACCEPTED, ""},
    {"NicZeroNamesNoSlot", {"-NIC=0"}, "selected_below_slots", ACCEPTED, ""},
    {"NicNineNamesNoSlot", {"-NIC=9"}, "selected_above_slots", ACCEPTED, ""},
    {"NicTen", {"-NIC=10"}, "", EXIT_BAD, BAD_PARAMETER},
    {"NicMinusOne", {"-NIC=-1"}, "", EXIT_BAD, BAD_PARAMETER},
    // However it would wrap to 16 bits, a number outside 0..9 is refused.
    {"Nic65537Refused", {"-NIC=65537"}, "", EXIT_BAD, BAD_PARAMETER},
    {"Nic65536Refused", {"-NIC=65536"}, "", EXIT_BAD, BAD_PARAMETER},
    {"NicBeyond32BitsRefused", {"-NIC=99999999999999999999"}, "", EXIT_BAD, BAD_PARAMETER},
    {"Nic32768IsNegative", {"-NIC=32768"}, "", EXIT_BAD, BAD_PARAMETER},
    {"NicMinus65535Refused", {"-NIC=-65535"}, "", EXIT_BAD, BAD_PARAMETER},
    {"NicNoDigitsIsZero", {"-NIC="}, "selected_below_slots", ACCEPTED, ""},
    {"NicLetterFirst", {"-NIC=X3"}, "selected_below_slots", ACCEPTED, ""},
    {"NicBlanksSignAndTail", {"-NIC= \t+4X"}, "selected[3]", ACCEPTED, ""},
    {"NicBeyondAdapterCount", {"-NIC=5"}, "selected[4]", ACCEPTED, ""},
    {"NicWithoutEquals", {"-NIC3"}, "", EXIT_BAD, BAD_PARAMETER},

    // Word operations and their operands.
    {"ReadThenWrite", {"-RW", "5", "-WW", "6", "7"}, "write_word word_offset=6 word_value=7", ACCEPTED, ""},
    {"WriteThenRead", {"-WW", "6", "7", "-RW", "5"}, "read_word word_offset=5 word_value=7", ACCEPTED, ""},
    {"ClearThenSet", {"-cb", "1", "2", "-sb", "3", "4"}, "set_bits bits_offset=3 bits_mask=4", ACCEPTED, ""},
    {"SetThenClear", {"-SB", "3", "4", "-CB", "1", "2"}, "clear_bits bits_offset=1 bits_mask=2", ACCEPTED, ""},
    {"OctalOperand", {"-RW", "010"}, "read_word word_offset=8", ACCEPTED, ""},
    {"HexOperand", {"-RW", "0x10"}, "read_word word_offset=16", ACCEPTED, ""},
    {"HexOperandUpperX", {"-RW", "0X1f"}, "read_word word_offset=31", ACCEPTED, ""},
    {"DecimalOperand", {"-RW", "16"}, "read_word word_offset=16", ACCEPTED, ""},
    {"LargestOperands", {"-WW", "0xFF", "65535"}, "write_word word_offset=255 word_value=65535", ACCEPTED, ""},
    {"OctalLargest", {"-SB", "0377", "0177777"}, "set_bits bits_offset=255 bits_mask=65535", ACCEPTED, ""},
    // No part has a word 256: refused before any card is touched, not on the
    // card after the actions before it.
    {"OffsetBeyondEveryPart", {"-RW", "256"}, "read_word word_offset=256", EXIT_BAD, BAD_PARAMETER},
    {"BitsOffsetBeyondEveryPart", {"-CB", "0xFFFF", "1"}, "clear_bits bits_offset=65535", EXIT_BAD, BAD_PARAMETER},
    {"ZeroOperands", {"-CB", "0", "00"}, "clear_bits", ACCEPTED, ""},
    // An operand that is not one whole number of 16 bits is refused before
    // anything is done: read as something else it would name another word.
    {"OperandWithTrailingLetters", {"-RW", "12abc"}, "read_word", EXIT_BAD, BAD_PARAMETER},
    {"LetterOForZero", {"-WW", "O5", "0x1234"}, "write_word", EXIT_BAD, BAD_PARAMETER},
    {"OctalWithAnEight", {"-RW", "5", "-RW", "08"}, "read_word word_offset=5", EXIT_BAD, BAD_PARAMETER},
    {"HexPrefixWithoutDigits", {"-RW", "5", "-RW", "0x"}, "read_word word_offset=5", EXIT_BAD, BAD_PARAMETER},
    {"ValueWithoutDigits", {"-WW", "5", "zz"}, "write_word word_offset=5", EXIT_BAD, BAD_PARAMETER},
    {"EmptyOperand", {"-RW", ""}, "read_word", EXIT_BAD, BAD_PARAMETER},
    {"BlanksAndPlusSign", {"-RW", " \t\n+7"}, "read_word", EXIT_BAD, BAD_PARAMETER},
    {"TrailingBlank", {"-RW", "7 "}, "read_word", EXIT_BAD, BAD_PARAMETER},
    {"NegativeOperand", {"-WW", "-1", "5"}, "write_word", EXIT_BAD, BAD_PARAMETER},
    {"OffsetThatWouldWrap", {"-WW", "65539", "0x1234"}, "write_word", EXIT_BAD, BAD_PARAMETER},
    {"HexValueBeyond16Bits", {"-SB", "1", "0x10000"}, "set_bits bits_offset=1", EXIT_BAD, BAD_PARAMETER},
    {"OctalBeyond16Bits", {"-CB", "0200000", "1"}, "clear_bits", EXIT_BAD, BAD_PARAMETER},
    {"OperandBeyond32Bits", {"-WW", "4294967301", "1"}, "write_word", EXIT_BAD, BAD_PARAMETER},
    {"SwitchTakenAsOperand", {"-RW", "-ALL"}, "read_word", EXIT_BAD, BAD_PARAMETER},
    {"SlashSwitchTakenAsOperand", {"-CB", "/?", "-EXITCODES"}, "clear_bits", EXIT_BAD, BAD_PARAMETER},
    {"ClearMissingMask", {"-CB", "5"}, "clear_bits bits_offset=5", EXIT_BAD, HELP_PAGES},
    {"SetMissingBoth", {"-SB"}, "set_bits", EXIT_BAD, HELP_PAGES},
    {"ReadMissingOffset", {"-BE", "-rw"}, "read_word boot_rom_enable", EXIT_BAD, HELP_PAGES},
    {"WriteMissingValue", {"-WW", "0x0A"}, "write_word word_offset=10", EXIT_BAD, HELP_PAGES},

    // Help pages and exit-code page.
    {"QuestionMark", {"-?"}, "", EXIT_BAD, HELP_PAGES},
    {"HelpWord", {"-help"}, "", EXIT_BAD, HELP_PAGES},
    {"HelpBeforeBadSwitch", {"-?", "-XYZ"}, "", EXIT_BAD, HELP_PAGES},
    {"BadSwitchBeforeHelp", {"-XYZ", "-?"}, "", EXIT_BAD, BAD_PARAMETER},
    {"ExitCodes", {"-exitcodes"}, "", EXIT_OK, EXIT_CODE_PAGE},
    {"ExitCodesAfterSwitches", {"-BE", "-NIC=1", "-EXITCODES", "-XYZ"}, "selected[0] boot_rom_enable", EXIT_OK,
     EXIT_CODE_PAGE},
    {"ExitCodesBeforeHelp", {"-EXITCODES", "-?"}, "", EXIT_OK, EXIT_CODE_PAGE},
    {"HelpBeforeExitCodes", {"-HELP", "-EXITCODES"}, "", EXIT_BAD, HELP_PAGES},
    {"BadSwitchBeforeExitCodes", {"-XYZ", "-EXITCODES"}, "", EXIT_BAD, BAD_PARAMETER},
    {"ExitCodesAfterPositionalPair", {"img", "adr", "-EXITCODES"},
     "image_and_address address_with_image image_file=\"IMG\" address_operand=\"adr\"", EXIT_OK, EXIT_CODE_PAGE},

    // Address and image files.
    {"AddressFile", {"-A", "Addr.Txt"}, "address_only address_operand=\"Addr.Txt\"", ACCEPTED, ""},
    {"AddressFileLongSwitch", {"-address", "list"}, "address_only address_operand=\"list\"", ACCEPTED, ""},
    {"AddressFileMissing", {"-A"}, "address_only", EXIT_FILE, NO_ADDRESS_FILE},
    {"AddressFileIsSwitch", {"-A", "-BE"}, "address_only", EXIT_FILE, NO_ADDRESS_FILE},
    {"AddressFileWithSlash", {"-A", "/list"}, "address_only", EXIT_FILE, NO_ADDRESS_FILE},
    {"AddressFileEmpty", {"-A", ""}, "address_only", EXIT_FILE, NO_ADDRESS_FILE},
    {"ImageFile", {"-d", "Image.Eep"}, "data_only image_file=\"Image.Eep\"", ACCEPTED, ""},
    {"ImageFileLongSwitch", {"-DATA", "img"}, "data_only image_file=\"img\"", ACCEPTED, ""},
    {"ImageFileMissing", {"-D"}, "data_only", EXIT_FILE, NO_MAP_FILE},
    {"ImageFileIsSwitch", {"-D", "-A", "list"}, "data_only", EXIT_FILE, NO_MAP_FILE},
    {"AddressAndImage", {"-A", "a.txt", "-D", "i.txt"}, "address_only data_only image_file=\"i.txt\" "
                                                       "address_operand=\"a.txt\"", ACCEPTED, ""},

    // MAC address on the command line, standing alone.
    {"MacSwitch", {"-mac=00a0c9112233"},
     "address_only address_operand=\"00A0C9112233\" mac_from_command_line", ACCEPTED,
     "Mac address = 00A0C9112233\n"},
    {"MacTenCharacters", {"-MAC=0011223344"}, "address_operand=\"0011223344\"", EXIT_FILE,
     "Mac address = 0011223344\n" + MAC_LENGTH},
    {"MacThirteenCharacters", {"-MAC=0011223344556"}, "address_operand=\"0011223344556\"", EXIT_FILE,
     "Mac address = 0011223344556\n" + MAC_LENGTH},
    {"MacEmpty", {"-MAC="}, "", EXIT_FILE, "Mac address = \n" + MAC_LENGTH},
    // The later of "-MAC=" and an address file is the source: a file name is
    // never taken for MAC digits.
    {"MacThenAddressFile", {"-MAC=001122334455", "-A", "list.txt"}, "address_only address_operand=\"list.txt\"",
     ACCEPTED, "Mac address = 001122334455\n"},
    {"AddressFileThenMac", {"-A", "list.txt", "-MAC=001122334455"},
     "address_only address_operand=\"001122334455\" mac_from_command_line", ACCEPTED,
     "Mac address = 001122334455\n"},
    {"MacThenFileNamedLikeAnAddress", {"-MAC=024858A00199", "-A", "024858A00150.txt"},
     "address_only address_operand=\"024858A00150.txt\"", ACCEPTED, "Mac address = 024858A00199\n"},
    // One address a card: the later source programs it, in its own form's
    // place; the earlier form programs none.
    {"MacThenPair", {"-MAC=001122334455", "img", "list.txt"},
     "image_and_address address_with_image image_file=\"IMG\" address_operand=\"list.txt\"", ACCEPTED,
     "Mac address = 001122334455\n"},
    {"AddressFileThenPair", {"-A", "l1", "img", "l2"},
     "image_and_address address_with_image image_file=\"IMG\" address_operand=\"l2\"", ACCEPTED, ""},
    {"PairThenAddressFile", {"img", "l1", "-A", "l2"},
     "image_and_address address_only image_file=\"IMG\" address_operand=\"l2\"", ACCEPTED, ""},
    {"PairThenSameAddressFile", {"img", "list", "-A", "list"},
     "image_and_address address_only image_file=\"IMG\" address_operand=\"list\"", ACCEPTED, ""},
    {"PairThenMac", {"img", "l1", "-MAC=001122334455"},
     "image_and_address address_only image_file=\"IMG\" address_operand=\"001122334455\" mac_from_command_line",
     ACCEPTED, "Mac address = 001122334455\n"},
    {"MacPairThenAddressFile", {"img", "-MAC=001122334455", "-A", "l2"},
     "image_and_address address_only image_file=\"IMG\" address_operand=\"l2\"", ACCEPTED, ""},
    // MAC text that is no address is refused before any card is touched.
    {"MacNotHexadecimal", {"-MAC=02AB3C4D5EXY"}, "address_operand=\"02AB3C4D5EXY\"", EXIT_FILE,
     "Mac address = 02AB3C4D5EXY\n" + MAC_NOT_HEX("02AB3C4D5EXY")},
    {"PairWithMacNotHexadecimal", {"img", "-MAC=02ab3c4d5 6f"},
     "image_and_address image_file=\"IMG\" address_operand=\"02ab3c4d5 6f\"", EXIT_FILE,
     MAC_NOT_HEX("02ab3c4d5 6f")},
    {"MacOverlong", {"-MAC=" + MAC_300}, "address_operand=\"" + MAC_300.substr(0, 127) + "\"", EXIT_FILE,
     "Mac address = " + MAC_300 + "\n" + MAC_LENGTH},

    // Positional form.
    {"Pair", {"image.txt", "addr.txt"}, "image_and_address address_with_image image_file=\"IMAGE.TXT\" address_operand=\"addr.txt\"",
     ACCEPTED, ""},
    {"PairWithMac", {"img", "-mac=00a0c9112233"},
     "image_and_address address_with_image image_file=\"IMG\" address_operand=\"00a0c9112233\" "
     "mac_from_command_line", ACCEPTED, ""},
    {"PairWithShortMac", {"img", "-MAC=0011223344"},
     "image_and_address image_file=\"IMG\" address_operand=\"0011223344\"", EXIT_FILE, MAC_LENGTH},
    {"ImageAlone", {"img"}, "image_and_address image_file=\"IMG\"", EXIT_FILE, NO_MAP_FILE},
    {"ImageThenSwitch", {"img", "-A"}, "image_and_address image_file=\"IMG\"", EXIT_FILE, NO_MAP_OR_MAC},
    {"ImageThenSlash", {"img", "/addr"}, "image_and_address image_file=\"IMG\"", EXIT_FILE, NO_MAP_OR_MAC},
    {"ImageThenEmpty", {"img", ""}, "image_and_address image_file=\"IMG\"", EXIT_FILE, NO_MAP_OR_MAC},
    {"PairAmongSwitches", {"-ALL", "-BE", "dir/img.txt", "C:\\ADDR.TXT", "-DUMP"},
     "selected[0] image_and_address address_with_image dump boot_rom_enable image_file=\"DIR/IMG.TXT\" "
     "address_operand=\"C:\\ADDR.TXT\"", ACCEPTED, "", 1},
    {"SecondPairWins", {"a1", "b1", "a2", "b2"},
     "image_and_address address_with_image image_file=\"A2\" address_operand=\"b2\"", ACCEPTED, ""},
    {"MacPairThenFilePair", {"a1", "-MAC=001122334455", "a2", "b2"},
     "image_and_address address_with_image image_file=\"A2\" address_operand=\"b2\"", ACCEPTED, ""},
    {"FilePairThenMacPair", {"a1", "b1", "a2", "-MAC=001122334455"},
     "image_and_address address_with_image image_file=\"A2\" address_operand=\"001122334455\" "
     "mac_from_command_line", ACCEPTED, ""},
    {"PairThenImageAlone", {"a1", "b1", "a2"}, "image_and_address address_with_image image_file=\"A2\" address_operand=\"b1\"",
     EXIT_FILE, NO_MAP_FILE},

    // Names that do not fit the 127-character fields are refused, never cut.
    {"ImageName127", {NAME_127, "adr"},
     "image_and_address address_with_image image_file=\"" + NAME_127 + "\" address_operand=\"adr\"", ACCEPTED,
     ""},
    {"ImageName128", {NAME_128, "adr"}, "image_and_address", EXIT_FILE, NAME_TOO_LONG},
    {"AddressName128", {"img", NAME_128}, "image_and_address image_file=\"IMG\"", EXIT_FILE, NAME_TOO_LONG},
    {"AddressSwitchName128", {"-A", NAME_128}, "address_only", EXIT_FILE, NAME_TOO_LONG},
    {"ImageSwitchName127", {"-D", NAME_127}, "data_only image_file=\"" + NAME_127 + "\"", ACCEPTED, ""},
    {"ImageSwitchName128", {"-D", "old", "-D", NAME_128}, "data_only image_file=\"old\"", EXIT_FILE,
     NAME_TOO_LONG},
    {"PairMacOverlong", {"img", "-MAC=" + MAC_300},
     "image_and_address image_file=\"IMG\" address_operand=\"" + MAC_300.substr(0, 127) + "\"", EXIT_FILE,
     MAC_LENGTH},
};
// clang-format on

class ParserTable : public testing::TestWithParam<ParserCase> {};

TEST_P(ParserTable, OptionsOutputAndExit) {
    const ParserCase& c = GetParam();
    const ParseOutcome outcome = run_parser(c.arguments, c.adapters);
    EXPECT_EQ(outcome.returned, c.exit_code == ACCEPTED);
    if (c.exit_code != ACCEPTED) {
        EXPECT_EQ(outcome.exit_code, c.exit_code);
    }
    EXPECT_EQ(outcome.output, c.output);
    EXPECT_EQ(options_text(outcome.options), c.options);
}

INSTANTIATE_TEST_SUITE_P(CommandLines, ParserTable, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<ParserCase>& param) { return param.param.title; });

// Every spelling of every enable/disable switch sets its own flag and clears
// the other flag of its pair, which the opposite switch had set before.
struct PairCase {
    const char* switch_text;
    const char* opposite;
    const char* flag;
};

const PairCase PAIR_CASES[] = {
    {"-bootenable", "-BD", "boot_rom_enable"},
    {"-be", "-BOOTDISABLE", "boot_rom_enable"},
    {"-bootdisable", "-BE", "boot_rom_disable"},
    {"-bd", "-BOOTENABLE", "boot_rom_disable"},
    {"-woldisable", "-WOLE", "wol_disable"},
    {"-wold", "-WOLENABLE", "wol_disable"},
    {"-wolenable", "-WOLD", "wol_enable"},
    {"-wole", "-WOLDISABLE", "wol_enable"},
    {"-setupenable", "-STD", "setup_menu_enable"},
    {"-ste", "-SETUPDISABLE", "setup_menu_enable"},
    {"-setupdisable", "-STE", "setup_menu_disable"},
    {"-std", "-SETUPENABLE", "setup_menu_disable"},
    {"-titleenable", "-TLD", "title_message_enable"},
    {"-tle", "-TITLEDISABLE", "title_message_enable"},
    {"-titledisable", "-TLE", "title_message_disable"},
    {"-tld", "-TITLEENABLE", "title_message_disable"},
    {"-protocolenable", "-PROD", "protocol_select_enable"},
    {"-proe", "-PROTOCOLDISABLE", "protocol_select_enable"},
    {"-protocoldisable", "-PROE", "protocol_select_disable"},
    {"-prod", "-PROTOCOLENABLE", "protocol_select_disable"},
    {"-orderenable", "-ORDD", "boot_order_enable"},
    {"-orde", "-ORDERDISABLE", "boot_order_enable"},
    {"-orderdisable", "-ORDE", "boot_order_disable"},
    {"-ordd", "-ORDERENABLE", "boot_order_disable"},
    {"-lwsenable", "-LWSD", "legacy_wakeup_enable"},
    {"-lwse", "-LWSDISABLE", "legacy_wakeup_enable"},
    {"-lwsdisable", "-LWSE", "legacy_wakeup_disable"},
    {"-lwsd", "-LWSENABLE", "legacy_wakeup_disable"},
};

void PrintTo(const PairCase& c, std::ostream* os) { *os << c.opposite << " " << c.switch_text; }

class PairSwitches : public testing::TestWithParam<PairCase> {};

TEST_P(PairSwitches, LaterSwitchWins) {
    const PairCase& c = GetParam();
    const ParseOutcome outcome = run_parser({c.opposite, c.switch_text}, 1);
    ASSERT_TRUE(outcome.returned);
    EXPECT_EQ(options_text(outcome.options), c.flag);
    EXPECT_EQ(outcome.output, "");
}

INSTANTIATE_TEST_SUITE_P(AllSpellings, PairSwitches, testing::ValuesIn(PAIR_CASES));

// Switches and the image name of the positional form are upper-cased in
// place; operands, file names and the second positional argument keep their
// letters, and arguments after the end of parsing are never touched.
struct CaseChangeCase {
    std::vector<std::string> arguments;
    std::vector<std::string> after;
};

const CaseChangeCase CASE_CHANGE_CASES[] = {
    {{"-be", "-rw", "0xab"}, {"-BE", "-RW", "0xab"}},
    {{"-ww", "0xff", "0xee", "-nic=1"}, {"-WW", "0xff", "0xee", "-NIC=1"}},
    {{"image.img", "Addr.Txt"}, {"IMAGE.IMG", "Addr.Txt"}},
    {{"img", "-mac=00aabbccddee"}, {"IMG", "-mac=00aabbccddee"}},
    {{"-a", "Addr.Txt", "-data", "Img.Txt"}, {"-A", "Addr.Txt", "-DATA", "Img.Txt"}},
    {{"-mac=00aabbccddee"}, {"-MAC=00AABBCCDDEE"}},
    {{"-?", "-xyz"}, {"-?", "-xyz"}},
    {{"-xyz", "-be"}, {"-XYZ", "-be"}},
    {{"-x\xe9y\x7b"}, {"-X\xe9Y\x7b"}},
};

void PrintTo(const CaseChangeCase& c, std::ostream* os) {
    for (const std::string& argument : c.arguments) *os << '"' << argument << "\" ";
}

class UpperCaseInPlace : public testing::TestWithParam<CaseChangeCase> {};

TEST_P(UpperCaseInPlace, ArgumentsAfterParsing) {
    const CaseChangeCase& c = GetParam();
    EXPECT_EQ(run_parser(c.arguments, 2).arguments_after, c.after);
}

INSTANTIATE_TEST_SUITE_P(Arguments, UpperCaseInPlace, testing::ValuesIn(CASE_CHANGE_CASES));

}  // namespace
