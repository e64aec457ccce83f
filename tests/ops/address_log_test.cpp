// The address log's files on the host, in the test's own process: the new
// log's name is the run's process ID, so names another run or a hostile user
// left there can be planted exactly where this run would write, and the
// list's hold can be tried from a second open file, as another run would.
#include "ops/address_log.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "formats/address_file.h"
#include "temp_dir.h"

// What the run asks of the disk, in order: the renames and the syncs, each
// with the inode it concerns. This executable's own rename() and fsync()
// stand in for the C library's, note the call and make the system call.
struct DiskEvent {
    std::string what;  // "rename", "sync file", "sync folder"
    ino_t inode;       // the file renamed, or the file or folder synced
};
std::vector<DiskEvent> disk_events;

extern "C" int rename(const char* from, const char* to) {
    struct stat info {};
    const ino_t inode = lstat(from, &info) == 0 ? info.st_ino : 0;
    const int result = static_cast<int>(syscall(SYS_rename, from, to));
    disk_events.push_back({"rename", inode});
    return result;
}

extern "C" int fsync(int fd) {
    struct stat info {};
    if (fstat(fd, &info) == 0)
        disk_events.push_back({S_ISDIR(info.st_mode) ? "sync folder" : "sync file", info.st_ino});
    return static_cast<int>(syscall(SYS_fsync, fd));
}

namespace {

namespace fs = std::filesystem;

std::string run_temporary(uint32_t above = 0) { return "eelog.$" + std::to_string(getpid() + above); }

class AddressLogFiles : public ::testing::Test {
   protected:
    void SetUp() override {
        home_ = fs::current_path();
        fs::current_path(dir_.path());
    }
    void TearDown() override {
        address_list_release();
        fs::current_path(home_);
    }

    // Writes a new log holding `text` and commits it; the name it took.
    std::string commit_new_log(const char* text, bool* committed = nullptr) {
        char name[ADDRESS_LOG_TEMPORARY_CHARS];
        EXPECT_EQ(address_log_create(log_, name), FILE_OK);
        text_write(log_, text);
        EXPECT_TRUE(text_commit_close_write(log_));
        const bool done = address_log_commit(name);
        if (committed != nullptr) *committed = done;
        return name;
    }

    // Whether another run would get the file now.
    static bool free_for_another_run(const char* name) {
        const int hold = file_hold(name, 0);
        file_release(hold);
        return hold >= 0;
    }

