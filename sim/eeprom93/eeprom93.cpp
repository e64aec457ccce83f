// Pin edges, DO and the timing checks of the EEPROM model.
#include "sim/eeprom93/eeprom93.h"

#include "sim/eeprom93/eeprom93_internal.h"

namespace {

constexpr int WORDS_93C46 = 64;
constexpr int WORDS_93C56 = 128;
constexpr int WORDS_93C66 = 256;
constexpr int ADDRESS_BITS_93C46 = 6;
constexpr int ADDRESS_BITS_93C56_66 = 8;

// The smallest part that holds the requested number of words.
int supported_words(int words) {
    if (words <= WORDS_93C46) return WORDS_93C46;
    if (words <= WORDS_93C56) return WORDS_93C56;
    return WORDS_93C66;
}

// What DO shows once the last change has settled.
bool settled_level(const Eeprom93& chip, uint64_t now_ns) {
    if (!chip.do_driven) return true;
    if (chip.phase == Eeprom93Phase::STATUS) return !eeprom93_busy(chip, now_ns);
    return chip.do_level;
}

// Whether DO still shows the level it had before its last change.
bool do_settling(const Eeprom93& chip, uint64_t now_ns) {
    return eeprom93_elapsed(now_ns, chip.do_change_ns) < chip.do_settle_ns;
}

// A new frame: the chip shows busy/ready if a program cycle runs, else listens for a start bit.
void on_cs_rise(Eeprom93& chip, uint64_t now_ns) {
    const Eeprom93Grade& grade = eeprom93_grade(chip);
    if (chip.cs_fell_once) {
        eeprom93_check_min(chip, Eeprom93Violation::CS_LOW, now_ns, chip.cs_fall_ns, grade.cs_low_ns);
    }
    chip.cs_rise_ns = now_ns;
    chip.clock_seen = false;
    chip.rise_sampled_di = false;
    chip.busy_reported = false;
    chip.op = Eeprom93Op::NONE;
    if (eeprom93_busy(chip, now_ns)) {
        chip.phase = Eeprom93Phase::STATUS;
        eeprom93_set_do(chip, now_ns, true, false, grade.status_valid_ns);
    } else {
        chip.phase = Eeprom93Phase::START;
    }
}

// End of a frame: a complete program command starts its cycle, and DO lets go.
void on_cs_fall(Eeprom93& chip, uint64_t now_ns) {
    chip.cs_fall_ns = now_ns;
    chip.cs_fell_once = true;
    eeprom93_end_frame(chip, now_ns);
    eeprom93_set_do(chip, now_ns, false, true, 0);
    chip.phase = Eeprom93Phase::IDLE;
}

// DI must stay put for the hold time after an edge that latched it.
void on_di_change(Eeprom93& chip, uint64_t now_ns) {
    if (chip.cs && chip.rise_sampled_di) {
        eeprom93_check_min(chip, Eeprom93Violation::DI_HOLD, now_ns, chip.sk_rise_ns, eeprom93_grade(chip).di_hold_ns);
    }
    chip.di_change_ns = now_ns;
}

// Only clock edges inside the frame count: the part ignores SK while CS is low.
void on_sk_fall(Eeprom93& chip, uint64_t now_ns) {
    if (chip.cs && chip.clock_seen) {
        eeprom93_check_min(chip, Eeprom93Violation::SK_HIGH, now_ns, chip.sk_rise_ns, eeprom93_grade(chip).sk_high_ns);
    }
    chip.sk_fall_ns = now_ns;
}

// The minimums that end at a rising SK edge: CS setup (first edge of a frame), SK low, DI setup.
void check_rise_timing(Eeprom93& chip, uint64_t now_ns, bool samples_di) {
    const Eeprom93Grade& grade = eeprom93_grade(chip);
    if (!chip.clock_seen) {
        eeprom93_check_min(chip, Eeprom93Violation::CS_SETUP, now_ns, chip.cs_rise_ns, grade.cs_setup_ns);
    }
    if (chip.sk_fall_ns >= chip.cs_rise_ns && chip.sk_fall_ns > chip.sk_rise_ns) {
        eeprom93_check_min(chip, Eeprom93Violation::SK_LOW, now_ns, chip.sk_fall_ns, grade.sk_low_ns);
    }
    if (samples_di) eeprom93_check_min(chip, Eeprom93Violation::DI_SETUP, now_ns, chip.di_change_ns, grade.di_setup_ns);
}

// The edge on which the part latches DI and moves its output on.
void on_sk_rise(Eeprom93& chip, uint64_t now_ns, bool di) {
    if (!chip.cs) {
        chip.sk_rise_ns = now_ns;
        return;
    }
    const bool samples_di = eeprom93_phase_samples_di(chip, now_ns);
    check_rise_timing(chip, now_ns, samples_di);
    chip.sk_rise_ns = now_ns;
    chip.clock_seen = true;
    chip.rise_sampled_di = samples_di;
    eeprom93_clock(chip, now_ns, di);
}

}  // namespace

