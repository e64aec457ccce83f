// DOS text files. On disk every line ends in CR LF and a Ctrl-Z byte may mark
// the end of the text (anything after it is not text); in memory a line ends
// in a bare line feed. Every file the program reads or writes goes through
// here: a reader turns CR LF into one line feed and stops at Ctrl-Z, a writer
// turns every line feed into CR LF.
//
// Readers and writers are plain records with a fixed buffer. They work over
// a byte source or sink: a platform file (text_open_read, text_create) or,
// for the parsers' own tests, bytes in memory. Both are large for a small
// stack: callers keep them in static storage.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "platform/files.h"

constexpr int TEXT_END = -1;         // the text is over
constexpr int TEXT_READ_ERROR = -2;  // the file could not be read to its end
constexpr uint8_t TEXT_EOF_MARK = 0x1A;
constexpr size_t TEXT_BUFFER_BYTES = 128;
// The longest piece text_printf writes at once; longer output is cut there.
constexpr size_t TEXT_FORMAT_CHARS = 160;

struct TextReader;
// Reads up to `size` raw bytes: how many, 0 at the end, negative on an error.
using TextSource = int (*)(TextReader& reader, void* buffer, size_t size);

struct TextReader {
    TextSource source;
    int handle;           // the file being read (file readers)
    void* context;        // what a source of the caller's own reads from
    const uint8_t* rest;  // bytes not yet handed out (memory readers)
    size_t rest_size;
    uint8_t buffer[TEXT_BUFFER_BYTES];
    size_t next;
    size_t filled;
    int stop;            // 0 while reading, then TEXT_END or TEXT_READ_ERROR for good
    bool ended_at_mark;  // the text ended at a Ctrl-Z byte, not with its bytes
};

struct TextWriter;
// Writes `size` bytes: how many, negative on an error.
using TextSink = int (*)(TextWriter& writer, const void* data, size_t size);

struct TextWriter {
    TextSink sink;
    int handle;     // the file being written (file writers)
    void* context;  // what a sink of the caller's own writes into
    uint8_t buffer[TEXT_BUFFER_BYTES];
    size_t used;
    bool failed;  // some byte could not be written
};

// A reader over bytes in memory, exactly as they would lie in a file.
void text_reader_from_bytes(TextReader& reader, const uint8_t* bytes, size_t size);
// A reader over the caller's source.
void text_reader_from(TextReader& reader, TextSource source, void* context);
// The next character (0 to 255), TEXT_END or TEXT_READ_ERROR. Once the end
// or an error is reached every further call returns it again.
int text_getc(TextReader& reader);
// Once the text has ended: whether bytes other than further Ctrl-Z marks
// follow the Ctrl-Z that ended it (two texts joined byte for byte), which
// are no part of the text. Reads the source to its end: TEXT_TAIL_NONE,
// TEXT_TAIL_BYTES or TEXT_READ_ERROR.
constexpr int TEXT_TAIL_NONE = 0;
constexpr int TEXT_TAIL_BYTES = 1;
int text_tail_after_mark(TextReader& reader);
// Reads one line into `line`, as far as its line feed (kept) but at most
// capacity - 1 characters, and ends it with a NUL. Returns the number of
// characters read, TEXT_END when there were none left, or TEXT_READ_ERROR
// (nothing usable in `line` then, even if a part of the line was read).
int text_read_line(TextReader& reader, char* line, size_t capacity);

// A writer into the caller's sink.
void text_writer_to(TextWriter& writer, TextSink sink, void* context);
void text_write(TextWriter& writer, const char* text);
// One character of any value, NUL included; a line feed goes out as CR LF.
void text_putc(TextWriter& writer, char c);
void text_printf(TextWriter& writer, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Hands on what is buffered; false once any byte could not be written.
bool text_flush(TextWriter& writer);

// Platform files. text_open_read: false when the file cannot be opened.
bool text_open_read(TextReader& reader, const char* name);
void text_close_read(TextReader& reader);
// FILE_OK, FILE_EXISTS (FILE_NEW_ONLY and the name is taken, even by a file
// that appeared a moment ago) or FILE_ERROR.
int text_create(TextWriter& writer, const char* name, FileCreateMode mode);
// A new file of the run's own in a folder: `path` holds the folder in its
// first `folder_chars` characters, and the name `stem` and a number is put
// behind it, counting from the run's number, so that runs started together
// never take each other's name. A name that `avoid` names (any letter case;
// nullptr for none) is passed over. FILE_OK with the name left in `path`, or
// FILE_ERROR when no name was free or the file cannot be created.
int text_create_numbered(TextWriter& writer, char* path, size_t capacity, size_t folder_chars, const char* stem,
                         const char* avoid);
// Flushes and closes; false when any byte written since text_create was lost.
bool text_close_write(TextWriter& writer);
// The same, with everything written handed to the disk itself before the
// close, for a file that is to replace another.
bool text_commit_close_write(TextWriter& writer);
