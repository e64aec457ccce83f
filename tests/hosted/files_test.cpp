// The hosted builds' files: on a file larger than 2 GiB (a sparse one), which
// a build with 32-bit file offsets could neither find, compare nor open (the
// 32-bit keston runs this test too), and on names that two files match
// whatever their letter case, which DOS could not hold.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/files.h"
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

// factory.img and FACTORY.IMG, and a folder sub beside SUB: each spelling of
// either name is ambiguous, so nothing is opened, made, renamed or removed
// through it, and both files stay as they were.
class AmbiguousNames : public ::testing::Test {
   protected:
    void SetUp() override {
        dir_.write("factory.img", "lower");
        dir_.write("FACTORY.IMG", "upper");
        std::filesystem::create_directory(dir_.path() / "sub");
        std::filesystem::create_directory(dir_.path() / "SUB");
        dir_.write("sub/a.txt", "in sub");
        dir_.write("other.txt", "other");
    }
    void TearDown() override {
        EXPECT_EQ(dir_.read("factory.img"), "lower");
        EXPECT_EQ(dir_.read("FACTORY.IMG"), "upper");
        EXPECT_EQ(dir_.read("sub/a.txt"), "in sub");
    }
    std::string at(const char* name) const { return dir_.file(name); }

    testing_support::TempDir dir_;
};

TEST_F(AmbiguousNames, OpenNothing) {
    for (const char* name : {"factory.img", "FACTORY.IMG", "Factory.Img", "Sub/a.txt", "sub/a.txt"}) {
        EXPECT_EQ(file_open_read(at(name).c_str()), FILE_ERROR) << name;
        EXPECT_TRUE(file_exists(at(name).c_str())) << name;
    }
}

TEST_F(AmbiguousNames, ExistButAreNeitherMadeNorReplaced) {
    EXPECT_TRUE(file_exists(at("Factory.Img").c_str()));
    EXPECT_EQ(file_create(at("Factory.Img").c_str(), FILE_NEW_ONLY), FILE_EXISTS);
    EXPECT_EQ(file_create(at("factory.img").c_str(), FILE_REPLACE), FILE_ERROR);
    EXPECT_EQ(file_create(at("sub/new.txt").c_str(), FILE_REPLACE), FILE_ERROR);
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "sub/new.txt"));
}

TEST_F(AmbiguousNames, AreNeitherRenamedNorRemoved) {
    EXPECT_EQ(file_rename_replace(at("other.txt").c_str(), at("factory.img").c_str()), FILE_ERROR);
    EXPECT_EQ(file_rename_replace(at("factory.img").c_str(), at("new.img").c_str()), FILE_ERROR);
    EXPECT_EQ(file_remove(at("Factory.img").c_str()), FILE_ERROR);
    EXPECT_FALSE(file_same(at("factory.img").c_str(), at("factory.img").c_str()));
    EXPECT_EQ(dir_.read("other.txt"), "other");
}

TEST_F(AmbiguousNames, AFileOfOneSpellingIsStillFoundInAnyCase) {
    const int handle = file_open_read(at("OTHER.TXT").c_str());
    ASSERT_GE(handle, 0);
    EXPECT_EQ(file_close(handle), FILE_OK);
    EXPECT_TRUE(file_same(at("Other.Txt").c_str(), at("other.txt").c_str()));
}

}  // namespace
