// "--capture FILE" on the virtual PC. A capture loads back as the machine it
// was taken on: the same table, every function the scan saw with its header
// and its command register as the run found it, each recorded adapter's
// EEPROM, and a capture of the capture is the same file. The capture run
// writes nothing to any adapter; its file is DOS text, created new, whole or
// not there at all.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "machine_json.h"
#include "sim/vpc/machine_file.h"
#include "sim_runner.h"

using nlohmann::json;
using namespace testing_support;

namespace {

namespace fs = std::filesystem;

const std::string HINT = "Type 'keston -?' for HELP.\n";
const std::string BAD_PARAMETER = "ERROR: Bad Parameter!\n";
constexpr int NO_ADAPTER_EXIT = 10;
constexpr int FILE_PROBLEM_EXIT = 8;
constexpr int BAD_PARAMETER_EXIT = 3;

std::string written(const std::string& file) { return "Machine file <" + file + "> written.\n"; }

std::vector<std::string> folder_entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> on(const std::string& machine_file, std::vector<std::string> args) {
    std::vector<std::string> all = {"--machine", machine_file, "--"};
    all.insert(all.end(), args.begin(), args.end());
    return all;
}

// What a plain run prints after the table, a capture prints its line
// instead of; without an adapter, it follows the "no adapter" line.
std::string capture_output(const std::string& plain, const std::string& file) {
    if (plain.size() >= HINT.size() && plain.compare(plain.size() - HINT.size(), HINT.size(), HINT) == 0) {
        return plain.substr(0, plain.size() - HINT.size()) + written(file);
    }
    return plain + "\n" + written(file);
}

json corpus_machine(const char* name) {
    std::ifstream in(std::string(KESTON_SOURCE_DIR) + "/fuzz/corpus/machine_file/" + name);
    return json::parse(in);
}

json built_in_machine() { return json::parse(run_process(KESTON_SIM_PATH, {"--print-machine"}).out); }

// Cards as a firmware may leave them: switched off with error bits in their
// status, one without resources, one without a part, a 93C56 and a 93C66.
json cards_as_found() {
    json machine = machine_json();
    machine["functions"].push_back(plain_function(0, 0, 0));
    json off = adapter_function(0, 2, 0, valid_image(64, 1), 0xE000, 0x0000);
    off["status"] = "0xF910";
    off["bars"][0] = "0xFEBF0000";
    machine["functions"].push_back(off);
    machine["functions"].push_back(adapter_function(0, 3, 0, valid_image(64, 2), 0, 0x0007));
    json absent = adapter_function(0, 4, 0, valid_image(64, 3), 0xE100, 0x0005);
    absent["eeprom"]["faults"] = {{"absent", true}};
    machine["functions"].push_back(absent);
    machine["functions"].push_back(adapter_function(0, 5, 0, valid_image(128, 4), 0xE200, 0x0001));
    machine["functions"].push_back(adapter_function(0, 6, 0, valid_image(256, 5), 0xE300, 0x0006));
    machine["date"] = "2003-04-05";
    return machine;
}

// Mechanism 2 reaches devices 0 to 15 only: the card at device 20 is found
// by the second pass, with mechanism 1, which meets the others again.
json second_pass_machine() {
    json machine = machine_json({1, 2});
    machine["functions"].push_back(plain_function(0, 0, 0));
    machine["functions"].push_back(plain_function(0, 5, 0, 0x030000));
    machine["functions"].push_back(adapter_function(0, 20, 0, valid_image(64, 1)));
    return machine;
}

json mechanism2_machine() {
    json machine = machine_json({2});
    machine["functions"].push_back(plain_function(0, 0, 0));
    machine["functions"].push_back(adapter_function(0, 3, 0, valid_image(64, 1)));
    machine["functions"].push_back(plain_function(0, 20, 0, 0x030000));  // out of mechanism 2's reach
    return machine;
}

json nine_cards() {
    json machine = machine_json();
    for (int card = 0; card < 9; ++card) {
        machine["functions"].push_back(
            adapter_function(0, 1 + card, 0, valid_image(64, static_cast<uint8_t>(card + 1)), 0xE000 + 0x20 * card));
    }
    return machine;
}

// Two bridges deep, and a multi-function device whose function 1 is missing.
json bridges_and_functions() {
    json machine = machine_json();
    machine["functions"].push_back(plain_function(0, 0, 0));
    machine["functions"].push_back(plain_function(0, 7, 0, 0x060100, 0x80));
    machine["functions"].push_back(adapter_function(0, 7, 2, valid_image(64, 1), 0xE000));
    json bridge = plain_function(0, 30, 0, 0x060400, 0x01);
    bridge["bars"] = {"0xFEB00000", 0};
    machine["functions"].push_back(bridge);
    machine["functions"].push_back(plain_function(1, 2, 0, 0x060400, 0x01));
    machine["functions"].push_back(adapter_function(2, 9, 0, valid_image(256, 2), 0xD000));
    return machine;
}

// Cards that network drivers have, as a Linux PC shows them: one with no
// register window at all (a card the driver has may show none), beside one
// through its registers; a 93C66 through a driver that takes one word a
// request; a driver that gives a length no part has, and one that reports
// no EEPROM. What a driver does with writes no read shows: a capture gives
// each the length it reported and leaves the rest at the defaults.
json driver_cards() {
    json machine = machine_json();
    machine["functions"].push_back(plain_function(0, 0, 0));
    json windowless = adapter_function(0, 3, 0, valid_image(64, 1), 0, 0x0002);
    windowless["bars"][0] = "0xFEA00000";
    windowless["driver"] = json::object();
    machine["functions"].push_back(windowless);
    machine["functions"].push_back(adapter_function(0, 4, 0, valid_image(64, 2), 0xE000, 0x0005));
    json one_word = adapter_function(0, 5, 0, valid_image(256, 3), 0xE100, 0x0007);
    one_word["driver"] = {{"words_per_request", 1}};
    machine["functions"].push_back(one_word);
    json odd_length = adapter_function(0, 6, 0, valid_image(64, 4), 0xE200, 0x0007);
    odd_length["driver"] = {{"eeprom_bytes", 100}};
    machine["functions"].push_back(odd_length);
    json no_part = adapter_function(0, 7, 0, valid_image(64, 5), 0, 0x0002);
    no_part["eeprom"]["faults"] = {{"absent", true}};
    no_part["driver"] = json::object();
    machine["functions"].push_back(no_part);
    machine["date"] = "2004-05-06";
    return machine;
}

struct RoundTripCase {
    const char* name;
    std::function<json()> machine;
    size_t functions;  // the functions the scan sees
    int exit_code;     // of a run without arguments
};

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

const RoundTripCase ROUND_TRIP_CASES[] = {
    {"built_in", built_in_machine, 7, 0},
    {"faults_and_extras", [] { return corpus_machine("faults_and_extras.json"); }, 7, 0},
    {"no_bios32", [] { return corpus_machine("mechanism2_small.json"); }, 0, NO_ADAPTER_EXIT},
    {"mechanism2", mechanism2_machine, 2, 0},
    {"second_pass_by_mechanism1", second_pass_machine, 3, 0},
    {"cards_as_found", cards_as_found, 6, 0},
    {"nine_cards", nine_cards, 9, 0},
    {"bridges_and_functions", bridges_and_functions, 6, 0},
    {"no_card", [] { return machine_json(); }, 0, NO_ADAPTER_EXIT},
    {"driver_cards", driver_cards, 6, 0},
};

vpc::Machine load(const json& description) { return vpc::machine_from_json(description, ""); }

const vpc::PciFunction* at(const vpc::Machine& machine, const vpc::PciFunction& where) {
    for (const vpc::PciFunction& function : machine.functions) {
        if (function.bus == where.bus && function.device == where.device && function.function == where.function)
            return &function;
    }
    return nullptr;
}

int bar_count(const vpc::PciFunction& function) {
    switch ((function.space[3] >> 16) & 0x7F) {
        case 0: return 6;
        case 1: return 2;
        case 2: return 1;
        default: return 0;
    }
}

// The length a card's driver reports, in bytes.
int64_t reported_bytes(const vpc::Adapter& card) {
    if (card.driver.eeprom_bytes >= 0) return card.driver.eeprom_bytes;
    return card.eeprom.config.faults.absent ? 0 : 2 * card.eeprom.config.words;
}

// A card through its driver: the capture gives it a driver that reports the
// same length and does with writes what the defaults do; the words are the
// part's when that length is the part's, and no part at all otherwise, as the
// run could read none.
void expect_driver_of(const vpc::Adapter& copy, const vpc::Adapter& card) {
    ASSERT_TRUE(copy.driver.present);
    EXPECT_EQ(reported_bytes(copy), reported_bytes(card));
    EXPECT_EQ(copy.driver.eeprom_bytes, reported_bytes(card));
    EXPECT_EQ(copy.driver.writes, vpc::DriverWrites::Take);
    EXPECT_FALSE(copy.driver.keeps_checksum);
    EXPECT_EQ(copy.driver.words_per_request, 0);
    const bool readable = !card.eeprom.config.faults.absent && reported_bytes(card) == 2 * card.eeprom.config.words;
    EXPECT_EQ(copy.eeprom.config.faults.absent, !readable);
    if (!readable) return;
    ASSERT_EQ(copy.eeprom.config.words, card.eeprom.config.words);
    EXPECT_TRUE(std::equal(card.eeprom.words, card.eeprom.words + card.eeprom.config.words, copy.eeprom.words));
}

// The capture's functions against the machine it was taken on: each one is
// there with its header as the run found it, and a card the run recorded
// (the first eight) with the EEPROM it could reach, through its registers or
// through its driver.
void expect_functions_of(const vpc::Machine& taken, const vpc::Machine& original) {
    size_t cards = 0;
    for (const vpc::PciFunction& seen : taken.functions) {
        const vpc::PciFunction* was = at(original, seen);
        ASSERT_NE(was, nullptr) << "no function at " << int(seen.bus) << ":" << int(seen.device);
        for (int reg = 0; reg < 4; ++reg) EXPECT_EQ(seen.space[reg], was->space[reg]) << "register " << reg * 4;
        for (int bar = 0; bar < bar_count(*was); ++bar) EXPECT_EQ(seen.bar(bar), was->bar(bar)) << "BAR " << bar;
        if (was->adapter < 0) {
            EXPECT_LT(seen.adapter, 0);
            continue;
        }
        const vpc::Adapter& card = original.adapters[was->adapter];
        const bool reached = cards++ < 8 && (card.driver.present || (was->bar(1) & ~3u) != 0);
        ASSERT_EQ(seen.adapter >= 0, reached) << "card at device " << int(seen.device);
        if (!reached) continue;
        const vpc::Adapter& copy = taken.adapters[seen.adapter];
        if (card.driver.present) {
            expect_driver_of(copy, card);
            continue;
        }
        EXPECT_FALSE(copy.driver.present);
        const Eeprom93& part = card.eeprom;
        EXPECT_EQ(copy.eeprom.config.faults.absent, part.config.faults.absent);
        if (part.config.faults.absent) continue;
        ASSERT_EQ(copy.eeprom.config.words, part.config.words);
        EXPECT_TRUE(std::equal(part.words, part.words + part.config.words, copy.eeprom.words));
    }
}

class CaptureRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(CaptureRoundTrip, LoadsBackAsTheMachineItWasTakenOn) {
    const json original = GetParam().machine();
    SimRunner plain;
    plain.dir().write("pc.json", original.dump(2));
    const ProcessResult plain_run = plain.run_raw({"--machine", "pc.json"});
    ASSERT_EQ(plain_run.exit_code, GetParam().exit_code) << plain_run.out << plain_run.err;

