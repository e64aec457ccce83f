// The platform's file services on a POSIX host, with DOS's way of naming.
#include "platform/files.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Owner and group first: a change of owner clears the set-ID bits, and the
// mode comes after it. Root may give the file to anyone, a member of the
// replaced file's group may give it that group; whatever cannot be kept
// stays the user's own. Set-ID bits have no business on a text file.
void keep_access(const char* path, const struct stat& replaced) {
    const int fd = open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    if (fchown(fd, replaced.st_uid, replaced.st_gid) != 0 && fchown(fd, static_cast<uid_t>(-1), replaced.st_gid) != 0) {
        // Not a member of the file's group: the group is the user's.
    }
    if (fchmod(fd, replaced.st_mode & 0777) != 0) {
        // The file keeps the mode it was made with.
    }
    close(fd);
}

// The folder part of `path`: as much of it as ends in its last '/'.
size_t folder_chars_of(const char* path) {
    const char* slash = strrchr(path, '/');
    return slash == nullptr ? 0 : static_cast<size_t>(slash - path) + 1;
}

bool copy_fits(const char* text, char* to, size_t capacity) {
    const size_t length = strlen(text);
    if (length + 1 > capacity) return false;
    memcpy(to, text, length + 1);
    return true;
}

bool sync_path(const char* path, int flags) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC | flags);
    if (fd < 0) return false;
    const bool synced = fsync(fd) == 0 || errno == EINVAL;
    close(fd);
    return synced;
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

// rename() replaces a file of the new name in one step. The new file was
// made with the user's umask; the file it replaces may have been shared
// wider (a group of technicians), and the next user must be able to read it
// as before.
int file_rename_replace(const char* from, const char* to) {
    char from_path[PATH_MAX];
    char to_path[PATH_MAX];
    DosNameMatch to_match = DOS_NAME_NEW;
    if (!resolve_existing(from, from_path) || !resolve(to, to_path, &to_match) || to_match == DOS_NAME_AMBIGUOUS) {
        return FILE_ERROR;
    }
    struct stat replaced;
    if (lstat(to_path, &replaced) == 0 && S_ISREG(replaced.st_mode)) keep_access(from_path, replaced);
    return rename(from_path, to_path) == 0 ? FILE_OK : FILE_ERROR;
}

// The folder's own data holds its names: a rename is on the disk once the
// folder is synced, after the file. A file system that cannot sync a folder
// (EINVAL) keeps nothing more for it.
int file_commit_name(const char* name) {
    char path[PATH_MAX];
    if (!resolve_existing(name, path)) return FILE_ERROR;
    char folder[PATH_MAX] = ".";
    const size_t folder_chars = folder_chars_of(path);
    if (folder_chars > 0) {
        const size_t length = folder_chars == 1 ? 1 : folder_chars - 1;  // "/" alone is the root
        memcpy(folder, path, length);
        folder[length] = '\0';
    }
    return sync_path(path, 0) && sync_path(folder, O_DIRECTORY) ? FILE_OK : FILE_ERROR;
}

int file_place(const char* name, char* place, size_t capacity, size_t* folder_chars) {
    char path[PATH_MAX];
    struct stat link;
    struct stat file;
    const bool found = resolve_existing(name, path) && lstat(path, &link) == 0 && stat(path, &file) == 0;
    char target[PATH_MAX];
    const char* where = name;
    if (found && S_ISLNK(link.st_mode)) {
        if (realpath(path, target) == nullptr) return FILE_ERROR;
        where = target;
    }
    if (!copy_fits(where, place, capacity)) return FILE_ERROR;
    *folder_chars = folder_chars_of(place);
    if (!found || file.st_nlink <= 1) return FILE_OK;
    dprintf(STDERR_FILENO,
            "keston: %s is one of %lu names (hard links) of one file; a new file can take the place of one of "
            "them only, and the others would go on showing the old one. Keep one name and make the others "
            "symbolic links to it.\n",
            name, static_cast<unsigned long>(file.st_nlink));
    return FILE_LINKED;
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
