// The EEPROM through a network driver by the kernel's ethtool requests, with a
// stand-in at the ioctl boundary: a driver with an EEPROM in memory that can
// refuse, fail, answer short, or take no more than a few bytes a request.
// Every request the program makes is logged and checked: whole words only,
// the driver's magic number on every write.
#include "platforms/linux/ethtool_eeprom.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <linux/ethtool.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/eeprom_driver.h"
#include "platforms/linux/eeprom_paths.h"

namespace {

constexpr uint32_t MAGIC = 0x4B455354;

struct Request {
    uint32_t cmd, magic, offset, len;
};

// The driver behind the stand-in: its EEPROM, and what it does with requests.
struct FakeDriver {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(128);
    uint32_t eedump_len = 128;
    int drvinfo_error = 0;
    int read_error = 0;
    int write_error = 0;
    uint32_t answer_at_most = 0;  // bytes a read answers with; 0: all asked for
    uint32_t write_at_most = 0;   // bytes a write may carry, EINVAL beyond; 0: any
    std::vector<Request> requests;
};

FakeDriver driver;

int answer_read(ethtool_eeprom& head) {
    if (driver.read_error != 0) return driver.read_error;
    if (head.offset + head.len > driver.eedump_len || head.len == 0) return EINVAL;
    if (driver.answer_at_most != 0 && head.len > driver.answer_at_most) head.len = driver.answer_at_most;
    std::memcpy(head.data, driver.bytes.data() + head.offset, head.len);
    head.magic = MAGIC;
    return 0;
}

int answer_write(const ethtool_eeprom& head) {
    if (driver.write_error != 0) return driver.write_error;
    if (head.magic != MAGIC || head.offset + head.len > driver.eedump_len) return EINVAL;
    if (driver.write_at_most != 0 && head.len > driver.write_at_most) return EINVAL;
    std::memcpy(driver.bytes.data() + head.offset, head.data, head.len);
    return 0;
}

int fake_call(const char* interface, void* request) {
    EXPECT_STREQ(interface, "eth1");
    const uint32_t cmd = *static_cast<uint32_t*>(request);
    if (cmd == ETHTOOL_GDRVINFO) {
        auto& info = *static_cast<ethtool_drvinfo*>(request);
        std::strcpy(info.driver, "fake_nic");
        info.eedump_len = driver.eedump_len;
        return driver.drvinfo_error;
    }
    auto& head = *static_cast<ethtool_eeprom*>(request);
    driver.requests.push_back({head.cmd, head.magic, head.offset, head.len});
    EXPECT_EQ(head.offset % 2, 0u) << "requests start at a word";
    EXPECT_EQ(head.len % 2, 0u) << "requests cover whole words";
    if (cmd == ETHTOOL_GEEPROM) return answer_read(head);
    if (cmd == ETHTOOL_SEEPROM) return answer_write(head);
    ADD_FAILURE() << "request " << cmd;
    return EOPNOTSUPP;
}

class EthtoolEepromTest : public ::testing::Test {
   protected:
    void SetUp() override {
        driver = FakeDriver{};
        for (size_t i = 0; i < driver.bytes.size(); ++i) driver.bytes[i] = static_cast<uint8_t>(i);
        ethtool_set_call(fake_call);
    }
    void TearDown() override { ethtool_set_call(nullptr); }

