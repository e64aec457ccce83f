/*
 * Translates between raw bytes and text with bare line feeds, through a fixed buffer on each side.
 * Reading goes from text_read_line through text_getc to raw_byte, which refills the buffer from
 * the source when it runs empty. Writing goes from text_printf and text_write through text_putc to
 * put_byte, which flushes to the sink when the buffer is full. Ends and errors are remembered in
 * the record, so a caller may check for write failures once, at the final flush.
 */
#include "formats/text_file.h"

#include <stdarg.h>

#include "base/fmt.h"

namespace {

constexpr uint8_t CR = '\r';
constexpr uint8_t LF = '\n';

// Copies out at most what is left and moves the start forward; with nothing left it returns 0,
// which raw_byte takes as the end.
int read_memory(TextReader& reader, void* buffer, size_t size) {
    const size_t count = size < reader.rest_size ? size : reader.rest_size;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    for (size_t i = 0; i < count; ++i) out[i] = reader.rest[i];
    reader.rest += count;
    reader.rest_size -= count;
    return static_cast<int>(count);
}

// The next raw byte, or TEXT_END / TEXT_READ_ERROR (then kept for good).
int raw_byte(TextReader& reader) {
    if (reader.stop != 0) return reader.stop;
    if (reader.next == reader.filled) {
        const int got = reader.source(reader, reader.buffer, sizeof reader.buffer);
        if (got <= 0) {
            reader.stop = got == 0 ? TEXT_END : TEXT_READ_ERROR;
            return reader.stop;
        }
        reader.next = 0;
        reader.filled = static_cast<size_t>(got);
    }
    return reader.buffer[reader.next++];
}

// The byte raw_byte would return next, left unread; the bytes already handed
// out are not needed again, so a refill may reuse the whole buffer.
int peek_byte(TextReader& reader) {
    const int byte = raw_byte(reader);
    // raw_byte has just moved next past this byte, even after a refill, so stepping back by one
    // stays inside the buffer. At an end or error nothing was taken.
    if (byte >= 0) --reader.next;
    return byte;
}

void put_byte(TextWriter& writer, uint8_t byte) {
    // The result may be ignored here because a failure stays in writer.failed for later flushes to
    // report.
    if (writer.used == sizeof writer.buffer) text_flush(writer);
    writer.buffer[writer.used++] = byte;
}

}  // namespace

void text_reader_from_bytes(TextReader& reader, const uint8_t* bytes, size_t size) {
    reader = TextReader{};
    reader.source = read_memory;
    reader.handle = -1;
    reader.rest = bytes;
    reader.rest_size = size;
}

void text_reader_from(TextReader& reader, TextSource source, void* context) {
    reader = TextReader{};
    reader.source = source;
    reader.handle = -1;
    reader.context = context;
}

int text_getc(TextReader& reader) {
    const int byte = raw_byte(reader);
    if (byte == TEXT_EOF_MARK) {
        // Bytes after the mark stay in the buffer, where text_tail_after_mark begins its search.
        reader.stop = TEXT_END;
        reader.ended_at_mark = true;
        return TEXT_END;
    }
    // Only a CR directly before a line feed is dropped, even when the pair straddles two refills;
    // a lone CR is returned as it is.
    if (byte == CR && peek_byte(reader) == LF) return raw_byte(reader);
    // The peek may have hit a read error, which then takes the place of the CR.
    if (byte == CR && reader.stop == TEXT_READ_ERROR) return TEXT_READ_ERROR;
    return byte;
}

int text_tail_after_mark(TextReader& reader) {
    if (reader.stop == TEXT_READ_ERROR) return TEXT_READ_ERROR;
    if (!reader.ended_at_mark) return TEXT_TAIL_NONE;
    for (;;) {
        for (; reader.next < reader.filled; ++reader.next) {
            if (reader.buffer[reader.next] != TEXT_EOF_MARK) return TEXT_TAIL_BYTES;
        }
        // Asks the source directly, because raw_byte would only repeat the stop set at the mark.
        const int got = reader.source(reader, reader.buffer, sizeof reader.buffer);
        if (got < 0) return TEXT_READ_ERROR;
        if (got == 0) return TEXT_TAIL_NONE;
        reader.next = 0;
        reader.filled = static_cast<size_t>(got);
    }
}

int text_read_line(TextReader& reader, char* line, size_t capacity) {
    size_t length = 0;
    // Leaves room for the NUL: with capacity 5, "abcdef\n" comes back as "abcd" and then "ef\n". A
    // capacity of 0 or 1 reads nothing and gives TEXT_END.
    while (length + 1 < capacity) {
        const int c = text_getc(reader);
        if (c == TEXT_READ_ERROR) {
            line[0] = '\0';
            return TEXT_READ_ERROR;
        }
        if (c == TEXT_END) break;
        line[length++] = static_cast<char>(c);
        if (c == LF) break;
    }
    if (capacity > 0) line[length] = '\0';
    return length == 0 ? TEXT_END : static_cast<int>(length);
}

void text_writer_to(TextWriter& writer, TextSink sink, void* context) {
    writer = TextWriter{};
    writer.sink = sink;
    writer.handle = -1;
    writer.context = context;
}

void text_write(TextWriter& writer, const char* text) {
    for (const char* c = text; *c != '\0'; ++c) text_putc(writer, *c);
}

void text_putc(TextWriter& writer, char c) {
    if (c == LF) put_byte(writer, CR);
    put_byte(writer, static_cast<uint8_t>(c));
}

void text_printf(TextWriter& writer, const char* format, ...) {
    char piece[TEXT_FORMAT_CHARS + 1];
    va_list args;
    va_start(args, format);
    fmt_vformat(piece, sizeof piece, format, args);
    va_end(args);
    text_write(writer, piece);
}

bool text_flush(TextWriter& writer) {
    if (writer.used > 0 && !writer.failed) {
        const int put = writer.sink(writer, writer.buffer, writer.used);
        // A short write counts as a failure too. The sink is not called again after one, but the
        // buffer is still emptied so that put_byte has room.
        if (put < 0 || static_cast<size_t>(put) != writer.used) writer.failed = true;
    }
    writer.used = 0;
    return !writer.failed;
}
