#include "platforms/hosted/dos_names.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

// A 32-bit ino_t would make lstat() and readdir() fail with EOVERFLOW on file
// systems whose inode numbers do not fit, network shares among them.
static_assert(sizeof(ino_t) == 8, "needs 64-bit inode numbers (_FILE_OFFSET_BITS=64)");

namespace {

bool entry_exists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

std::string join(const std::string& directory, const std::string& component) {
    if (directory.empty()) return component;
    if (directory.back() == '/') return directory + component;
    return directory + "/" + component;
}

// The entries of `directory` that match `component` without regard to case.
// A folder that cannot be listed still finds the exact spelling.
DosNameMatch find_in_directory(const std::string& directory, const std::string& component, std::string& found) {
    DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
    if (dir == nullptr) {
        found = component;
        return entry_exists(join(directory, component)) ? DOS_NAME_FOUND : DOS_NAME_NEW;
    }
    int matches = 0;
    while (const dirent* entry = readdir(dir)) {
        if (strcasecmp(entry->d_name, component.c_str()) != 0) continue;
        found = entry->d_name;
        ++matches;
    }
    closedir(dir);
    if (matches == 1) return DOS_NAME_FOUND;
    found = component;
    return matches == 0 ? DOS_NAME_NEW : DOS_NAME_AMBIGUOUS;
}

}  // namespace

bool dos_resolve_name(const char* name, char* resolved, size_t capacity, DosNameMatch* match) {
    std::string path = name[0] == '/' ? "/" : "";
    DosNameMatch status = DOS_NAME_FOUND;
    const char* p = name;
    for (;;) {
        while (*p == '/') ++p;
        if (*p == '\0') break;
        const char* end = std::strchr(p, '/');
        const std::string component = end ? std::string(p, end) : std::string(p);
        std::string found = component;
        const bool special = component == "." || component == "..";
        if (status == DOS_NAME_FOUND && !special) status = find_in_directory(path, component, found);
        path = join(path, found);
        if (end == nullptr) break;
        p = end;
    }
    // "." and ".." as the last component, or "/" alone, name a folder that
    // may or may not be there.
    if (status == DOS_NAME_FOUND && (path.empty() || !entry_exists(path))) status = DOS_NAME_NEW;
    if (match != nullptr) *match = status;
    if (path.size() + 1 > capacity) {
        if (capacity > 0) resolved[0] = '\0';
        return false;
    }
    std::memcpy(resolved, path.c_str(), path.size() + 1);
    return true;
}
