// Holding a file against other runs with flock(): an advisory lock that the
// kernel drops when the process ends however it ends, and that NFS passes on
// to the other machines sharing the folder.
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "platform/files.h"
#include "platforms/hosted/dos_names.h"

namespace {

constexpr long RETRY_PAUSE_NS = 50 * 1000 * 1000;
constexpr long NS_PER_S = 1000 * 1000 * 1000;

double seconds_now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / NS_PER_S;
}

void pause_before_retry() {
    const timespec pause{0, RETRY_PAUSE_NS};
    nanosleep(&pause, nullptr);
}

// Read and write where the file allows it: a lock that NFS carries out as a
// byte-range lock needs a handle that may write, though nothing is written.
int open_regular(const char* path) {
    int fd = open(path, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

// Whether the name still leads to the file behind `fd`: a run that held it
// may have renamed a new file over the name while this one waited.
bool still_named(int fd, const char* path) {
    struct stat held;
    struct stat named;
    return fstat(fd, &held) == 0 && stat(path, &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

}  // namespace

int file_hold(const char* name, int seconds) {
    char path[PATH_MAX];
    DosNameMatch match = DOS_NAME_NEW;
    if (name == nullptr || name[0] == '\0' || !dos_resolve_name(name, path, sizeof path, &match) ||
        match != DOS_NAME_FOUND) {
        return FILE_ERROR;
    }
    const double deadline = seconds_now() + seconds;
    for (;;) {
        const int fd = open_regular(path);
        if (fd < 0) return FILE_ERROR;
        for (;;) {
            if (flock(fd, LOCK_EX | LOCK_NB) == 0) break;
            // A file system without locks holds nothing for anybody.
            if (errno != EWOULDBLOCK && errno != EINTR) {
                close(fd);
                return FILE_NO_LOCKS;
            }
            if (seconds_now() >= deadline) {
                close(fd);
                return FILE_BUSY;
            }
            pause_before_retry();
        }
        if (still_named(fd, path)) return fd;
        close(fd);
        if (seconds_now() >= deadline) return FILE_BUSY;
    }
}

void file_release(int hold) {
    if (hold >= 0) close(hold);
}
