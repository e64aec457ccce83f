// Whether the kernel lists PCI functions, in a sysfs tree laid out by the test
// as the kernel lays out /sys/bus/pci/devices (one link per function), the
// line for a machine whose configuration ports reach none of them, and the
// line that says why the kernel lists none.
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

// The sysfs tree a run may find, from nothing mounted to a list of
// functions, and the one line that tells the operator why a run found no PCI.
enum SysfsTree { NOTHING_MOUNTED, NO_PCI_BUS, LIST_IS_A_FILE, EMPTY_LIST, ONE_FUNCTION };

struct MissingListCase {
    const char* name;
    SysfsTree tree;
    std::string expected;  // with <ROOT> and <DEVICES> for the test's paths
};

std::string with_paths(std::string text, const std::string& root, const std::string& devices) {
    for (const auto& [mark, path] : {std::pair<std::string, std::string>{"<ROOT>", root}, {"<DEVICES>", devices}}) {
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + path.size())) {
            text.replace(at, mark.size(), path);
        }
    }
    return text;
}

class MissingListTest : public ::testing::TestWithParam<MissingListCase> {};

TEST_P(MissingListTest, SaysWhyTheKernelListsNoFunction) {
    const MissingListCase& c = GetParam();
    testing_support::TempDir dir;
    const std::filesystem::path root = dir.path() / "sys";
    const std::filesystem::path devices = root / "bus" / "pci" / "devices";
    std::filesystem::create_directories(root);
    if (c.tree >= NO_PCI_BUS) std::filesystem::create_directories(root / "bus");
    if (c.tree == LIST_IS_A_FILE) {
        std::filesystem::create_directories(devices.parent_path());
        dir.write("sys/bus/pci/devices", "");
    }
    if (c.tree >= EMPTY_LIST) std::filesystem::create_directories(devices);
    if (c.tree == ONE_FUNCTION) std::filesystem::create_directories(devices / "0000:00:00.0");
    ::testing::internal::CaptureStderr();
    report_no_pci_functions(devices.string().c_str());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), with_paths(c.expected, root.string(), devices.string()));
}

INSTANTIATE_TEST_SUITE_P(
    Sysfs, MissingListTest,
    ::testing::Values(
        MissingListCase{"NothingMounted", NOTHING_MOUNTED,
                        "keston: sysfs is not mounted on <ROOT>, so the kernel's list of PCI functions (<DEVICES>) "
                        "cannot be read: mount it (mount -t sysfs sysfs <ROOT>) and run keston again.\n"},
        MissingListCase{"NoPciBus", NO_PCI_BUS,
                        "keston: the kernel has no PCI bus (<DEVICES> is missing): it was built without PCI support "
                        "or found no PCI host bridge, so there is no adapter to find.\n"},
        MissingListCase{"ListIsAFile", LIST_IS_A_FILE,
                        "keston: cannot read the kernel's list of PCI functions, <DEVICES> (Not a directory).\n"},
        MissingListCase{"EmptyList", EMPTY_LIST,
                        "keston: the kernel lists no PCI function in <DEVICES>, so there is no adapter to find.\n"},
        MissingListCase{"OneFunction", ONE_FUNCTION, ""}),
    [](const ::testing::TestParamInfo<MissingListCase>& param) { return std::string(param.param.name); });

}  // namespace
