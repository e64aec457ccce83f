// The EEPROM through a network driver, end to end through keston-sim: the
// virtual PC gives its adapters a driver (the machine file's "driver"), and
// every run must leave exactly what the same run leaves where the words go
// through the registers: standard output, exit code, files and EEPROM words,
// byte for byte. A driver that refuses or drops writes must end like a part
// that takes none; one that keeps the checksum word itself must still end
// with the words the run meant. Writes through a driver change only the words
// that differ, a run of neighbours a request, and the registers see nothing.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "ops_machine.h"

namespace ops_test {
namespace {

using nlohmann::json;
using testing_support::adapter_function;
using testing_support::fix_checksum;
using testing_support::machine_json;
using testing_support::ProcessResult;
using testing_support::SimRunner;
using testing_support::valid_image;

using Files = std::map<std::string, std::string>;

std::string example(const std::string& name) {
    std::ifstream in(std::string(KESTON_EXAMPLES_DIR) + "/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Two cards: a 64-word one and a 256-word one whose option word 0x31 holds
// bits to set and clear.
std::vector<Words> two_cards() {
    Words big = valid_image(256, 2);
    big[0x31] = 0x0003;
    fix_checksum(big);
    return {valid_image(64), big};
}

// What a run leaves behind.
struct Outcome {
    ProcessResult result;
    Files files;  // every file of the folder but the machine file
    std::vector<Words> words;
    json machine;
};

// `way` changes each adapter's function entry: gives it a driver, breaks its part.
Outcome run_on(const std::vector<Words>& cards, const std::function<void(json&)>& way, const Files& given,
               const std::vector<std::string>& args) {
    SimRunner sim;
    json machine = machine_json();
    machine["date"] = FIXED_DATE;
    for (size_t slot = 0; slot < cards.size(); ++slot) {
        json function = adapter_function(0, 3 + static_cast<int>(slot), 0, cards[slot],
                                         0xE000 + 0x100 * static_cast<uint32_t>(slot));
        way(function);
        machine["functions"].push_back(function);
    }
    for (const auto& [name, bytes] : given) sim.dir().write(name, bytes);
    Outcome outcome;
    outcome.result = sim.run(machine, args);
    outcome.machine = sim.machine();
    for (const auto& entry : std::filesystem::directory_iterator(sim.dir().path())) {
        const std::string name = entry.path().filename().string();
        if (name != "machine.json") outcome.files[name] = sim.dir().read(name);
    }
    for (size_t slot = 0; slot < cards.size(); ++slot) {
        outcome.words.push_back(testing_support::eeprom_words(outcome.machine, slot));
    }
    return outcome;
}

void through_registers(json&) {}
std::function<void(json&)> through_driver(json driver = json::object()) {
    return [driver](json& function) { function["driver"] = driver; };
}
void write_protected(json& function) { function["eeprom"]["faults"]["write_protected"] = true; }

void expect_same(const Outcome& driver, const Outcome& registers) {
    EXPECT_EQ(driver.result.out, registers.result.out);
    EXPECT_EQ(driver.result.exit_code, registers.result.exit_code);
    EXPECT_EQ(driver.files, registers.files);
    EXPECT_EQ(driver.words, registers.words);
}

// What a run does to the words.
enum RunKind : uint8_t {
    CHANGES_NOTHING,  // reads, or ends with the words the card holds
    CHANGES_WORDS,
    CHANGES_WITHOUT_CHECKSUM,  // -NOCHKSUM: the checksum word is to stay
};

struct SameCase {
    const char* name;
    std::vector<std::string> args;
    RunKind kind;
    // An image's checksum word, which the update right after overwrites: the
    // registers write it first (on a part that takes nothing, that write
    // fails and says so), a driver leaves it to the update.
    const char* image_checksum_word = nullptr;
};

void PrintTo(const SameCase& c, std::ostream* os) { *os << c.name; }

const Files GIVEN = {{"factory64.img", example("factory64.img")}, {"addresses.txt", example("addresses.txt")}};

const SameCase SAME_CASES[] = {
    {"table_only", {}, CHANGES_NOTHING},
    {"read_word", {"-NIC=2", "-RW", "0x31"}, CHANGES_NOTHING},
    {"dump_both", {"-ALL", "-DUMP"}, CHANGES_NOTHING},
    {"write_word", {"-NIC=1", "-WW", "5", "0x1234"}, CHANGES_WORDS},
    {"write_the_word_it_holds", {"-NIC=1", "-WW", "0x0A", "0x4020"}, CHANGES_NOTHING},
    {"write_the_checksum_word", {"-NIC=1", "-WW", "63", "0x1111"}, CHANGES_NOTHING},
    {"write_without_checksum", {"-NIC=1", "-NOCHKSUM", "-WW", "5", "0x1234"}, CHANGES_WITHOUT_CHECKSUM},
    {"checksum_word_without_checksum", {"-NIC=1", "-NOCHKSUM", "-WW", "63", "0x1111"}, CHANGES_WITHOUT_CHECKSUM},
    {"set_bits", {"-NIC=2", "-SB", "0x31", "0x0010"}, CHANGES_WORDS},
    {"clear_bits_without_checksum", {"-NIC=2", "-NOCHKSUM", "-CB", "0x31", "0x0001"}, CHANGES_WITHOUT_CHECKSUM},
    {"toggles", {"-ALL", "-BD", "-WOLD", "-STE", "-TITLEDISABLE"}, CHANGES_WORDS},
    {"full_job_and_dump", {"-NIC=1", "factory64.img", "addresses.txt", "-DUMP"}, CHANGES_WORDS, "3F"},
    {"image_and_mac", {"-NIC=2", "factory64.img", "-MAC=02AB3C4D5E6F"}, CHANGES_WORDS, "FF"},
    {"address_file_only", {"-ALL", "-A", "addresses.txt"}, CHANGES_WORDS},
    {"image_only", {"-NIC=2", "-D", "factory64.img"}, CHANGES_WORDS, "FF"},
    {"offset_outside", {"-NIC=1", "-WW", "64", "1"}, CHANGES_NOTHING},
    {"no_such_image", {"-NIC=1", "-D", "none.img"}, CHANGES_NOTHING},
};

std::vector<SameCase> cases_that(bool (*keep)(const SameCase&)) {
    std::vector<SameCase> kept;
    for (const SameCase& c : SAME_CASES) {
        if (keep(c)) kept.push_back(c);
    }
    return kept;
}

std::string case_name(const ::testing::TestParamInfo<SameCase>& param_info) { return param_info.param.name; }

class SameBytes : public ::testing::TestWithParam<SameCase> {};

TEST_P(SameBytes, AsThroughTheRegisters) {
    const SameCase& c = GetParam();
    const Outcome registers = run_on(two_cards(), through_registers, GIVEN, c.args);
    expect_same(run_on(two_cards(), through_driver(), GIVEN, c.args), registers);
}

TEST_P(SameBytes, ThroughADriverThatTakesOneWordARequest) {
    const SameCase& c = GetParam();
    const Outcome registers = run_on(two_cards(), through_registers, GIVEN, c.args);
    expect_same(run_on(two_cards(), through_driver({{"words_per_request", 1}}), GIVEN, c.args), registers);
}

INSTANTIATE_TEST_SUITE_P(Runs, SameBytes, ::testing::ValuesIn(SAME_CASES), case_name);

// Without -NOCHKSUM the run's own checksum update ends where the driver's
// does: the same bytes, and nothing said about the checksum word.
class KeptChecksum : public ::testing::TestWithParam<SameCase> {};

TEST_P(KeptChecksum, EndsAsThroughTheRegisters) {
    const SameCase& c = GetParam();
    const Outcome registers = run_on(two_cards(), through_registers, GIVEN, c.args);
    const Outcome kept = run_on(two_cards(), through_driver({{"keeps_checksum", true}}), GIVEN, c.args);
    expect_same(kept, registers);
    EXPECT_EQ(kept.result.err.find("checksum"), std::string::npos) << kept.result.err;
}

INSTANTIATE_TEST_SUITE_P(Runs, KeptChecksum, ::testing::ValuesIn(cases_that([](const SameCase& c) {
                             return c.kind != CHANGES_WITHOUT_CHECKSUM;
                         })),
                         case_name);

// A write the driver does not take is never a success: the run ends as on a
// part that programs nothing, every word that does not take named.
class WritesNotTaken : public ::testing::TestWithParam<SameCase> {};

std::string without(std::string text, const std::string& part) {
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part)) text.erase(at, part.size());
    return text;
}

TEST_P(WritesNotTaken, EndAsOnAPartThatTakesNone) {
    const SameCase& c = GetParam();
    Outcome expected = run_on(two_cards(), write_protected, GIVEN, c.args);
    ASSERT_EQ(expected.result.exit_code, 6);
    if (c.image_checksum_word != nullptr) {
        expected.result.out = without(expected.result.out,
                                      std::string("Error: Writing EEPROM addr ") + c.image_checksum_word + " failed.");
    }
    for (const char* writes : {"refuse", "drop"}) {
        SCOPED_TRACE(writes);
        expect_same(run_on(two_cards(), through_driver({{"writes", writes}}), GIVEN, c.args), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, WritesNotTaken,
                         ::testing::ValuesIn(cases_that([](const SameCase& c) { return c.kind != CHANGES_NOTHING; })),
                         case_name);

// -NOCHKSUM through a driver that keeps the checksum word: the word the run
// wrote is there, the checksum word is the driver's, and the operator is told.
TEST(DriverKeepsTheChecksumWord, WithoutChecksumTheOperatorIsToldAndTheWordIsTheDrivers) {
    const std::vector<std::string> args = {"-NIC=1", "-NOCHKSUM", "-WW", "5", "0x1234"};
    const Outcome registers = run_on(two_cards(), through_registers, {}, args);
    const Outcome kept = run_on(two_cards(), through_driver({{"keeps_checksum", true}}), {}, args);
    EXPECT_EQ(kept.result.out, registers.result.out);
    EXPECT_EQ(kept.result.exit_code, 0);
    Words meant = registers.words[0];
    fix_checksum(meant);
    EXPECT_EQ(kept.words[0], meant);
    EXPECT_NE(kept.words[0].back(), registers.words[0].back());
    EXPECT_NE(kept.result.err.find("rewrote the checksum word itself"), std::string::npos) << kept.result.err;
}

// A value for the checksum word itself with -NOCHKSUM cannot stay: the write
// does not read back and the run fails.
TEST(DriverKeepsTheChecksumWord, ItsOwnValueForTheChecksumWordFails) {
    const Outcome kept = run_on(two_cards(), through_driver({{"keeps_checksum", true}}), {},
                                {"-NIC=1", "-NOCHKSUM", "-WW", "63", "0x1111"});
    EXPECT_EQ(kept.result.exit_code, 6);
    EXPECT_NE(kept.result.out.find("Error: Writing EEPROM addr 3F failed."), std::string::npos) << kept.result.out;
}

// Report line "  network driver: R read requests, W write requests, N words written".
struct DriverCounts {
    int reads = -1, writes = -1, words = -1;
};

DriverCounts driver_counts(const std::string& report, int adapter_number) {
    DriverCounts counts;
    const size_t adapter = report.find("adapter " + std::to_string(adapter_number) + " ");
    const size_t line = report.find("  network driver: ", adapter);
    if (adapter == std::string::npos || line == std::string::npos) return counts;
    std::sscanf(report.c_str() + line, "  network driver: %d read requests, %d write requests, %d words written",
                &counts.reads, &counts.writes, &counts.words);
    return counts;
}

std::string image_text(const Words& words) {
    std::string text;
    for (size_t i = 0; i < words.size(); ++i)
        text += testing_support::hex(words[i]).substr(2) + (i % 8 == 7 ? "\r\n" : " ");
    return text;
}

class DriverWrites : public OpsMachine {
   protected:
    void add_driver_card(const Words& words, const json& driver = json::object()) {
        add_adapter(words);
        set_driver(0, driver);
    }
};

class DriverImage : public DriverWrites, public ::testing::WithParamInterface<int> {};

// An image that differs from the card in k words: k words written, in one
// request per run of neighbours, and the checksum word; whatever the size.
TEST_P(DriverImage, WritesOnlyTheWordsThatDiffer) {
    const Words card = valid_image(GetParam());
    Words image = card;
    for (size_t word : {5, 6, 7, 8, 20, 40}) image[word] = 0xA5A5;  // k = 6 in three runs
    add_driver_card(card);
    write_file("new.img", image_text(image));
    run_with_report({"-NIC=1", "-D", "new.img"});
    EXPECT_EQ(exit_code(), 0) << tail();
    const DriverCounts counts = driver_counts(result().err, 1);
    EXPECT_EQ(counts.writes, 3 + 1);
    EXPECT_EQ(counts.words, 6 + 1);
    Words meant = image;
    fix_checksum(meant);
    EXPECT_EQ(words(0), meant);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DriverImage, ::testing::Values(64, 256));

TEST_F(DriverWrites, TheCardsOwnImageWritesNothing) {
    const Words card = valid_image(64);
    add_driver_card(card);
    write_file("same.img", image_text(card));
    run_with_report({"-NIC=1", "-D", "same.img", "-BE", "-WW", "0x0A", "0x4020"});
    EXPECT_EQ(exit_code(), 0) << tail();
    EXPECT_EQ(driver_counts(result().err, 1).writes, 0);
    EXPECT_EQ(words(0), card);
}

// The MAC address: three words in one request, then the checksum word.
TEST_F(DriverWrites, AMacAddressIsOneRequestAndTheChecksum) {
    add_driver_card(valid_image(64));
    run_with_report({"-NIC=1", "-MAC=02AB3C4D5E6F"});
    EXPECT_EQ(exit_code(), 0) << tail();
    const DriverCounts counts = driver_counts(result().err, 1);
    EXPECT_EQ(counts.writes, 2);
    EXPECT_EQ(counts.words, 4);
}

// The register block sees no access and the command register stays as the
// system left it: the card is the driver's.
TEST_F(DriverWrites, NoRegisterIsTouched) {
    add_driver_card(valid_image(64));
    add_adapter(valid_image(64, 2));
    run_with_report({"-ALL", "-WW", "5", "0x1234", "-DUMP"});
    EXPECT_EQ(exit_code(), 0) << tail();
    EXPECT_EQ(report_line(result().err, 1), "0 control reads, 0 control writes");
    EXPECT_NE(report_line(result().err, 2), "0 control reads, 0 control writes");
    EXPECT_EQ(machine()["functions"][0]["command"], "0x0000");
    EXPECT_EQ(machine()["functions"][1]["command"], "0x0007");
}

// The interface keeps the address its driver read when it took the card.
TEST_F(DriverWrites, AChangedMacAddressIsToldOnStandardError) {
    add_driver_card(valid_image(64));
    run({"-NIC=1", "-RW", "0", "-DUMP"});
    EXPECT_EQ(result().err, "");
    run({"-NIC=1", "-MAC=02AB3C4D5E6F"});
    EXPECT_NE(result().err.find("keeps the MAC address it read when it took the card"), std::string::npos)
        << result().err;
}

class DriverLength : public DriverWrites, public ::testing::WithParamInterface<int> {};

// A driver that reports no EEPROM, or a length that is no part's, gets what a
// part that never answered gets: size 0 in the table, every action refused.
TEST_P(DriverLength, ThatIsNoPartIsSizeUnknown) {
    add_driver_card(valid_image(64), {{"eeprom_bytes", GetParam()}});
    run({"-NIC=1", "-RW", "0", "-WW", "5", "1"});
    EXPECT_NE(result().out.find(" 000000000000     000000-000    0   0000\n\n"), std::string::npos) << result().out;
    EXPECT_EQ(tail(), "\n 1  ERROR: EEPROM size unknown, EEPROM not accessed.");
    EXPECT_EQ(exit_code(), 5);
    EXPECT_EQ(words(0), valid_image(64));
}

INSTANTIATE_TEST_SUITE_P(Bytes, DriverLength, ::testing::Values(0, 100, 127, 1024));

}  // namespace
}  // namespace ops_test
