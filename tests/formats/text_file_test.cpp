// The DOS text-file layer: CR LF and Ctrl-Z on reading, whatever the chunks
// the file arrives in; end of file told apart from a read error; CR LF on
// writing; a lost write never passes unnoticed.
#include <gtest/gtest.h>

#include <string>

#include "text_source.h"

namespace ops_test {
namespace {

struct ReadCase {
    const char* name;
    std::string bytes;
    std::string text;  // as the program sees it
};

// Only a CR directly before a line feed is dropped: "a\r\r\nb" keeps its first CR. In
// ctrl_z_after_cr the Ctrl-Z stands between the two, so the CR is handed out as text and the line
// feed behind the end is never seen. The strings with a NUL inside give their length, 3, since
// they would otherwise end at the NUL.
const ReadCase READ_CASES[] = {
    {"empty", "", ""},
    {"crlf_is_one_line_feed", "ab\r\ncd\r\n", "ab\ncd\n"},
    {"bare_line_feed_stays", "ab\ncd", "ab\ncd"},
    {"lone_cr_stays", "a\rb", "a\rb"},
    {"cr_at_the_end_stays", "ab\r", "ab\r"},
    {"cr_cr_lf", "a\r\r\nb", "a\r\nb"},
    {"ctrl_z_ends_the_text",
     "ab\r\n\x1A"
     "cd\r\n",
     "ab\n"},
    {"ctrl_z_after_cr", "ab\r\x1A\n", "ab\r"},
    {"nul_bytes_pass", std::string("a\0b", 3), std::string("a\0b", 3)},
    {"high_bytes_pass", "\xFF\x80\r\n", "\xFF\x80\n"},
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

// The texts that reach the end of their bytes, where a read error can come
// instead of the end.
std::vector<ReadCase> texts_to_the_last_byte() {
    std::vector<ReadCase> cases;
    for (const ReadCase& c : READ_CASES) {
        // A Ctrl-Z ends the text before its last byte, so a reader would report the end and never
        // meet the error.
        if (c.bytes.find('\x1A') == std::string::npos) cases.push_back(c);
    }
    return cases;
}

// Each text runs once per chunk size, so the size has to be in the name to keep names unique, as
// in empty_chunk1.
std::string read_case_name(const ::testing::TestParamInfo<std::tuple<ReadCase, size_t>>& param_info) {
    return std::string(std::get<0>(param_info.param).name) + "_chunk" + std::to_string(std::get<1>(param_info.param));
}

class TextReadTest : public ::testing::TestWithParam<std::tuple<ReadCase, size_t>> {};
class TextReadErrorTest : public ::testing::TestWithParam<std::tuple<ReadCase, size_t>> {};

TEST_P(TextReadTest, GivesTheTextAsTheProgramSeesItInAnyChunks) {
    const auto& [c, chunk] = GetParam();
    ChunkedBytes source{c.bytes, chunk};
    TextReader reader;
    reader_over(reader, source);
    EXPECT_EQ(read_all(reader), c.text);
    // The end stays the end.
    EXPECT_EQ(text_getc(reader), TEXT_END);
}

TEST_P(TextReadErrorTest, AReadErrorIsNotTheEnd) {
    const auto& [c, chunk] = GetParam();
    ChunkedBytes source{c.bytes, chunk, true};
    TextReader reader;
    reader_over(reader, source);
    std::string expected = c.text;
    // A CR waiting for its line feed when the error comes is not handed out.
    if (!expected.empty() && expected.back() == '\r') expected.pop_back();
    // read_all adds the mark "<ERROR>" when it stops on an error. The text before it must still
    // arrive in full, except for a waiting CR: "ab\r" gives "ab<ERROR>".
    EXPECT_EQ(read_all(reader), expected + "<ERROR>");
    // The error lasts: asking again must not turn it into an end of file.
    EXPECT_EQ(text_getc(reader), TEXT_READ_ERROR);
}

// The sizes move the places where reads split. With 3, "ab\r\ncd\r\n" arrives as "ab\r", "\ncd"
// and "\r\n", so the first CR is parted from its line feed; with 2 both pairs stay together; with
// 1 every pair is split. The buffer size gives these short texts in one read.
const size_t CHUNKS[] = {1, 2, 3, TEXT_BUFFER_BYTES};

INSTANTIATE_TEST_SUITE_P(Texts, TextReadTest,
                         ::testing::Combine(::testing::ValuesIn(READ_CASES), ::testing::ValuesIn(CHUNKS)),
                         read_case_name);
INSTANTIATE_TEST_SUITE_P(Texts, TextReadErrorTest,
                         ::testing::Combine(::testing::ValuesIn(texts_to_the_last_byte()), ::testing::ValuesIn(CHUNKS)),
                         read_case_name);

TEST(TextReadTest, CrLfAcrossTheBufferBoundary) {
    // The CR is the last byte of one buffer load, its LF the first of the next.
    const std::string bytes = std::string(TEXT_BUFFER_BYTES - 1, 'x') + "\r\ny";
    TextReader reader;
    text_reader_from_bytes(reader, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    EXPECT_EQ(read_all(reader), std::string(TEXT_BUFFER_BYTES - 1, 'x') + "\ny");
}

struct LineCase {
    const char* name;
    std::string bytes;
    // The size of the line buffer, including the terminating NUL: a capacity of 4 gives pieces of
    // at most three characters.
    size_t capacity;
    std::vector<std::string> lines;
};

// A line feed counts as a character of its line. "abc\n" with a capacity of 4 therefore comes as
// "abc" and then "\n", and a piece without a line feed is not necessarily the last line.
const LineCase LINE_CASES[] = {
    {"lines_keep_their_line_feed", "ab\r\ncd\r\n", 80, {"ab\n", "cd\n"}},
    {"last_line_without_line_end", "ab\r\ncd", 80, {"ab\n", "cd"}},
    {"empty_lines", "\r\n\r\n", 80, {"\n", "\n"}},
    {"long_line_in_pieces", "abcdefg\n", 4, {"abc", "def", "g\n"}},
    {"piece_ends_just_before_line_feed", "abc\n", 4, {"abc", "\n"}},
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class TextLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(TextLineTest, ReadsLinesInPiecesOfAtMostCapacityLessOne) {
    const LineCase& c = GetParam();
    TextReader reader;
    text_reader_from_bytes(reader, reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size());
    std::vector<std::string> lines;
    // Exactly as large as the capacity, so a memory checker can catch a write beyond it.
    std::vector<char> line(c.capacity);
    int got = 0;
    // The loop stops at the end and on an error alike; the check after it makes sure that it was
    // the end.
    while ((got = text_read_line(reader, line.data(), line.size())) > 0) {
        // The result is the length without the NUL. Comparing it with the length of the C string
        // works because none of these texts contains a NUL.
        EXPECT_EQ(static_cast<size_t>(got), std::string(line.data()).size());
        lines.emplace_back(line.data());
    }
    EXPECT_EQ(got, TEXT_END);
    EXPECT_EQ(lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(Lines, TextLineTest, ::testing::ValuesIn(LINE_CASES),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(TextLineTest, APartLineBeforeAReadErrorIsNotALine) {
    ChunkedBytes source{"ab\ncd", 1, true};
    TextReader reader;
    reader_over(reader, source);
    char line[80];
    // Three characters: a, b and the line feed.
    EXPECT_EQ(text_read_line(reader, line, sizeof line), 3);
    EXPECT_EQ(text_read_line(reader, line, sizeof line), TEXT_READ_ERROR);
    // The "cd" read before the error must not be left in the buffer, where a caller could take it
    // for a last line.
    EXPECT_STREQ(line, "");
}

TEST(TextWriteTest, EveryLineFeedBecomesCrLf) {
    CollectedBytes sink;
    TextWriter writer;
    writer_into(writer, sink);
    text_write(writer, "ab\n\ncd");
    // Formatted text takes the same way through the writer, so its line feed becomes CR LF too. It
    // also continues the open line "cd", as nothing is added between two calls.
    text_printf(writer, "%04X %s\n", 0x2A, "x");
    EXPECT_TRUE(text_flush(writer));
    EXPECT_EQ(sink.bytes, "ab\r\n\r\ncd002A x\r\n");
}

TEST(TextWriteTest, LongTextSurvivesTheBufferAndReadsBackUnchanged) {
    std::string text;
    for (int i = 0; i < 300; ++i) text += "line " + std::to_string(i) + "\n";
    CollectedBytes sink;
    TextWriter writer;
    writer_into(writer, sink);
    text_write(writer, text.c_str());
    ASSERT_TRUE(text_flush(writer));
    // Each of the 300 lines grows by one byte, its CR: 2590 characters become 2890 bytes.
    EXPECT_EQ(sink.bytes.size(), text.size() + 300);
    TextReader reader;
    text_reader_from_bytes(reader, reinterpret_cast<const uint8_t*>(sink.bytes.data()), sink.bytes.size());
    EXPECT_EQ(read_all(reader), text);
}

TEST(TextWriteTest, ALostWriteIsReportedAndStaysReported) {
    CollectedBytes sink;
    sink.refuse = true;
    TextWriter writer;
    writer_into(writer, sink);
    text_write(writer, "ab\n");
    EXPECT_FALSE(text_flush(writer));
    // The sink accepts data again, but the writer must remember the loss. "cd" must not reach the
    // sink either, since a file with a gap in it could pass for a whole one.
    sink.refuse = false;
    text_write(writer, "cd\n");
    EXPECT_FALSE(text_flush(writer));
    EXPECT_EQ(sink.bytes, "");
}

TEST(TextWriteTest, ALostWriteInTheMiddleIsReportedAtTheEnd) {
    CollectedBytes sink;
    TextWriter writer;
    writer_into(writer, sink);
    text_write(writer, std::string(TEXT_BUFFER_BYTES, 'x').c_str());  // fills the buffer
    sink.refuse = true;
    text_write(writer, "y");  // hands the full buffer on, which is lost
    // The sink works again before the flush, so the final write could succeed. Only the remembered
    // loss of the full buffer can make the flush fail.
    sink.refuse = false;
    EXPECT_FALSE(text_flush(writer));
}

}  // namespace
}  // namespace ops_test