void eeprom93_init(Eeprom93& chip, const Eeprom93Config& config, const uint16_t* initial_words) {
    chip = Eeprom93{};
    chip.config = config;
    chip.config.words = supported_words(config.words);
    if (chip.config.grade == nullptr) chip.config.grade = eeprom93_find_grade(EEPROM93_DEFAULT_GRADE);
    if (chip.config.faults.program_ns == 0) chip.config.faults.program_ns = EEPROM93_PROGRAM_NS;
    chip.address_bits = chip.config.words == WORDS_93C46 ? ADDRESS_BITS_93C46 : ADDRESS_BITS_93C56_66;
    for (int i = 0; i < EEPROM_MAX_WORDS; ++i) {
        chip.words[i] = initial_words != nullptr && i < chip.config.words ? initial_words[i] : EEPROM93_ERASED;
    }
    chip.phase = Eeprom93Phase::IDLE;
    chip.op = Eeprom93Op::NONE;
    chip.do_old_level = true;
}

void eeprom93_drive(Eeprom93& chip, uint64_t now_ns, bool cs, bool sk, bool di) {
    if (chip.config.faults.absent) return;
    // Several pins may change in one register write; the part then sees CS rise
    // first and CS fall last, and DI before SK (a zero setup time is flagged).
    if (cs && !chip.cs) on_cs_rise(chip, now_ns);
    chip.cs = chip.cs || cs;
    if (di != chip.di) on_di_change(chip, now_ns);
    chip.di = di;
    if (!sk && chip.sk) on_sk_fall(chip, now_ns);
    if (sk && !chip.sk) on_sk_rise(chip, now_ns, di);
    chip.sk = sk;
    if (!cs && chip.cs) on_cs_fall(chip, now_ns);
    chip.cs = cs;
    chip.last_ns = now_ns;
}

bool eeprom93_do(Eeprom93& chip, uint64_t now_ns) {
    if (!chip.config.faults.absent && do_settling(chip, now_ns)) {
        eeprom93_record(chip, Eeprom93Violation::DO_EARLY, now_ns, eeprom93_elapsed(now_ns, chip.do_change_ns),
                        chip.do_settle_ns);
    }
    return eeprom93_do_level(chip, now_ns);
}

bool eeprom93_do_level(const Eeprom93& chip, uint64_t now_ns) {
    if (chip.config.faults.absent) return true;
    return do_settling(chip, now_ns) ? chip.do_old_level : settled_level(chip, now_ns);
}

bool eeprom93_do_driven(const Eeprom93& chip, uint64_t now_ns) {
    (void)now_ns;
    return !chip.config.faults.absent && chip.do_driven;
}

bool eeprom93_busy(const Eeprom93& chip, uint64_t now_ns) { return chip.busy_forever || now_ns < chip.busy_until_ns; }

void eeprom93_clear_violations(Eeprom93& chip) {
    chip.violation_count = 0;
    for (uint32_t& count : chip.violations_by_kind) count = 0;
}

void eeprom93_record(Eeprom93& chip, Eeprom93Violation::Kind kind, uint64_t now_ns, uint64_t measured_ns,
                     uint32_t required_ns) {
    if (chip.violation_count < EEPROM93_MAX_VIOLATIONS) {
        chip.violations[chip.violation_count] = Eeprom93Violation{now_ns, kind, measured_ns, required_ns};
    }
    ++chip.violation_count;
    ++chip.violations_by_kind[kind];
}

void eeprom93_check_min(Eeprom93& chip, Eeprom93Violation::Kind kind, uint64_t now_ns, uint64_t since_ns,
                        uint32_t required_ns) {
    const uint64_t measured = eeprom93_elapsed(now_ns, since_ns);
    if (measured < required_ns) eeprom93_record(chip, kind, now_ns, measured, required_ns);
}

const Eeprom93Grade& eeprom93_grade(const Eeprom93& chip) { return *chip.config.grade; }

void eeprom93_set_do(Eeprom93& chip, uint64_t now_ns, bool driven, bool level, uint32_t settle_ns) {
    // A change that lands before the previous one settled keeps the level the pin still shows.
    chip.do_old_level = do_settling(chip, now_ns) ? chip.do_old_level : settled_level(chip, now_ns);
    chip.do_driven = driven;
    chip.do_level = level;
    chip.do_change_ns = now_ns;
    chip.do_settle_ns = settle_ns;
}