    EthtoolEeprom opened() {
        EthtoolEeprom eeprom{};
        EXPECT_EQ(ethtool_eeprom_open("eth1", eeprom), 0);
        return eeprom;
    }
};

TEST_F(EthtoolEepromTest, OpenTellsTheDriverAndItsLength) {
    const EthtoolEeprom eeprom = opened();
    EXPECT_STREQ(eeprom.interface, "eth1");
    EXPECT_STREQ(eeprom.driver, "fake_nic");
    EXPECT_EQ(eeprom.bytes, 128u);
    EXPECT_FALSE(eeprom.magic_known);
    driver.drvinfo_error = EOPNOTSUPP;
    EthtoolEeprom failed{};
    EXPECT_EQ(ethtool_eeprom_open("eth1", failed), EOPNOTSUPP);
}

// Words are pairs of bytes, the low byte first.
TEST_F(EthtoolEepromTest, ReadsWordsLowByteFirstInOneRequest) {
    EthtoolEeprom eeprom = opened();
    uint16_t words[3] = {};
    ASSERT_EQ(ethtool_eeprom_read(eeprom, 5, words, 3), 0);
    EXPECT_EQ(words[0], 0x0B0A);
    EXPECT_EQ(words[2], 0x0F0E);
    ASSERT_EQ(driver.requests.size(), 1u);
    EXPECT_EQ(driver.requests[0].offset, 10u);
    EXPECT_EQ(driver.requests[0].len, 6u);
    EXPECT_TRUE(eeprom.magic_known);
    EXPECT_EQ(eeprom.magic, MAGIC);
}

struct ShortCase {
    const char* name;
    uint32_t answer_at_most;
    std::vector<uint32_t> offsets;  // of the requests made
};

// A driver that answers with fewer bytes than asked: the rest is asked for
// again from the first word not complete, half a word included.
TEST_F(EthtoolEepromTest, ShortAnswersAreCompletedFromTheFirstWordMissing) {
    const ShortCase cases[] = {
        {"whole_words", 4, {0, 4, 8, 12}},
        {"half_a_word_over", 5, {0, 4, 8, 12}},
        {"three_bytes", 3, {0, 2, 4, 6, 8, 10, 12, 14}},
    };
    for (const ShortCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        driver.answer_at_most = c.answer_at_most;
        EthtoolEeprom eeprom = opened();
        uint16_t words[8] = {};
        ASSERT_EQ(ethtool_eeprom_read(eeprom, 0, words, 8), 0);
        for (int k = 0; k < 8; ++k) EXPECT_EQ(words[k], (2 * k + 1) << 8 | 2 * k) << k;
        std::vector<uint32_t> offsets;
        for (const Request& r : driver.requests) offsets.push_back(r.offset);
        EXPECT_EQ(offsets, c.offsets);
    }
}

struct FailureCase {
    const char* name;
    int read_error;
    uint32_t answer_at_most;
    int expected;
};

// What the kernel answers comes back as it is; an answer without one whole
// word is an input/output error, never a loop.
TEST_F(EthtoolEepromTest, ReadFailuresComeBackAsTheirErrors) {
    const FailureCase cases[] = {
        {"not_supported", EOPNOTSUPP, 0, EOPNOTSUPP},
        {"not_permitted", EPERM, 0, EPERM},
        {"input_output", EIO, 0, EIO},
        {"one_byte_answers", 0, 1, EIO},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        driver.read_error = c.read_error;
        driver.answer_at_most = c.answer_at_most;
        EthtoolEeprom eeprom = opened();
        uint16_t words[4] = {};
        EXPECT_EQ(ethtool_eeprom_read(eeprom, 0, words, 4), c.expected);
        EXPECT_LE(driver.requests.size(), 1u);
    }
}

TEST_F(EthtoolEepromTest, ReadsBeyondTheDriversLengthAreRefusedByIt) {
    EthtoolEeprom eeprom = opened();
    uint16_t words[2] = {};
    EXPECT_EQ(ethtool_eeprom_read(eeprom, 63, words, 2), EINVAL);
    EXPECT_EQ(ethtool_eeprom_read(eeprom, 63, words, 1), 0);
}

// A write carries the magic number of a read; before any read, one word is
// read for it.
TEST_F(EthtoolEepromTest, AWriteCarriesTheMagicOfARead) {
    EthtoolEeprom eeprom = opened();
    const uint16_t words[2] = {0x1234, 0xABCD};
    ASSERT_EQ(ethtool_eeprom_write(eeprom, 6, words, 2), 0);
    ASSERT_EQ(driver.requests.size(), 2u);
    EXPECT_EQ(driver.requests[0].cmd, static_cast<uint32_t>(ETHTOOL_GEEPROM));
    EXPECT_EQ(driver.requests[1].cmd, static_cast<uint32_t>(ETHTOOL_SEEPROM));
    EXPECT_EQ(driver.requests[1].magic, MAGIC);
    EXPECT_EQ(driver.requests[1].offset, 12u);
    EXPECT_EQ(driver.requests[1].len, 4u);
    EXPECT_EQ(driver.bytes[12], 0x34);
    EXPECT_EQ(driver.bytes[13], 0x12);
    EXPECT_EQ(driver.bytes[15], 0xAB);
    ASSERT_EQ(ethtool_eeprom_write(eeprom, 0, words, 1), 0);
    EXPECT_EQ(driver.requests.size(), 3u) << "the magic number is known by now";
}

TEST_F(EthtoolEepromTest, WriteFailuresComeBackAsTheirErrors) {
    for (int error : {EOPNOTSUPP, EPERM, EIO}) {
        SetUp();
        driver.write_error = error;
        EthtoolEeprom eeprom = opened();
        const uint16_t word = 0x5555;
        EXPECT_EQ(ethtool_eeprom_write(eeprom, 3, &word, 1), error);
        EXPECT_EQ(driver.bytes[6], 6) << "nothing written";
    }
    SetUp();
    driver.read_error = EPERM;
    EthtoolEeprom eeprom = opened();
    const uint16_t word = 0x5555;
    EXPECT_EQ(ethtool_eeprom_write(eeprom, 3, &word, 1), EPERM) << "no magic number, no write";
    EXPECT_EQ(driver.requests.size(), 1u);
}

// The core's calls for a driver (platform/eeprom_driver.h) on one adapter
// planned through the stand-in.
class DriverCallsTest : public EthtoolEepromTest {
   protected:
    void SetUp() override {
        EthtoolEepromTest::SetUp();
        AdapterPaths paths{};
        paths.count = 1;
        AdapterPath& path = paths.adapters[0];
        std::strcpy(path.function.address, "0000:00:06.0");
        path.in_domain0 = true;
        path.device = 6;
        path.through_driver = true;
        EXPECT_EQ(ethtool_eeprom_open("eth1", path.eeprom), 0);
        eeprom_paths_use(paths);
    }
    void TearDown() override {
        eeprom_paths_use(AdapterPaths{});
        EthtoolEepromTest::TearDown();
    }
};

TEST_F(DriverCallsTest, TheFunctionOfThePlanIsFoundWithItsLength) {
    DriverEeprom found{};
    EXPECT_FALSE(driver_eeprom_find(0, 5, 0, found));
    EXPECT_FALSE(driver_eeprom_find(0, 6, 1, found));
    ASSERT_TRUE(driver_eeprom_find(0, 6, 0, found));
    EXPECT_EQ(found.bytes, 128u);
    // Asked again by its handle, as a capture asks it.
    EXPECT_EQ(driver_eeprom_bytes(found.handle), 128u);
    EXPECT_EQ(driver_eeprom_bytes(static_cast<int16_t>(found.handle + 1)), 0u);
    uint16_t word = 0;
    EXPECT_TRUE(driver_eeprom_read(found.handle, 1, &word, 1));
    EXPECT_EQ(word, 0x0302);
    EXPECT_FALSE(driver_eeprom_read(static_cast<int16_t>(found.handle + 1), 1, &word, 1));
}

// A driver that refuses several words as invalid may take them one at a time;
// one word refused is refused.
TEST_F(DriverCallsTest, TooLongARequestIsToldApartFromARefusal) {
    driver.write_at_most = 2;
    const uint16_t words[3] = {1, 2, 3};
    EXPECT_EQ(driver_eeprom_write(0, 3, words, 3), DRIVER_TOO_MANY_WORDS);
    EXPECT_EQ(driver_eeprom_write(0, 3, words, 1), DRIVER_WRITTEN);
    driver.write_error = EINVAL;
    EXPECT_EQ(driver_eeprom_write(0, 3, words, 1), DRIVER_REFUSED);
    driver.write_error = EPERM;
    EXPECT_EQ(driver_eeprom_write(0, 3, words, 3), DRIVER_REFUSED);
}

}  // namespace
