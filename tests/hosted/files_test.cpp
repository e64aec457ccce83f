// The hosted builds' files: on a file larger than 2 GiB (a sparse one), which
// a build with 32-bit file offsets could neither find, compare nor open (the
// 32-bit keston runs this test too), and on names that two files match
// whatever their letter case, which DOS could not hold.
#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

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

// Where a file that is replaced lives: a symbolic link leads to the file it
// names, in that file's folder, which the new file is written in; a file of
// several hard links cannot be replaced for all of its names at once.
class FilePlace : public ::testing::Test {
   protected:
    void SetUp() override {
        std::filesystem::create_directory(dir_.path() / "share");
        dir_.write("share/eelog.dat", "LIST\r\n");
    }
    int place(const std::string& name) {
        folder_chars_ = 99;
        return file_place(dir_.file(name).c_str(), place_, sizeof place_, &folder_chars_);
    }
    std::string folder() const { return std::string(place_, folder_chars_); }

    testing_support::TempDir dir_;
    char place_[4096] = "";
    size_t folder_chars_ = 0;
};

TEST_F(FilePlace, AFileLivesUnderItsOwnName) {
    ASSERT_EQ(place("share/EELOG.DAT"), FILE_OK);
    EXPECT_EQ(std::string(place_), dir_.file("share/EELOG.DAT"));
    EXPECT_EQ(folder(), dir_.file("share/"));
    ASSERT_EQ(place("new.dat"), FILE_OK) << "a name without a file is its own place";
    EXPECT_EQ(std::string(place_), dir_.file("new.dat"));
}

TEST_F(FilePlace, ALinkLeadsToTheFileItNames) {
    std::filesystem::create_symlink("share/eelog.dat", dir_.path() / "eelog.dat");
    std::filesystem::create_symlink("eelog.dat", dir_.path() / "second.lnk");
    const std::string target = std::filesystem::canonical(dir_.path() / "share/eelog.dat").string();
    for (const char* name : {"eelog.dat", "EELOG.DAT", "second.lnk"}) {
        ASSERT_EQ(place(name), FILE_OK) << name;
        EXPECT_EQ(std::string(place_), target) << name;
        EXPECT_EQ(folder(), target.substr(0, target.rfind('/') + 1)) << name;
    }
    EXPECT_EQ(file_place(dir_.file("eelog.dat").c_str(), place_, 8, &folder_chars_), FILE_ERROR)
        << "a place that does not fit";
}

TEST_F(FilePlace, AFileOfTwoNamesHasNoOnePlace) {
    ASSERT_EQ(link((dir_.path() / "share/eelog.dat").c_str(), (dir_.path() / "eelog.dat").c_str()), 0);
    EXPECT_EQ(place("eelog.dat"), FILE_LINKED);
    EXPECT_EQ(place("share/eelog.dat"), FILE_LINKED);
}

// The file that takes another's name keeps that one's mode, owner and group
// as far as the user may: a technician with umask 027 must not leave a log
// that the next technician of the group cannot read.
TEST(HostedFilesTest, ARenameOverAFileKeepsItsModeOwnerAndGroup) {
    testing_support::TempDir dir;
    dir.write("eelog.dat", "OLD\r\n");
    dir.write("eelog.$1", "NEW\r\n");
    const std::string log = dir.file("eelog.dat");
    ASSERT_EQ(chmod(log.c_str(), 0664), 0);
    ASSERT_EQ(chmod(dir.file("eelog.$1").c_str(), 0640), 0);
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(log.c_str(), 4242, 4343), 0);
    }
    ASSERT_EQ(file_rename_replace(dir.file("eelog.$1").c_str(), log.c_str()), FILE_OK);
    EXPECT_EQ(dir.read("eelog.dat"), "NEW\r\n");
    struct stat info {};
    ASSERT_EQ(stat(log.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0664u);
    if (root) {
        EXPECT_EQ(info.st_uid, 4242u);
        EXPECT_EQ(info.st_gid, 4343u);
    }
}

TEST(HostedFilesTest, ANameIsCommittedOnlyWhereThereIsAFile) {
    testing_support::TempDir dir;
    dir.write("eelog.dat", "NEW\r\n");
    EXPECT_EQ(file_commit_name(dir.file("EELOG.DAT").c_str()), FILE_OK);
    EXPECT_EQ(file_commit_name(dir.file("missing.dat").c_str()), FILE_ERROR);
}

}  // namespace
