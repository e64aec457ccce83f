// MAC addresses programmed through keston-sim, from the command line and from
// address files, with the log "eelog.dat".
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <thread>

#include "ops_machine.h"

namespace ops_test {
namespace {

using testing_support::fix_checksum;
using testing_support::valid_image;

const std::string EXAMPLE_LIST = "02AB3C4D5E6F\t6/14/1999\r\nAddresses\r\n02AB3C4D5E70 rack 2\r\n02AB3C4D5E71\r\n";

std::string updated(int adapter, const std::string& mac) {
    return "\n " + std::to_string(adapter) + ": Eeprom MAC Address updated to " + mac;
}

// The card with words 0 to 2 of this address and its checksum made good.
Words with_mac(Words card, uint16_t w0, uint16_t w1, uint16_t w2) {
    card[0] = w0;
    card[1] = w1;
    card[2] = w2;
    fix_checksum(card);
    return card;
}

TEST_F(OpsMachine, AddressLogExampleOfJune15th1999) {
    add_adapter(valid_image(64));
    write_file("list.txt", EXAMPLE_LIST);
    run({"-NIC=1", "-A", "list.txt"});
    EXPECT_EQ(tail(), updated(1, "02AB3C4D5E70"));
    EXPECT_EQ(exit_code(), 0);
    EXPECT_EQ(words(0), with_mac(valid_image(64), 0xAB02, 0x4D3C, 0x705E));
    EXPECT_EQ(read_file("eelog.dat"), "02AB3C4D5E6F\t6/14/1999\r\nAdd\r\n02AB3C4D5E70\t6/15/1999\r\n02AB3C4D5E71\r\n");
    EXPECT_EQ(read_file("list.txt"), EXAMPLE_LIST);
}

struct DateCase {
    const char* name;
    const char* date;
    const char* log;
};

void PrintTo(const DateCase& c, std::ostream* os) { *os << c.name; }

class AddressDateE2eTest : public OpsMachine, public ::testing::WithParamInterface<DateCase> {};

TEST_P(AddressDateE2eTest, TheLogCarriesTheMachinesDate) {
    add_adapter(valid_image(64));
    set_date(GetParam().date);
    write_file("list.txt", "02AB3C4D5E6F\r\n");
    run({"-NIC=1", "-A", "list.txt"});
    EXPECT_EQ(read_file("eelog.dat"), GetParam().log);
}

INSTANTIATE_TEST_SUITE_P(Dates, AddressDateE2eTest,
                         ::testing::Values(DateCase{"new_year_2000", "2000-01-01", "02AB3C4D5E6F\t1/1/2000\r\n"},
                                           DateCase{"new_years_eve_1999", "1999-12-31",
                                                    "02AB3C4D5E6F\t12/31/1999\r\n"}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

struct MacTextCase {
    const char* name;
    std::vector<std::string> args;
    std::string tail;
    Words after;
    int exit_code;
};

void PrintTo(const MacTextCase& c, std::ostream* os) { *os << c.name; }

const std::string IMAGE_DONE = "\n 1: Eeprom image (excluding MAC Address) updated successfully.";

const MacTextCase MAC_TEXT_CASES[] = {
    {"lower_case_after_an_image",
     {"-NIC=1", "factory.img", "-MAC=02ab3c4d5e6f"},
     IMAGE_DONE + updated(1, "02AB3C4D5E6F"),
     with_mac(valid_image(64), 0xAB02, 0x4D3C, 0x6F5E),
     0},
    {"alone",
     {"-NIC=1", "-MAC=0a1b2c3d4e5f"},
     "Mac address = 0A1B2C3D4E5F\n" + updated(1, "0A1B2C3D4E5F"),
     with_mac(valid_image(64), 0x1B0A, 0x3D2C, 0x5F4E),
     0},
    {"not_all_hexadecimal_programs_nothing",
     {"-NIC=1", "-MAC=02AB3C4D5EXY"},
     "Mac address = 02AB3C4D5EXY\nERROR: MAC Address <02AB3C4D5EXY> is not 12 hexadecimal digits.\n",
     valid_image(64),
     8},
};

class MacTextTest : public OpsMachine, public ::testing::WithParamInterface<MacTextCase> {};

TEST_P(MacTextTest, ProgramsWordsZeroToTwoAndShowsTheAddressReadBack) {
    add_adapter(valid_image(64));
    // An image of the card's own words, so that only the address changes.
    write_file("factory.img", "4802 0058 0100 0000 0000 0000 0000 0000 7310 0104 4020\r\n");
    run(GetParam().args);
    EXPECT_EQ(tail(), GetParam().tail);
    EXPECT_EQ(exit_code(), GetParam().exit_code);
    EXPECT_EQ(words(0), GetParam().after);
    EXPECT_FALSE(exists("eelog.dat"));
}

INSTANTIATE_TEST_SUITE_P(Texts, MacTextTest, ::testing::ValuesIn(MAC_TEXT_CASES),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(OpsMachine, EachCardOfARunTakesTheNextLine) {
    for (int tag = 1; tag <= 3; ++tag) add_adapter(valid_image(64, static_cast<uint8_t>(tag)));
    write_file("list.txt", "Addresses\r\n024858AA0001\r\n024858AA0002\r\n024858AA0003\r\n024858AA0004\r\n");
    run({"-ALL", "-A", "list.txt"});
    EXPECT_EQ(tail(), updated(1, "024858AA0001") + updated(2, "024858AA0002") + updated(3, "024858AA0003"));
    EXPECT_EQ(exit_code(), 0);
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(words(slot), with_mac(valid_image(64, static_cast<uint8_t>(slot + 1)), 0x4802, 0xAA58,
                                        static_cast<uint16_t>((slot + 1) << 8)));
    }
    const std::string log =
        "Add\r\n024858AA0001\t6/15/1999\r\n024858AA0002\t6/15/1999\r\n024858AA0003\t6/15/1999\r\n024858AA0004\r\n";
    EXPECT_EQ(read_file("eelog.dat"), log);

    // The log, kept under another name, is the next day's list.
    std::filesystem::rename(path("eelog.dat"), path("list2.txt"));
    set_date("1999-06-16");
    run({"-NIC=2", "-A", "list2.txt"});
    EXPECT_EQ(tail(), updated(2, "024858AA0004"));
    EXPECT_EQ(read_file("eelog.dat"),
              "Add\r\n024858AA0001\t6/15/1999\r\n024858AA0002\t6/15/1999\r\n024858AA0003\t6/15/1999\r\n"
              "024858AA0004\t6/16/1999\r\n");
}

// A list used up is an error the operator sees, not a card that leaves the
// bench with its old address; the log stays as it was.
TEST_F(OpsMachine, ListWithoutAFreeLineProgramsNothing) {
    add_adapter(valid_image(64));
    write_file("list.txt", "Addresses\r\n02AB 3C4D\r\n024858000009\tused 6/1/1999\r\n");
    write_file("eelog.dat", "OLD\r\n");
    run({"-NIC=1", "-A", "list.txt"});
    EXPECT_EQ(tail(), "\n 1  ERROR: File <list.txt> has no unused address.");
    EXPECT_EQ(exit_code(), 8);
    EXPECT_EQ(words(0), valid_image(64));
    EXPECT_EQ(read_file("eelog.dat"), "OLD\r\n");
}

// Lists that are refused before the log is created or anything programmed.
struct ListRefusalCase {
    const char* name;
    std::function<void(const std::filesystem::path& folder)> prepare;  // eelog.dat holds OLD_LOG already
    const char* list_name;
    std::string tail;
};

void PrintTo(const ListRefusalCase& c, std::ostream* os) { *os << c.name; }

const std::string OLD_LOG = "024858AA0001\t6/14/1999\r\n024858AA0002\r\n";

class ListRefusalTest : public OpsMachine, public ::testing::WithParamInterface<ListRefusalCase> {};

void no_preparation(const std::filesystem::path&) {}

const ListRefusalCase LIST_REFUSAL_CASES[] = {
    {"missing_list", no_preparation, "list.txt", "File cannot be opened for reading\n"},
    // A directory is no file: it does not even open.
    {"list_is_a_directory",
     [](const std::filesystem::path& folder) { std::filesystem::create_directory(folder / "list"); }, "list",
     "File cannot be opened for reading\n"},
};

TEST_P(ListRefusalTest, NothingIsProgrammedAndTheOldLogStays) {
    add_adapter(valid_image(64));
    write_file("eelog.dat", OLD_LOG);
    GetParam().prepare(folder());
    run({"-NIC=1", "-A", GetParam().list_name});
    EXPECT_EQ(tail(), GetParam().tail);
    EXPECT_EQ(exit_code(), 8);
    EXPECT_EQ(words(0), valid_image(64));
    EXPECT_EQ(read_file("eelog.dat"), OLD_LOG);
}

INSTANTIATE_TEST_SUITE_P(Lists, ListRefusalTest, ::testing::ValuesIn(LIST_REFUSAL_CASES),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// The log is the list that advances: each run reads it to its end, dates the
// line it takes in a new log and renames that over it, so the next card gets
// the next address, however the name of the log is written.
struct LogAsListCase {
    const char* name;
    std::function<void(const std::filesystem::path& folder)> prepare;
    const char* list_name;
};

void PrintTo(const LogAsListCase& c, std::ostream* os) { *os << c.name; }

class LogAsListTest : public OpsMachine, public ::testing::WithParamInterface<LogAsListCase> {};

const LogAsListCase LOG_AS_LIST_CASES[] = {
    {"as_named", no_preparation, "eelog.dat"},
    {"in_capitals", no_preparation, "EELOG.DAT"},
    {"with_a_path", [](const std::filesystem::path& folder) { std::filesystem::create_directory(folder / "sub"); },
     "sub/../Eelog.Dat"},
    {"through_a_link",
     [](const std::filesystem::path& folder) { std::filesystem::create_symlink("eelog.dat", folder / "list.lnk"); },
     "list.lnk"},
};

TEST_P(LogAsListTest, EachRunTakesTheNextLine) {
    add_adapter(valid_image(64));
    write_file("eelog.dat", OLD_LOG);
    GetParam().prepare(folder());
    run({"-NIC=1", "-A", GetParam().list_name});
    EXPECT_EQ(tail(), updated(1, "024858AA0002"));
    EXPECT_EQ(exit_code(), 0);
    EXPECT_EQ(read_file("eelog.dat"), "024858AA0001\t6/14/1999\r\n024858AA0002\t6/15/1999\r\n");

    // The next card, the next day: the list is used up, and says so.
    set_date("1999-06-16");
    run({"-NIC=1", "-A", GetParam().list_name});
    EXPECT_EQ(tail(), "\n 1  ERROR: File <" + std::string(GetParam().list_name) + "> has no unused address.");
    EXPECT_EQ(exit_code(), 8);
    EXPECT_EQ(words(0), with_mac(valid_image(64), 0x4802, 0xAA58, 0x0200));
    EXPECT_EQ(read_file("eelog.dat"), "024858AA0001\t6/14/1999\r\n024858AA0002\t6/15/1999\r\n");
    for (const auto& entry : std::filesystem::directory_iterator(folder())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "eelog.dat" || name == "machine.json" || name == "sub" || name == "list.lnk") << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Names, LogAsListTest, ::testing::ValuesIn(LOG_AS_LIST_CASES),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Every card of a run takes the next line of the log, and no line twice.
TEST_F(OpsMachine, CardsOfOneRunTakeSuccessiveLinesOfTheLog) {
    for (int tag = 1; tag <= 3; ++tag) add_adapter(valid_image(64, static_cast<uint8_t>(tag)));
    write_file("eelog.dat", "024858AA0001\t6/14/1999\r\n024858AA0002\r\n024858AA0003\r\n024858AA0004\r\n");
    write_file("factory.img", "");
    run({"-ALL", "factory.img", "eelog.dat"});
    EXPECT_EQ(exit_code(), 0);
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(mac_text(words(slot)), "024858AA000" + std::to_string(slot + 2));
    EXPECT_EQ(read_file("eelog.dat"),
              "024858AA0001\t6/14/1999\r\n024858AA0002\t6/15/1999\r\n024858AA0003\t6/15/1999\r\n"
              "024858AA0004\t6/15/1999\r\n");
}

// Another run that takes from the list holds it (flock) from its read to
// its end: this run waits a few seconds for it, then is refused before it
// writes anything, image included.
class HeldListTest : public OpsMachine {
   protected:
    void SetUp() override {
        add_adapter(valid_image(64));
        write_file("other.img", "0000 0000 0000 1111 2222\r\n");
        write_file("list.txt", "024858AA0001\r\n");
        holder_ = open(path("list.txt").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(holder_, 0);
        ASSERT_EQ(flock(holder_, LOCK_EX), 0);
    }
    void TearDown() override {
        if (holder_ >= 0) close(holder_);
    }
    void let_go() {
        close(holder_);
        holder_ = -1;
    }

    int holder_ = -1;
};

TEST_F(HeldListTest, ARunThatFindsTheListHeldIsRefusedWithinSeconds) {
    const auto start = std::chrono::steady_clock::now();
    run({"-NIC=1", "other.img", "list.txt"});
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(tail(), "ERROR: File <list.txt> is in use by another run.\n");
    EXPECT_EQ(exit_code(), 8);
    EXPECT_EQ(words(0), valid_image(64));
    EXPECT_FALSE(exists("eelog.dat"));
    EXPECT_GE(waited, 3.0);
    EXPECT_LT(waited, 15.0);
}

TEST_F(HeldListTest, AListLetGoWhileTheRunWaitsIsTaken) {
    std::thread holder([this] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        let_go();
    });
    run({"-NIC=1", "-A", "list.txt"});
    holder.join();
    EXPECT_EQ(tail(), updated(1, "024858AA0001"));
    EXPECT_EQ(exit_code(), 0);
}

// Runs started together on one list, each on a PC of its own (the built-in
// one, not written back): each takes a line no other run took, and the log
// dates every line taken.
TEST_F(OpsMachine, RunsStartedTogetherOnTheLogNeverShareAnAddress) {
    constexpr int RUNS = 8;
    std::string list;
    for (int line = 1; line <= RUNS + 2; ++line) list += "024858AA00" + std::to_string(10 + line) + "\r\n";
    write_file("eelog.dat", list);
    std::vector<testing_support::ProcessResult> results(RUNS);
    std::vector<std::thread> runs;
    for (int i = 0; i < RUNS; ++i) {
        runs.emplace_back([this, &results, i] {
            results[static_cast<size_t>(i)] = testing_support::run_process(
                KESTON_SIM_PATH, {"--", "-NIC=1", "-A", "eelog.dat"}, std::nullopt, folder().string());
        });
    }
    for (std::thread& run : runs) run.join();
    std::set<std::string> given;
    for (const testing_support::ProcessResult& result : results) {
        EXPECT_EQ(result.exit_code, 0) << result.out;
        const std::string tail_text = after_table(result.out);
        given.insert(tail_text.substr(tail_text.size() - 12));
    }
    EXPECT_EQ(given.size(), static_cast<size_t>(RUNS));
    const std::string log = read_file("eelog.dat");
    size_t dated = 0;
    for (size_t at = log.find("\t"); at != std::string::npos; at = log.find("\t", at + 1)) ++dated;
    EXPECT_EQ(dated, static_cast<size_t>(RUNS)) << log;
    for (const std::string& mac : given) EXPECT_NE(log.find(mac + "\t"), std::string::npos) << mac;
}

// Bench PCs that share one list reach it through a link: each run's new
// list is written beside the file the link leads to and takes its name, so
// the shared list advances and the link stays a link.
TEST_F(OpsMachine, AListReachedThroughALinkAdvancesWhereItLives) {
    add_adapter(valid_image(64));
    std::filesystem::create_directory(path("share"));
    write_file("share/eelog.dat", OLD_LOG);
    std::filesystem::create_symlink("share/eelog.dat", path("eelog.dat"));
    run({"-NIC=1", "-A", "eelog.dat"});
    EXPECT_EQ(tail(), updated(1, "024858AA0002"));
    EXPECT_EQ(exit_code(), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(path("eelog.dat")));
    EXPECT_EQ(read_file("share/eelog.dat"), "024858AA0001\t6/14/1999\r\n024858AA0002\t6/15/1999\r\n");
    for (const auto& entry : std::filesystem::directory_iterator(path("share"))) {
        EXPECT_EQ(entry.path().filename(), "eelog.dat") << "nothing left beside the shared list";
    }

    // Another bench, the same link: the list is used up for it too.
    run({"-NIC=1", "-A", "EELOG.DAT"});
    EXPECT_EQ(tail(), "\n 1  ERROR: File <EELOG.DAT> has no unused address.");
    EXPECT_EQ(exit_code(), 8);
}

// A list of two hard links: a new list could take the place of one name
// only, and the other would hand out the same address again. Refused before
// anything is written, the image included, with the log's message and a
// line on standard error that says why.
TEST_F(OpsMachine, AListOfTwoHardLinksIsRefused) {
    add_adapter(valid_image(64));
    std::filesystem::create_directory(path("share"));
    write_file("share/eelog.dat", OLD_LOG);
    std::filesystem::create_hard_link(path("share/eelog.dat"), path("eelog.dat"));
    write_file("other.img", "0000 0000 0000 1111 2222\r\n");
    run({"-NIC=1", "other.img", "eelog.dat"});
    EXPECT_EQ(tail(), "ERROR: File <eelog.dat> Access Error.\n");
    EXPECT_EQ(exit_code(), 8);
    EXPECT_NE(err().find("eelog.dat is one of 2 names (hard links) of one file"), std::string::npos) << err();
    EXPECT_EQ(words(0), valid_image(64));
    EXPECT_EQ(read_file("eelog.dat"), OLD_LOG);
    EXPECT_EQ(std::filesystem::hard_link_count(path("eelog.dat")), 2u);
}

// Whatever a list holds besides its lines (a CR without LF, so that a list
// with bare CR line ends is one line; text after the Ctrl-Z that ends it,
// as two lists joined by COPY /B), a new list of its lines would lose: such
// a list is refused before anything is written.
struct LostTextE2eCase {
    const char* name;
    std::string list;
};

void PrintTo(const LostTextE2eCase& c, std::ostream* os) { *os << c.name; }

class ListLosingTextTest : public OpsMachine, public ::testing::WithParamInterface<LostTextE2eCase> {};

TEST_P(ListLosingTextTest, IsRefusedBeforeAnythingIsWritten) {
    add_adapter(valid_image(64));
    write_file("other.img", "0000 0000 0000 1111 2222\r\n");
    for (const char* list : {"list.txt", "eelog.dat"}) {
        write_file(list, GetParam().list);
        run({"-NIC=1", "other.img", list});
        EXPECT_EQ(tail(), "ERROR: File <" + std::string(list) + "> has a CR without LF or text after Ctrl-Z.\n");
        EXPECT_EQ(exit_code(), 8);
        EXPECT_EQ(words(0), valid_image(64));
        EXPECT_EQ(read_file(list), GetParam().list);
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, ListLosingTextTest,
                         ::testing::Values(LostTextE2eCase{"bare_cr_line_ends",
                                                           "024858AA0001\r024858AA0002\r024858AA0003\r"},
                                           LostTextE2eCase{"two_lists_joined",
                                                           "024858AA0001\r\n\x1A"
                                                           "024858AA0002\r\n\x1A"}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// The new list keeps the old one's mode, owner and group as far as the user
// may: a technician whose umask is 027 must not leave a list that the next
// technician of the group cannot read.
TEST_F(OpsMachine, TheNewListKeepsTheOldOnesModeOwnerAndGroup) {
    add_adapter(valid_image(64));
    write_file("eelog.dat", OLD_LOG);
    ASSERT_EQ(chmod(path("eelog.dat").c_str(), 0664), 0);
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(path("eelog.dat").c_str(), 4242, 4343), 0);
    }
    const mode_t saved = umask(027);
    run({"-NIC=1", "-A", "eelog.dat"});
    umask(saved);
    EXPECT_EQ(exit_code(), 0) << tail();
    struct stat info {};
    ASSERT_EQ(stat(path("eelog.dat").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0664u);
    if (root) {
        EXPECT_EQ(info.st_uid, 4242u);
        EXPECT_EQ(info.st_gid, 4343u);
    }
}

TEST_F(OpsMachine, ALogThatCannotBeCreatedStopsTheProgramming) {
    add_adapter(valid_image(64));
    write_file("list.txt", "02AB3C4D5E6F\r\n");
    std::filesystem::create_directory(path("eelog.dat"));
    run({"-NIC=1", "-A", "list.txt"});
    EXPECT_EQ(tail(), "\n 1  ERROR: File <eelog.dat> Access Error.");
    EXPECT_EQ(exit_code(), 8);
    EXPECT_EQ(words(0), valid_image(64));
    EXPECT_EQ(read_file("list.txt"), "02AB3C4D5E6F\r\n");
}

TEST_F(OpsMachine, MissingListCreatesNoLog) {
    add_adapter(valid_image(64));
    run({"-NIC=1", "-A", "list.txt"});
    EXPECT_EQ(exit_code(), 8);
    EXPECT_FALSE(exists("eelog.dat"));
}

}  // namespace
}  // namespace ops_test
