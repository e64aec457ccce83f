// Configuration access: mechanism detection and the exact port traffic of
// each mechanism.
#include <gtest/gtest.h>

#include <functional>

#include "machine_json.h"
#include "pci/config.h"
#include "sim_fixture.h"

using namespace testing_support;

namespace {

using Kind = vpc::BusEvent::Kind;
// Configuration access as detection leaves it on a mechanism-1 chipset.
constexpr PciAccess MECHANISM_ONE = {1, 32, 0};

class ConfigAccessTest : public SimFixture {
   protected:
    std::vector<vpc::BusEvent> traffic_of(const std::function<void()>& action) {
        log.clear();
        action();
        return log;
    }
};

bool same_event(const vpc::BusEvent& a, const vpc::BusEvent& b) {
    return a.kind == b.kind && a.address == b.address && a.bytes == b.bytes && a.value == b.value;
}

void expect_traffic(const std::vector<vpc::BusEvent>& got, const std::vector<vpc::BusEvent>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_TRUE(same_event(got[i], want[i]))
            << "access " << i << ": port " << std::hex << got[i].address << " value " << got[i].value;
    }
}

TEST_F(ConfigAccessTest, MechanismTwoComposesForwardEnableAndWindowPort) {
    nlohmann::json description = machine_json({2});
    description["functions"].push_back(plain_function(3, 5, 2, 0x020000, 0x80));
    load(description);
    PciAccess pci{};
    pci_detect_mechanism(pci);
    ASSERT_EQ(pci.mechanism, 2);
    constexpr uint32_t class_dword = 0x02000000;
    const auto traffic = traffic_of([&] { EXPECT_EQ(pci_config_read(pci, 3, 5, 2, 0x08), 0x02000000u); });
    expect_traffic(traffic, {{Kind::PortWrite, 0xCFA, 1, 0x03},
                             {Kind::PortWrite, 0xCF8, 1, 0xF4},
                             {Kind::PortRead, 0xC508, 4, class_dword}});
}

TEST_F(ConfigAccessTest, MechanismOneComposesConfigAddress) {
    load(machine_json({1}));
    const auto traffic = traffic_of([] { pci_config_read(MECHANISM_ONE, 1, 0x1F, 7, 0x3C); });
    expect_traffic(traffic, {{Kind::PortWrite, 0xCF8, 4, 0x8001FF3C}, {Kind::PortRead, 0xCFC, 4, 0xFFFFFFFF}});
}

TEST_F(ConfigAccessTest, RegisterOffsetsAreForcedToDwords) {
    load(machine_json({1}));
    const struct {
        uint16_t asked;
        uint32_t sent;
    } cases[] = {{0x0E, 0x8000000C}, {0x3C, 0x8000003C}, {0x3D, 0x8000003C}, {0x03, 0x80000000}};
    for (const auto& c : cases) {
        const auto traffic = traffic_of([&] { pci_config_read(MECHANISM_ONE, 0, 0, 0, c.asked); });
        ASSERT_FALSE(traffic.empty());
        EXPECT_EQ(traffic[0].value, c.sent) << "register " << c.asked;
    }
}

TEST_F(ConfigAccessTest, AnyMechanismButTwoMeansMechanismOne) {
    load(machine_json({1, 2}));
    for (int16_t mechanism : {int16_t{0}, int16_t{1}, int16_t{3}, int16_t{-1}}) {
        const auto traffic = traffic_of([&] { pci_config_read(PciAccess{mechanism, 32, 0}, 0, 1, 0, 0); });
        ASSERT_EQ(traffic.size(), 2u);
        EXPECT_EQ(traffic[0].address, 0xCF8u);
        EXPECT_EQ(traffic[0].bytes, 4);
    }
}

struct DetectCase {
    std::vector<int> mechanisms;
    int16_t mechanism;
    uint16_t devices;
};

class DetectTest : public ConfigAccessTest, public ::testing::WithParamInterface<DetectCase> {};

TEST_P(DetectTest, ProbesTheEnableRegister) {
    load(machine_json(GetParam().mechanisms));
    PciAccess pci{};
    pci_detect_mechanism(pci);
    EXPECT_EQ(pci.mechanism, GetParam().mechanism);
    EXPECT_EQ(pci.devices_per_bus, GetParam().devices);
    std::vector<uint32_t> writes;
    for (const vpc::BusEvent& event : events_at(Kind::PortWrite, 0xCF8)) writes.push_back(event.value);
    if (GetParam().mechanism == 2) {
        EXPECT_EQ(writes, (std::vector<uint32_t>{0x0E, 0xF0}));
    } else {
        EXPECT_EQ(writes, std::vector<uint32_t>{0x0E});
    }
}

INSTANTIATE_TEST_SUITE_P(Chipsets, DetectTest,
                         ::testing::Values(DetectCase{{1}, 1, 32}, DetectCase{{2}, 2, 16}, DetectCase{{1, 2}, 2, 16}));

TEST_F(ConfigAccessTest, RestorePutsBackTheByteFoundBeforeDetection) {
    load(machine_json({2}));
    machine.chipset.enable_register = 0x20;  // whatever the firmware left
    PciAccess pci{};
    pci_detect_mechanism(pci);
    EXPECT_EQ(pci.saved_port_byte, 0x20);
    pci_restore_address_port(pci);
    EXPECT_EQ(machine.chipset.enable_register, 0x20);
}

}  // namespace
