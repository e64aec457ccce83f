// Pin-level model of a 93C46/93C56/93C66 serial EEPROM in x16 organisation.
//
// The virtual PC calls eeprom93_drive() on every write of the adapter's EEPROM
// control register and eeprom93_do() on every read of it. The model sees only
// pin levels and the virtual time of each access, decodes the Microwire frames
// on the rising SK edges, runs self-timed program cycles in virtual time, and
// checks every datasheet minimum time of the configured part grade. All of its
// state lives in one plain copyable record, so a test or the simulator can save
// and restore a chip with a simple assignment.
#pragma once

#include <cstdint>

// The arrays hold the largest part the program knows, EEPROM_MAX_WORDS.
#include "eeprom/eeprom_parts.h"

// Datasheet minimum times of one part grade (supply-voltage range), in ns.
struct Eeprom93Grade {
    const char* name;          // grade name as given on the command line, e.g. "2.5V"
    uint32_t sk_high_ns;       // SK high time
    uint32_t sk_low_ns;        // SK low time
    uint32_t di_setup_ns;      // DI stable before the rising SK edge that samples it
    uint32_t cs_setup_ns;      // CS high before the first rising SK edge of a frame
    uint32_t cs_low_ns;        // CS low between two frames
    uint32_t do_valid_ns;      // rising SK edge to a valid data bit on DO
    uint32_t di_hold_ns;       // DI stable after the rising SK edge that samples it
    uint32_t status_valid_ns;  // CS rise to a valid busy/ready level on DO
};

// Grade names known to eeprom93_find_grade(), slowest first.
extern const char* const EEPROM93_GRADE_NAMES[];
extern const int EEPROM93_GRADE_COUNT;
// Name of the grade used when a configuration names none: the slowest one, so
// that a host that passes with it passes with every grade.
extern const char* const EEPROM93_DEFAULT_GRADE;

// The grade called name, or nullptr when no grade has that name.
const Eeprom93Grade* eeprom93_find_grade(const char* name);

// Program-cycle time of a healthy part.
constexpr uint64_t EEPROM93_PROGRAM_NS = 2'000'000;

// Ways a chip can be broken on purpose; all false/zero is a healthy part.
struct Eeprom93Faults {
    bool absent;                            // no chip at all: DO floats high, nothing answers
    bool write_protected;                   // EWEN ignored, so nothing ever programs
    bool program_never_ends;                // a program cycle stays busy for ever
    uint64_t program_ns;                    // program-cycle time; 0 means EEPROM93_PROGRAM_NS
    uint16_t stuck_mask[EEPROM_MAX_WORDS];  // per word: bits that will not program (stay 1 after erase)
};

// What kind of chip to model.
struct Eeprom93Config {
    int words;                   // 64 (93C46), 128 (93C56) or 256 (93C66); others are rounded up
    const Eeprom93Grade* grade;  // timing limits; nullptr means EEPROM93_DEFAULT_GRADE
    Eeprom93Faults faults;       // deliberate defects
};

// A healthy part of the given size with the default grade.
Eeprom93Config eeprom93_default_config(int words);

// One slip of the host that a real part would punish.
struct Eeprom93Violation {
    uint64_t time_ns;  // virtual time of the access that broke the rule
    enum Kind : uint8_t {
        SK_HIGH,              // SK high shorter than sk_high_ns
        SK_LOW,               // SK low shorter than sk_low_ns
        DI_SETUP,             // DI changed less than di_setup_ns before a sampling edge
        DI_HOLD,              // DI changed less than di_hold_ns after a sampling edge
        CS_SETUP,             // first SK rise less than cs_setup_ns after CS rose
        CS_LOW,               // CS rose less than cs_low_ns after it fell
        DO_EARLY,             // DO read before it was valid; the old level was returned
        CLOCK_AFTER_COMMAND,  // SK rose after a complete program command: the cycle is cancelled
        COMMAND_WHILE_BUSY,   // a start bit was clocked in during a program cycle and ignored
        KIND_COUNT,           // number of kinds, not a kind
    } kind;
    uint64_t measured_ns;  // the time the host actually left (0 for protocol slips)
    uint32_t required_ns;  // the datasheet minimum (0 for protocol slips)
};

// Printable name of a violation kind.
const char* eeprom93_violation_name(Eeprom93Violation::Kind kind);

