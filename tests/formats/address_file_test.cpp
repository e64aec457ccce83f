// The address-file reader: which line it takes, and the log it writes.
#include "formats/address_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text_source.h"

namespace ops_test {
namespace {

// The day of the run unless a test passes another date. June 14 serves for lines taken earlier, to
// show that each keeps its own date.
constexpr LocalDate JUNE_15_1999{1999, 6, 15};
constexpr LocalDate JUNE_14_1999{1999, 6, 14};

struct AddressCase {
    const char* name;
    std::string list;
    // Each entry holds a line number, counted from 0, and the date that line is to get in the log.
    std::vector<TakenLine> taken;  // by earlier cards of the run
    const char* address;           // nullptr: no line taken
    // Counted from 0 over all lines, headings and empty ones included; not compared when address
    // is nullptr.
    uint32_t line;
    std::string log;
};

// Unused lines passed over before the taken one are logged as their leading hex digits alone:
// "Addresses" leaves "Add", "List" an empty line and "End" just "E". A line that already carries a
// mark such as 6/14/1999, or even 1/2, counts as used and is copied whole. The taken line keeps
// all its leading digits, of which the first twelve are the address, and a tab and the date
// replace the rest. What follows it is copied unchanged. The strings with a NUL inside are built
// with explicit lengths, 40 and 50, since a plain literal would stop at the NUL.
const AddressCase ADDRESS_CASES[] = {
    {"example_of_june_15_1999",
     "02AB3C4D5E6F\t6/14/1999\r\nAddresses\r\n02AB3C4D5E70 rack 2\r\n02AB3C4D5E71\r\n",
     {},
     "02AB3C4D5E70",
     2,
     "02AB3C4D5E6F\t6/14/1999\r\nAdd\r\n02AB3C4D5E70\t6/15/1999\r\n02AB3C4D5E71\r\n"},
    {"last_line_without_line_end",
     "02AB3C4D5E70\r\n02AB3C4D5E71",
     {},
     "02AB3C4D5E70",
     0,
     "02AB3C4D5E70\t6/15/1999\r\n02AB3C4D5E71\r\n"},
    {"eleven_digits_are_cut_and_passed_over",
     "02AB3C4D5E7 x\r\n02AB3C4D5E71\r\n",
     {},
     "02AB3C4D5E71",
     1,
     "02AB3C4D5E7\r\n02AB3C4D5E71\t6/15/1999\r\n"},
    {"sixteen_digits_give_the_first_twelve",
     "02AB3C4D5E6F1234 spare\r\n",
     {},
     "02AB3C4D5E6F",
     0,
     "02AB3C4D5E6F1234\t6/15/1999\r\n"},
    {"text_after_the_digits_is_cut", "02AB3C4D5E6F  bench 4\r\n", {}, "02AB3C4D5E6F", 0, "02AB3C4D5E6F\t6/15/1999\r\n"},
    {"headings_and_empty_lines",
     "\r\nList\r\nAddresses\r\n02ab3c4d5e6f\r\n",
     {},
     "02ab3c4d5e6f",
     3,
     "\r\n\r\nAdd\r\n02ab3c4d5e6f\t6/15/1999\r\n"},
    {"used_lines_are_copied_whole",
     "02AB3C4D5E6F used 1/2\r\n02AB3C4D5E70\r\n",
     {},
     "02AB3C4D5E70",
     1,
     "02AB3C4D5E6F used 1/2\r\n02AB3C4D5E70\t6/15/1999\r\n"},
    {"lines_after_the_taken_one_are_copied_whole",
     "02AB3C4D5E70\r\nList B\r\n02AB3C4D5E71 x\r\n",
     {},
     "02AB3C4D5E70",
     0,
     "02AB3C4D5E70\t6/15/1999\r\nList B\r\n02AB3C4D5E71 x\r\n"},
    {"nothing_left", "02AB3C4D5E6F\t6/14/1999\r\nEnd\r\n", {}, nullptr, 0, "02AB3C4D5E6F\t6/14/1999\r\nE\r\n"},
    // A line is the whole physical line: digits past column 79 do not start
    // a line of their own, and a mark past it still marks the line used.
    {"long_line_is_one_line",
     std::string(79, 'x') + "02AB3C4D5E6F\r\n02AB3C4D5E70\r\n",
     {},
     "02AB3C4D5E70",
     1,
     "\r\n02AB3C4D5E70\t6/15/1999\r\n"},
    {"used_mark_past_column_79",
     "024858A00101  given as RMA replacement board to customer 4711, tested OK on bench 4 on 6/14/1999\r\n"
     "024858A00102\r\n",
     {},
     "024858A00102",
     1,
     "024858A00101  given as RMA replacement board to customer 4711, tested OK on bench 4 on 6/14/1999\r\n"
     "024858A00102\t6/15/1999\r\n"},
    {"nul_before_the_date",
     std::string("024858A00101 \0 6/14/1999\r\n024858A00102\r\n", 40),
     {},
     "024858A00102",
     1,
     std::string("024858A00101 \0 6/14/1999\r\n024858A00102\t6/15/1999\r\n", 50)},
    {"long_lines_after_the_taken_one_are_copied_whole",
     "02AB3C4D5E70\r\n" + std::string(300, 'y') + "\r\n",
     {},
     "02AB3C4D5E70",
     0,
     "02AB3C4D5E70\t6/15/1999\r\n" + std::string(300, 'y') + "\r\n"},
    {"hundred_digits_logged_in_full",
     std::string(100, 'A') + " spare\r\n",
     {},
     "AAAAAAAAAAAA",
     0,
     std::string(100, 'A') + "\t6/15/1999\r\n"},
    {"ctrl_z_ends_the_list",
     "Addresses\r\n02AB3C4D5E6F\x1A",
     {},
     "02AB3C4D5E6F",
     1,
     "Add\r\n02AB3C4D5E6F\t6/15/1999\r\n"},
    {"ctrl_z_marks_filling_the_last_record",
     "02AB3C4D5E6F\r\n\x1A\x1A\x1A\x1A",
     {},
     "02AB3C4D5E6F",
     0,
     "02AB3C4D5E6F\t6/15/1999\r\n"},
    {"lines_taken_earlier_in_the_run",
     "List\r\n02AB3C4D5E70\r\n02AB3C4D5E71 b\r\n02AB3C4D5E72\r\n",
     {{1, JUNE_14_1999}, {2, JUNE_15_1999}},
     "02AB3C4D5E72",
     3,
     "\r\n02AB3C4D5E70\t6/14/1999\r\n02AB3C4D5E71\t6/15/1999\r\n02AB3C4D5E72\t6/15/1999\r\n"},
};

// GoogleTest finds this overload through the type's namespace and prints the case's name in a
// failure, not a dump of its bytes. It has to stay in the same namespace as the type.
void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.name; }

// What one scan leaves behind. The log is a copy, so it outlives the sink and the writer that are
// local to scan_list.
struct ScanOutcome {
    AddressScanStatus status;
    std::string log;
    AddressChoice choice;
};

// Scans `list` as read from a file in pieces of `chunk` bytes, with a log in
// `form`.
ScanOutcome scan_list(const std::string& list, AddressLogForm form, const AddressTaken& taken = AddressTaken{},
                      const LocalDate& date = JUNE_15_1999, size_t chunk = TEXT_BUFFER_BYTES) {
    ChunkedBytes source{list, chunk, false};
    // The scan gets two readers over the same list. Each needs a source of its own, because a
    // source remembers how many of its bytes it has given; with a shared one, each reader would
    // miss what the other had read.
    ChunkedBytes copy_source{list, chunk, false};
    TextReader reader;
    TextReader copy;
    reader_over(reader, source);
    reader_over(copy, copy_source);
    CollectedBytes log;
    TextWriter writer;
    writer_into(writer, log);
    ScanOutcome outcome{};
    outcome.status = address_scan(reader, &copy, taken, date, &writer, form, outcome.choice);
    // The writer holds text back in a buffer, so the log is complete only after the flush and must
    // not be taken from the sink before it. EXPECT is used because an ASSERT cannot stand in a
    // function that returns a value.
    EXPECT_TRUE(text_flush(writer));
    outcome.log = log.bytes;
    return outcome;
}

class AddressScanTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(AddressScanTest, TakesTheNextUnusedLineAndLogsEveryLine) {
    const AddressCase& c = GetParam();
    AddressTaken taken{};
    // A line that could not be added would make the scan choose another address, so the test stops
    // here instead of failing later with a misleading message.
    for (const TakenLine& line : c.taken) ASSERT_TRUE(address_taken_add(taken, line.line, line.date));
    const ScanOutcome outcome = scan_list(c.list, ADDRESS_LOG_COPY, taken);
    ASSERT_EQ(outcome.status, ADDRESS_SCAN_OK);
    EXPECT_EQ(outcome.log, c.log);
    // Fatal on a mismatch, because the address and line compared below mean something only when a
    // line was found.
    ASSERT_EQ(outcome.choice.found, c.address != nullptr);
    if (c.address == nullptr) return;
    EXPECT_STREQ(outcome.choice.mac_text, c.address);
    EXPECT_EQ(outcome.choice.line, c.line);
}

// The case names become part of the test names, so each must be unique in its table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Lists, AddressScanTest, ::testing::ValuesIn(ADDRESS_CASES),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

struct DateCase {
    const char* name;
    LocalDate date;
    const char* log;
};

void PrintTo(const DateCase& c, std::ostream* os) { *os << c.name; }

class AddressDateTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(AddressDateTest, MonthDayAndFourDigitYearWithoutLeadingZeros) {
    // The list has a single unused line, so the log is that line and the date alone: January 1,
    // 2000 must appear as 1/1/2000, not 01/01/00.
    const ScanOutcome outcome = scan_list("02AB3C4D5E6F\r\n", ADDRESS_LOG_COPY, AddressTaken{}, GetParam().date);
    ASSERT_EQ(outcome.status, ADDRESS_SCAN_OK);
    EXPECT_EQ(outcome.log, GetParam().log);
}

INSTANTIATE_TEST_SUITE_P(Dates, AddressDateTest,
                         ::testing::Values(DateCase{"new_year_2000", {2000, 1, 1}, "02AB3C4D5E6F\t1/1/2000\r\n"},
                                           DateCase{
                                               "new_years_eve_1999", {1999, 12, 31}, "02AB3C4D5E6F\t12/31/1999\r\n"}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(AddressScanErrorTest, AReadErrorStopsTheScan) {
    // The list holds a usable line that arrives in full before the error. The scan must still
    // report the error and not settle for the address it has already seen. There is neither a copy
    // reader nor a log here, and both are passed as nullptr.
    ChunkedBytes source{"List\r\n02AB3C4D5E6F\r\n", 4, true};
    TextReader reader;
    reader_over(reader, source);
    AddressChoice choice;
    EXPECT_EQ(address_scan(reader, nullptr, AddressTaken{}, JUNE_15_1999, nullptr, ADDRESS_LOG_COPY, choice),
              ADDRESS_SCAN_READ_ERROR);
}

// The list rewritten in its place: the taken line is dated, and every other
// line stays as it was, headings and comments included; only line ends
// become CR LF.
struct InPlaceCase {
    const char* name;
    std::string list;
    std::string log;
};

void PrintTo(const InPlaceCase& c, std::ostream* os) { *os << c.name; }

// Unlike the copying form, lines before the taken one keep their text: "Addresses" stays whole.
// Only the taken line loses what follows its digits, so " rack 2" gives way to the tab and the
// date. The second list also shows that an address must start in the first column: "
// 02AB3C4D5E70" is passed over and the next line is taken. A last line without a line end, like
// "End", gains a CR LF.
const InPlaceCase IN_PLACE_CASES[] = {
    {"example_of_june_15_1999", "02AB3C4D5E6F\t6/14/1999\r\nAddresses\r\n02AB3C4D5E70 rack 2\r\n02AB3C4D5E71\r\n",
     "02AB3C4D5E6F\t6/14/1999\r\nAddresses\r\n02AB3C4D5E70\t6/15/1999\r\n02AB3C4D5E71\r\n"},
    {"comments_and_short_lines_before_the_taken_one",
     "# batch 7, reel 2\r\n02AB3C4D5E7 damaged\r\n\r\n  02AB3C4D5E70\r\n02AB3C4D5E71\r\n",
     "# batch 7, reel 2\r\n02AB3C4D5E7 damaged\r\n\r\n  02AB3C4D5E70\r\n02AB3C4D5E71\t6/15/1999\r\n"},
    {"unix_line_ends_become_dos_ones", "List\n02AB3C4D5E70\nEnd", "List\r\n02AB3C4D5E70\t6/15/1999\r\nEnd\r\n"},
    {"nothing_left_changes_nothing", "02AB3C4D5E6F\t6/14/1999\r\nEnd\r\n", "02AB3C4D5E6F\t6/14/1999\r\nEnd\r\n"},
};

class AddressInPlaceTest : public ::testing::TestWithParam<InPlaceCase> {};

TEST_P(AddressInPlaceTest, ChangesNothingButTheTakenLine) {
    // No lines are marked as taken and the date is June 15, both by scan_list's defaults.
    const ScanOutcome outcome = scan_list(GetParam().list, ADDRESS_LOG_IN_PLACE);
    ASSERT_EQ(outcome.status, ADDRESS_SCAN_OK);
    EXPECT_EQ(outcome.log, GetParam().log);
}

INSTANTIATE_TEST_SUITE_P(Lists, AddressInPlaceTest, ::testing::ValuesIn(IN_PLACE_CASES),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Text a log of the list's lines could not keep: the list is refused, in
// either form, and the choice is not to be used.
struct LostTextCase {
    const char* name;
    std::string list;
};

void PrintTo(const LostTextCase& c, std::ostream* os) { *os << c.name; }

// Two things get a list refused: a CR that no line feed follows, and any byte other than a further
// Ctrl-Z after the first Ctrl-Z. A run of Ctrl-Z up to the end is accepted, as
// ctrl_z_marks_filling_the_last_record shows above. The joined lists are written as two adjacent
// literals because a hex escape takes in every hex digit after it: in one literal, \x1A would
// swallow the digits of the address that follows.
const LostTextCase LOST_TEXT_CASES[] = {
    {"bare_cr_line_ends", "02AB3C4D5E70\r02AB3C4D5E71\r02AB3C4D5E72\r"},
    {"one_bare_cr_after_the_taken_line", "02AB3C4D5E70\r\n02AB3C4D5E71\r02AB3C4D5E72\r\n"},
    {"cr_at_the_very_end", "02AB3C4D5E70\r\n02AB3C4D5E71\r"},
    {"cr_before_the_ctrl_z", "02AB3C4D5E70\r\x1A"},
    {"two_lists_joined_byte_for_byte",
     "02AB3C4D5E70\t6/14/1999\r\n\x1A"
     "02AB3C4D5E71\r\n\x1A"},
    {"one_byte_after_the_ctrl_z", "02AB3C4D5E70\r\n\x1A\n"},
};

class AddressLostTextTest : public ::testing::TestWithParam<LostTextCase> {};

TEST_P(AddressLostTextTest, IsRefused) {
    for (const AddressLogForm form : {ADDRESS_LOG_COPY, ADDRESS_LOG_IN_PLACE}) {
        // In pieces of one byte as well: a CR at the end of a read.
        for (const size_t chunk : {size_t{1}, size_t{TEXT_BUFFER_BYTES}}) {
            // Only the status is compared; the log and the choice of a refused list carry no
            // promise.
            EXPECT_EQ(scan_list(GetParam().list, form, AddressTaken{}, JUNE_15_1999, chunk).status,
                      ADDRESS_SCAN_LOSES_TEXT)
                << "form " << form << ", chunk " << chunk;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, AddressLostTextTest, ::testing::ValuesIn(LOST_TEXT_CASES),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(AddressLostTextTest, AReadErrorAfterTheCtrlZIsAReadError) {
    // The text ends at the first Ctrl-Z, at offset 14, but the error comes only after all 17
    // bytes. The scan therefore has to read on behind the Ctrl-Z to notice it, and must not take
    // the failed read for the end of the padding.
    ChunkedBytes source{"02AB3C4D5E70\r\n\x1A\x1A\x1A", 4, true};
    TextReader reader;
    reader_over(reader, source);
    AddressChoice choice;
    EXPECT_EQ(address_scan(reader, nullptr, AddressTaken{}, JUNE_15_1999, nullptr, ADDRESS_LOG_COPY, choice),
              ADDRESS_SCAN_READ_ERROR);
}

TEST(AddressTakenTest, HoldsTwoLinesForEveryAdapterAndNoMore) {
    AddressTaken taken{};
    for (int i = 0; i < ADDRESS_TAKEN_MAX; ++i) ASSERT_TRUE(address_taken_add(taken, i, JUNE_15_1999));
    // A full table refuses the line and leaves the count as it was, so callers must look at the
    // result: an ignored refusal would leave the line unrecorded.
    EXPECT_FALSE(address_taken_add(taken, ADDRESS_TAKEN_MAX, JUNE_15_1999));
    EXPECT_EQ(taken.count, ADDRESS_TAKEN_MAX);
}

}  // namespace
}  // namespace ops_test
