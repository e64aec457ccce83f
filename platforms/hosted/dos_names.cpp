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

// The entry of `directory` that matches `component` without regard to case:
// the exact spelling wins, otherwise the first match in name order, so that
// the choice never depends on the order the directory lists its entries in.
bool find_in_directory(const std::string& directory, const std::string& component, std::string& found) {
    if (entry_exists(join(directory, component))) {
        found = component;
        return true;
    }
    DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
    if (dir == nullptr) return false;
    bool matched = false;
    while (const dirent* entry = readdir(dir)) {
        if (strcasecmp(entry->d_name, component.c_str()) != 0) continue;
        if (!matched || std::strcmp(entry->d_name, found.c_str()) < 0) found = entry->d_name;
        matched = true;
    }
    closedir(dir);
    return matched;
}

}  // namespace

bool dos_resolve_name(const char* name, char* resolved, size_t capacity, bool* exists) {
    std::string path = name[0] == '/' ? "/" : "";
    bool matching = true;
    const char* p = name;
    for (;;) {
        while (*p == '/') ++p;
        if (*p == '\0') break;
        const char* end = std::strchr(p, '/');
        const std::string component = end ? std::string(p, end) : std::string(p);
        std::string found = component;
        const bool special = component == "." || component == "..";
        if (matching && !special) matching = find_in_directory(path, component, found);
        path = join(path, found);
        if (end == nullptr) break;
        p = end;
    }
    if (exists != nullptr) *exists = !path.empty() && entry_exists(path);
    if (path.size() + 1 > capacity) {
        if (capacity > 0) resolved[0] = '\0';
        return false;
    }
    std::memcpy(resolved, path.c_str(), path.size() + 1);
    return true;
}
