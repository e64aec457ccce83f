// The lock that keeps two runs of keston apart, on lock files in a temporary
// folder. A POSIX record lock never stops its own process, so every other
// run is a child process here, as it is on a bench PC.
#include "platforms/linux/run_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "process.h"
#include "temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;

// The number is right-aligned in ten columns and followed by a line end, so process 4711 gives six
// spaces, "4711" and a newline, 11 bytes in all. The tests compare this with the whole content of
// the lock file.
std::string pid_text(pid_t pid) {
    char text[32];
    std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(pid));
    return text;
}

// Another run: a child that takes the lock, tells the parent, and holds it
// until the parent lets it go, or for `hold_ms` when that is not 0.
class OtherRun {
   public:
    // Two pipes join parent and child: `ready` brings back one byte that says whether the lock was
    // taken, and `release_` carries no data, since closing its write end is the signal. The
    // constructor returns only after the child has reported, so a test can rely on holds() at
    // once. A failed pipe or fork leaves holds_ false.
    OtherRun(const std::string& path, int hold_ms) {
        int ready[2];
        if (pipe(ready) != 0 || pipe(release_) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            // Without this the child would keep a write end of `release_` open itself, and its
            // read below would never see end of file.
            close(release_[1]);
            const RunLock lock = run_lock_take(path.c_str(), 0);
            const char held = lock.status == RUN_LOCK_HELD ? 'H' : 'F';
            if (write(ready[1], &held, 1) != 1) _exit(2);
            if (hold_ms > 0) {
                usleep(static_cast<useconds_t>(hold_ms) * 1000);
            } else {
                char byte;
                // The read returns 0 once the parent closes its end, which ends the loop; only a
                // failed read, such as one interrupted by a signal, is tried again.
                while (read(release_[0], &byte, 1) < 0) {
                }
            }
            // _exit, not exit: the child is a copy of the test process and must not run its exit
            // handlers or flush its copied output buffers.
            _exit(0);  // the lock goes with the process
        }
        // With the parent's write end closed, a child that dies before reporting gives end of file
        // below instead of a read that blocks for good.
        close(ready[1]);
        close(release_[0]);
        char held = 'F';
        holds_ = read(ready[0], &held, 1) == 1 && held == 'H';
        close(ready[0]);
    }
    // The order matters: a child with hold_ms 0 ends only after the close, so waiting for it first
    // would hang. The pid_ test keeps a failed fork from becoming waitpid(-1), which waits for any
    // child.
    ~OtherRun() {
        close(release_[1]);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
    }
    bool holds() const { return holds_; }
    pid_t pid() const { return pid_; }

   private:
    pid_t pid_ = -1;
    int release_[2] = {-1, -1};
    bool holds_ = false;
};

TEST(RunLock, AFreeLockIsHeldAndTheFileNamesTheRun) {
    testing_support::TempDir dir;
    const std::string path = dir.file(RUN_LOCK_NAME);
    const RunLock lock = run_lock_take(path.c_str(), 0);
    ASSERT_EQ(lock.status, RUN_LOCK_HELD);
    EXPECT_EQ(dir.read(RUN_LOCK_NAME), pid_text(getpid()));
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    // The mode must be exactly 0666 whatever the umask: creating the file with 0666 under a umask
    // of 022 would leave 0644 and fail here.
    EXPECT_EQ(status.st_mode & 0777, 0666u) << "every user who may run keston must be able to lock it";
    close(lock.fd);
}

// A lock file left by an earlier run that has ended holds no lock. It is
// locked as it stands: a run writes only into a file it created itself.
TEST(RunLock, TheFileOfAnEndedRunIsLockedAndLeftAsItIs) {
    testing_support::TempDir dir;
    // The first line has the form of a run's note and more text follows, so both overwriting the
    // number and cutting the file short would show.
    const std::string older = "      4711\n and more text of an older run\n";
    dir.write(RUN_LOCK_NAME, older);
    const RunLock lock = run_lock_take(dir.file(RUN_LOCK_NAME).c_str(), 0);
    ASSERT_EQ(lock.status, RUN_LOCK_HELD);
    EXPECT_EQ(dir.read(RUN_LOCK_NAME), older);
    close(lock.fd);
}

// Where every user may write the lock folder (/tmp), another user can put
// there a link to a file of theirs, or of root's: such a file is neither
// locked nor written.
struct ForeignCase {
    const char* name;
    bool second_name;  // a hard link to it elsewhere
    uid_t owner;       // 0: the user's own
};

class RunLockForeign : public ::testing::TestWithParam<ForeignCase> {};

