// Finding supported adapters and the kernel drivers that hold them, in a sysfs tree laid
// out by the test as the kernel lays out /sys/bus/pci/devices.
#include "platforms/linux/kernel_driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "temp_dir.h"

namespace {

constexpr uint16_t VENDOR = 0x4858;
constexpr uint16_t DEVICE = 0x7310;

class KernelDriverTest : public ::testing::Test {
   protected:
    // One PCI function: its ID files and, when a driver holds it, the link.
    void add_function(const std::string& address, const std::string& vendor, const std::string& device,
                      const std::string& driver) {
        std::filesystem::create_directories(dir.path() / "devices" / address);
        dir.write("devices/" + address + "/vendor", vendor + "\n");
        dir.write("devices/" + address + "/device", device + "\n");
        if (!driver.empty()) {
            std::filesystem::create_directory_symlink("../../../bus/pci/drivers/" + driver,
                                                      dir.path() / "devices" / address / "driver");
        }
    }
    std::string devices() const { return dir.file("devices"); }

    testing_support::TempDir dir;
};

TEST_F(KernelDriverTest, ReportsSupportedFunctionsWithTheirDrivers) {
    add_function("0000:03:00.0", "0x4858", "0x7310", "vfio-pci");
    add_function("0000:00:00.0", "0x1234", "0x7310", "agpgart");  // other vendor
    add_function("0000:01:00.0", "0x4858", "0x7310", "");         // not bound
    add_function("0000:02:00.0", "0x4858", "0x7310", "hx7310");
    add_function("0000:04:00.0", "0x4858", "0x7311", "hx7310");  // other device
    BoundAdapter found[MAX_BOUND_ADAPTERS];
    ASSERT_EQ(find_supported_functions(devices().c_str(), VENDOR, DEVICE, found, MAX_BOUND_ADAPTERS), 3);
    EXPECT_STREQ(found[0].address, "0000:01:00.0");  // in order of address
    EXPECT_STREQ(found[0].driver, "");
    EXPECT_STREQ(found[1].address, "0000:02:00.0");
    EXPECT_STREQ(found[1].driver, "hx7310");
    EXPECT_STREQ(found[2].address, "0000:03:00.0");
    EXPECT_STREQ(found[2].driver, "vfio-pci");
}

TEST_F(KernelDriverTest, StopsAtTheCapacityAndToleratesAMissingTree) {
    add_function("0000:02:00.0", "0x4858", "0x7310", "hx7310");
    add_function("0000:03:00.0", "0x4858", "0x7310", "hx7310");
    BoundAdapter found[1];
    EXPECT_EQ(find_supported_functions(devices().c_str(), VENDOR, DEVICE, found, 1), 1);
    EXPECT_EQ(find_supported_functions(dir.file("none").c_str(), VENDOR, DEVICE, found, 1), 0);
}

TEST_F(KernelDriverTest, WarningNamesTheAdapterTheDriverAndHowToRelease) {
    add_function("0000:02:00.0", "0x4858", "0x7310", "hx7310");
    BoundAdapter found[MAX_BOUND_ADAPTERS];
    const int count = find_supported_functions(devices().c_str(), VENDOR, DEVICE, found, MAX_BOUND_ADAPTERS);
    ASSERT_EQ(count, 1);
    testing::internal::CaptureStderr();
    warn_about_bound_adapters(found, count);
    const std::string text = testing::internal::GetCapturedStderr();
    EXPECT_NE(text.find("adapter 0000:02:00.0 is in use by the kernel driver hx7310"), std::string::npos) << text;
    EXPECT_NE(text.find("echo 0000:02:00.0 > /sys/bus/pci/drivers/hx7310/unbind\n"), std::string::npos) << text;
}

TEST_F(KernelDriverTest, NoWarningWithoutABoundAdapter) {
    BoundAdapter found[1];
    testing::internal::CaptureStderr();
    warn_about_bound_adapters(found, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
