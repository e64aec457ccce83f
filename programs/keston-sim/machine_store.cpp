#include "programs/keston-sim/machine_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "programs/keston-sim/sim_options.h"
#include "sim/vpc/json_fields.h"
#include "sim/vpc/machine_file.h"

namespace vpc {
namespace {

// Deeper than any machine file needs by far, and shallow enough that every
// recursive walk of the value (compare, copy, print) stays well within the
// stack.
constexpr int MAX_NESTING = 64;

std::string directory_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string machine_text(const nlohmann::json& description) { return description.dump(2) + "\n"; }

std::string system_error() { return std::strerror(errno); }

// The deepest nesting of arrays and objects in a JSON text, strings skipped.
int nesting_depth(const std::string& text) {
    int depth = 0;
    int deepest = 0;
    bool in_string = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

bool read_all(int fd, std::string& text) {
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        text.append(buffer, static_cast<size_t>(got));
    }
}

bool write_all(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        done += static_cast<size_t>(put);
    }
    return true;
}

// Takes the lock, trying again until `deadline`: 0 when held, else the
// exit code with `error` set.
int lock_until(int fd, std::chrono::steady_clock::time_point deadline, int wait_milliseconds, std::string& error) {
    constexpr useconds_t RETRY_PAUSE_US = 50 * 1000;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) {
            error = "cannot lock the machine file (" + system_error() + ")";
            return EX_NO_INPUT;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            error = "another run of keston-sim has held the machine file for the " +
                    std::to_string(wait_milliseconds / 1000) + " seconds this run waited; run again when it has ended";
            return EX_TEMPORARY;
        }
        ::usleep(RETRY_PAUSE_US);
    }
    return 0;
}

// Opens and locks the machine file. A run that waited for the lock may find
// the name now on the file the previous run renamed over it: then it locks
// that one instead, so that it reads the previous run's result.
int open_locked(const std::string& target, int& fd, std::string& error, int wait_milliseconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_milliseconds);
    for (;;) {
        // Non-blocking, so that a FIFO does not hang the open.
        fd = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            error = "cannot read the machine file (" + system_error() + ")";
            return EX_NO_INPUT;
        }
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(fd);
            fd = -1;
            error = "cannot read the machine file (not a regular file)";
            return EX_NO_INPUT;
        }
        const int locked = lock_until(fd, deadline, wait_milliseconds, error);
        if (locked != 0) {
            ::close(fd);
            fd = -1;
            return locked;
        }
        struct stat named {};
        if (::stat(target.c_str(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
            return 0;
        ::close(fd);
    }
}

// The new file gets the old one's owner and group as far as the user may:
// root may give it to anyone, and a member of the file's group may give it
// that group, so that the others of the group can still write it. Whatever
// cannot be kept stays the user's own.
void keep_owner_and_group(int fd, const struct stat& original) {
    if (::fchown(fd, original.st_uid, original.st_gid) == 0) return;
    if (::fchown(fd, static_cast<uid_t>(-1), original.st_gid) != 0) {
        // Not a member of the file's group: the group is the user's.
    }
}

void sync_directory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::string default_machine_text() { return machine_text(default_machine_json()); }

int machine_from_text(const std::string& whole, const std::string& name, LoadedMachine& loaded, std::string& error) {
    const std::string shown = name.empty() ? std::string("built-in machine") : name;
    // DOS text: a Ctrl-Z ends it (JSON has none of its own in a string), and
    // a CR LF line end is JSON's white space anyway.
    const std::string text = whole.substr(0, whole.find('\x1a'));
    if (nesting_depth(text) > MAX_NESTING) {
        error = shown + ": nested deeper than " + std::to_string(MAX_NESTING) + " levels";
        return EX_DATA_ERROR;
    }
    try {
        loaded.description = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // The parser's message quotes the text it read, which may be long.
        std::string message = e.what();
        if (message.size() > 160) message = message.substr(0, 160) + "...";
        error = shown + ": not valid JSON: " + message;
        return EX_DATA_ERROR;
    }
    try {
        loaded.machine = machine_from_json(loaded.description, directory_of(name));
    } catch (const MachineFileError& e) {
        error = shown + ": " + e.what();
        return EX_DATA_ERROR;
    } catch (const std::exception& e) {
        error = shown + ": cannot be used (" + excerpt(e.what()) + ")";
        return EX_DATA_ERROR;
    }
    return 0;
}

int load_machine(const std::string& path, LoadedMachine& loaded, std::string& error, int wait_milliseconds) {
    loaded.path = path;
    if (path.empty()) {
        loaded.description = default_machine_json();
        loaded.machine = machine_from_json(loaded.description, "");
        return 0;
    }
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) {
        error = path + ": cannot read the machine file (" + system_error() + ")";
        return EX_NO_INPUT;
    }
    loaded.target = resolved;
    const int status = open_locked(loaded.target, loaded.lock_fd, error, wait_milliseconds);
    if (status != 0) {
        error = path + ": " + error;
        return status;
    }
    std::string text;
    if (!read_all(loaded.lock_fd, text)) {
        error = path + ": cannot read the machine file (" + system_error() + ")";
        return EX_NO_INPUT;
    }
    return machine_from_text(text, path, loaded, error);
}

std::string machine_folder(const LoadedMachine& loaded) { return directory_of(loaded.path); }

bool store_machine(const LoadedMachine& loaded, std::string& error) {
    const nlohmann::json state = machine_state_to_json(loaded.description, loaded.machine);
    if (state == loaded.description) return true;
    const std::string& shown = loaded.path;
    struct stat original {};
    if (::stat(loaded.target.c_str(), &original) != 0) {
        error = shown + ": cannot replace the machine file (" + system_error() + ")";
        return false;
    }
    // Checked on the mode bits too, since root may write any file.
    if ((original.st_mode & 0222) == 0 || ::access(loaded.target.c_str(), W_OK) != 0) {
        error = shown + ": the machine file is read-only; the machine's new state is not written";
        return false;
    }
    std::string directory = directory_of(loaded.target);
    if (directory.empty()) directory = "/";
    // A name of its own, created exclusively: a file or link already there is
    // never opened, let alone followed.
    std::string temporary = directory + "/.keston-sim-XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        error = shown + ": the folder " + directory + " cannot take a new file to replace the machine file (" +
                system_error() + "); the machine's new state is not written";
        return false;
    }
    keep_owner_and_group(fd, original);
    const bool written =
        ::fchmod(fd, original.st_mode & 07777) == 0 && write_all(fd, machine_text(state)) && ::fsync(fd) == 0;
    const std::string write_error = system_error();
    if (::close(fd) != 0 || !written) {
        ::unlink(temporary.c_str());
        error = shown + ": cannot write the machine's new state (" + write_error + ")";
        return false;
    }
    if (::rename(temporary.c_str(), loaded.target.c_str()) != 0) {
        error = shown + ": the folder " + directory + " does not let the machine file be replaced (" + system_error() +
                "); the machine's new state is not written";
        ::unlink(temporary.c_str());
        return false;
    }
    sync_directory(directory);
    return true;
}

}  // namespace vpc
