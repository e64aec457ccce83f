#include "platforms/linux/lockdown.h"

#include <fcntl.h>
#include <string.h>
#include <unistd.h>

namespace {
constexpr size_t FILE_CAPACITY = 128;
}

bool lockdown_active_mode(const char* text, char* mode, size_t capacity) {
    const char* open = strchr(text, '[');
    if (open == nullptr || capacity == 0) return false;
    const char* close = strchr(open + 1, ']');
    if (close == nullptr) return false;
    size_t length = static_cast<size_t>(close - open - 1);
    if (length >= capacity) length = capacity - 1;
    memcpy(mode, open + 1, length);
    mode[length] = '\0';
    return length > 0 && strcmp(mode, "none") != 0;
}

bool lockdown_read_active_mode(const char* path, char* mode, size_t capacity) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char text[FILE_CAPACITY];
    const ssize_t length = read(fd, text, sizeof text - 1);
    close(fd);
    if (length <= 0) return false;
    text[length] = '\0';
    return lockdown_active_mode(text, mode, capacity);
}