    testing_support::TempDir dir_;
    fs::path home_;
    TextWriter log_;
};

TEST_F(AddressLogFiles, TheNewLogTakesTheRunsOwnNameAndThenTheLogsName) {
    dir_.write("eelog.dat", "OLD\r\n");
    char name[ADDRESS_LOG_TEMPORARY_CHARS];
    ASSERT_EQ(address_log_create(log_, name), FILE_OK);
    EXPECT_EQ(std::string(name), run_temporary());
    text_write(log_, "NEW\n");
    ASSERT_TRUE(text_commit_close_write(log_));
    EXPECT_EQ(dir_.read("eelog.dat"), "OLD\r\n");
    ASSERT_TRUE(address_log_commit(name));
    EXPECT_EQ(dir_.read("eelog.dat"), "NEW\r\n");
    EXPECT_FALSE(fs::exists(fs::symlink_status(name)));
}

ino_t inode_of(const fs::path& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// The new log's name is on the disk before the card gets the address: after
// the rename, the log and the folder that holds its name are synced. A log
// reached through a link is synced where it lives.
TEST_F(AddressLogFiles, TheRenameIsOnTheDiskWhenTheCommitReturns) {
    for (const bool linked : {false, true}) {
        std::error_code ignored;
        fs::remove("eelog.dat", ignored);
        fs::remove_all("share", ignored);
        fs::path folder = dir_.path();
        if (linked) {
            fs::create_directory("share");
            dir_.write("share/eelog.dat", "OLD\r\n");
            fs::create_symlink("share/eelog.dat", "eelog.dat");
            folder = dir_.path() / "share";
        } else {
            dir_.write("eelog.dat", "OLD\r\n");
        }
        ASSERT_EQ(address_list_start("eelog.dat"), FILE_OK);
        disk_events.clear();
        bool committed = false;
        commit_new_log("NEW\n", &committed);
        ASSERT_TRUE(committed);
        const std::vector<DiskEvent> events = disk_events;
        address_list_release();
        const ino_t log = inode_of(folder / "eelog.dat");
        size_t renamed = events.size();
        for (size_t i = 0; i < events.size(); ++i) {
            if (events[i].what == "rename" && events[i].inode == log) renamed = i;
        }
        ASSERT_LT(renamed, events.size()) << "linked " << linked;
        bool file_synced = false;
        bool folder_synced = false;
        for (size_t i = renamed + 1; i < events.size(); ++i) {
            file_synced = file_synced || (events[i].what == "sync file" && events[i].inode == log);
            folder_synced = folder_synced || (events[i].what == "sync folder" && events[i].inode == inode_of(folder));
        }
        EXPECT_TRUE(file_synced) << "linked " << linked;
        EXPECT_TRUE(folder_synced) << "linked " << linked;
        EXPECT_EQ(dir_.read("eelog.dat"), "NEW\r\n");
        EXPECT_EQ(fs::is_symlink("eelog.dat"), linked);
    }
}

// Whatever is there under the run's name, another run's log or something
// planted, is skipped and left as it was: this run writes and commits only
// a file it created itself.
struct PlantedCase {
    const char* name;
    std::function<void(const std::string& at)> plant;
    std::function<void(const testing_support::TempDir& dir, const std::string& at)> unchanged;
};

void PrintTo(const PlantedCase& c, std::ostream* os) { *os << c.name; }

const PlantedCase PLANTED_CASES[] = {
    {"another_runs_log", [](const std::string& at) { std::ofstream(at) << "THEIRS\r\n"; },
     [](const testing_support::TempDir& dir, const std::string& at) { EXPECT_EQ(dir.read(at), "THEIRS\r\n"); }},
    {"link_to_a_precious_file",
     [](const std::string& at) {
         std::ofstream("precious.conf") << "keep = me\n";
         fs::create_symlink("precious.conf", at);
     },
     [](const testing_support::TempDir& dir, const std::string& at) {
         EXPECT_TRUE(fs::is_symlink(at));
         EXPECT_EQ(dir.read("precious.conf"), "keep = me\n");
     }},
    {"link_to_where_a_file_would_be_made", [](const std::string& at) { fs::create_symlink("made.conf", at); },
     [](const testing_support::TempDir&, const std::string& at) {
         EXPECT_TRUE(fs::is_symlink(at));
         EXPECT_FALSE(fs::exists("made.conf"));
     }},
    {"directory", [](const std::string& at) { fs::create_directory(at); },
     [](const testing_support::TempDir&, const std::string& at) { EXPECT_TRUE(fs::is_directory(at)); }},
    {"same_name_in_capitals", [](const std::string& at) { std::ofstream("EELOG.$" + at.substr(7)) << "THEIRS\r\n"; },
     [](const testing_support::TempDir& dir, const std::string& at) {
         EXPECT_EQ(dir.read("EELOG.$" + at.substr(7)), "THEIRS\r\n");
     }},
};

class PlantedNameTest : public AddressLogFiles, public ::testing::WithParamInterface<PlantedCase> {};

TEST_P(PlantedNameTest, IsSkippedAndLeftAlone) {
    dir_.write("eelog.dat", "OLD\r\n");
    GetParam().plant(run_temporary());
    bool committed = false;
    EXPECT_EQ(commit_new_log("NEW\n", &committed), run_temporary(1));
    EXPECT_TRUE(committed);
    EXPECT_EQ(dir_.read("eelog.dat"), "NEW\r\n");
    GetParam().unchanged(dir_, run_temporary());
    EXPECT_FALSE(fs::exists(fs::symlink_status(run_temporary(1))));
}

INSTANTIATE_TEST_SUITE_P(Names, PlantedNameTest, ::testing::ValuesIn(PLANTED_CASES),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(AddressLogFiles, ACommitThatFailsKeepsTheLogAndRemovesTheTemporary) {
    fs::create_directory("eelog.dat");
    bool committed = true;
    const std::string name = commit_new_log("NEW\n", &committed);
    EXPECT_FALSE(committed);
    EXPECT_TRUE(fs::is_directory("eelog.dat"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(name)));
}

struct RecoverCase {
    const char* name;
    const char* log;     // nullptr: none
    const char* backup;  // nullptr: none
    const char* log_after;
    bool backup_after;
};

void PrintTo(const RecoverCase& c, std::ostream* os) { *os << c.name; }

const RecoverCase RECOVER_CASES[] = {
    {"backup_alone_is_the_log_again", nullptr, "OLD\r\n", "OLD\r\n", false},
    {"backup_beside_a_log_is_left", "NEW\r\n", "OLD\r\n", "NEW\r\n", true},
    {"no_backup", "NEW\r\n", nullptr, "NEW\r\n", false},
    {"nothing", nullptr, nullptr, nullptr, false},
};

class RecoverTest : public AddressLogFiles, public ::testing::WithParamInterface<RecoverCase> {};

TEST_P(RecoverTest, PutsBackOnlyALogLeftAsItsBackup) {
    const RecoverCase& c = GetParam();
    if (c.log != nullptr) dir_.write("eelog.dat", c.log);
    if (c.backup != nullptr) dir_.write(ADDRESS_LOG_BACKUP_NAME, c.backup);
    EXPECT_TRUE(address_log_recover());
    if (c.log_after == nullptr) {
        EXPECT_FALSE(fs::exists("eelog.dat"));
    } else {
        EXPECT_EQ(dir_.read("eelog.dat"), c.log_after);
    }
    EXPECT_EQ(fs::exists(ADDRESS_LOG_BACKUP_NAME), c.backup_after);
}

INSTANTIATE_TEST_SUITE_P(States, RecoverTest, ::testing::ValuesIn(RECOVER_CASES),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// The list that is the log is held across each commit: a run that waited for
// the old log finds the new one held too, and the old one is let go.
TEST_F(AddressLogFiles, TheHoldOnAListThatIsTheLogMovesToEachNewLog) {
    dir_.write("eelog.dat", "OLD\r\n");
    const int old_log = open("eelog.dat", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(old_log, 0);
    ASSERT_EQ(address_list_start("EELOG.DAT"), FILE_OK);
    EXPECT_FALSE(free_for_another_run("eelog.dat"));

    commit_new_log("NEW\n");
    EXPECT_EQ(dir_.read("eelog.dat"), "NEW\r\n");
    EXPECT_FALSE(free_for_another_run("eelog.dat"));
    EXPECT_EQ(flock(old_log, LOCK_EX | LOCK_NB), 0);
    close(old_log);

    address_list_release();
    EXPECT_TRUE(free_for_another_run("eelog.dat"));
}

TEST_F(AddressLogFiles, AnotherListStaysHeldAcrossCommits) {
    dir_.write("list.txt", "024858AA0001\r\n");
    ASSERT_EQ(address_list_start("list.txt"), FILE_OK);
    commit_new_log("NEW\n");
    EXPECT_FALSE(free_for_another_run("list.txt"));
    EXPECT_TRUE(free_for_another_run("eelog.dat"));
}

TEST_F(AddressLogFiles, AListThatCannotBeOpenedHoldsNothingAndIsLeftToItsReader) {
    EXPECT_EQ(address_list_start("missing.txt"), FILE_OK);
    fs::create_directory("folder");
    EXPECT_EQ(address_list_start("folder"), FILE_OK);
}

}  // namespace
