// keston-sim --changes: after a run, on standard error, every EEPROM word the
// run changed and nothing else, per adapter, with what the word holds in
// the words of --inspect's map. Checked against the words the machine file
// holds before and after the run, and for the lines that name the field.
#include <gtest/gtest.h>

#include <cstdio>
#include <tuple>

#include "machine_json.h"
#include "sim_runner.h"

using nlohmann::json;
using namespace testing_support;

namespace {

// The built-in machine's cards: adapter 1 at bus 0, device 0B (64 words),
// adapter 2 at bus 1, device 05 (256 words).
constexpr size_t CARD_1 = 4;
constexpr size_t CARD_2 = 6;

json built_in_machine() { return json::parse(run_process(KESTON_SIM_PATH, {"--print-machine"}).out); }

// The same cards as network drivers have them, the first with no register
// window at all: their words move through the drivers only.
json through_drivers(json machine) {
    machine["functions"][CARD_1]["bars"][1] = 0;
    machine["functions"][CARD_1]["driver"] = json::object();
    machine["functions"][CARD_2]["driver"] = {{"words_per_request", 1}};
    return machine;
}

// How the run reaches the cards.
enum class Path { Registers, Driver };

json machine_on(Path path) { return path == Path::Driver ? through_drivers(built_in_machine()) : built_in_machine(); }

std::string format(const char* pattern, int a, int b, int c) {
    char text[96];
    std::snprintf(text, sizeof text, pattern, a, b, c);
    return text;
}

size_t count_of(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// The view's block of one adapter: from its title to the blank line.
std::string block_of(const std::string& view, const std::string& title) {
    const size_t start = view.find(title);
    if (start == std::string::npos) return "";
    return view.substr(start, view.find("\n\n", start) - start + 1);
}

// Every word that differs is in the adapter's block with its old and new
// value, and no other word is; an adapter with no changed word is absent.
void expect_every_changed_word(const std::string& view, const std::string& title, const std::vector<uint16_t>& before,
                               const std::vector<uint16_t>& after) {
    const int last = static_cast<int>(before.size()) - 1;
    int changed = 0;
    const std::string block = block_of(view, title);
    for (int word = 0; word < last; ++word) {
        if (before[word] == after[word]) continue;
        ++changed;
        const std::string plain = format("word 0x%02X: 0x%04X -> 0x%04X\n", word, before[word], after[word]);
        const std::string option = format("word 0x%02X = 0x%04X -> 0x%04X: ", word, before[word], after[word]);
        EXPECT_TRUE(block.find(plain) != std::string::npos || block.find(option) != std::string::npos)
            << "word " << word << " missing from:\n"
            << block;
    }
    if (before[last] != after[last]) {
        ++changed;
        EXPECT_NE(
            block.find(format("checksum (word 0x%02X): stored 0x%04X -> 0x%04X, ", last, before[last], after[last])),
            std::string::npos)
            << block;
    }
    if (changed == 0) {
        EXPECT_EQ(block, "") << "an adapter the run did not change is not named";
        return;
    }
    EXPECT_EQ(
        block.rfind(title + ": " + std::to_string(changed) + (changed == 1 ? " word" : " words") + " changed\n", 0), 0u)
        << block;
    // Each changed word once, and the checksum line, which names its word.
    EXPECT_EQ(count_of(block, "word 0x"), static_cast<size_t>(changed - (before[last] != after[last]) + 1)) << block;
}

struct ChangesCase {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> lines;  // the view holds each of them
};

void PrintTo(const ChangesCase& c, std::ostream* os) { *os << c.name; }

const ChangesCase CHANGES_CASES[] = {
    {"image",
     {"-NIC=1", "-D", "CHANGED.IMG"},
     {"  PWA number (words 8-9): 731001-004 -> 731101-004\n", "    word 0x08: 0x7310 -> 0x7311\n",
      "  word 0x0A = 0x4020 -> 0x4820: boot ROM enabled -> disabled\n", "  word 0x20: 0x0000 -> 0x1234\n"}},
    {"mac",
     {"-NIC=1", "-MAC=024858A0B0C0"},
     {"  MAC address (words 0-2): 024858011234 -> 024858A0B0C0\n", "    word 0x01: 0x0158 -> 0xA058\n",
      "    word 0x02: 0x3412 -> 0xC0B0\n"}},
    {"toggles",
     {"-NIC=2", "-BD", "-WOLD", "-TLD"},
     {"adapter at bus 1, device 05, function 0: 3 words changed\n",
      "  word 0x0A = 0x4020 -> 0x4800: boot ROM enabled -> disabled, wake-on-LAN enabled -> disabled\n",
      "  word 0x31 = 0x0000 -> 0x0002: title message enabled -> disabled\n"}},
    {"bits_no_option_names",
     {"-NIC=1", "-SB", "0x0A", "0x0101"},
     {"  word 0x0A = 0x4020 -> 0x4121: other bits 0x4000 -> 0x4101\n"}},
    {"write_word", {"-NIC=1", "-WW", "0x20", "0x1234"}, {"  word 0x20: 0x0000 -> 0x1234\n", ", good\n"}},
    {"write_word_without_checksum",
     {"-NIC=1", "-NOCHKSUM", "-WW", "0x20", "0x1234"},
     {"  word 0x20: 0x0000 -> 0x1234\n", "  checksum (word 0x3F): stored 0xC9AD, unchanged, computed 0xB779, BAD\n"}},
    {"two_cards", {"-ALL", "-WW", "0x21", "0x0001"}, {"adapter at bus 0, device 0B", "adapter at bus 1, device 05"}},
};

class ChangesView : public ::testing::TestWithParam<std::tuple<ChangesCase, Path>> {};

TEST_P(ChangesView, NamesEveryChangedWordAndNoOther) {
    const ChangesCase& c = std::get<0>(GetParam());
    SimRunner sim;
    const json machine = machine_on(std::get<1>(GetParam()));
    std::vector<uint16_t> image = eeprom_words(machine, CARD_1);
    image[8] = 0x7311;
    image[0x0A] = 0x4820;
    image[0x20] = 0x1234;
    std::string text;
    for (uint16_t word : image) text += hex(word).substr(2) + "\r\n";
    sim.dir().write("CHANGED.IMG", text);
    sim.dir().write("pc.json", machine.dump());
    std::vector<std::string> args = {"--machine", "pc.json", "--changes", "--"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProcessResult result = sim.run_raw(args);
    ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
    const json after = json::parse(sim.dir().read("pc.json"));
    expect_every_changed_word(result.err, "adapter at bus 0, device 0B, function 0", eeprom_words(machine, CARD_1),
                              eeprom_words(after, CARD_1));
    expect_every_changed_word(result.err, "adapter at bus 1, device 05, function 0", eeprom_words(machine, CARD_2),
                              eeprom_words(after, CARD_2));
    for (const std::string& line : c.lines) EXPECT_NE(result.err.find(line), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Runs, ChangesView,
                         ::testing::Combine(::testing::ValuesIn(CHANGES_CASES),
                                            ::testing::Values(Path::Registers, Path::Driver)),
                         [](const auto& param_info) {
                             return std::string(std::get<0>(param_info.param).name) +
                                    (std::get<1>(param_info.param) == Path::Driver ? "_through_drivers" : "");
                         });

class ChangesNothing : public ::testing::TestWithParam<Path> {};

TEST_P(ChangesNothing, RunsThatChangeNothingPrintNothing) {
    SimRunner sim;
    sim.dir().write("pc.json", machine_on(GetParam()).dump());
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"-ALL", "-RW", "0"}, {"-NIC=1", "-BE"}, {"-NIC=1", "-WW", "0x20", "0x0000"}}) {
        std::vector<std::string> all = {"--machine", "pc.json", "--changes", "--"};
        all.insert(all.end(), args.begin(), args.end());
        const ProcessResult result = sim.run_raw(all);
        EXPECT_EQ(result.exit_code, 0) << result.err;
        EXPECT_EQ(result.err, "") << (args.empty() ? "no arguments" : args.back());
        EXPECT_NE(result.out.find(TABLE_HEAD), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, ChangesNothing, ::testing::Values(Path::Registers, Path::Driver),
                         [](const auto& param_info) {
                             return param_info.param == Path::Driver ? "through_drivers" : "through_registers";
                         });

}  // namespace
