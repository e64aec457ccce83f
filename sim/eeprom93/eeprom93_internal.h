// Pieces shared by the files of the EEPROM model; not for users of the model.
#pragma once

#include <cstdint>

#include "sim/eeprom93/eeprom93.h"

// Bits in a data word.
constexpr int EEPROM93_WORD_BITS = 16;
// Bits of the opcode that follows the start bit.
constexpr int EEPROM93_OPCODE_BITS = 2;
// Value of an erased word.
constexpr uint16_t EEPROM93_ERASED = 0xFFFF;

// Time from then to now; 0 if the caller's clock went backwards.
inline uint64_t eeprom93_elapsed(uint64_t now_ns, uint64_t then_ns) { return now_ns > then_ns ? now_ns - then_ns : 0; }

// Log one slip of the host.
void eeprom93_record(Eeprom93& chip, Eeprom93Violation::Kind kind, uint64_t now_ns, uint64_t measured_ns,
                     uint32_t required_ns);

// Log a slip when less than required_ns passed since since_ns.
void eeprom93_check_min(Eeprom93& chip, Eeprom93Violation::Kind kind, uint64_t now_ns, uint64_t since_ns,
                        uint32_t required_ns);

// The grade in force (the configured one, or the default).
const Eeprom93Grade& eeprom93_grade(const Eeprom93& chip);

// Change what the chip puts on DO at now_ns; the new level is valid settle_ns later.
void eeprom93_set_do(Eeprom93& chip, uint64_t now_ns, bool driven, bool level, uint32_t settle_ns);

// Whether the current phase latches DI on a rising SK edge at now_ns.
bool eeprom93_phase_samples_di(const Eeprom93& chip, uint64_t now_ns);

// Handle a rising SK edge while CS is high (frame decoding, data out).
void eeprom93_clock(Eeprom93& chip, uint64_t now_ns, bool di);

// Handle CS falling: end the frame and start a program cycle when one is due.
void eeprom93_end_frame(Eeprom93& chip, uint64_t now_ns);
