// The text files' link to the platform's files, kept apart from the text
// rules so that those can run where there are no files at all.
#include "base/fmt.h"
#include "base/text.h"
#include "formats/text_file.h"
#include "platform/process.h"

namespace {

// On DOS a stem like "eelog.$" keeps room for numbers up to 99 in the
// three characters of an extension.
constexpr uint32_t NUMBERED_TRIES = 100;

int read_file(TextReader& reader, void* buffer, size_t size) { return file_read(reader.handle, buffer, size); }

int write_file(TextWriter& writer, const void* data, size_t size) { return file_write(writer.handle, data, size); }

}  // namespace

bool text_open_read(TextReader& reader, const char* name) {
    reader = TextReader{};
    reader.source = read_file;
    reader.handle = file_open_read(name);
    return reader.handle >= 0;
}

void text_close_read(TextReader& reader) {
    if (reader.handle >= 0) file_close(reader.handle);
    reader.handle = -1;
}

int text_create(TextWriter& writer, const char* name, FileCreateMode mode) {
    text_writer_to(writer, write_file, nullptr);
    const int handle = file_create(name, mode);
    if (handle < 0) return handle;
    writer.handle = handle;
    return FILE_OK;
}

int text_create_numbered(TextWriter& writer, char* path, size_t capacity, size_t folder_chars, const char* stem,
                         const char* avoid) {
    const uint32_t first = process_run_number();
    for (uint32_t n = 0; n < NUMBERED_TRIES; ++n) {
        fmt_format(path + folder_chars, capacity - folder_chars, "%s%u", stem, first + n);
        if (avoid != nullptr && text_same_ignoring_case(path, avoid)) continue;
        const int created = text_create(writer, path, FILE_NEW_ONLY);
        if (created != FILE_EXISTS) return created;
    }
    return FILE_ERROR;
}

bool text_close_write(TextWriter& writer) {
    const bool flushed = text_flush(writer);
    const bool closed = writer.handle >= 0 && file_close(writer.handle) == FILE_OK;
    writer.handle = -1;
    return flushed && closed;
}

bool text_commit_close_write(TextWriter& writer) {
    const bool flushed = text_flush(writer);
    const bool committed = writer.handle >= 0 && file_commit(writer.handle) == FILE_OK;
    const bool closed = writer.handle >= 0 && file_close(writer.handle) == FILE_OK;
    writer.handle = -1;
    return flushed && committed && closed;
}
