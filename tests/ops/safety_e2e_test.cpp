// Careless and hostile input, end to end: operands that are not numbers,
// address sources that contradict each other, failures that a later success
// must not hide, address lists used up or with long lines, an address log on
// a full disk, links planted where the log is written, names that two files
// match in different letter case, and files that are no regular files. Each
// case checks what the operator sees, the exit code, both cards' EEPROM
// words and the files left behind.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "ops_machine.h"

namespace ops_test {
namespace {

using nlohmann::json;
using testing_support::fix_checksum;
using testing_support::valid_image;

// What the folder holds before the run, besides plain files.
enum SpecialFile { NONE, FIFO, LINK_TO_DEV_ZERO, LINK_TO_PRECIOUS, DIRECTORY };

constexpr const char* ABSENT = "<absent>";
constexpr const char* PRESENT = "<present>";
constexpr const char* CARD_1_MAC = "024858000001";
constexpr const char* CARD_2_MAC = "024858000002";

struct SafetyCase {
    const char* name;
    std::vector<std::string> args;
    std::string tail;
    int exit_code;
    std::string mac_1;  // each card's address after the run
    std::string mac_2;
    std::map<std::string, std::string> files_before;
    std::map<std::string, std::string> files_after;  // ABSENT: no such file
    std::pair<std::string, SpecialFile> special = {"", NONE};
    std::pair<const char*, json> fault_1 = {nullptr, nullptr};  // a fault of card 1's EEPROM
    std::map<int, uint16_t> words_1 = {};                       // words of card 1 besides the address that change
    std::map<int, uint16_t> words_2 = {};
    std::optional<size_t> file_size_limit = std::nullopt;  // the disk is full beyond this many bytes of a file
};

void PrintTo(const SafetyCase& c, std::ostream* os) { *os << c.name; }

// The card's own words as an image file, so that only a failure shows.
std::string image_of(const Words& words) {
    std::string text;
    for (size_t i = 0; i < words.size(); ++i) {
        text += testing_support::hex(words[i]).substr(2) + (i % 8 == 7 ? "\r\n" : " ");
    }
    return text;
}

const std::string IMAGE = image_of(valid_image(64, 1));
// Another card's image: programming it would show in card 1's words.
const std::string OTHER_IMAGE = image_of(valid_image(64, 2));
const std::string BAD = "ERROR: Bad Parameter!\n";
const std::string CANNOT_OPEN = "File cannot be opened for reading\n";
const std::string IMAGE_DONE = "\n 1: Eeprom image (excluding MAC Address) updated successfully.";
const std::string OLD_LOG = "024858A00100\t6/14/1999\r\n";
const std::string RMA_LINE =
    "024858A00101  given as RMA replacement board to customer 4711, tested OK on bench 4 on 6/14/1999";
const std::string CARD_1_CHECKSUM = testing_support::hex(valid_image(64, 1).back()).substr(2);
const std::string NUL_LINE = std::string("024858A00101 \0 6/14/1999", 25);
const std::string PRECIOUS = "keep = me\r\n";
// A list far longer than the machine file, so that a file size limit
// between the two fills the disk while the log is written, and only then.
const std::string LONG_USED_LIST = [] {
    std::string list;
    for (int i = 0; i < 3000; ++i) list += "024858A0FFFF\t6/1/1999 tested\r\n";
    return list;
}();
constexpr size_t DISK_FULL_AT = 64 * 1024;

std::string updated(int adapter, const std::string& mac) {
    return "\n " + std::to_string(adapter) + ": Eeprom MAC Address updated to " + mac;
}

std::string word_line(int adapter, const char* offset, const char* value) {
    return " " + std::to_string(adapter) + "  Word 0x" + offset + " = 0x" + value + "\n";
}

const SafetyCase SAFETY_CASES[] = {
    // Numeric operands: one whole number of 16 bits, or nothing happens.
    {"offset_with_letter_o", {"-NIC=1", "-WW", "O5", "0x1234"}, BAD, 3, CARD_1_MAC, CARD_2_MAC, {}, {}},
    {"value_without_digits", {"-NIC=1", "-WW", "5", "zz"}, BAD, 3, CARD_1_MAC, CARD_2_MAC, {}, {}},
    {"offset_that_would_wrap_to_3", {"-NIC=1", "-WW", "65539", "0x1234"}, BAD, 3, CARD_1_MAC, CARD_2_MAC, {}, {}},
    {"value_beyond_16_bits", {"-NIC=1", "-WW", "5", "0x12345"}, BAD, 3, CARD_1_MAC, CARD_2_MAC, {}, {}},
    {"offset_with_trailing_text", {"-NIC=1", "-RW", "5x"}, BAD, 3, CARD_1_MAC, CARD_2_MAC, {}, {}},
    {"octal_with_an_eight", {"-NIC=1", "-SB", "08", "1"}, BAD, 3, CARD_1_MAC, CARD_2_MAC, {}, {}},
    {"negative_offset", {"-NIC=1", "-CB", "-1", "1"}, BAD, 3, CARD_1_MAC, CARD_2_MAC, {}, {}},
    {"bad_operand_after_good_switches",
     {"-ALL", "-BD", "-WW", "5", "1", "-SB", "5", "1x"},
     BAD,
     3,
     CARD_1_MAC,
     CARD_2_MAC,
     {},
     {}},
    {"octal_offset_and_hex_value",
     {"-NIC=1", "-WW", "010", "0xBEEF", "-NOCHKSUM"},
     word_line(1, "8", "BEEF"),
     0,
     CARD_1_MAC,
     CARD_2_MAC,
     {},
     {},
     {"", NONE},
     {nullptr, nullptr},
     {{8, 0xBEEF}}},
    // The checksum word asked for is rewritten by the checksum update; what
    // it must hold then is the checksum, and that is what it holds.
    {"write_of_the_checksum_word",
     {"-NIC=1", "-WW", "0x3F", "0x1234"},
     " 1  Updating checksum...Done.\n" + word_line(1, "3F", CARD_1_CHECKSUM.c_str()),
     0,
     CARD_1_MAC,
     CARD_2_MAC,
     {},
     {}},
    {"bits_set_in_the_checksum_word",
     {"-NIC=1", "-SB", "0x3F", "0x0001"},
     " 1  Updating checksum...Done.\n" + word_line(1, "3F", CARD_1_CHECKSUM.c_str()),
     0,
     CARD_1_MAC,
     CARD_2_MAC,
     {},
     {}},
    {"bits_cleared_in_the_checksum_word",
     {"-NIC=1", "-CB", "0x3F", "0xFFFF"},
     " 1  Updating checksum...Done.\n" + word_line(1, "3F", CARD_1_CHECKSUM.c_str()),
     0,
     CARD_1_MAC,
     CARD_2_MAC,
     {},
     {}},
    {"checksum_word_without_checksum_update",
     {"-NIC=1", "-WW", "0x3F", "0x1234", "-NOCHKSUM"},
     word_line(1, "3F", "1234"),
     0,
     CARD_1_MAC,
     CARD_2_MAC,
     {},
     {},
     {"", NONE},
     {nullptr, nullptr},
     {{0x3F, 0x1234}}},

    // Adapter numbers never wrap into a slot.
    {"nic_65537", {"-NIC=65537", "-WW", "5", "1"}, BAD, 3, CARD_1_MAC, CARD_2_MAC, {}, {}},
    {"nic_minus_65535", {"-NIC=-65535", "-WW", "5", "1"}, BAD, 3, CARD_1_MAC, CARD_2_MAC, {}, {}},
    {"nic_without_digits_is_adapter_0",
     {"-NIC=", "-WW", "5", "1"},
     "\n 0  ERROR: Adapter not found, EEPROM not accessed.",
     2,
     CARD_1_MAC,
     CARD_2_MAC,
     {},
     {}},

    // The later of "-MAC=" and an address file is the source.
    {"mac_then_file_named_like_an_address",
     {"-NIC=1", "-MAC=024858A00199", "-A", "024858A00150.txt"},
     "Mac address = 024858A00199\n" + updated(1, "024858A00111"),
     0,
     "024858A00111",
     CARD_2_MAC,
     {{"024858A00150.txt", "024858A00111\r\n"}},
     {{"eelog.dat", "024858A00111\t6/15/1999\r\n"}}},
    {"file_then_mac",
     {"-NIC=1", "-A", "024858A00150.txt", "-MAC=024858A00199"},
     "Mac address = 024858A00199\n" + updated(1, "024858A00199"),
     0,
     "024858A00199",
     CARD_2_MAC,
     {{"024858A00150.txt", "024858A00111\r\n"}},
     {{"eelog.dat", ABSENT}}},
    // A card gets one address in a run, from the later source, and no line is
    // dated but the one whose address went into the card.
    {"mac_then_image_and_file",
     {"-NIC=1", "-MAC=024858A00199", "factory.img", "024858A00150.txt"},
     "Mac address = 024858A00199\n" + IMAGE_DONE + updated(1, "024858A00111"),
     0,
     "024858A00111",
     CARD_2_MAC,
     {{"factory.img", IMAGE}, {"024858A00150.txt", "024858A00111\r\n024858A00112\r\n"}},
     {{"eelog.dat", "024858A00111\t6/15/1999\r\n024858A00112\r\n"}}},
    {"image_and_file_then_the_same_file",
     {"-NIC=1", "factory.img", "list.txt", "-A", "list.txt"},
     IMAGE_DONE + updated(1, "024858A00102"),
     0,
     "024858A00102",
     CARD_2_MAC,
     {{"factory.img", IMAGE}, {"list.txt", "024858A00102\r\n024858A00103\r\n"}},
     {{"eelog.dat", "024858A00102\t6/15/1999\r\n024858A00103\r\n"}}},
    {"image_and_mac_then_file",
     {"-NIC=1", "factory.img", "-MAC=024858A00199", "-A", "list.txt"},
     IMAGE_DONE + updated(1, "024858A00102"),
     0,
     "024858A00102",
     CARD_2_MAC,
     {{"factory.img", IMAGE}, {"list.txt", "024858A00102\r\n024858A00103\r\n"}},
     {{"eelog.dat", "024858A00102\t6/15/1999\r\n024858A00103\r\n"}}},
    {"image_and_file_then_mac",
     {"-NIC=1", "factory.img", "list.txt", "-MAC=024858A00199"},
     "Mac address = 024858A00199\n" + IMAGE_DONE + updated(1, "024858A00199"),
     0,
     "024858A00199",
     CARD_2_MAC,
     {{"factory.img", IMAGE}, {"list.txt", "024858A00102\r\n"}},
     {{"eelog.dat", ABSENT}}},

    // The first failure is the run's exit code; a card whose image failed
    // uses up no address.
    {"image_fails_on_a_stuck_bit",
     {"-NIC=1", "factory.img", "list.txt"},
     "Error: Writing EEPROM addr 0A failed.",
     6,
     CARD_1_MAC,
     CARD_2_MAC,
     {{"factory.img", IMAGE}, {"list.txt", "024858A00101\r\n"}},
     {{"eelog.dat", ABSENT}, {"list.txt", "024858A00101\r\n"}},
     {"", NONE},
     {"stuck_bits", {{"0x0A", "0x0001"}}},
     {{0x0A, 0x4021}}},
    {"image_missing",
     {"-ALL", "missing.img", "list.txt"},
     CANNOT_OPEN + CANNOT_OPEN,
     8,
     CARD_1_MAC,
     CARD_2_MAC,
     {{"list.txt", "024858A00101\r\n"}},
     {{"eelog.dat", ABSENT}}},
    {"write_fails_then_dump_succeeds",
     {"-NIC=1", "-WW", "5", "0x1234", "-DUMP"},
     "Error: Writing EEPROM addr 05 failed. 1  Updating checksum...Error: Writing EEPROM addr 3F failed.Done.\n" +
         word_line(1, "5", "0000") + "\n 1  Writing EEPROM image to file...Done.\n",
     6,
     CARD_1_MAC,
     CARD_2_MAC,
     {},
     {{"58000001.EEP", PRESENT}},
     {"", NONE},
     {"program_never_ends", true}},
    {"failure_on_card_1_then_success_on_card_2",
     {"-ALL", "-WW", "5", "0x1234"},
     "Error: Writing EEPROM addr 05 failed. 1  Updating checksum...Done.\n" + word_line(1, "5", "0000") +
         " 2  Updating checksum...Done.\n" + word_line(2, "5", "1234"),
     6,
     CARD_1_MAC,
     CARD_2_MAC,
     {},
     {},
     {"", NONE},
     {"write_protected", true},
     {},
     {{5, 0x1234}}},

    // No closing line for an address not programmed.
    {"list_used_up",
     {"-NIC=1", "-A", "list.txt"},
     "\n 1  ERROR: File <list.txt> has no unused address.",
     8,
     CARD_1_MAC,
     CARD_2_MAC,
     {{"list.txt", "024858A00101\t6/14/1999\r\n"}, {"eelog.dat", OLD_LOG}},
     {{"eelog.dat", OLD_LOG}}},
    {"list_used_up_by_the_first_card",
     {"-ALL", "-A", "list.txt"},
     updated(1, "024858A00102") + "\n 2  ERROR: File <list.txt> has no unused address.",
     8,
     "024858A00102",
     CARD_2_MAC,
     {{"list.txt", "024858A00101\t6/14/1999\r\n024858A00102\r\n"}},
     {{"eelog.dat", "024858A00101\t6/14/1999\r\n024858A00102\t6/15/1999\r\n"}}},
    // What the command line alone shows to be wrong is refused before
    // anything is written.
    {"mac_text_of_letters",
     {"-NIC=1", "-BD", "-MAC=ZZZZZZZZZZZZ"},
     "Mac address = ZZZZZZZZZZZZ\nERROR: MAC Address <ZZZZZZZZZZZZ> is not 12 hexadecimal digits.\n",
     8,
     CARD_1_MAC,
     CARD_2_MAC,
     {},
     {}},
    {"mac_text_after_an_image",
     {"-NIC=1", "other.img", "-MAC=024858A001XY"},
     "ERROR: MAC Address <024858A001XY> is not 12 hexadecimal digits.\n",
     8,
     CARD_1_MAC,
     CARD_2_MAC,
     {{"other.img", OTHER_IMAGE}},
     {}},
    {"offset_beyond_every_part_after_an_image",
     {"-NIC=1", "other.img", "list.txt", "-RW", "0x100"},
     BAD,
     3,
     CARD_1_MAC,
     CARD_2_MAC,
     {{"other.img", OTHER_IMAGE}, {"list.txt", "024858A00101\r\n"}},
     {{"eelog.dat", ABSENT}}},

    // A list line is the whole physical line.
    {"used_mark_past_column_79",
     {"-NIC=1", "-A", "list.txt"},
     updated(1, "024858A00102"),
     0,
     "024858A00102",
     CARD_2_MAC,
     {{"list.txt", RMA_LINE + "\r\n024858A00102\r\n"}},
     {{"eelog.dat", RMA_LINE + "\r\n024858A00102\t6/15/1999\r\n"}}},
    {"nul_before_the_date",
     {"-NIC=1", "-A", "list.txt"},
     updated(1, "024858A00102"),
     0,
     "024858A00102",
     CARD_2_MAC,
     {{"list.txt", NUL_LINE + "\r\n024858A00102\r\n"}},
     {{"eelog.dat", NUL_LINE + "\r\n024858A00102\t6/15/1999\r\n"}}},
    {"address_past_column_79_is_no_line_of_its_own",
     {"-NIC=1", "-A", "list.txt"},
     updated(1, "024858A00103"),
     0,
     "024858A00103",
     CARD_2_MAC,
     {{"list.txt", std::string(79, '-') + "024858A00102\r\n024858A00103\r\n"}},
     {{"eelog.dat", "\r\n024858A00103\t6/15/1999\r\n"}}},

    // The log is replaced only by a complete new one, written under a name
    // of the run's own, created new, never through a link.
    {"log_on_a_full_disk",
     {"-NIC=1", "-A", "list.txt"},
     "\n 1  ERROR: File <eelog.dat> Access Error.",
     8,
     CARD_1_MAC,
     CARD_2_MAC,
     {{"list.txt", LONG_USED_LIST + "024858A00101\r\n"}, {"eelog.dat", OLD_LOG}},
     {{"eelog.dat", OLD_LOG}},
     {"", NONE},
     {nullptr, nullptr},
     {},
     {},
     DISK_FULL_AT},
    {"link_planted_at_the_old_temporary_name",
     {"-NIC=1", "-A", "list.txt"},
     updated(1, "024858A00101"),
     0,
     "024858A00101",
     CARD_2_MAC,
     {{"list.txt", "024858A00101\r\n"}, {"eelog.dat", OLD_LOG}, {"precious.conf", PRECIOUS}},
     {{"eelog.dat", "024858A00101\t6/15/1999\r\n"}, {"precious.conf", PRECIOUS}},
     {"eelog.$$$", LINK_TO_PRECIOUS}},
    {"list_named_like_a_temporary",
     {"-NIC=1", "-A", "EELOG.$$$"},
     updated(1, "024858A00101"),
     0,
     "024858A00101",
     CARD_2_MAC,
     {{"eelog.$$$", "024858A00101\r\n"}, {"eelog.dat", OLD_LOG}},
     {{"eelog.dat", "024858A00101\t6/15/1999\r\n"}, {"eelog.$$$", "024858A00101\r\n"}}},
    {"old_log_replaced_whole",
     {"-NIC=1", "-A", "list.txt"},
     updated(1, "024858A00101"),
     0,
     "024858A00101",
     CARD_2_MAC,
     {{"list.txt", "024858A00101\r\n"}, {"eelog.dat", OLD_LOG + OLD_LOG + OLD_LOG}},
     {{"eelog.dat", "024858A00101\t6/15/1999\r\n"}}},
    // A log that a stopped run left only as its backup is the log again
    // before anything else: here it is the list, and advances.
    {"log_left_only_as_its_backup",
     {"-NIC=1", "-A", "eelog.dat"},
     updated(1, "024858A00101"),
     0,
     "024858A00101",
     CARD_2_MAC,
     {{"eelog.$bk", OLD_LOG + "024858A00101\r\n"}},
     {{"eelog.dat", OLD_LOG + "024858A00101\t6/15/1999\r\n"}, {"eelog.$bk", ABSENT}}},
    {"list_is_the_logs_backup",
     {"-NIC=1", "-A", "EELOG.$BK"},
     "ERROR: File <EELOG.$BK> is the address log's backup.\n",
     8,
     CARD_1_MAC,
     CARD_2_MAC,
     {{"eelog.$bk", "024858A00101\r\n"}, {"eelog.dat", OLD_LOG}},
     {{"eelog.$bk", "024858A00101\r\n"}, {"eelog.dat", OLD_LOG}}},

    // A name that two files match whatever their letter case opens neither:
    // which one it meant depends on how it was typed.
    {"image_in_two_letter_cases",
     {"-NIC=1", "factory.img", "list.txt"},
     CANNOT_OPEN,
     8,
     CARD_1_MAC,
     CARD_2_MAC,
     {{"factory.img", IMAGE}, {"FACTORY.IMG", OTHER_IMAGE}, {"list.txt", "024858A00101\r\n"}},
     {{"eelog.dat", ABSENT}}},
    {"image_switch_in_two_letter_cases",
     {"-NIC=1", "-D", "factory.img"},
     CANNOT_OPEN,
     8,
     CARD_1_MAC,
     CARD_2_MAC,
     {{"factory.img", IMAGE}, {"FACTORY.IMG", OTHER_IMAGE}},
     {}},
    {"image_in_a_folder_in_two_letter_cases",
     {"-NIC=1", "-D", "images/factory.img"},
     CANNOT_OPEN,
     8,
     CARD_1_MAC,
     CARD_2_MAC,
     {{"images/factory.img", OTHER_IMAGE}, {"IMAGES/factory.img", OTHER_IMAGE}},
     {}},
    {"list_in_two_letter_cases",
     {"-NIC=1", "-A", "list.txt"},
     CANNOT_OPEN,
     8,
     CARD_1_MAC,
     CARD_2_MAC,
     {{"list.txt", "024858A00101\r\n"}, {"List.Txt", "024858A00102\r\n"}},
     {{"eelog.dat", ABSENT}}},
    {"log_in_two_letter_cases",
     {"-NIC=1", "-A", "list.txt"},
     "\n 1  ERROR: File <eelog.dat> Access Error.",
     8,
     CARD_1_MAC,
     CARD_2_MAC,
     {{"list.txt", "024858A00101\r\n"}, {"eelog.dat", OLD_LOG}, {"EELOG.DAT", OLD_LOG + OLD_LOG}},
     {{"eelog.dat", OLD_LOG}, {"EELOG.DAT", OLD_LOG + OLD_LOG}}},
    {"dump_name_in_two_letter_cases",
     {"-NIC=1", "-DUMP"},
     "\n 1  ERROR: File <58000001.EEP> already exists.Done.\n",
     8,
     CARD_1_MAC,
     CARD_2_MAC,
     {{"58000001.eep", "A"}, {"58000001.Eep", "B"}},
     {{"58000001.eep", "A"}, {"58000001.Eep", "B"}, {"58000001.EEP", ABSENT}}},

    // Files that are no regular files are refused at once.
    {"address_file_is_a_fifo",
     {"-NIC=1", "-A", "list.txt"},
     CANNOT_OPEN,
     8,
     CARD_1_MAC,
     CARD_2_MAC,
     {},
     {{"eelog.dat", ABSENT}},
     {"list.txt", FIFO}},
    {"address_file_is_a_device",
     {"-NIC=1", "-A", "list.txt"},
     CANNOT_OPEN,
     8,
     CARD_1_MAC,
     CARD_2_MAC,
     {},
     {{"eelog.dat", ABSENT}},
     {"list.txt", LINK_TO_DEV_ZERO}},
    {"image_file_is_a_fifo",
     {"-NIC=1", "-D", "factory.img"},
     CANNOT_OPEN,
     8,
     CARD_1_MAC,
     CARD_2_MAC,
     {},
     {},
     {"factory.img", FIFO}},
    {"image_file_is_a_device",
     {"-NIC=1", "-D", "factory.img"},
     CANNOT_OPEN,
     8,
     CARD_1_MAC,
     CARD_2_MAC,
     {},
     {},
     {"factory.img", LINK_TO_DEV_ZERO}},
    {"image_file_is_a_directory",
     {"-NIC=1", "-D", "factory.img"},
     CANNOT_OPEN,
     8,
     CARD_1_MAC,
     CARD_2_MAC,
     {},
     {},
     {"factory.img", DIRECTORY}},
    {"image_fifo_with_an_address_file",
     {"-NIC=1", "factory.img", "list.txt"},
     CANNOT_OPEN,
     8,
     CARD_1_MAC,
     CARD_2_MAC,
     {{"list.txt", "024858A00101\r\n"}},
     {{"eelog.dat", ABSENT}},
     {"factory.img", FIFO}},
};

void make_special(const std::filesystem::path& folder, const std::pair<std::string, SpecialFile>& special) {
    const std::filesystem::path at = folder / special.first;
    switch (special.second) {
        case NONE: break;
        case FIFO: ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); break;
        case LINK_TO_DEV_ZERO: std::filesystem::create_symlink("/dev/zero", at); break;
        case LINK_TO_PRECIOUS: std::filesystem::create_symlink("precious.conf", at); break;
        case DIRECTORY: std::filesystem::create_directory(at); break;
    }
}

bool has_argument(const SafetyCase& c, const std::string& argument) {
    return std::find(c.args.begin(), c.args.end(), argument) != c.args.end();
}

// A card's words as the case expects them after the run: its address, the
// other words that change, and the checksum made good again after any change
// unless the case asks to leave it alone.
Words expected_card(const SafetyCase& c, uint8_t tag, const std::string& mac, const std::map<int, uint16_t>& changes) {
    Words words = valid_image(64, tag);
    const bool new_mac = mac_text(words) != mac;
    for (int k = 0; new_mac && k < 3; ++k) {
        const uint16_t low = static_cast<uint16_t>(std::stoul(mac.substr(4 * static_cast<size_t>(k), 2), nullptr, 16));
        const uint16_t high =
            static_cast<uint16_t>(std::stoul(mac.substr(4 * static_cast<size_t>(k) + 2, 2), nullptr, 16));
        words[static_cast<size_t>(k)] = static_cast<uint16_t>(low | high << 8);
    }
    for (const auto& [offset, value] : changes) words[static_cast<size_t>(offset)] = value;
    if (new_mac || (!changes.empty() && !has_argument(c, "-NOCHKSUM"))) fix_checksum(words);
    return words;
}

class SafetyTest : public OpsMachine, public ::testing::WithParamInterface<SafetyCase> {};

TEST_P(SafetyTest, NothingCorruptedHiddenOrLost) {
    const SafetyCase& c = GetParam();
    add_adapter(valid_image(64, 1));
    add_adapter(valid_image(64, 2));
    if (c.fault_1.first != nullptr) set_fault(0, c.fault_1.first, c.fault_1.second);
    for (const auto& [name, bytes] : c.files_before) {
        std::filesystem::create_directories((folder() / name).parent_path());
        write_file(name, bytes);
    }
    make_special(folder(), c.special);

    run(c.args, c.file_size_limit);
    EXPECT_EQ(tail(), c.tail);
    EXPECT_EQ(exit_code(), c.exit_code);
    EXPECT_EQ(mac_text(words(0)), c.mac_1);
    EXPECT_EQ(mac_text(words(1)), c.mac_2);
    EXPECT_EQ(words(0), expected_card(c, 1, c.mac_1, c.words_1));
    EXPECT_EQ(words(1), expected_card(c, 2, c.mac_2, c.words_2));
    for (const auto& [name, bytes] : c.files_after) {
        if (bytes == PRESENT) {
            EXPECT_TRUE(exists(name)) << name;
        } else if (bytes == ABSENT) {
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path(name)))) << name;
        } else {
            EXPECT_EQ(read_file(name), bytes) << name;
        }
    }
    // The log's own files are gone after any run, failed or not.
    for (const auto& entry : std::filesystem::directory_iterator(folder())) {
        const std::string name = entry.path().filename().string();
        const bool planted = c.files_before.count(name) != 0 || name == c.special.first;
        EXPECT_TRUE(planted || name.rfind("eelog.$", 0) != 0) << name << " left behind";
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, SafetyTest, ::testing::ValuesIn(SAFETY_CASES),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// A 128-word part (93C56) takes 8 address bits like a 256-word one but
// ignores the top bit: its words 128-255 are words 0-127 again. It is sized
// 128 everywhere, so no word is written or summed twice; a 256-word part
// whose halves read the same (a blank 93C66) is taken as 128 words by what
// only reads, and sized by an undone probe write before anything is written.
// Each case runs on one card and checks all of its words.
struct PartSizeCase {
    const char* name;
    Words card;  // the part, all of its words
    std::vector<std::string> args;
    std::string tail;
    int exit_code;
    std::map<int, uint16_t> changes;  // words that change, the checksum word apart
    int checksum_word;                // made good after the change; -1: left alone
    std::map<std::string, std::string> files_after = {};
    std::pair<const char*, nlohmann::json> fault = {nullptr, nullptr};
};

void PrintTo(const PartSizeCase& c, std::ostream* os) { *os << c.name; }

const Words SMALL_PART = valid_image(128, 1);
const Words BLANK_LARGE_PART(256, 0xFFFF);

// The dump file's text of these words.
std::string dump_of(const Words& words) {
    std::string text;
    for (size_t i = 0; i < words.size(); ++i) {
        text += testing_support::hex(words[i]).substr(2) + " ";
        if (i % 8 == 7) text += "\r\n";
    }
    return text;
}

// The checksum word a 128-word part with these changes gets.
std::string small_checksum_after(std::map<int, uint16_t> changes) {
    Words words = SMALL_PART;
    for (const auto& [offset, value] : changes) words[static_cast<size_t>(offset)] = value;
    fix_checksum(words);
    return testing_support::hex(words.back()).substr(2);
}

const std::string IMAGE_64 = image_of(valid_image(64, 1));

Words with_word(Words words, int offset, uint16_t value) {
    words[static_cast<size_t>(offset)] = value;
    return words;
}

const PartSizeCase PART_SIZE_CASES[] = {
    // The words a 256-word reading would have put over the MAC address and
    // the board number stay as they were.
    {"image_on_128_words",
     SMALL_PART,
     {"-NIC=1", "-D", "factory.img"},
     IMAGE_DONE,
     0,
     {{63, valid_image(64, 1)[63]}},
     127},
    {"boot_rom_off_on_128_words",
     SMALL_PART,
     {"-NIC=1", "-BD"},
     "\n 1   Disabling Boot ROM...Done.\n",
     0,
     {{0x0A, 0x4820}},
     127},
    {"address_on_128_words",
     SMALL_PART,
     {"-NIC=1", "-MAC=024858A00111"},
     "Mac address = 024858A00111\n" + updated(1, "024858A00111"),
     0,
     {{0, 0x4802}, {1, 0xA058}, {2, 0x1101}},
     127},
    {"word_0x80_of_128_words_is_refused",
     SMALL_PART,
     {"-NIC=1", "-WW", "0x80", "0x1111"},
     "\n 1  ERROR: Word 0x80 is outside the 128-word EEPROM, EEPROM not accessed.",
     3,
     {},
     -1},
    {"read_of_word_0x80_of_128_words_is_refused",
     SMALL_PART,
     {"-NIC=1", "-RW", "0x80"},
     "\n 1  ERROR: Word 0x80 is outside the 128-word EEPROM, EEPROM not accessed.",
     3,
     {},
     -1},
    {"checksum_word_of_128_words",
     SMALL_PART,
     {"-NIC=1", "-WW", "0x7F", "0x1234"},
     " 1  Updating checksum...Done.\n" + word_line(1, "7F", small_checksum_after({}).c_str()),
     0,
     {},
     127},
    // Without a checksum update only the probe's own word could show a
    // change: it is put back.
    {"word_without_checksum_on_128_words",
     SMALL_PART,
     {"-NIC=1", "-WW", "5", "0x1234", "-NOCHKSUM"},
     word_line(1, "5", "1234"),
     0,
     {{5, 0x1234}},
     -1},
    {"dump_of_128_words",
     SMALL_PART,
     {"-NIC=1", "-DUMP"},
     "\n 1  Writing EEPROM image to file...Done.\n",
     0,
     {},
     -1,
     {{"58000001.EEP", dump_of(SMALL_PART)}}},
    // A probe whose word will not take its old value back is a write that
    // failed, and the operation stops there.
    {"probe_word_that_will_not_clear_a_bit",
     SMALL_PART,
     {"-NIC=1", "-WW", "5", "0x1234", "-NOCHKSUM"},
     "Error: Writing EEPROM addr 7F failed.",
     6,
     {{127, SMALL_PART[127] | 1}},
     -1,
     {},
     {"stuck_bits", {{"0x7F", "0x0001"}}}},
    // A blank 256-word part: its equal halves are read as 128 words ...
    {"dump_of_a_blank_256_word_part",
     BLANK_LARGE_PART,
     {"-NIC=1", "-DUMP"},
     "\n 1  Writing EEPROM image to file...Done.\n",
     0,
     {},
     -1,
     {{"FFFFFFFF.EEP", dump_of(Words(128, 0xFFFF))}}},
    {"read_of_word_0x80_of_a_blank_256_word_part",
     BLANK_LARGE_PART,
     {"-NIC=1", "-RW", "0x80"},
     "\n 1  ERROR: Word 0x80 is outside the 128-word EEPROM, EEPROM not accessed.",
     3,
     {},
     -1},
    // ... and a write finds its 256 words first.
    {"write_of_word_0x80_of_a_blank_256_word_part",
     BLANK_LARGE_PART,
     {"-NIC=1", "-WW", "0x80", "0x1111"},
     " 1  Updating checksum...Done.\n" + word_line(1, "80", "1111"),
     0,
     {{0x80, 0x1111}},
     255},
    {"write_without_checksum_on_a_blank_256_word_part",
     BLANK_LARGE_PART,
     {"-NIC=1", "-WW", "0x80", "0x1111", "-NOCHKSUM"},
     word_line(1, "80", "1111"),
     0,
     {{0x80, 0x1111}},
     -1},
    // Sized by the write, the dump that follows has all 256 words.
    {"write_then_dump_of_a_blank_256_word_part",
     BLANK_LARGE_PART,
     {"-NIC=1", "-WW", "0x80", "0x1111", "-NOCHKSUM", "-DUMP"},
     word_line(1, "80", "1111") + "\n 1  Writing EEPROM image to file...Done.\n",
     0,
     {{0x80, 0x1111}},
     -1,
     {{"FFFFFFFF.EEP", dump_of(with_word(BLANK_LARGE_PART, 0x80, 0x1111))}}},
};

class PartSizeTest : public OpsMachine, public ::testing::WithParamInterface<PartSizeCase> {};

TEST_P(PartSizeTest, EveryWordIsWrittenOnceAndSummedOnce) {
    const PartSizeCase& c = GetParam();
    add_adapter(c.card);
    if (c.fault.first != nullptr) set_fault(0, c.fault.first, c.fault.second);
    write_file("factory.img", IMAGE_64);
    run(c.args);
    EXPECT_EQ(tail(), c.tail);
    EXPECT_EQ(exit_code(), c.exit_code);
    Words expected = c.card;
    for (const auto& [offset, value] : c.changes) expected[static_cast<size_t>(offset)] = value;
    if (c.checksum_word >= 0) {
        const Words summed(expected.begin(), expected.begin() + c.checksum_word + 1);
        expected[static_cast<size_t>(c.checksum_word)] =
            static_cast<uint16_t>(0xBABA - testing_support::word_sum(summed) + summed.back());
    }
    EXPECT_EQ(words(0), expected);
    for (const auto& [name, bytes] : c.files_after) EXPECT_EQ(read_file(name), bytes) << name;
}

INSTANTIATE_TEST_SUITE_P(Parts, PartSizeTest, ::testing::ValuesIn(PART_SIZE_CASES),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// The table shows what only reading can tell: 128 words for a 128-word part
// and for a 256-word part whose halves are equal, 256 once they differ.
TEST_F(OpsMachine, TableShowsEachPartsSize) {
    add_adapter(SMALL_PART);
    add_adapter(BLANK_LARGE_PART);
    add_adapter(valid_image(256, 3));
    const std::string& out = run({"-NIC=1"}).out;
    EXPECT_NE(out.find("024858000001     731001-004  128   " + small_checksum_after({})), std::string::npos) << out;
    EXPECT_NE(out.find("FFFFFFFFFFFF     FFFFFF-0FF  128   FFFF"), std::string::npos) << out;
    EXPECT_NE(
        out.find("024858000003     731001-004  256   " + testing_support::hex(valid_image(256, 3).back()).substr(2)),
        std::string::npos)
        << out;
}

}  // namespace
}  // namespace ops_test
