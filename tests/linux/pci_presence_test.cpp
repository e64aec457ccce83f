// Whether the kernel lists PCI functions, in a sysfs tree laid out by the test
// as the kernel lays out /sys/bus/pci/devices (one link per function), and the
// line for a machine whose configuration ports reach none of them.
#include "platforms/linux/pci_presence.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace {

struct CountCase {
    const char* name;
    bool directory_exists;
    std::vector<std::string> functions;
    int expected;
};

class PciPresenceTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(PciPresenceTest, CountsTheFunctionsTheKernelLists) {
    const CountCase& c = GetParam();
    testing_support::TempDir dir;
    const std::filesystem::path devices = dir.path() / "bus" / "pci" / "devices";
    if (c.directory_exists) std::filesystem::create_directories(devices);
    for (const std::string& function : c.functions) {
        const std::filesystem::path target = dir.path() / "devices" / "pci0000:00" / function;
        std::filesystem::create_directories(target);
        std::filesystem::create_directory_symlink(target, devices / function);
    }
    EXPECT_EQ(count_pci_functions(devices.string().c_str()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Sysfs, PciPresenceTest,
                         ::testing::Values(CountCase{"NoSysfs", false, {}, 0},  // sysfs not mounted: no PCI to scan
                                           CountCase{"NoFunctions", true, {}, 0},
                                           CountCase{"OneHostBridge", true, {"0000:00:00.0"}, 1},
                                           CountCase{"SeveralBusesAndFunctions",
                                                     true,
                                                     {"0000:00:00.0", "0000:00:01.0", "0000:00:01.1", "0000:02:00.0"},
                                                     4}),
                         [](const ::testing::TestParamInfo<CountCase>& param) {
                             return std::string(param.param.name);
                         });

struct ScanCase {
    int answered;
    int listed;
    const char* expected;
};

TEST(UnreachableFunctionsTest, OneLineOnlyWhenTheKernelListsFunctionsAndNoneAnswered) {
    const ScanCase cases[] = {
        {0, 7,
         "keston: the kernel lists 7 PCI functions, but none answered through the PCI configuration ports "
         "(0xCF8-0xCFF), so no adapter can be reached on this machine.\n"},
        {1, 7, ""},
        {7, 7, ""},
        {0, 0, ""},  // nothing listed: the scan never ran
    };
    for (const ScanCase& c : cases) {
        ::testing::internal::CaptureStderr();
        report_unreachable_functions(c.answered, c.listed);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.expected)
            << c.answered << " answered, " << c.listed << " listed";
    }
}

}  // namespace
