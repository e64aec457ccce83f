// The address list that is the log, rewritten in its place, on random bytes,
// through the files a run uses (in memory: the shared stub set), card after
// card. Besides crashes and accesses past a buffer:
//   - a list that holds a CR ending no line, or bytes after its Ctrl-Z, is
//     refused before anything is written, and stays as it was;
//   - otherwise every line of the list but the one taken comes through
//     unchanged (only its line end becomes CR LF), the taken line is the
//     first unused one with 12 leading hexadecimal digits, and becomes its
//     digits, a TAB and the date;
//   - no temporary or backup file is left, and a power cut after the
//     rewrite keeps the new list.
#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "base/hex_digits.h"
#include "ops/address_log.h"
#include "ops/address_take.h"
#include "ops/op_result.h"
#include "platforms/stubs/memory_files.h"

namespace {

constexpr LocalDate TODAY{1999, 6, 15};
constexpr const char* DATE_TEXT = "\t6/15/1999";
constexpr const char* LIST = "EELOG.DAT";  // another spelling of the log's name
constexpr int CARDS = 2;

void require(bool condition) {
    if (!condition) __builtin_trap();
}

std::string list_bytes() {
    size_t size = 0;
    const uint8_t* bytes = memory_files_get(ADDRESS_LOG_NAME, &size);
    require(bytes != nullptr);
    return std::string(reinterpret_cast<const char*>(bytes), size);
}

// What the list must be refused for: a CR not followed by LF before the
// first Ctrl-Z, or a byte other than Ctrl-Z after it.
bool loses_text(const std::string& bytes) {
    const size_t mark = bytes.find('\x1A');
    const size_t end = mark == std::string::npos ? bytes.size() : mark;
    for (size_t i = 0; i < end; ++i) {
        if (bytes[i] == '\r' && (i + 1 == end || bytes[i + 1] != '\n')) return true;
    }
    return mark != std::string::npos && bytes.find_first_not_of('\x1A', mark) != std::string::npos;
}

// The list's lines as a reader sees them: the text before the first Ctrl-Z,
// CR LF as one line end, a last line without a line end counted.
std::vector<std::string> lines_of(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string line;
    const size_t end = bytes.find('\x1A') == std::string::npos ? bytes.size() : bytes.find('\x1A');
    for (size_t i = 0; i < end; ++i) {
        if (bytes[i] == '\r' && i + 1 < end && bytes[i + 1] == '\n') continue;
        if (bytes[i] != '\n') {
            line += bytes[i];
            continue;
        }
        lines.push_back(line);
        line.clear();
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

size_t leading_digits(const std::string& line) {
    size_t n = 0;
    while (n < line.size() && hex_digit_value(line[n]) != NOT_HEX) ++n;
    return n;
}

// The line a card takes: the first without the used mark that starts with
// 12 hexadecimal digits; lines.size() when none is left.
size_t line_to_take(const std::vector<std::string>& lines) {
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find(ADDRESS_USED_MARK) == std::string::npos && leading_digits(lines[i]) >= 12) return i;
    }
    return lines.size();
}

std::string expected_rewrite(const std::vector<std::string>& lines, size_t taken) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        text += i == taken ? lines[i].substr(0, leading_digits(lines[i])) + DATE_TEXT : lines[i];
        text += "\r\n";
    }
    return text;
}

// One card's take; false when the list was refused.
bool take_one(const std::string& before) {
    AddressTaken taken{};
    const AddressListCheck check = address_list_check(LIST, taken);
    if (loses_text(before)) {
        require(check == ADDRESS_LIST_LOSES_TEXT);
        AddressChoice choice;
        require(address_write_log(1, LIST, taken, TODAY, choice) == OP_FILE_PROBLEM);
        require(list_bytes() == before && memory_files_count() == 1);
        return false;
    }
    const std::vector<std::string> lines = lines_of(before);
    const size_t expected = line_to_take(lines);
    require(check == (expected < lines.size() ? ADDRESS_LIST_FINE : ADDRESS_LIST_USED_UP));
    AddressChoice choice;
    if (address_write_log(1, LIST, taken, TODAY, choice) != OP_OK) {
        // Only a list too large for the files in memory; it stays as it was.
        require(list_bytes() == before && memory_files_count() == 1);
        return false;
    }
    require(choice.found == (expected < lines.size()));
    if (choice.found) require(choice.line == expected && lines[expected].compare(0, 12, choice.mac_text) == 0);
    require(list_bytes() == expected_rewrite(lines, choice.found ? expected : lines.size()));
    require(memory_files_count() == 1);
    return choice.found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > MEMORY_FILE_BYTES / 2) return -1;
    memory_files_reset(TODAY.year, TODAY.month, TODAY.day);
    require(memory_files_put(ADDRESS_LOG_NAME, data, size));
    require(address_list_start(LIST) == FILE_OK);
    require(address_log_form() == ADDRESS_LOG_IN_PLACE);
    for (int card = 0; card < CARDS; ++card) {
        if (!take_one(list_bytes())) break;
    }
    const std::string rewritten = list_bytes();
    memory_files_power_cut();
    require(list_bytes() == rewritten && memory_files_count() == 1);
    address_list_release();
    return 0;
}
