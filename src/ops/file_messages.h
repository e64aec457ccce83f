// What the file-based operations print about their files.
#pragma once

constexpr const char* MSG_CANNOT_OPEN = "File cannot be opened for reading\n";
constexpr const char* MSG_FILE_EXISTS = "\n %i  ERROR: File <%s> already exists.";
constexpr const char* MSG_FILE_ACCESS_ERROR = "\n %i  ERROR: File <%s> Access Error.";
constexpr const char* MSG_FILE_READ_ERROR = "\n %i  ERROR: File <%s> Read Error.";
constexpr const char* MSG_IMAGE_TOO_LONG = "\n %i  ERROR: File <%s> holds more than %i words.";
