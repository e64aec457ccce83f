// Each supported adapter's way to its EEPROM, planned from a sysfs tree that
// the test lays out as the kernel lays out /sys/bus/pci/devices (ID files, a
// driver link, net/<interface>), with the drivers answered by a stand-in at
// the ioctl boundary; and configuration space read from such a tree's files.
#include "platforms/linux/eeprom_paths.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <linux/ethtool.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "platform/eeprom_driver.h"
#include "platform/system_pci.h"
#include "platforms/linux/sysfs_config.h"
#include "temp_dir.h"

namespace {

constexpr uint16_t VENDOR = 0x4858;
constexpr uint16_t DEVICE = 0x7310;

// Per interface: the error its driver answers a read with (0: it reads), or
// no entry for an interface whose driver answers nothing.
std::map<std::string, int> read_errors;
std::map<std::string, uint32_t> lengths;

int drivers(const char* interface, void* request) {
    const auto error = read_errors.find(interface);
    if (error == read_errors.end()) return ENODEV;
    const uint32_t cmd = *static_cast<uint32_t*>(request);
    if (cmd == ETHTOOL_GDRVINFO) {
        auto& info = *static_cast<ethtool_drvinfo*>(request);
        std::strcpy(info.driver, "test_nic");
        info.eedump_len = lengths[interface];
        return 0;
    }
    auto& head = *static_cast<ethtool_eeprom*>(request);
    if (error->second != 0) return error->second;
    std::memset(head.data, 0xA5, head.len);
    return 0;
}

class EepromPathsTest : public ::testing::Test {
   protected:
    void SetUp() override {
        read_errors.clear();
        lengths.clear();
        ethtool_set_call(drivers);
    }
    void TearDown() override { ethtool_set_call(nullptr); }

    void add_function(const std::string& address, const std::string& driver, const std::string& interface = "",
                      int read_error = 0, uint32_t length = 128) {
        const std::filesystem::path at = dir.path() / "devices" / address;
        std::filesystem::create_directories(at);
        dir.write("devices/" + address + "/vendor", "0x4858\n");
        dir.write("devices/" + address + "/device", "0x7310\n");
        if (!driver.empty())
            std::filesystem::create_directory_symlink("../../../bus/pci/drivers/" + driver, at / "driver");
        if (interface.empty()) return;
        std::filesystem::create_directories(at / "net" / interface);
        read_errors[interface] = read_error;
        lengths[interface] = length;
    }
    AdapterPaths plan(EepromAccess access) {
        AdapterPaths paths;
        eeprom_paths_plan(dir.file("devices").c_str(), VENDOR, DEVICE, access, paths);
        return paths;
    }

    testing_support::TempDir dir;
};

TEST_F(EepromPathsTest, ADriverThatAnswersTakesItsAdapterTheRestGoThroughTheRegisters) {
    add_function("0000:00:06.0", "test_nic", "eth1");
    add_function("0000:00:07.0", "");                         // no driver
    add_function("0000:00:08.0", "vfio-pci");                 // a driver without an interface
    add_function("0000:00:09.0", "test_nic", "eth2", EPERM);  // answers only root
    add_function("0000:00:0a.0", "test_nic", "eth3", EIO);    // answers, if badly
    add_function("0000:00:0b.0", "test_nic", "eth4", 0, 0);   // reports no EEPROM
    const AdapterPaths paths = plan(EepromAccess::AUTOMATIC);
    ASSERT_EQ(paths.count, 6);
    const bool expected[] = {true, false, false, false, true, true};
    for (int i = 0; i < paths.count; ++i) {
        EXPECT_EQ(paths.adapters[i].through_driver, expected[i]) << paths.adapters[i].function.address;
    }
    EXPECT_EQ(paths.adapters[0].device, 6);
    EXPECT_TRUE(paths.adapters[0].in_domain0);
    EXPECT_STREQ(paths.adapters[0].eeprom.interface, "eth1");
    EXPECT_STREQ(paths.adapters[0].eeprom.driver, "test_nic");
    EXPECT_EQ(paths.adapters[3].error, EPERM);
    EXPECT_STREQ(eeprom_paths_first_on_registers(paths)->function.address, "0000:00:07.0");
}

TEST_F(EepromPathsTest, TheOperatorsChoiceOverridesTheDrivers) {
    add_function("0000:00:06.0", "test_nic", "eth1");
    EXPECT_FALSE(plan(EepromAccess::REGISTERS).adapters[0].through_driver);
    EXPECT_TRUE(plan(EepromAccess::DRIVER).adapters[0].through_driver);
    EXPECT_EQ(eeprom_paths_first_on_registers(plan(EepromAccess::DRIVER)), nullptr);
}

// Of several interfaces the first by name; a function outside domain 0 is
// listed but never found by the scan, which reaches domain 0 only.
TEST_F(EepromPathsTest, TheFirstInterfaceAndDomainZeroOnly) {
    add_function("0000:02:00.0", "test_nic", "eth9");
    std::filesystem::create_directories(dir.path() / "devices/0000:02:00.0/net/eth10");
    read_errors["eth10"] = 0;
    add_function("0001:00:01.0", "test_nic", "eth5");
    const AdapterPaths paths = plan(EepromAccess::AUTOMATIC);
    ASSERT_EQ(paths.count, 2);
    EXPECT_STREQ(paths.adapters[0].eeprom.interface, "eth10");
    EXPECT_EQ(paths.adapters[0].bus, 2);
    EXPECT_FALSE(paths.adapters[1].in_domain0);
    eeprom_paths_use(paths);
    DriverEeprom found{};
    EXPECT_TRUE(driver_eeprom_find(2, 0, 0, found));
    EXPECT_FALSE(driver_eeprom_find(0, 1, 0, found));
    eeprom_paths_use(AdapterPaths{});
    EXPECT_FALSE(driver_eeprom_find(2, 0, 0, found));
}

// Configuration space from the functions' files, a dword low byte first; all
// ones for a function the kernel does not list.
TEST_F(EepromPathsTest, ConfigurationSpaceFromTheFunctionsFiles) {
    std::filesystem::create_directories(dir.path() / "devices/0000:03:1f.7");
    std::string space(256, '\0');
    for (size_t i = 0; i < space.size(); ++i) space[i] = static_cast<char>(i);
    dir.write("devices/0000:03:1f.7/config", space);
    EXPECT_FALSE(system_pci_config_in_use());
    sysfs_config_use(dir.file("devices").c_str());
    EXPECT_TRUE(system_pci_config_in_use());
    EXPECT_EQ(system_pci_config_read(3, 0x1F, 7, 0x00), 0x03020100u);
    EXPECT_EQ(system_pci_config_read(3, 0x1F, 7, 0x16), 0x17161514u);
    EXPECT_EQ(system_pci_config_read(3, 0x1F, 6, 0x00), 0xFFFFFFFFu);
    system_pci_config_write(3, 0x1F, 7, 0x04, 0x00000507);
    EXPECT_EQ(system_pci_config_read(3, 0x1F, 7, 0x04), 0x00000507u);
    sysfs_config_use(nullptr);
    EXPECT_FALSE(system_pci_config_in_use());
}

}  // namespace
