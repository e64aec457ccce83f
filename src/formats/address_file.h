// Address files: the production list of MAC addresses, one per line, and the
// log "eelog.dat" that records which line a card took.
//
// A line holding "/" anywhere is used (a dated log line holds the date's
// slashes, so a log read as an address file skips every line taken). The
// first other line that starts with 12 hexadecimal digits supplies the next
// address. A line is the whole physical line up to its line feed, however
// long and whatever bytes it holds (NUL included): a mark far out on a long
// line still marks it used.
//
// The log gets one line per line read: used lines and every line after the
// chosen one unchanged; lines before it cut after their leading hexadecimal
// digits; the chosen line as its digits, a TAB and the date. A log that
// replaces the list it was read from (the list is the log itself) keeps
// every line but the chosen one unchanged: the run takes one line of it and
// changes nothing else.
//
// The log is DOS text, every line ending in CR LF. A list with a CR that
// ends no line (a list with bare CR line ends would be one line) or with
// bytes after the Ctrl-Z that ends its text (two lists joined byte for
// byte) has more in it than a log of its lines could keep: it is refused.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "formats/mac_text.h"
#include "formats/text_file.h"
#include "nic/adapter.h"
#include "platform/files.h"

constexpr const char* ADDRESS_LOG_NAME = "eelog.dat";
constexpr char ADDRESS_USED_MARK = '/';
// Each adapter gets at most one address in a run, so this many lines can be
// taken in one run.
constexpr int ADDRESS_TAKEN_MAX = MAX_ADAPTERS;

struct TakenLine {
    uint32_t line;  // line number in the address file, from 0
    LocalDate date;
};

// The lines that earlier cards of this run took from the address file. A
// list other than the log itself is never changed, so without this every
// card of a run would take the same line and get the same address.
struct AddressTaken {
    TakenLine lines[ADDRESS_TAKEN_MAX];
    uint8_t count;
};

struct AddressChoice {
    bool found;
    uint32_t line;
    char mac_text[MAC_TEXT_DIGITS + 1];
};

enum AddressScanStatus : uint8_t {
    ADDRESS_SCAN_OK,
    ADDRESS_SCAN_READ_ERROR,
    ADDRESS_SCAN_LOSES_TEXT,  // a CR that ends no line, or bytes after the Ctrl-Z
};

// Whether the log is a copy of the list beside it, or the list itself,
// rewritten in its place.
enum AddressLogForm : uint8_t { ADDRESS_LOG_COPY, ADDRESS_LOG_IN_PLACE };

// Reads the address file to its end and chooses the next line, skipping the
// lines in `taken`. With a log, writes every line as the log has it; lines
// taken earlier in the run appear dated as they were taken, the chosen one
// dated `today`. Stops at a read error or at text the log could not keep:
// the choice must not be used then.
//
// A line is only known to be used once it has been read to its end, and by
// then too much of it may have passed to keep. So `reader` looks at each
// line first, and `copy`, a second reader over the same file one line
// behind, hands the log that line's bytes. `copy` is needed only with a log.
AddressScanStatus address_scan(TextReader& reader, TextReader* copy, const AddressTaken& taken, const LocalDate& today,
                               TextWriter* log, AddressLogForm form, AddressChoice& choice);
// False when the list is full (the line is then not remembered).
bool address_taken_add(AddressTaken& taken, uint32_t line, const LocalDate& date);
