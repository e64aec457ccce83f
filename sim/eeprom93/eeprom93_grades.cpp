// Part grades of the 93C46/56/66 family and the names of the host slips.
#include <cstring>

#include "sim/eeprom93/eeprom93.h"

namespace {

// AC minimums shared by the x16 93C46/56/66 parts of the usual makers. The
// low-voltage grade (supplies up to 2.5 V) is the slowest and the default:
// a host that meets it meets every grade.
constexpr Eeprom93Grade GRADE_2V5 = {
    .name = "2.5V",
    .sk_high_ns = 450,
    .sk_low_ns = 450,
    .di_setup_ns = 250,
    .cs_setup_ns = 250,
    .cs_low_ns = 250,
    .do_valid_ns = 400,
    .di_hold_ns = 250,
    .status_valid_ns = 500,
};

// Supplies from 2.5 V to 4.5 V.
constexpr Eeprom93Grade GRADE_3V3 = {
    .name = "3.3V",
    .sk_high_ns = 250,
    .sk_low_ns = 200,
    .di_setup_ns = 100,
    .cs_setup_ns = 100,
    .cs_low_ns = 250,
    .do_valid_ns = 250,
    .di_hold_ns = 100,
    .status_valid_ns = 300,
};

// Supplies from 4.5 V to 5.5 V, the fastest grade.
constexpr Eeprom93Grade GRADE_5V = {
    .name = "5V",
    .sk_high_ns = 200,
    .sk_low_ns = 100,
    .di_setup_ns = 50,
    .cs_setup_ns = 50,
    .cs_low_ns = 250,
    .do_valid_ns = 200,
    .di_hold_ns = 50,
    .status_valid_ns = 200,
};

constexpr const Eeprom93Grade* GRADES[] = {&GRADE_2V5, &GRADE_3V3, &GRADE_5V};

constexpr const char* VIOLATION_NAMES[] = {
    "SK high time",
    "SK low time",
    "DI setup",
    "DI hold",
    "CS setup",
    "CS low time",
    "DO read before valid",
    "clock after program command",
    "command while busy",
};
static_assert(sizeof(VIOLATION_NAMES) / sizeof(VIOLATION_NAMES[0]) == Eeprom93Violation::KIND_COUNT);

}  // namespace

const char* const EEPROM93_GRADE_NAMES[] = {GRADE_2V5.name, GRADE_3V3.name, GRADE_5V.name};
const int EEPROM93_GRADE_COUNT = sizeof(GRADES) / sizeof(GRADES[0]);
const char* const EEPROM93_DEFAULT_GRADE = GRADE_2V5.name;

const Eeprom93Grade* eeprom93_find_grade(const char* name) {
    if (name == nullptr) return nullptr;
    for (const Eeprom93Grade* grade : GRADES) {
        if (std::strcmp(grade->name, name) == 0) return grade;
    }
    return nullptr;
}

Eeprom93Config eeprom93_default_config(int words) {
    Eeprom93Config config{};
    config.words = words;
    config.grade = eeprom93_find_grade(EEPROM93_DEFAULT_GRADE);
    config.faults.program_ns = EEPROM93_PROGRAM_NS;
    return config;
}

const char* eeprom93_violation_name(Eeprom93Violation::Kind kind) {
    return kind < Eeprom93Violation::KIND_COUNT ? VIOLATION_NAMES[kind] : "unknown";
}
