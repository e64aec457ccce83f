// Readers and writers of the text-file layer over test data: bytes handed
// out in chunks of a chosen size, optionally followed by a read error, and a
// sink that collects what is written or refuses to take it.
#pragma once

#include <cstddef>
#include <string>

#include "formats/text_file.h"

namespace ops_test {

struct ChunkedBytes {
    std::string bytes;
    size_t chunk = TEXT_BUFFER_BYTES;
    bool error_at_end = false;  // a read error instead of the end
    size_t given = 0;
};

// A reader over `source`, which must outlive it.
void reader_over(TextReader& reader, ChunkedBytes& source);
// Every character text_getc returns until the end; an error appears as "<ERROR>".
std::string read_all(TextReader& reader);

struct CollectedBytes {
    std::string bytes;
    bool refuse = false;  // every write fails
};

void writer_into(TextWriter& writer, CollectedBytes& sink);

}  // namespace ops_test