    SimRunner sim;
    sim.dir().write("pc.json", original.dump(2));
    const ProcessResult capture = sim.run_raw(on("pc.json", {"--capture", "cap.json"}));
    EXPECT_EQ(capture.exit_code, GetParam().exit_code) << capture.err;
    EXPECT_EQ(capture.out, capture_output(plain_run.out, "cap.json"));
    const std::string taken = sim.dir().read("cap.json");
    ASSERT_FALSE(taken.empty());

    // No word of any card changed.
    const vpc::Machine after = load(json::parse(sim.dir().read("pc.json")));
    const vpc::Machine before = load(original);
    for (size_t i = 0; i < before.adapters.size(); ++i) {
        const Eeprom93& a = before.adapters[i].eeprom;
        EXPECT_TRUE(std::equal(a.words, a.words + a.config.words, after.adapters[i].eeprom.words)) << "adapter " << i;
    }

    const vpc::Machine loaded = load(json::parse(taken));
    EXPECT_EQ(loaded.functions.size(), GetParam().functions);
    expect_functions_of(loaded, before);
    if (GetParam().functions > 0) {
        EXPECT_EQ(loaded.chipset.mechanism1, before.chipset.mechanism1);
        EXPECT_EQ(loaded.chipset.mechanism2, before.chipset.mechanism2);
    }
    if (before.date.year != 0) {
        EXPECT_EQ(json::parse(taken)["date"], original["date"]);
    }

