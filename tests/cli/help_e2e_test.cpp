// The help and exit-code pages through keston-sim, as an operator gets them:
// below the banner and the adapter table, byte for byte, whatever standard
// input holds (keys, an empty pipe, or no input at all).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "expected_text.h"
#include "machine_json.h"
#include "process.h"
#include "temp_dir.h"

namespace {

using testing_support::ProcessResult;

constexpr int EXIT_OK = 0;
constexpr int EXIT_BAD = 3;

const std::string HELP_AS_PRINTED = HELP_PAGE_1 + HELP_PAGE_2 + HELP_PAGE_3;

// keston-sim on a machine with one adapter, in a fresh folder.
class OneAdapterMachine {
   public:
    OneAdapterMachine() {
        nlohmann::json machine = testing_support::machine_json();
        machine["functions"].push_back(
            testing_support::adapter_function(0, 3, 0, testing_support::valid_image(64), 0xE000));
        dir_.write("machine.json", machine.dump(2));
    }

    ProcessResult run(const std::vector<std::string>& arguments, const std::optional<std::string>& input) const {
        std::vector<std::string> all = {"--machine", dir_.file("machine.json"), "--"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return testing_support::run_process(KESTON_SIM_PATH, all, input, dir_.path().string());
    }

    // Everything a run prints before the command line is looked at: the run
    // without arguments minus its last line.
    std::string screen_before_command_line() const {
        const ProcessResult plain = run({}, std::nullopt);
        const std::string last_line = "Type 'keston -?' for HELP.\n";
        EXPECT_GE(plain.out.size(), last_line.size());
        EXPECT_EQ(plain.out.substr(plain.out.size() - last_line.size()), last_line);
        return plain.out.substr(0, plain.out.size() - last_line.size());
    }

   private:
    testing_support::TempDir dir_;
};

struct PageCase {
    const char* title;
    std::vector<std::string> arguments;
    std::optional<std::string> input;  // absent: standard input closed
    const std::string& page;
    int exit_code;
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.title; }

const PageCase PAGE_CASES[] = {
    {"HelpWithSpaceKeys", {"-?"}, "  ", HELP_AS_PRINTED, EXIT_BAD},
    {"HelpWithEnterKeys", {"-HELP"}, "\n\n", HELP_AS_PRINTED, EXIT_BAD},
    {"HelpWithMoreKeysThanPages", {"-help"}, "abcdef", HELP_AS_PRINTED, EXIT_BAD},
    {"HelpWithOneKeyThenEnd", {"-?"}, "q", HELP_AS_PRINTED, EXIT_BAD},
    {"HelpOnEmptyInput", {"-?"}, "", HELP_AS_PRINTED, EXIT_BAD},
    {"HelpWithoutInput", {"-?"}, std::nullopt, HELP_AS_PRINTED, EXIT_BAD},
    {"MissingOperandShowsHelp", {"-ALL", "-CB", "5"}, "\r\n", HELP_AS_PRINTED, EXIT_BAD},
    {"ExitCodesWithoutInput", {"-BE", "-EXITCODES", "-?"}, std::nullopt, EXIT_CODE_PAGE, EXIT_OK},
    {"BadSwitchBeforeHelp", {"/?", "-?"}, std::nullopt, BAD_PARAMETER, EXIT_BAD},
};

class PagesThroughSimulator : public testing::TestWithParam<PageCase> {};

TEST_P(PagesThroughSimulator, FollowTheAdapterTableByteForByte) {
    const PageCase& c = GetParam();
    const OneAdapterMachine machine;
    const std::string before = machine.screen_before_command_line();
    const ProcessResult result = machine.run(c.arguments, c.input);
    EXPECT_EQ(result.out, before + c.page);
    EXPECT_EQ(result.exit_code, c.exit_code);
    EXPECT_EQ(result.err, "");
}

INSTANTIATE_TEST_SUITE_P(StandardInputs, PagesThroughSimulator, testing::ValuesIn(PAGE_CASES),
                         [](const testing::TestParamInfo<PageCase>& param) { return param.param.title; });

}  // namespace
