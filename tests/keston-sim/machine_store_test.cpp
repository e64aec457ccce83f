// keston-sim's machine file under careless and hostile use: the write-back
// never follows a planted link, keeps the file's mode and its symbolic link,
// leaves a read-only file alone, and loses no update when runs overlap;
// output files and broken machine files are refused with keston-sim's own
// exit codes and a short message, never a crash or a hang.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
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
constexpr int EX_TEMPFAIL = 75;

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

// A run that holds the machine file (one waiting for a key on the help
// pages, say) is waited for a few seconds, not for ever: then the run ends
// with 75, try again, and a message, and has read and written nothing.
TEST(MachineWriteBack, AMachineFileHeldByAnotherRunIsWaitedForAFewSeconds) {
    SimRunner sim;
    sim.dir().write("pc.json", one_card_machine().dump());
    const int holder = ::open(sim.dir().file("pc.json").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    const auto start = std::chrono::steady_clock::now();
    const ProcessResult result = sim.run_raw(on("pc.json", {"-NIC=1", "-WW", "5", "0x1234"}));
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ::close(holder);
    EXPECT_EQ(result.exit_code, EX_TEMPFAIL);
    EXPECT_EQ(result.err,
              "keston-sim: pc.json: another run of keston-sim has held the machine file for the 5 seconds this run "
              "waited; run again when it has ended\n");
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(word_of(json::parse(sim.dir().read("pc.json")), 5), valid_image(64)[5]);
    EXPECT_GE(waited, 4.0);
    EXPECT_LT(waited, 30.0);
}

// A descriptor left closed is never taken by a file the run opens: the
// utility's text would go into the trace.
TEST(TraceFile, NeverTakesTheUtilitysClosedOutput) {
    SimRunner sim;
    const std::string trace = sim.dir().file("t.vcd");
    const ProcessResult result = run_in_child([&] {
        ::close(1);
        ::execl(KESTON_SIM_PATH, KESTON_SIM_PATH, "--trace", trace.c_str(), "--", "-NIC=1", "-RW", "3",
                static_cast<char*>(nullptr));
    });
    EXPECT_EQ(result.exit_code, 8);
    const std::string recorded = sim.dir().read("t.vcd");
    EXPECT_EQ(recorded.rfind("$version", 0), 0u);
    EXPECT_EQ(recorded.find("KESTON"), std::string::npos);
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
    // Two functions that decode one address: an access there would reach
    // both cards.
    {"two_adapters_at_one_io_window",
     [](const fs::path&) {
         return with([](json& m) { m["functions"].push_back(adapter_function(0, 4, 0, valid_image(64, 2), 0xE000)); });
     },
     EX_DATA, "functions[1]: I/O window 0xE000-0xE01F overlaps the I/O window 0xE000-0xE01F of functions[0]"},
    {"io_windows_that_overlap_in_part",
     [](const fs::path&) {
         return with([](json& m) { m["functions"].push_back(adapter_function(0, 4, 0, valid_image(64, 2), 0xE010)); });
     },
     EX_DATA, "functions[1]: I/O window 0xE010-0xE02F overlaps the I/O window 0xE000-0xE01F of functions[0]"},
    {"memory_windows_that_overlap",
     [](const fs::path&) {
         return with([](json& m) {
             m["functions"][0]["bars"][0] = "0xFEBFF000";
             m["functions"].push_back(adapter_function(0, 4, 0, valid_image(64, 2), 0xE100));
             m["functions"][1]["bars"][0] = "0xFEBFF800";
         });
     },
     EX_DATA, "functions[1]: memory window 0xFEBFF800-0xFEC007FF overlaps the memory window 0xFEBFF000-0xFEBFFFFF"},
    {"other_function_over_an_adapters_window",
     [](const fs::path&) {
         return with([](json& m) {
             json bridge = plain_function(0, 7, 0);
             bridge["bars"] = {0, "0xE011"};
             m["functions"].push_back(bridge);
         });
     },
     EX_DATA, "functions[1]: I/O window 0xE010-0xE02F overlaps the I/O window 0xE000-0xE01F of functions[0]"},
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

// A base address register of 0 is no window: adapters the firmware gave no
// resources share nothing, and the one that has its window works.
TEST(BrokenMachine, AdaptersWithoutWindowsShareNone) {
    SimRunner sim;
    sim.dir().write("pc.json", with([](json& m) {
                        m["functions"].push_back(adapter_function(0, 4, 0, valid_image(64, 2), 0));
                        m["functions"].push_back(adapter_function(0, 5, 0, valid_image(64, 3), 0));
                    }));
    const ProcessResult result = sim.run_raw(on("pc.json", {"-NIC=1", "-WW", "5", "0x1234"}));
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(word_of(json::parse(sim.dir().read("pc.json")), 5), 0x1234);
}

// Only an adapter's windows are known to their end; another function's
// size is not in the file, and a real PC packs small windows close
// together. Such windows never clash with each other, nor with an adapter's
// window that starts after their base.
TEST(BrokenMachine, WindowsOfUnknownSizeClashOnlyWhenTheyStartInsideAnAdaptersWindow) {
    SimRunner sim;
    sim.dir().write("pc.json", with([](json& m) {
                        json ide = plain_function(0, 7, 0, 0x010180);
                        ide["bars"] = {0, 0, 0, 0, "0xC041"};
                        json smbus = plain_function(0, 8, 0, 0x0C0500);
                        smbus["bars"] = {0, 0, 0, 0, "0xC051"};
                        json below = plain_function(0, 9, 0, 0x030000);
                        below["bars"] = {0, "0xDFF1"};
                        m["functions"].push_back(ide);
                        m["functions"].push_back(smbus);
                        m["functions"].push_back(below);
                    }));
    const ProcessResult result = sim.run_raw(on("pc.json", {"-NIC=1", "-RW", "5"}));
    EXPECT_EQ(result.exit_code, 0) << result.err;
}

// A DOS editor may end the file with a Ctrl-Z; a CR LF is JSON's white space.
TEST(BrokenMachine, ACtrlZEndsTheText) {
    SimRunner sim;
    std::string text;
    for (const char c : one_card_machine().dump(2)) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
    sim.dir().write("pc.json", text + "\r\n\x1a{ not JSON");
    const ProcessResult result = sim.run_raw(on("pc.json", {"-NIC=1", "-RW", "5"}));
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_NE(result.out.find("Word 0x5 = "), std::string::npos) << result.out;
}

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

// keston-sim's own files never are files of the run: a trace is created at
// once, over whatever it names, and the machine file is written back at the
// end, over whatever the run left there. Each is refused before anything is
// written, and the folder stays exactly as it was.
struct ClashCase {
    const char* name;
    std::function<void(const SimRunner& sim)> make;
    std::vector<std::string> args;
    const char* message;
};

void PrintTo(const ClashCase& c, std::ostream* os) { *os << c.name; }

const std::string LIST = "024858A00101\r\n024858A00102\r\n";
const std::string OLD_LOG = "024858A00100\t6/14/1999\r\n";

void machine_and_list(const SimRunner& sim, const std::string& machine_name) {
    sim.dir().write(machine_name, one_card_machine().dump());
    sim.dir().write("list.txt", LIST);
}

std::function<void(const SimRunner&)> machine_named(const char* machine_name) {
    return [machine_name](const SimRunner& sim) { machine_and_list(sim, machine_name); };
}

std::function<void(const SimRunner&)> with_files(std::vector<std::pair<const char*, std::string>> files) {
    return [files](const SimRunner& sim) {
        machine_and_list(sim, "pc.json");
        for (const auto& [name, text] : files) sim.dir().write(name, text);
    };
}

const ClashCase CLASH_CASES[] = {
    {"machine_file_is_the_address_log",
     machine_named("eelog.dat"),
     {"--machine", "eelog.dat", "--", "-NIC=1", "-A", "list.txt"},
     "eelog.dat: the machine file must not be the address log eelog.dat"},
    {"machine_file_is_the_address_log_in_capitals",
     machine_named("EELOG.DAT"),
     {"--machine", "EELOG.DAT", "--", "-NIC=1", "-A", "list.txt"},
     "EELOG.DAT: the machine file must not be the address log eelog.dat"},
    {"machine_file_is_the_logs_backup",
     machine_named("eelog.$bk"),
     {"--machine", "eelog.$bk", "--", "-NIC=1", "-A", "list.txt"},
     "eelog.$bk: the machine file must not be the address log's backup eelog.$bk"},
    {"machine_file_is_the_image_file",
     machine_named("pc.json"),
     {"--machine", "pc.json", "--", "-NIC=1", "-D", "./PC.JSON"},
     "pc.json: the machine file must not be the image file ./PC.JSON"},
    {"machine_file_is_the_address_list",
     machine_named("pc.json"),
     {"--machine", "pc.json", "--", "-NIC=1", "factory.img", "pc.json"},
     "pc.json: the machine file must not be the address list pc.json"},
    {"trace_is_the_image_file",
     with_files({{"factory.img", "0000\r\n"}}),
     {"--machine", "pc.json", "--trace", "factory.img", "--", "-NIC=1", "factory.img", "list.txt"},
     "factory.img: the trace must not be the image file FACTORY.IMG"},
    {"trace_in_capitals_beside_the_image_file",
     with_files({{"factory.img", "0000\r\n"}}),
     {"--machine", "pc.json", "--trace", "FACTORY.IMG", "--", "-NIC=1", "-D", "factory.img"},
     "FACTORY.IMG: the trace must not be the image file factory.img"},
    {"trace_links_to_the_address_list",
     [](const SimRunner& sim) {
         machine_and_list(sim, "pc.json");
         fs::create_symlink("list.txt", sim.dir().file("trace.vcd"));
     },
     {"--machine", "pc.json", "--trace", "trace.vcd", "--", "-NIC=1", "-A", "list.txt"},
     "trace.vcd: the trace must not be the address list list.txt"},
    {"trace_is_the_address_log",
     with_files({{"eelog.dat", OLD_LOG}}),
     {"--machine", "pc.json", "--trace", "eelog.dat", "--", "-NIC=1", "-A", "list.txt"},
     "eelog.dat: the trace must not be the address log eelog.dat"},
    {"trace_would_be_the_new_address_log",
     with_files({}),
     {"--machine", "pc.json", "--trace", "EELOG.DAT", "--", "-NIC=1", "-A", "list.txt"},
     "EELOG.DAT: the trace must not be the address log eelog.dat"},
    {"trace_is_the_logs_backup",
     with_files({}),
     {"--machine", "pc.json", "--trace", "EELOG.$BK", "--", "-NIC=1", "-A", "list.txt"},
     "EELOG.$BK: the trace must not be the address log's backup eelog.$bk"},
    {"trace_is_a_dump_file",
     with_files({}),
     {"--machine", "pc.json", "--trace", "58000001.EEP", "--", "-NIC=1", "-DUMP"},
     "58000001.EEP: the trace must not be a dump file the run writes"},
    {"trace_is_a_dump_file_named_in_lower_case",
     with_files({}),
     {"--machine", "pc.json", "--trace", "./0badcafe.eep", "--", "-ALL", "-DUMP"},
     "./0badcafe.eep: the trace must not be a dump file the run writes"},
    {"trace_is_the_machines_dump_file",
     [](const SimRunner& sim) {
         sim.dir().write("card.eep", "4802 0058 0100\r\n");
         sim.dir().write("pc.json", with_dump_file("card.eep"));
     },
     {"--machine", "pc.json", "--trace", "card.eep", "--", "-NIC=1", "-RW", "5"},
     "card.eep: the trace must not be the dump file card.eep the machine is loaded from"},
    // File names that are no names.
    {"machine_file_name_empty",
     with_files({}),
     {"--machine", "", "--", "-NIC=1", "-A", "list.txt"},
     "--machine needs a file name, not an empty one"},
    {"trace_name_is_the_utilitys_switch",
     with_files({}),
     {"--machine", "pc.json", "--trace", "-NIC=1", "-BD"},
     "--trace needs a file name, not \"-NIC=1\""},
};

std::map<std::string, std::string> folder_snapshot(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename();
        if (entry.is_symlink()) {
            entries[name] = "-> " + fs::read_symlink(entry.path()).string();
        } else {
            std::ifstream in(entry.path(), std::ios::binary);
            entries[name] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    return entries;
}

class RunFileClashTest : public ::testing::TestWithParam<ClashCase> {};

TEST_P(RunFileClashTest, IsRefusedBeforeAnythingIsWritten) {
    SimRunner sim;
    GetParam().make(sim);
    const std::map<std::string, std::string> before = folder_snapshot(sim.dir().path());
    const ProcessResult result = sim.run_raw(GetParam().args);
    EXPECT_EQ(result.exit_code, EX_USAGE) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(GetParam().message), std::string::npos) << result.err;
    EXPECT_EQ(folder_snapshot(sim.dir().path()), before);
}

INSTANTIATE_TEST_SUITE_P(Files, RunFileClashTest, ::testing::ValuesIn(CLASH_CASES),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// A trace over a file of no concern to the run is the operator's business.
TEST(TraceFile, ReplacesAnUnrelatedFile) {
    const struct {
        const char* trace;
        std::vector<std::string> args;
    } cases[] = {
        {"trace.vcd", {"-NIC=1", "-A", "list.txt"}},
        // Named like a dump file, but this run writes none.
        {"58000001.EEP", {"-NIC=1", "-RW", "5"}},
    };
    for (const auto& c : cases) {
        SimRunner sim;
        machine_and_list(sim, "pc.json");
        sim.dir().write(c.trace, "an old trace");
        std::vector<std::string> args = {"--machine", "pc.json", "--trace", c.trace, "--"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProcessResult result = sim.run_raw(args);
        EXPECT_EQ(result.exit_code, 0) << c.trace << ": " << result.err;
        EXPECT_EQ(sim.dir().read(c.trace).rfind("$", 0), 0u) << c.trace;
    }
}

// The write-back as another user than the file's owner: run as user 4712,
// a member of group 4711, on a file root:4711 with mode 0664.
constexpr int MEMBER_UID = 4712;
constexpr int GROUP_GID = 4711;

ProcessResult run_as_member(const SimRunner& sim, const std::vector<std::string>& args) {
    std::vector<std::string> all = {"--reuid=" + std::to_string(MEMBER_UID), "--regid=" + std::to_string(MEMBER_UID),
                                    "--groups=" + std::to_string(GROUP_GID), "--", KESTON_SIM_PATH};
    all.insert(all.end(), args.begin(), args.end());
    return run_process("/usr/bin/setpriv", all, std::nullopt, sim.dir().path().string());
}

void prepare_group_file(const SimRunner& sim, fs::perms folder) {
    sim.dir().write("pc.json", one_card_machine().dump());
    ASSERT_EQ(::chown(sim.dir().file("pc.json").c_str(), 0, GROUP_GID), 0);
    fs::permissions(sim.dir().file("pc.json"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                                   fs::perms::group_write | fs::perms::others_read);
    fs::permissions(sim.dir().path(), folder);
}

TEST(MachineWriteBack, AMemberOfTheFilesGroupKeepsTheGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run keston-sim as another user";
    SimRunner sim;
    prepare_group_file(sim, fs::perms::all);
    const ProcessResult result = run_as_member(sim, on("pc.json", {"-NIC=1", "-WW", "5", "0x1234"}));
    ASSERT_EQ(result.exit_code, 0) << result.err;
    struct stat info {};
    ASSERT_EQ(::stat(sim.dir().file("pc.json").c_str(), &info), 0);
    EXPECT_EQ(info.st_gid, static_cast<gid_t>(GROUP_GID));
    EXPECT_EQ(info.st_mode & 07777, 0664u);
    EXPECT_EQ(word_of(json::parse(sim.dir().read("pc.json")), 5), 0x1234);
}

TEST(MachineWriteBack, AFolderThatTakesNoNewFileIsNamed) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run keston-sim as another user";
    SimRunner sim;
    prepare_group_file(sim, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    const std::string text = sim.dir().read("pc.json");
    const ProcessResult result = run_as_member(sim, on("pc.json", {"-NIC=1", "-WW", "5", "0x1234"}));
    EXPECT_EQ(result.exit_code, EX_CANT_CREATE);
    EXPECT_NE(result.err.find("the folder " + sim.dir().path().string() + " cannot take a new file"), std::string::npos)
        << result.err;
    EXPECT_EQ(sim.dir().read("pc.json"), text);
}

}  // namespace
