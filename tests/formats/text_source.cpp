/*
 * Feeds the text reader from bytes in memory and collects what the text writer hands on, through
 * callbacks that find their source or sink in the context pointer; both must therefore outlive the
 * reader or writer.
 */
#include "text_source.h"

#include <algorithm>

namespace ops_test {
namespace {

int read_chunk(TextReader& reader, void* buffer, size_t size) {
    ChunkedBytes& source = *static_cast<ChunkedBytes*>(reader.context);
    // The position no longer moves here, so every further call gives the same end or error.
    if (source.given == source.bytes.size()) return source.error_at_end ? -1 : 0;
    // Never more than chunk bytes, so a test decides where reads split.
    size_t count = std::min({size, source.chunk, source.bytes.size() - source.given});
    source.bytes.copy(static_cast<char*>(buffer), count, source.given);
    source.given += count;
    return static_cast<int>(count);
}

int collect(TextWriter& writer, const void* data, size_t size) {
    CollectedBytes& sink = *static_cast<CollectedBytes*>(writer.context);
    // Refused data is dropped whole, leaving the collected bytes unchanged.
    if (sink.refuse) return -1;
    sink.bytes.append(static_cast<const char*>(data), size);
    return static_cast<int>(size);
}

}  // namespace

void reader_over(TextReader& reader, ChunkedBytes& source) { text_reader_from(reader, read_chunk, &source); }

std::string read_all(TextReader& reader) {
    std::string text;
    for (;;) {
        const int c = text_getc(reader);
        if (c == TEXT_END) return text;
        if (c == TEXT_READ_ERROR) return text + "<ERROR>";
        text.push_back(static_cast<char>(c));
    }
}

void writer_into(TextWriter& writer, CollectedBytes& sink) { text_writer_to(writer, collect, &sink); }

}  // namespace ops_test