// Where the chip is inside the current frame.
enum class Eeprom93Phase : uint8_t {
    IDLE,      // CS low
    START,     // CS high, waiting for the start bit (leading zeros are ignored)
    OPCODE,    // taking the 2 opcode bits
    ADDRESS,   // taking the address bits
    DATA,      // taking the 16 data bits of WRITE or WRAL
    READ_OUT,  // shifting data out on DO
    COMPLETE,  // a program command is complete; CS must fall before the next SK rise
    STATUS,    // showing busy/ready on DO after CS rose during a program cycle
    IGNORE,    // the rest of the frame means nothing to the chip
};

// The decoded instruction of the current frame.
enum class Eeprom93Op : uint8_t { NONE, READ, WRITE, ERASE, EWDS, WRAL, ERAL, EWEN };

// Violations kept in the record; later ones are only counted.
constexpr int EEPROM93_MAX_VIOLATIONS = 64;

// The whole state of one chip.
struct Eeprom93 {
    Eeprom93Config config;             // what was modelled
    uint16_t words[EEPROM_MAX_WORDS];  // the array; only the first config.words are used
    int address_bits;                  // 6 for 64 words, 8 otherwise

    bool cs, sk, di;                  // pin levels of the last drive
    uint64_t last_ns;                 // virtual time of the last drive
    uint64_t cs_rise_ns, cs_fall_ns;  // time of the last CS edges
    bool cs_fell_once;                // CS has fallen since power-up (arms the CS low check)
    uint64_t sk_rise_ns, sk_fall_ns;  // time of the last SK edges
    uint64_t di_change_ns;            // time DI last changed
    bool clock_seen;                  // an SK rise happened in this frame
    bool rise_sampled_di;             // the last SK rise latched DI (arms the hold check)

    Eeprom93Phase phase;  // frame decoder state
    Eeprom93Op op;        // instruction of this frame
    int bits_left;        // bits still expected in this phase
    uint16_t shift;       // bits collected in this phase
    uint16_t address;     // word address of this frame
    uint16_t data;        // data word of WRITE/WRAL
    uint16_t out_word;    // word being shifted out by READ
    int out_bits_left;    // bits of out_word not yet shown
    bool busy_reported;   // COMMAND_WHILE_BUSY already logged in this frame

    bool ewen;               // erase/write enable latch (power-up: disabled)
    bool busy_forever;       // the running cycle never ends
    uint64_t busy_until_ns;  // end of the running program cycle

    bool do_driven;         // the chip drives DO (otherwise it floats high)
    bool do_level;          // the driven level (ignored in STATUS, which follows busy)
    bool do_old_level;      // what the pin showed before the last change
    uint64_t do_change_ns;  // time of the last change of DO
    uint32_t do_settle_ns;  // how long after do_change_ns the new level is valid

    Eeprom93Violation violations[EEPROM93_MAX_VIOLATIONS];       // the first violations, in time order
    uint32_t violation_count;                                    // all violations, including those not kept
    uint32_t violations_by_kind[Eeprom93Violation::KIND_COUNT];  // all violations, per kind
};

// Power the chip up with the given contents (nullptr: erased, all 0xFFFF).
// Pins are taken as low at virtual time 0.
void eeprom93_init(Eeprom93& chip, const Eeprom93Config& config, const uint16_t* initial_words);

// Called on every write of the control register (even when nothing changed), at virtual time now_ns.
// now_ns must not decrease from one call to the next.
void eeprom93_drive(Eeprom93& chip, uint64_t now_ns, bool cs, bool sk, bool di);

// Level of DO seen by a read of the control register at now_ns (true = high; high-Z reads high).
// A read sooner than do_valid_ns after an edge that puts a bit out (status_valid_ns after CS rose
// during a program cycle) is recorded as DO_EARLY and sees the old level; it counts even when the
// new bit happens to equal the old one, since such a host only works by luck.
bool eeprom93_do(Eeprom93& chip, uint64_t now_ns);

// Level the DO pin shows at now_ns, without counting as a read (for traces and
// viewers: no violation is recorded).
bool eeprom93_do_level(const Eeprom93& chip, uint64_t now_ns);

// Whether the chip drives DO at now_ns (false: the pin floats and reads high).
bool eeprom93_do_driven(const Eeprom93& chip, uint64_t now_ns);

// Whether a program cycle is running at now_ns.
bool eeprom93_busy(const Eeprom93& chip, uint64_t now_ns);

// Forget the recorded violations.
void eeprom93_clear_violations(Eeprom93& chip);
