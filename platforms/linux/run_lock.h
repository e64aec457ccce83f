// One run of keston at a time on a machine. Two runs at once interleave their
// Microwire traffic on an adapter's one EEPROM control register (and their
// configuration cycles on the shared ports 0xCF8-0xCFF): words nobody named
// get erased or set, and a later run's checksum update makes the damage look
// valid. So every run holds an exclusive advisory lock on one file, taken
// before it touches any adapter and kept until the process ends.
#pragma once

// Where the lock file goes: the first of these folders that exists, so that
// every run on the machine picks the same one (/run/lock on current systems;
// a rescue system may have only /tmp).
constexpr const char* const RUN_LOCK_FOLDERS[] = {"/run/lock", "/var/lock", "/tmp"};
constexpr const char* RUN_LOCK_NAME = "keston.lock";
// How long a run waits for the one that holds the lock: long enough for a
// run that is just ending, short enough not to look hung.
constexpr int RUN_LOCK_WAIT_MILLISECONDS = 5000;

enum RunLockStatus {
    RUN_LOCK_HELD,     // `fd` holds the lock
    RUN_LOCK_BUSY,     // another process held it all the time; `holder` is its ID (0: not visible here)
    RUN_LOCK_ERROR,    // the lock file cannot be opened or locked; `error` says why
    RUN_LOCK_FOREIGN,  // the file there is not one to lock: `links` names, or its `owner` neither root nor the user
};

struct RunLock {
    RunLockStatus status;
    int fd;
    int holder;
    int error;
    unsigned links;
    unsigned owner;
};

// Opens (creating it writable for every user, never through a link) and
// locks the file `path`, trying again for up to `wait_milliseconds` while
// another process holds it. A file the run creates holds its process ID as
// text, for the operator. A file that was there already is locked as it is
// and never written: where the lock folder is one every user may write
// (/tmp), it may be another user's file linked there, so a file with more
// than one name, or owned by anyone but root and the user, is refused.
RunLock run_lock_take(const char* path, int wait_milliseconds);

// Writes the lock file's path for `folders` into `path`: false when none of
// them exists or the path does not fit.
bool run_lock_path(const char* const* folders, int folder_count, char* path, int capacity);

// The lock for the program's run: returns when it is held; otherwise
// refuses the run (below), before any adapter is touched.
void require_run_lock();

// One message on standard error that names the run holding the lock at
// `path`, or tells why the lock cannot be had, then the end of the process
// with exit status 10.
[[noreturn]] void refuse_run_lock(const char* path, const RunLock& lock);
