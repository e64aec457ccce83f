#include "platforms/linux/run_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "base/fmt.h"
#include "platform/process.h"
#include "platforms/linux/refusal.h"
#include "platforms/linux/stderr_text.h"

namespace {

constexpr int RETRY_MILLISECONDS = 100;
constexpr long NANOSECONDS_PER_MILLISECOND = 1000000;
constexpr mode_t LOCK_FILE_MODE = 0666;
constexpr size_t PID_TEXT_CAPACITY = 16;
constexpr size_t HOLDER_TEXT_CAPACITY = 32;
constexpr int MILLISECONDS_PER_SECOND = 1000;

void sleep_milliseconds(int milliseconds) {
    timespec pause{0, milliseconds * NANOSECONDS_PER_MILLISECOND};
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

flock whole_file(short type) {
    flock range{};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = 0;
    range.l_len = 0;  // to the end, however long
    return range;
}

// The ID of the process that holds the lock, 0 when it is not visible from
// here (another PID namespace), -1 when no one holds it any more.
int lock_holder(int fd) {
    flock probe = whole_file(F_WRLCK);
    if (fcntl(fd, F_GETLK, &probe) != 0 || probe.l_type == F_UNLCK) return -1;
    return probe.l_pid;
}

// The creator's ID in the file, in the ten-column form of lock files under
// /run/lock, so that `cat` tells an operator which run made it.
void write_own_id(int fd) {
    char text[PID_TEXT_CAPACITY];
    const size_t length = fmt_format(text, sizeof text, "%10i\n", static_cast<int>(getpid()));
    // The lock holds whether or not the note can be written.
    const ssize_t written = pwrite(fd, text, length, 0);
    static_cast<void>(written);
}

RunLock failed(int fd, int error) {
    if (fd >= 0) close(fd);
    return {RUN_LOCK_ERROR, -1, 0, error, 0, 0};
}

// Opens the lock file for writing, which a write lock needs. A file this run
// creates is made writable for every user, so that a run without root (one
// with CAP_SYS_RAWIO) can lock it after root has made it; only its owner may
// remove it from the sticky lock folder.
int open_lock_file(const char* path, bool& created) {
    constexpr int FLAGS = O_RDWR | O_NOFOLLOW | O_CLOEXEC;
    int fd = open(path, FLAGS | O_CREAT | O_EXCL, LOCK_FILE_MODE);
    created = fd >= 0;
    if (created) {
        fchmod(fd, LOCK_FILE_MODE);  // past the umask; should it fail, root and the owner still can
        return fd;
    }
    if (errno != EEXIST) return -1;
    return open(path, FLAGS);
}

// A file that was there already: one name, and root's or the user's.
bool foreign(const struct stat& status) {
    return status.st_nlink != 1 || (status.st_uid != 0 && status.st_uid != geteuid());
}

}  // namespace

RunLock run_lock_take(const char* path, int wait_milliseconds) {
    bool created = false;
    const int fd = open_lock_file(path, created);
    if (fd < 0) return failed(-1, errno);
    struct stat status {};
    if (fstat(fd, &status) != 0) return failed(fd, errno);
    if (!S_ISREG(status.st_mode)) return failed(fd, EINVAL);
    if (!created && foreign(status)) {
        close(fd);
        return {RUN_LOCK_FOREIGN, -1, 0, 0, static_cast<unsigned>(status.st_nlink), status.st_uid};
    }
    int waited = 0;
    int holder = 0;
    for (;;) {
        flock lock = whole_file(F_WRLCK);
        if (fcntl(fd, F_SETLK, &lock) == 0) {
            if (created) write_own_id(fd);
            return {RUN_LOCK_HELD, fd, 0, 0, 0, 0};
        }
        if (errno != EACCES && errno != EAGAIN) return failed(fd, errno);
        const int seen = lock_holder(fd);
        if (seen >= 0) holder = seen;
        if (waited >= wait_milliseconds) break;
        sleep_milliseconds(RETRY_MILLISECONDS);
        waited += RETRY_MILLISECONDS;
    }
    close(fd);
    return {RUN_LOCK_BUSY, -1, holder, 0, 0, 0};
}

bool run_lock_path(const char* const* folders, int folder_count, char* path, int capacity) {
    for (int i = 0; i < folder_count; ++i) {
        struct stat status {};
        if (stat(folders[i], &status) != 0 || !S_ISDIR(status.st_mode)) continue;
        const size_t length = fmt_format(path, static_cast<size_t>(capacity), "%s/%s", folders[i], RUN_LOCK_NAME);
        return length < static_cast<size_t>(capacity);
    }
    return false;
}

void require_run_lock() {
    char path[PATH_MAX];
    constexpr int FOLDER_COUNT = sizeof RUN_LOCK_FOLDERS / sizeof RUN_LOCK_FOLDERS[0];
    if (!run_lock_path(RUN_LOCK_FOLDERS, FOLDER_COUNT, path, sizeof path)) {
        fmt_format(path, sizeof path, "%s/%s", RUN_LOCK_FOLDERS[0], RUN_LOCK_NAME);
        refuse_run_lock(path, RunLock{RUN_LOCK_ERROR, -1, 0, ENOENT, 0, 0});
    }
    const RunLock lock = run_lock_take(path, RUN_LOCK_WAIT_MILLISECONDS);
    if (lock.status != RUN_LOCK_HELD) refuse_run_lock(path, lock);
    // Held until the process ends: the descriptor stays open.
}

void refuse_run_lock(const char* path, const RunLock& lock) {
    if (lock.status == RUN_LOCK_BUSY) {
        char holder[HOLDER_TEXT_CAPACITY] = "in another PID namespace";
        if (lock.holder > 0) fmt_format(holder, sizeof holder, "process %i", lock.holder);
        stderr_printf(
            "keston: another run of keston (%s) is working on the adapters: it has held %s for the %i seconds "
            "this run waited. Two runs at once would corrupt the EEPROMs; run keston again when it has ended.\n",
            holder, path, RUN_LOCK_WAIT_MILLISECONDS / MILLISECONDS_PER_SECOND);
    } else if (lock.status == RUN_LOCK_FOREIGN) {
        stderr_printf(
            "keston: %s is not a lock file keston may use: it has %u names (hard links) and belongs to user %u, "
            "where keston takes only a file of one name that belongs to root or to you. Another user may have "
            "put it there; remove it and run keston again.\n",
            path, lock.links, lock.owner);
    } else {
        stderr_printf("keston: cannot lock %s, which keeps two runs of keston apart (%s).\n", path,
                      strerror(lock.error));
    }
    process_exit(EXIT_HARDWARE_REFUSED);
}
