// The platform's file services on a POSIX host, with DOS's way of naming.
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"
#include "platforms/hosted/dos_names.h"

// A 32-bit off_t would make open() and stat() fail on files over 2 GiB.
static_assert(sizeof(off_t) == 8, "needs 64-bit file offsets (_FILE_OFFSET_BITS=64)");

namespace {

bool resolve(const char* name, char (&path)[PATH_MAX], DosNameMatch* match) {
    return name != nullptr && name[0] != '\0' && dos_resolve_name(name, path, sizeof path, match);
}

// The one file an existing name leads to.
bool resolve_existing(const char* name, char (&path)[PATH_MAX]) {
    DosNameMatch match = DOS_NAME_NEW;
    return resolve(name, path, &match) && match == DOS_NAME_FOUND;
}

}  // namespace

int file_open_read(const char* name) {
    char path[PATH_MAX];
    if (!resolve_existing(name, path)) return FILE_ERROR;
    // Without blocking, so that opening a FIFO does not wait for a writer;
    // anything but a regular file is then refused.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return FILE_ERROR;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || fcntl(fd, F_SETFL, 0) != 0) {
        close(fd);
        return FILE_ERROR;
    }
    return fd;
}

int file_create(const char* name, FileCreateMode mode) {
    char path[PATH_MAX];
    DosNameMatch match = DOS_NAME_NEW;
    if (!resolve(name, path, &match)) return FILE_ERROR;
    if (mode == FILE_NEW_ONLY) {
        if (match != DOS_NAME_NEW) return FILE_EXISTS;
        // O_EXCL also refuses a file that appears between the test above and
        // the creation, and a dangling link.
        const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) return fd;
        return errno == EEXIST ? FILE_EXISTS : FILE_ERROR;
    }
    if (match == DOS_NAME_AMBIGUOUS) return FILE_ERROR;
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    return fd < 0 ? FILE_ERROR : fd;
}

int file_read(int handle, void* buffer, size_t size) {
    for (;;) {
        const ssize_t got = read(handle, buffer, size);
        if (got >= 0) return static_cast<int>(got);
        if (errno != EINTR) return FILE_ERROR;
    }
}

int file_write(int handle, const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    size_t done = 0;
    while (done < size) {
        const ssize_t put = write(handle, bytes + done, size - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            return FILE_ERROR;
        }
        done += static_cast<size_t>(put);
    }
    return static_cast<int>(done);
}

int file_commit(int handle) { return fsync(handle) == 0 ? FILE_OK : FILE_ERROR; }

int file_close(int handle) { return close(handle) == 0 ? FILE_OK : FILE_ERROR; }

// rename() replaces a file of the new name in one step.
int file_rename_replace(const char* from, const char* to) {
    char from_path[PATH_MAX];
    char to_path[PATH_MAX];
    DosNameMatch to_match = DOS_NAME_NEW;
    if (!resolve_existing(from, from_path) || !resolve(to, to_path, &to_match) || to_match == DOS_NAME_AMBIGUOUS) {
        return FILE_ERROR;
    }
    return rename(from_path, to_path) == 0 ? FILE_OK : FILE_ERROR;
}

int file_remove(const char* name) {
    char path[PATH_MAX];
    if (!resolve_existing(name, path)) return FILE_ERROR;
    return unlink(path) == 0 ? FILE_OK : FILE_ERROR;
}

bool file_exists(const char* name) {
    char path[PATH_MAX];
    DosNameMatch match = DOS_NAME_NEW;
    return resolve(name, path, &match) && match != DOS_NAME_NEW;
}

bool file_same(const char* name_a, const char* name_b) {
    char path_a[PATH_MAX];
    char path_b[PATH_MAX];
    if (!resolve_existing(name_a, path_a) || !resolve_existing(name_b, path_b)) return false;
    struct stat a;
    struct stat b;
    if (stat(path_a, &a) != 0 || stat(path_b, &b) != 0) return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
