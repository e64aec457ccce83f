// The physical-memory side of the Linux build, with a plain file standing in
// for /dev/mem: file offset N is physical address N. The real device is never
// opened here.
#include "platforms/linux/phys_mem.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/phys_memory.h"
#include "platforms/x86/bios32.h"
#include "temp_dir.h"

namespace {

constexpr uint32_t MEMORY_SIZE = 0x100000;  // the first MiB
constexpr uint32_t PAGE = 4096;

class PhysMemTest : public ::testing::Test {
   protected:
    void SetUp() override {
        memory.assign(MEMORY_SIZE, '\0');
        // A BIOS32 header at an odd address: "_32_", entry, revision,
        // length, checksum byte that makes the 16 bytes sum to 0.
        const unsigned char header[16] = {'_', '3', '2', '_', 0x10, 0x20, 0x0F, 0x00, 0x00, 0x01, 0, 0, 0, 0, 0, 0};
        unsigned sum = 0;
        for (unsigned char byte : header) sum += byte;
        memory.replace(HEADER, sizeof header, reinterpret_cast<const char*>(header), sizeof header);
        memory[HEADER + 10] = static_cast<char>(0x100 - (sum & 0xFF));
    }
    void TearDown() override { phys_mem_close(); }

    // Writes the picture of memory and opens it in place of the device.
    void open_memory() {
        dir.write("mem", memory);
        ASSERT_EQ(phys_mem_open(dir.file("mem").c_str()), 0);
    }
    std::string file() const { return dir.read("mem"); }

    static constexpr uint32_t HEADER = 0xF6A31;
    testing_support::TempDir dir;
    std::string memory;
};

TEST_F(PhysMemTest, ProgramFindsTheBios32DirectoryThroughTheMapping) {
    open_memory();
    EXPECT_TRUE(bios32_directory_present());
}

TEST_F(PhysMemTest, HeaderWhoseSumIsNotZeroIsNotFound) {
    memory[HEADER + 12] = 1;
    open_memory();
    EXPECT_FALSE(bios32_directory_present());
}

TEST_F(PhysMemTest, EachWidthReachesExactlyItsBytesLittleEndian) {
    memory.replace(0x12344, 4, "\xD4\xC3\xB2\xA1", 4);
    open_memory();
    EXPECT_EQ(phys_read32(0x12344), 0xA1B2C3D4u);
    EXPECT_EQ(phys_read16(0x12346), 0xA1B2u);
    EXPECT_EQ(phys_read8(0x12345), 0xC3u);
    phys_write16(0x12344, 0x5566);
    phys_write8(0x12347, 0x77);
    phys_write32(0x20000, 0x01020304);
    const std::string after = file();
    EXPECT_EQ(after.substr(0x12344, 4), std::string("\x66\x55\xB2\x77", 4));
    EXPECT_EQ(after.substr(0x1FFFF, 6), std::string("\x00\x04\x03\x02\x01\x00", 6));
}

TEST_F(PhysMemTest, MapsOnlyThePagesTouchedAndReadingStaysReadOnly) {
    open_memory();
    bios_area_read8(0xE0000);
    bios_area_read8(0xE1FFF);
    bios_area_read8(0xF0010);
    PhysRange ranges[4];
    ASSERT_EQ(phys_mem_mapped(ranges, 4), 2);
    EXPECT_EQ(ranges[0].first, 0xE0000u);
    EXPECT_EQ(ranges[0].last, 0xE1FFFu);
    EXPECT_FALSE(ranges[0].writable);
    EXPECT_EQ(ranges[1].first, 0xF0000u);
    EXPECT_EQ(ranges[1].last, 0xF0FFFu);

    phys_write32(0xF0010, 0);  // the page is mapped again, writable
    ASSERT_EQ(phys_mem_mapped(ranges, 4), 2);
    EXPECT_TRUE(ranges[1].writable);
}

TEST_F(PhysMemTest, AccessAcrossAPageBoundaryMapsBothPages) {
    memory.replace(2 * PAGE - 2, 4, "\x11\x22\x33\x44", 4);
    open_memory();
    EXPECT_EQ(phys_read32(2 * PAGE - 2), 0x44332211u);
    PhysRange ranges[2];
    ASSERT_EQ(phys_mem_mapped(ranges, 2), 1);
    EXPECT_EQ(ranges[0].first, PAGE);
    EXPECT_EQ(ranges[0].last, 3 * PAGE - 1);
}

// More pages than the table holds: the oldest mappings give way and every
// value still comes from its own address.
TEST_F(PhysMemTest, ManyPagesStillReadRight) {
    constexpr uint32_t PAGES = 100;
    for (uint32_t page = 0; page < PAGES; ++page) memory[page * PAGE + 7] = static_cast<char>(page);
    open_memory();
    for (int round = 0; round < 2; ++round) {
        for (uint32_t page = 0; page < PAGES; ++page) ASSERT_EQ(phys_read8(page * PAGE + 7), page) << page;
    }
}

// PCI memory lies high in the 4 GiB space: those addresses are /dev/mem
// offsets that a 32-bit file offset cannot hold. The stand-in is a sparse
// file of 4 GiB.
TEST(PhysMemHighTest, AddressesAboveTwoGiBReachTheirOwnBytes) {
    constexpr uint32_t BAR = 0xFEBF0010;  // a typical memory BAR
    constexpr uint32_t TOP = 0xFFFFFFFC;  // the last dword below 4 GiB
    testing_support::TempDir dir;
    const std::string path = dir.file("mem");
    const int fd = open(path.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, off_t{1} << 32), 0);
    ASSERT_EQ(pwrite(fd, "\x78\x56\x34\x12", 4, BAR), 4);
    ASSERT_EQ(phys_mem_open(path.c_str()), 0);
    EXPECT_EQ(phys_read32(BAR), 0x12345678u);
    phys_write32(TOP, 0xA1B2C3D4);
    PhysRange ranges[2];
    ASSERT_EQ(phys_mem_mapped(ranges, 2), 2);
    EXPECT_EQ(ranges[1].first, 0xFFFFF000u);
    EXPECT_EQ(ranges[1].last, 0xFFFFFFFFu);
    phys_mem_close();
    unsigned char top[4] = {};
    ASSERT_EQ(pread(fd, top, sizeof top, TOP), 4);
    close(fd);
    EXPECT_EQ(top[0] | top[1] << 8 | top[2] << 16 | static_cast<uint32_t>(top[3]) << 24, 0xA1B2C3D4u);
}

}  // namespace
