// The hosted builds' files on a file larger than 2 GiB (a sparse one), which
// a build with 32-bit file offsets could neither find, compare nor open: the
// 32-bit keston runs this test too.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/platform.h"
#include "temp_dir.h"

namespace {

TEST(HostedFilesTest, FileOverTwoGiBIsFoundComparedAndReadWhateverTheCase) {
    testing_support::TempDir dir;
    const std::string name = dir.file("BIG.EEP");
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, off_t{3} << 30), 0);
    ASSERT_EQ(pwrite(fd, "tail", 4, 0), 4);
    close(fd);

    const std::string lower = dir.file("big.eep");
    EXPECT_TRUE(file_exists(lower.c_str()));
    EXPECT_TRUE(file_same(name.c_str(), lower.c_str()));
    const int handle = file_open_read(lower.c_str());
    ASSERT_GE(handle, 0);
    char text[4] = {};
    EXPECT_EQ(file_read(handle, text, sizeof text), 4);
    EXPECT_EQ(std::string(text, sizeof text), "tail");
    EXPECT_EQ(file_close(handle), FILE_OK);
}

}  // namespace