TEST_P(RunLockForeign, IsRefusedAndLeftAlone) {
    const ForeignCase& c = GetParam();
    // Only the case that keeps the user's own file runs without root.
    if (c.owner != 0 && geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
    testing_support::TempDir dir;
    const std::string precious = "precious settings\n";
    dir.write("precious.conf", precious);
    const std::string path = dir.file(RUN_LOCK_NAME);
    // The lock name becomes a second name of the same file, giving a link count of 2; removing the
    // first name below brings it back to 1. A chown through either name changes the owner seen
    // through both.
    ASSERT_EQ(link(dir.file("precious.conf").c_str(), path.c_str()), 0);
    if (!c.second_name) {
        ASSERT_EQ(unlink(dir.file("precious.conf").c_str()), 0);
    }
    if (c.owner != 0) {
        ASSERT_EQ(chown(path.c_str(), c.owner, c.owner), 0);
    }
    const RunLock lock = run_lock_take(path.c_str(), 0);
    EXPECT_EQ(lock.status, RUN_LOCK_FOREIGN);
    EXPECT_EQ(lock.fd, -1);
    EXPECT_EQ(lock.links, c.second_name ? 2u : 1u);
    EXPECT_EQ(lock.owner, c.owner != 0 ? c.owner : geteuid());
    // Read through the lock name, because the other name is gone in the case with a single link.
    EXPECT_EQ(dir.read(RUN_LOCK_NAME), precious);
}

// The first case is refused for its link count alone, the second for its owner alone, and the
// third has both faults, so dropping either check makes a case fail.
INSTANTIATE_TEST_SUITE_P(Files, RunLockForeign,
                         ::testing::Values(ForeignCase{"HardLinkToTheUsersFile", true, 0},
                                           ForeignCase{"AnotherUsersFile", false, 4242},
                                           ForeignCase{"HardLinkToAnotherUsersFile", true, 4242}),
                         [](const ::testing::TestParamInfo<ForeignCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(RunLock, ARunThatHoldsItIsWaitedForThenNamed) {
    testing_support::TempDir dir;
    const std::string path = dir.file(RUN_LOCK_NAME);
    // Declared after `dir`, so it is destroyed first: the child has ended before the folder's own
    // destructor runs.
    OtherRun other(path, 0);
    ASSERT_TRUE(other.holds());
    constexpr int WAIT_MS = 400;
    const Clock::time_point start = Clock::now();
    const RunLock lock = run_lock_take(path.c_str(), WAIT_MS);
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    EXPECT_EQ(lock.status, RUN_LOCK_BUSY);
    EXPECT_EQ(lock.holder, other.pid());
    // Only a lower bound is checked, since a loaded machine may take longer. The cast drops
    // fractions, so a wait of 399.9 ms would count as 399 and fail.
    EXPECT_GE(waited, WAIT_MS);
    EXPECT_EQ(dir.read(RUN_LOCK_NAME), pid_text(other.pid())) << "the waiting run changed the holder's note";
}

TEST(RunLock, ARunThatEndsWhileAnotherWaitsHandsItOn) {
    testing_support::TempDir dir;
    const std::string path = dir.file(RUN_LOCK_NAME);
    // The child sleeps 300 ms after reporting, well within the 5000 ms wait below, so the lock
    // comes free while this process is waiting.
    OtherRun other(path, 300);
    ASSERT_TRUE(other.holds());
    const RunLock lock = run_lock_take(path.c_str(), 5000);
    ASSERT_EQ(lock.status, RUN_LOCK_HELD);
    EXPECT_EQ(dir.read(RUN_LOCK_NAME), pid_text(other.pid())) << "the file names the run that made it";
    close(lock.fd);
}

// What stands at the lock file's name is never opened through a link, and
// no other kind of file serves as the lock.
enum Planted { LINK_TO_A_FILE, DANGLING_LINK, DIRECTORY, FIFO, NO_FOLDER };

struct RefusedCase {
    const char* name;
    Planted planted;
    // The errno value expected in RunLock::error.
    int error;
};

class RunLockRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RunLockRefused, NothingElseServesAsTheLock) {
    const RefusedCase& c = GetParam();
    testing_support::TempDir dir;
    std::string path = dir.file(RUN_LOCK_NAME);
    const std::string precious = "precious settings\n";
    dir.write("precious.conf", precious);
    switch (c.planted) {
        case LINK_TO_A_FILE: std::filesystem::create_symlink(dir.file("precious.conf"), path); break;
        case DANGLING_LINK: std::filesystem::create_symlink(dir.file("elsewhere"), path); break;
        case DIRECTORY: std::filesystem::create_directory(path); break;
        // Nobody has the other end open, so a blocking open of one end for reading or writing
        // would hang the test.
        case FIFO: ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); break;
        case NO_FOLDER: path = dir.file("missing/" + std::string(RUN_LOCK_NAME)); break;
    }
    const RunLock lock = run_lock_take(path.c_str(), 0);
    EXPECT_EQ(lock.status, RUN_LOCK_ERROR);
    EXPECT_EQ(lock.error, c.error);
    EXPECT_EQ(dir.read("precious.conf"), precious);
    // This matters for the dangling link: an open that followed it and was allowed to create would
    // make the target.
    EXPECT_FALSE(std::filesystem::exists(dir.file("elsewhere")));
}

// ELOOP is what open gives for a symbolic link under O_NOFOLLOW, EISDIR for a directory opened for
// writing, and ENOENT for a missing folder.
INSTANTIATE_TEST_SUITE_P(
    Planted, RunLockRefused,
    ::testing::Values(RefusedCase{"LinkToAFile", LINK_TO_A_FILE, ELOOP},
                      RefusedCase{"DanglingLink", DANGLING_LINK, ELOOP}, RefusedCase{"Directory", DIRECTORY, EISDIR},
                      RefusedCase{"Fifo", FIFO, EINVAL}, RefusedCase{"NoFolder", NO_FOLDER, ENOENT}),
    [](const ::testing::TestParamInfo<RefusedCase>& param) { return std::string(param.param.name); });

TEST(RunLock, TheFirstFolderThatExistsHoldsTheFile) {
    testing_support::TempDir dir;
    std::filesystem::create_directory(dir.path() / "second");
    std::filesystem::create_directory(dir.path() / "third");
    const std::string missing = dir.file("first"), second = dir.file("second"), third = dir.file("third");
    // The array borrows the strings' buffers, so the three strings must outlive it.
    const char* const folders[] = {missing.c_str(), second.c_str(), third.c_str()};
    char path[4096];
    ASSERT_TRUE(run_lock_path(folders, 3, path, sizeof path));
    EXPECT_EQ(std::string(path), second + "/" + RUN_LOCK_NAME);
    // The list is cut to the missing folder alone, so there is nothing to choose. The next call
    // starts at the existing one but offers only 8 bytes.
    EXPECT_FALSE(run_lock_path(folders, 1, path, sizeof path));
    EXPECT_FALSE(run_lock_path(folders + 1, 1, path, 8)) << "a path that does not fit";
}

TEST(RunLock, TheRefusalNamesTheHolderOrTheReason) {
    const struct {
        // The initializers below run status, descriptor, holder, errno, link count, owner. A
        // holder of 0 stands for a process that cannot be named, and the text then speaks of
        // another PID namespace.
        RunLock lock;
        std::string expected;
    } cases[] = {
        {{RUN_LOCK_BUSY, -1, 4711, 0, 0, 0},
         "keston: another run of keston (process 4711) is working on the adapters: it has held /run/lock/keston.lock "
         "for the 5 seconds this run waited. Two runs at once would corrupt the EEPROMs; run keston again when it "
         "has ended.\n"},
        {{RUN_LOCK_BUSY, -1, 0, 0, 0, 0},
         "keston: another run of keston (in another PID namespace) is working on the adapters: it has held "
         "/run/lock/keston.lock for the 5 seconds this run waited. Two runs at once would corrupt the EEPROMs; run "
         "keston again when it has ended.\n"},
        {{RUN_LOCK_ERROR, -1, 0, ELOOP, 0, 0},
         "keston: cannot lock /run/lock/keston.lock, which keeps two runs of keston apart (Too many levels of "
         "symbolic links).\n"},
        {{RUN_LOCK_FOREIGN, -1, 0, 0, 2, 1000},
         "keston: /run/lock/keston.lock is not a lock file keston may use: it has 2 names (hard links) and belongs "
         "to user 1000, where keston takes only a file of one name that belongs to root or to you. Another user may "
         "have put it there; remove it and run keston again.\n"},
    };
    for (const auto& c : cases) {
        // The refusal ends the process: it runs in a child.
        const testing_support::ProcessResult refusal =
            testing_support::run_in_child([&] { refuse_run_lock("/run/lock/keston.lock", c.lock); });
        EXPECT_EQ(refusal.exit_code, 10);
        // The whole error output is compared, so any change of wording, spacing or the final line
        // end must be made here too.
        EXPECT_EQ(refusal.err, c.expected);
    }
}

}  // namespace
