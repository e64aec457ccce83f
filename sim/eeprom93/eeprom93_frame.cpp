// Frame decoding of the EEPROM model: one handler per phase of a frame, run on
// each rising SK edge while CS is high, and the self-timed program cycle.
#include "sim/eeprom93/eeprom93.h"
#include "sim/eeprom93/eeprom93_internal.h"

namespace {

// Instructions by opcode; opcode 00 takes its meaning from the top two address bits.
constexpr Eeprom93Op OPCODE_OPS[] = {Eeprom93Op::NONE, Eeprom93Op::WRITE, Eeprom93Op::READ, Eeprom93Op::ERASE};
constexpr Eeprom93Op EXTENDED_OPS[] = {Eeprom93Op::EWDS, Eeprom93Op::WRAL, Eeprom93Op::ERAL, Eeprom93Op::EWEN};
constexpr int EXTENDED_SELECT_BITS = 2;

// Enter a phase that takes bits bits.
void begin_phase(Eeprom93& chip, Eeprom93Phase phase, int bits) {
    chip.phase = phase;
    chip.bits_left = bits;
    chip.shift = 0;
}

// Latch one bit; true once the phase has all of its bits.
bool shift_in(Eeprom93& chip, bool di) {
    chip.shift = static_cast<uint16_t>((chip.shift << 1) | (di ? 1 : 0));
    return --chip.bits_left == 0;
}

// Address bits the array decodes (the top bit of a 93C56 address is ignored).
uint16_t address_mask(const Eeprom93& chip) { return static_cast<uint16_t>(chip.config.words - 1); }

// Put the next bit of the word being read on DO; past its last bit the read runs on into the next word.
void show_next_bit(Eeprom93& chip, uint64_t now_ns) {
    if (chip.out_bits_left == 0) {
        chip.address = static_cast<uint16_t>((chip.address + 1) & address_mask(chip));
        chip.out_word = chip.words[chip.address];
        chip.out_bits_left = EEPROM93_WORD_BITS;
    }
    --chip.out_bits_left;
    const bool bit = ((chip.out_word >> chip.out_bits_left) & 1) != 0;
    eeprom93_set_do(chip, now_ns, true, bit, eeprom93_grade(chip).do_valid_ns);
}

// The edge that takes the last address bit of a READ also drives the dummy zero.
void begin_read_out(Eeprom93& chip, uint64_t now_ns) {
    chip.phase = Eeprom93Phase::READ_OUT;
    chip.out_word = chip.words[chip.address];
    chip.out_bits_left = EEPROM93_WORD_BITS;
    eeprom93_set_do(chip, now_ns, true, false, eeprom93_grade(chip).do_valid_ns);
}

// What each instruction does once its address is in.
void after_address(Eeprom93& chip, uint64_t now_ns) {
    switch (chip.op) {
        case Eeprom93Op::READ: begin_read_out(chip, now_ns); break;
        case Eeprom93Op::WRITE:
        case Eeprom93Op::WRAL: begin_phase(chip, Eeprom93Phase::DATA, EEPROM93_WORD_BITS); break;
        case Eeprom93Op::ERASE:
        case Eeprom93Op::ERAL: chip.phase = Eeprom93Phase::COMPLETE; break;
        case Eeprom93Op::EWEN:
            chip.ewen = !chip.config.faults.write_protected;
            chip.phase = Eeprom93Phase::IGNORE;
            break;
        case Eeprom93Op::EWDS:
            chip.ewen = false;
            chip.phase = Eeprom93Phase::IGNORE;
            break;
        case Eeprom93Op::NONE: chip.phase = Eeprom93Phase::IGNORE; break;
    }
}

// Phases in which SK means nothing to the part.
void clock_none(Eeprom93&, uint64_t, bool) {}

// Zeros before the start bit are ignored.
void clock_start(Eeprom93& chip, uint64_t, bool di) {
    if (di) begin_phase(chip, Eeprom93Phase::OPCODE, EEPROM93_OPCODE_BITS);
}

// Two opcode bits, then the address.
void clock_opcode(Eeprom93& chip, uint64_t, bool di) {
    if (!shift_in(chip, di)) return;
    chip.op = OPCODE_OPS[chip.shift];
    begin_phase(chip, Eeprom93Phase::ADDRESS, chip.address_bits);
}

// Address bits; opcode 00 is told apart by the top two of them.
void clock_address(Eeprom93& chip, uint64_t now_ns, bool di) {
    if (!shift_in(chip, di)) return;
    if (chip.op == Eeprom93Op::NONE) chip.op = EXTENDED_OPS[chip.shift >> (chip.address_bits - EXTENDED_SELECT_BITS)];
    chip.address = static_cast<uint16_t>(chip.shift & address_mask(chip));
    after_address(chip, now_ns);
}

// The 16 data bits of WRITE and WRAL.
void clock_data(Eeprom93& chip, uint64_t, bool di) {
    if (!shift_in(chip, di)) return;
    chip.data = chip.shift;
    chip.phase = Eeprom93Phase::COMPLETE;
}

// Each rising edge puts the next data bit on DO; DI is ignored.
void clock_read_out(Eeprom93& chip, uint64_t now_ns, bool) { show_next_bit(chip, now_ns); }

// Real parts start the program cycle only if CS falls before the next SK rise.
void clock_complete(Eeprom93& chip, uint64_t now_ns, bool) {
    eeprom93_record(chip, Eeprom93Violation::CLOCK_AFTER_COMMAND, now_ns, 0, 0);
    chip.phase = Eeprom93Phase::IGNORE;
}

// While busy the part ignores DI; once ready, a start bit ends the status output and begins a command.
void clock_status(Eeprom93& chip, uint64_t now_ns, bool di) {
    if (eeprom93_busy(chip, now_ns)) {
        if (di && !chip.busy_reported) eeprom93_record(chip, Eeprom93Violation::COMMAND_WHILE_BUSY, now_ns, 0, 0);
        chip.busy_reported = chip.busy_reported || di;
        return;
    }
    if (!di) return;
    eeprom93_set_do(chip, now_ns, false, true, 0);
    begin_phase(chip, Eeprom93Phase::OPCODE, EEPROM93_OPCODE_BITS);
}

// Handles one rising SK edge (chip, time, DI) in one phase.
using ClockHandler = void (*)(Eeprom93&, uint64_t, bool);

// Indexed by Eeprom93Phase.
constexpr ClockHandler CLOCK_HANDLERS[] = {
    clock_none,      // IDLE
    clock_start,     // START
    clock_opcode,    // OPCODE
    clock_address,   // ADDRESS
    clock_data,      // DATA
    clock_read_out,  // READ_OUT
    clock_complete,  // COMPLETE
    clock_status,    // STATUS
    clock_none,      // IGNORE
};
static_assert(sizeof(CLOCK_HANDLERS) / sizeof(CLOCK_HANDLERS[0]) == static_cast<int>(Eeprom93Phase::IGNORE) + 1);

// Every program operation erases first, as the parts do; a stuck bit cannot be programmed to 0.
void program_word(Eeprom93& chip, int address, uint16_t value) {
    chip.words[address] = static_cast<uint16_t>(value | chip.config.faults.stuck_mask[address]);
}

// Apply the finished frame's program command to the array.
void commit_program(Eeprom93& chip) {
    const int count = chip.config.words;
    switch (chip.op) {
        case Eeprom93Op::ERASE: chip.words[chip.address] = EEPROM93_ERASED; break;
        case Eeprom93Op::WRITE: program_word(chip, chip.address, chip.data); break;
        case Eeprom93Op::ERAL:
            for (int i = 0; i < count; ++i) chip.words[i] = EEPROM93_ERASED;
            break;
        case Eeprom93Op::WRAL:
            for (int i = 0; i < count; ++i) program_word(chip, i, chip.data);
            break;
        default: break;
    }
}

}  // namespace

bool eeprom93_phase_samples_di(const Eeprom93& chip, uint64_t now_ns) {
    switch (chip.phase) {
        case Eeprom93Phase::START:
        case Eeprom93Phase::OPCODE:
        case Eeprom93Phase::ADDRESS:
        case Eeprom93Phase::DATA: return true;
        case Eeprom93Phase::STATUS: return !eeprom93_busy(chip, now_ns);
        default: return false;
    }
}

void eeprom93_clock(Eeprom93& chip, uint64_t now_ns, bool di) {
    CLOCK_HANDLERS[static_cast<int>(chip.phase)](chip, now_ns, di);
}

// The contents change at once; the part is busy for the cycle time and, when the
// cycle never ends, nothing is committed.
void eeprom93_end_frame(Eeprom93& chip, uint64_t now_ns) {
    if (chip.phase != Eeprom93Phase::COMPLETE || !chip.ewen) return;
    if (chip.config.faults.program_never_ends) {
        chip.busy_forever = true;
        return;
    }
    commit_program(chip);
    chip.busy_until_ns = now_ns + chip.config.faults.program_ns;
}
