#include "platforms/efi/file_names.h"

namespace {

constexpr char MAP_END = ':';
constexpr char SEPARATOR = '\\';

bool is_separator(char c) { return c == '\\' || c == '/'; }

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The length of the mapping at the start of `name` with its colon, or 0.
size_t map_length(const char* name) {
    for (size_t i = 0; name[i] != '\0'; ++i) {
        if (is_separator(name[i])) return 0;
        if (name[i] == MAP_END) return i + 1;
    }
    return 0;
}

bool copy_map(const char* from, size_t length, char* to) {
    if (length >= FILE_MAP_CAPACITY) return false;
    for (size_t i = 0; i < length; ++i) to[i] = upper(from[i]);
    to[length] = '\0';
    return true;
}

// Builds the absolute path component by component, so that ".." can take
// the last one off again.
class PathBuilder {
   public:
    explicit PathBuilder(char* path) : path_(path) { path_[0] = '\0'; }

    // Adds the components of `text`; false when the path outgrows its room.
    bool add(const char* text) {
        while (*text != '\0') {
            while (is_separator(*text)) ++text;
            const char* start = text;
            while (*text != '\0' && !is_separator(*text)) ++text;
            if (!add_component(start, static_cast<size_t>(text - start))) return false;
        }
        return true;
    }

    void finish() {
        if (length_ == 0) path_[length_++] = SEPARATOR;
        path_[length_] = '\0';
    }

   private:
    bool add_component(const char* start, size_t size) {
        if (size == 0 || (size == 1 && start[0] == '.')) return true;
        if (size == 2 && start[0] == '.' && start[1] == '.') {
            while (length_ > 0 && path_[length_ - 1] != SEPARATOR) --length_;
            if (length_ > 0) --length_;
            return true;
        }
        // The FAT driver drops a component's leading blanks and its trailing
        // blanks and dots, so "EELOG.DAT. " is the file EELOG.DAT; the path
        // is kept the way the driver stores it, so that two spellings of one
        // file compare equal. Nothing left is no name at all.
        while (size > 0 && start[0] == ' ') {
            ++start;
            --size;
        }
        while (size > 0 && (start[size - 1] == ' ' || start[size - 1] == '.')) --size;
        if (size == 0) return false;
        if (length_ + 1 + size + 1 > FILE_PATH_CAPACITY) return false;
        path_[length_++] = SEPARATOR;
        for (size_t i = 0; i < size; ++i) path_[length_++] = start[i];
        return true;
    }

    char* path_;
    size_t length_ = 0;
};

}  // namespace

bool resolve_file_name(const char* name, CurrentDirectoryLookup current_directory, ResolvedFileName& resolved) {
    if (name == nullptr || name[0] == '\0') return false;
    const size_t given_map = map_length(name);
    if (!copy_map(name, given_map, resolved.map)) return false;
    const char* rest = name + given_map;
    const bool from_root = is_separator(rest[0]);
    PathBuilder path(resolved.path);
    // The current directory gives the mapping a name without one is on, and
    // the start of a relative name.
    char directory[FILE_MAP_CAPACITY + FILE_PATH_CAPACITY];
    if (current_directory(resolved.map, directory, sizeof directory)) {
        const size_t directory_map = map_length(directory);
        if (!copy_map(directory, directory_map, resolved.map)) return false;
        if (!from_root && !path.add(directory + directory_map)) return false;
    } else if (given_map != 0 && !from_root) {
        return false;  // a mapping the Shell does not know
    }
    // Without a Shell there is no current directory: the volume's root.
    if (!path.add(rest)) return false;
    path.finish();
    return true;
}

bool same_path(const char* a, const char* b) {
    while (*a != '\0' && upper(*a) == upper(*b)) {
        ++a;
        ++b;
    }
    return upper(*a) == upper(*b);
}