    // On the capture, a run prints what it prints on the machine itself, and
    // a capture taken there is the same file.
    const ProcessResult replay = sim.run_raw({"--machine", "cap.json"});
    EXPECT_EQ(replay.exit_code, GetParam().exit_code);
    EXPECT_EQ(replay.out, plain_run.out);
    sim.dir().write("again.json", taken);
    const ProcessResult again = sim.run_raw(on("again.json", {"--capture", "cap2.json"}));
    EXPECT_EQ(again.exit_code, GetParam().exit_code) << again.err;
    EXPECT_EQ(sim.dir().read("cap2.json"), taken);
}

INSTANTIATE_TEST_SUITE_P(Machines, CaptureRoundTrip, ::testing::ValuesIn(ROUND_TRIP_CASES),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Every file of a run's folder but the machine file, by name.
std::map<std::string, std::string> run_files(const TempDir& dir, const std::string& machine_file) {
    std::map<std::string, std::string> files;
    for (const std::string& name : folder_entries(dir.path())) {
        if (name != machine_file) files[name] = dir.read(name);
    }
    return files;
}

// The words of each card that has a part, by location.
std::map<std::string, std::vector<uint16_t>> card_words(const json& description) {
    const vpc::Machine machine = load(description);
    std::map<std::string, std::vector<uint16_t>> words;
    for (const vpc::PciFunction& function : machine.functions) {
        if (function.adapter < 0) continue;
        const Eeprom93& part = machine.adapters[function.adapter].eeprom;
        if (part.config.faults.absent) continue;
        words[std::to_string(function.bus) + ":" + std::to_string(function.device)] =
            std::vector<uint16_t>(part.words, part.words + part.config.words);
    }
    return words;
}

void copy_examples(const TempDir& dir) {
    for (const char* name : {"factory64.img", "addresses.txt"}) {
        std::ifstream in(std::string(KESTON_SOURCE_DIR) + "/examples/" + name, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        dir.write(name, bytes.str());
    }
}

// A rehearsal on the capture of cards that drivers have is the run on the
// machine itself: the same output, exit code and files, and each card that
// the run reaches ends with the same words.
TEST(CaptureRehearsal, ThroughDriversRunsAsOnTheMachine) {
    const std::vector<std::vector<std::string>> runs = {
        {"-NIC=1", "factory64.img", "addresses.txt", "-DUMP"},
        {"-ALL", "-WW", "0x20", "0x1234"},
        {"-NIC=3", "-MAC=02AB3C4D5E6F", "-BD"},
        {"-NIC=4", "-RW", "5"},
    };
    for (const std::vector<std::string>& args : runs) {
        SCOPED_TRACE(args.front() + " " + args[1]);
        SimRunner real;
        real.dir().write("pc.json", driver_cards().dump(2));
        ASSERT_EQ(real.run_raw(on("pc.json", {"--capture", "cap.json"})).exit_code, 0);
        SimRunner rehearsal;
        rehearsal.dir().write("cap.json", real.dir().read("cap.json"));
        std::filesystem::remove(real.dir().path() / "cap.json");
        copy_examples(real.dir());
        copy_examples(rehearsal.dir());

        const ProcessResult rehearsed = rehearsal.run_raw(on("cap.json", args));
        const ProcessResult done = real.run_raw(on("pc.json", args));
        EXPECT_EQ(rehearsed.exit_code, done.exit_code) << done.out;
        EXPECT_EQ(rehearsed.out, done.out);
        EXPECT_EQ(run_files(rehearsal.dir(), "cap.json"), run_files(real.dir(), "pc.json"));
        // The cards whose words the run could read; the others it cannot
        // change on either machine.
        const auto predicted = card_words(json::parse(rehearsal.dir().read("cap.json")));
        const auto left = card_words(json::parse(real.dir().read("pc.json")));
        ASSERT_EQ(predicted.size(), 3u);
        for (const auto& [where, words] : predicted) {
            ASSERT_EQ(left.count(where), 1u) << where;
            EXPECT_EQ(words, left.at(where)) << "card at " << where;
        }
    }
}

TEST(CaptureFile, IsDosTextAndNamesTheRunsDate) {
    SimRunner sim;
    json machine = built_in_machine();
    machine["date"] = "1999-06-15";
    sim.dir().write("pc.json", machine.dump());
    // DOS users type it in capitals.
    const ProcessResult result = sim.run_raw(on("pc.json", {"--CAPTURE", "BENCH.JSN"}));
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const std::string text = sim.dir().read("BENCH.JSN");
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
        ASSERT_TRUE(at > 0 && text[at - 1] == '\r') << "a line feed without its carriage return at " << at;
    }
    EXPECT_EQ(text.substr(text.size() - 3), "}\r\n");
    EXPECT_EQ(text.find('\x1a'), std::string::npos);
    EXPECT_EQ(json::parse(text)["date"], "1999-06-15");
    EXPECT_EQ(folder_entries(sim.dir().path()), (std::vector<std::string>{"BENCH.JSN", "pc.json"}));
}

// A capture refused or cut short leaves no FILE and no file of its own, and
// an existing FILE exactly as it was.
struct RefusalCase {
    const char* name;
    std::vector<std::string> args;
    std::function<void(const TempDir&)> prepare;
    int exit_code;
    std::string last_line;
    std::optional<size_t> file_size_limit = std::nullopt;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

void nothing(const TempDir&) {}

const RefusalCase REFUSAL_CASES[] = {
    {"file_exists",
     {"--capture", "cap.json"},
     [](const TempDir& d) { d.write("cap.json", "mine\r\n"); },
     FILE_PROBLEM_EXIT,
     "ERROR: File <cap.json> already exists.\n"},
    {"file_exists_in_other_letter_case",
     {"--capture", "cap.json"},
     [](const TempDir& d) { d.write("CAP.JSON", "mine\r\n"); },
     FILE_PROBLEM_EXIT,
     "ERROR: File <cap.json> already exists.\n"},
    {"file_is_a_dangling_link",
     {"--capture", "cap.json"},
     [](const TempDir& d) { fs::create_symlink("gone.json", d.path() / "cap.json"); },
     FILE_PROBLEM_EXIT,
     "ERROR: File <cap.json> already exists.\n"},
    {"folder_does_not_exist",
     {"--capture", "no/such/cap.json"},
     nothing,
     FILE_PROBLEM_EXIT,
     "ERROR: File <no/such/cap.json> Access Error.\n"},
    {"folder_takes_no_file",
     {"--capture", "/proc/keston-capture.json"},
     nothing,
     FILE_PROBLEM_EXIT,
     "ERROR: File </proc/keston-capture.json> Access Error.\n"},
    {"disk_full",
     {"--capture", "cap.json"},
     nothing,
     FILE_PROBLEM_EXIT,
     "ERROR: File <cap.json> Access Error.\n",
     2000},
    {"no_file_name", {"--capture"}, nothing, BAD_PARAMETER_EXIT, BAD_PARAMETER},
    {"a_switch_for_a_file_name", {"--capture", "-NIC=1"}, nothing, BAD_PARAMETER_EXIT, BAD_PARAMETER},
    {"other_arguments",
     {"-NIC=1", "-WW", "5", "1", "--capture", "cap.json"},
     nothing,
     BAD_PARAMETER_EXIT,
     BAD_PARAMETER},
    {"name_too_long",
     {"--capture", std::string(128, 'c')},
     nothing,
     FILE_PROBLEM_EXIT,
     "ERROR: File name longer than 127 characters.\n"},
};

class CaptureRefusal : public ::testing::TestWithParam<RefusalCase> {};

// On the built-in machine, which keeps nothing: a full disk fails the
// capture alone.
TEST_P(CaptureRefusal, LeavesNothingBehind) {
    const RefusalCase& c = GetParam();
    SimRunner sim;
    c.prepare(sim.dir());
    const std::vector<std::string> before = folder_entries(sim.dir().path());
    const std::string existing = sim.dir().read("cap.json");
    std::vector<std::string> args = {"--"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProcessResult result = sim.run_raw(args, std::nullopt, c.file_size_limit);
    EXPECT_EQ(result.exit_code, c.exit_code) << result.err;
    ASSERT_GE(result.out.size(), c.last_line.size());
    EXPECT_EQ(result.out.substr(result.out.size() - c.last_line.size()), c.last_line);
    EXPECT_NE(result.out.find(TABLE_HEAD), std::string::npos) << "the table comes first";
    EXPECT_EQ(folder_entries(sim.dir().path()), before);
    EXPECT_EQ(sim.dir().read("cap.json"), existing);
}

INSTANTIATE_TEST_SUITE_P(Files, CaptureRefusal, ::testing::ValuesIn(REFUSAL_CASES),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// A folder whose mode lets nobody but its owner create a file; as root, the
// run is made by another user.
TEST(CaptureRefusal, AFolderTheUserMayNotWriteIn) {
    SimRunner sim;
    fs::create_directory(sim.dir().path() / "locked");
    fs::permissions(sim.dir().path() / "locked", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                                     fs::perms::group_exec | fs::perms::others_read |
                                                     fs::perms::others_exec);
    fs::permissions(sim.dir().path(), fs::perms::all);
    std::vector<std::string> args = {"--", "--capture", "locked/cap.json"};
    std::string program = KESTON_SIM_PATH;
    if (::geteuid() == 0) {
        args.insert(args.begin(), {"--reuid=4712", "--regid=4712", "--clear-groups", "--", program});
        program = "/usr/bin/setpriv";
    }
    const ProcessResult result = run_process(program, args, std::nullopt, sim.dir().path().string());
    EXPECT_EQ(result.exit_code, FILE_PROBLEM_EXIT) << result.err;
    EXPECT_NE(result.out.find("ERROR: File <locked/cap.json> Access Error.\n"), std::string::npos) << result.out;
    EXPECT_TRUE(fs::is_empty(sim.dir().path() / "locked"));
}

}  // namespace
