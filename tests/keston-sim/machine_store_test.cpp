// keston-sim's machine file under careless and hostile use: the write-back
// never follows a planted link, keeps the file's mode and its symbolic link,
// leaves a read-only file alone, and loses no update when runs overlap;
// output files and broken machine files are refused with keston-sim's own
// exit codes and a short message, never a crash or a hang.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <thread>

#include "machine_json.h"
#include "sim_runner.h"

using nlohmann::json;
using namespace testing_support;

namespace {

namespace fs = std::filesystem;

constexpr int EX_USAGE = 64;
constexpr int EX_DATA = 65;
constexpr int EX_NO_INPUT = 66;
constexpr int EX_CANT_CREATE = 73;

json one_card_machine() {
    json machine = machine_json();
    machine["functions"].push_back(adapter_function(0, 3, 0, valid_image(64)));
    return machine;
}

std::vector<std::string> on(const std::string& machine_file, std::vector<std::string> args) {
    std::vector<std::string> all = {"--machine", machine_file, "--"};
    all.insert(all.end(), args.begin(), args.end());
    return all;
}

uint16_t word_of(const json& machine, size_t word) { return eeprom_words(machine, 0).at(word); }

std::vector<std::string> folder_entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(MachineWriteBack, GoesThroughASymbolicLinkAndKeepsTheMode) {
    SimRunner sim;
    sim.dir().write("real.json", one_card_machine().dump());
    fs::permissions(sim.dir().file("real.json"), fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("real.json", sim.dir().file("pc.json"));
    const ProcessResult result = sim.run_raw(on("pc.json", {"-NIC=1", "-WW", "5", "0x1234"}));
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_TRUE(fs::is_symlink(sim.dir().file("pc.json")));
    EXPECT_EQ(word_of(json::parse(sim.dir().read("real.json")), 5), 0x1234);
    EXPECT_EQ(fs::status(sim.dir().file("real.json")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // Nothing of the write-back is left behind.
    EXPECT_EQ(folder_entries(sim.dir().path()), (std::vector<std::string>{"pc.json", "real.json"}));
}

TEST(MachineWriteBack, LeavesAReadOnlyFileAlone) {
    SimRunner sim;
    sim.dir().write("pc.json", one_card_machine().dump());
    // A first run writes the file in keston-sim's own notation, so that a
    // run that changes nothing has nothing to write back.
    ASSERT_EQ(sim.run_raw(on("pc.json", {"-NIC=1"})).exit_code, 0);
    const std::string text = sim.dir().read("pc.json");
    fs::permissions(sim.dir().file("pc.json"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const ProcessResult result = sim.run_raw(on("pc.json", {"-NIC=1", "-WW", "5", "0x1234"}));
    EXPECT_EQ(result.exit_code, EX_CANT_CREATE);
    EXPECT_NE(result.err.find("read-only"), std::string::npos) << result.err;
    EXPECT_EQ(sim.dir().read("pc.json"), text);
    // A run that changes nothing needs no write and is fine.
    EXPECT_EQ(sim.run_raw(on("pc.json", {"-NIC=1", "-RW", "5"})).exit_code, 0);
}

TEST(MachineWriteBack, AMachineFileWithALongNameIsWrittenBack) {
    SimRunner sim;
    const std::string name = std::string(240, 'm') + ".json";
    sim.dir().write(name, one_card_machine().dump());
    const ProcessResult result = sim.run_raw(on(name, {"-NIC=1", "-WW", "5", "0x1234"}));
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(word_of(json::parse(sim.dir().read(name)), 5), 0x1234);
}

TEST(MachineWriteBack, OverlappingRunsTakeTurnsAndLoseNoUpdate) {
    SimRunner sim;
    sim.dir().write("pc.json", one_card_machine().dump());
    constexpr int RUNS = 8;
    std::vector<ProcessResult> results(RUNS);
    std::vector<std::thread> runs;
    for (int i = 0; i < RUNS; ++i) {
        runs.emplace_back([&sim, &results, i] {
            results[static_cast<size_t>(i)] =
                sim.run_raw(on("pc.json", {"-NIC=1", "-WW", std::to_string(0x10 + i), std::to_string(i + 1)}));
        });
    }
    for (std::thread& run : runs) run.join();
    const json machine = json::parse(sim.dir().read("pc.json"));
    for (int i = 0; i < RUNS; ++i) {
        EXPECT_EQ(results[static_cast<size_t>(i)].exit_code, 0) << results[static_cast<size_t>(i)].err;
        EXPECT_EQ(word_of(machine, static_cast<size_t>(0x10 + i)), i + 1) << "run " << i;
    }
}

TEST(TraceFile, ThatWouldReplaceTheMachineFileIsRefused) {
    SimRunner sim;
    const std::string text = one_card_machine().dump();
    sim.dir().write("pc.json", text);
    fs::create_symlink("pc.json", sim.dir().file("trace.vcd"));
    for (const char* trace : {"pc.json", "./pc.json", "trace.vcd"}) {
        const ProcessResult result =
            sim.run_raw({"--machine", "pc.json", "--trace", trace, "--", "-NIC=1", "-WW", "5", "1"});
        EXPECT_EQ(result.exit_code, EX_USAGE) << trace;
        EXPECT_EQ(result.out, "") << trace;
        EXPECT_EQ(sim.dir().read("pc.json"), text) << trace;
    }
}

TEST(TraceFile, AWriteErrorIsReportedAndTheMachineStillWrittenBack) {
    SimRunner sim;
    sim.dir().write("pc.json", one_card_machine().dump());
    const ProcessResult result =
        sim.run_raw({"--machine", "pc.json", "--trace", "/dev/full", "--", "-NIC=1", "-WW", "5", "0x1234"});
    EXPECT_EQ(result.exit_code, EX_CANT_CREATE);
    EXPECT_NE(result.err.find("/dev/full: cannot write the trace file"), std::string::npos) << result.err;
    EXPECT_EQ(word_of(json::parse(sim.dir().read("pc.json")), 5), 0x1234);
}

// Machine files that cannot be used: the exit code, a message that names
// the problem, and no echo of the bad value beyond a short excerpt.
struct BrokenCase {
    const char* name;
    std::function<std::string(const fs::path& folder)> make;  // the machine file's text
    int exit_code;
    const char* message;
};

void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

std::string with(const std::function<void(json&)>& change) {
    json machine = one_card_machine();
    change(machine);
    return machine.dump();
}

std::string with_date(const char* date) {
    return with([date](json& m) { m["date"] = date; });
}

std::string with_dump_file(const char* name) {
    return with([name](json& m) {
        m["functions"][0]["eeprom"].erase("words");
        m["functions"][0]["eeprom"]["dump_file"] = name;
    });
}

const BrokenCase BROKEN_CASES[] = {
    {"february_31st", [](const fs::path&) { return with_date("1999-02-31"); }, EX_DATA, "there is no day"},
    {"february_29th_of_1999", [](const fs::path&) { return with_date("1999-02-29"); }, EX_DATA, "there is no day"},
    {"february_29th_of_2100", [](const fs::path&) { return with_date("2100-02-29"); }, EX_DATA, "there is no day"},
    {"april_31st", [](const fs::path&) { return with_date("1999-04-31"); }, EX_DATA, "there is no day"},
    {"grade_nested_100000_deep",
     [](const fs::path&) {
         std::string text = one_card_machine().dump();
         const std::string deep = std::string(100000, '[') + std::string(100000, ']');
         return text.replace(text.find("\"eeprom\":{") + 10, 0, "\"grade\":" + deep + ",");
     },
     EX_DATA, "nested deeper than"},
    {"grade_of_100000_characters",
     [](const fs::path&) {
         return with([](json& m) { m["functions"][0]["eeprom"]["grade"] = std::string(100000, 'x'); });
     },
     EX_DATA, "unknown part grade \"xxxx"},
    {"key_of_100000_characters", [](const fs::path&) { return with([](json& m) { m[std::string(100000, 'k')] = 1; }); },
     EX_DATA, "unknown key \"kkkk"},
    {"number_text_of_100000_digits",
     [](const fs::path&) { return with([](json& m) { m["pit_phase_clocks"] = std::string(100000, '9'); }); }, EX_DATA,
     "is not a number"},
    {"dump_file_is_a_fifo",
     [](const fs::path& folder) {
         mkfifo((folder / "card.eep").c_str(), 0644);
         return with_dump_file("card.eep");
     },
     EX_DATA, "cannot read dump file"},
    {"dump_file_is_a_device", [](const fs::path&) { return with_dump_file("/dev/zero"); }, EX_DATA,
     "cannot read dump file"},
    {"dump_file_is_a_directory",
     [](const fs::path& folder) {
         fs::create_directory(folder / "card.eep");
         return with_dump_file("card.eep");
     },
     EX_DATA, "cannot read dump file"},
};

class BrokenMachineTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenMachineTest, IsRefusedWithAShortMessage) {
    SimRunner sim;
    const std::string text = GetParam().make(sim.dir().path());
    sim.dir().write("pc.json", text);
    const ProcessResult result = sim.run_raw(on("pc.json", {"-NIC=1", "-WW", "5", "1"}));
    EXPECT_EQ(result.exit_code, GetParam().exit_code);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(GetParam().message), std::string::npos) << result.err.substr(0, 300);
    EXPECT_LT(result.err.size(), 300u);
    EXPECT_EQ(sim.dir().read("pc.json"), text);
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenMachineTest, ::testing::ValuesIn(BROKEN_CASES),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(BrokenMachine, ALeapDayIsADay) {
    SimRunner sim;
    sim.dir().write("pc.json", with_date("2000-02-29"));
    EXPECT_EQ(sim.run_raw(on("pc.json", {"-NIC=1", "-RW", "5"})).exit_code, 0);
}

TEST(BrokenMachine, AMachineFileThatIsAFifoIsNotWaitedFor) {
    SimRunner sim;
    ASSERT_EQ(mkfifo(sim.dir().file("pc.json").c_str(), 0644), 0);
    const ProcessResult result = sim.run_raw(on("pc.json", {"-NIC=1"}));
    EXPECT_EQ(result.exit_code, EX_NO_INPUT);
    EXPECT_NE(result.err.find("not a regular file"), std::string::npos) << result.err;
}

// However many bridges raise the scan's bound, no bus number comes twice: a
// wrap past bus 255 would list every card again and program it again.
TEST(ManyBridges, EachCardIsListedAndWorkedOnOnce) {
    SimRunner sim;
    json machine = machine_json();
    machine["functions"].push_back(adapter_function(0, 3, 0, valid_image(64, 1), 0xE000));
    machine["functions"].push_back(adapter_function(1, 5, 0, valid_image(64, 2), 0xE100));
    int bridges = 0;
    for (int bus = 0; bus < 2 && bridges < 250; ++bus) {
        for (int device = 8; device < 32 && bridges < 250; ++device) {
            for (int function = 0; function < 8 && bridges < 250; ++function, ++bridges) {
                machine["functions"].push_back(
                    plain_function(bus, device, function, 0x060400, function == 0 ? 0x81 : 0x01));
            }
        }
    }
    const ProcessResult result = sim.run(machine, {"-ALL", "-RW", "0"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    size_t listed = 0;
    for (size_t at = result.out.find("4858-7310"); at != std::string::npos; at = result.out.find("4858-7310", at + 1))
        ++listed;
    EXPECT_EQ(listed, 2u) << result.out;
    EXPECT_NE(result.out.find(" 1  Word 0x0 = "), std::string::npos);
    EXPECT_NE(result.out.find(" 2  Word 0x0 = "), std::string::npos);
    EXPECT_EQ(result.out.find(" 3  Word 0x0 = "), std::string::npos);
}

}  // namespace
