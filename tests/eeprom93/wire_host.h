// A bit-banging host for the EEPROM model: drives CS, SK and DI with chosen
// times on a virtual clock, as a driver working the control register would.
#pragma once

#include <cstdint>

#include "sim/eeprom93/eeprom93.h"
#include "sim/eeprom93/vcd_trace.h"

// Times the host leaves between its pin changes, in ns.
struct WireTiming {
    uint32_t di_setup_ns;  // DI set, then this long before SK rises
    uint32_t sk_high_ns;   // SK high (DO is read at the end of it)
    uint32_t sk_low_ns;    // SK low after each bit
    uint32_t cs_setup_ns;  // CS high before the first bit
    uint32_t cs_low_ns;    // CS low after a frame
};

// Comfortably slower than the slowest grade.
constexpr WireTiming SLOW_TIMING = {1000, 1000, 1000, 1000, 1000};

class WireHost {
   public:
    // Drive chip with timing; every pin change and every read of DO is also written to trace, as the
    // adapter trace_chip (0-based), when a trace is given.
    explicit WireHost(Eeprom93& chip, WireTiming timing = SLOW_TIMING, VcdTrace* trace = nullptr, int trace_chip = 0);

    void select();                              // CS rises with SK and DI low
    void deselect();                            // CS, SK and DI fall
    void send(const char* bits);                // one clocked bit per '0'/'1'; other characters are skipped
    void send_value(uint32_t value, int bits);  // the low bits of value, MSB first
    uint32_t receive(int bits);                 // clock bits in, reading DO at the end of each SK high
    void frame(const char* bits);               // select, send, deselect
    bool read_do();                             // DO as the host reads it now
    void wait(uint64_t ns);                     // let virtual time pass
    void set_di(bool di);                       // change DI only
    void set_cs(bool cs);                       // change CS only
    void pulse_sk();                            // one SK high/low with DI as it is
    uint64_t now() const { return now_; }

   private:
    void drive();
    void trace();

    Eeprom93& chip_;
    WireTiming timing_;
    VcdTrace* trace_;
    int trace_chip_;
    uint64_t now_ = 0;
    bool cs_ = false, sk_ = false, di_ = false;
};

// A chip of the given size with contents words[i] = base + i.
void init_counting(Eeprom93& chip, int words, uint16_t base, const Eeprom93Config* config = nullptr);

// Opcode bits (start bit included) of the commands, and the EWEN/EWDS strings per address width.
constexpr const char* READ_BITS = "110";
constexpr const char* WRITE_BITS = "101";
constexpr const char* ERASE_BITS = "111";
const char* ewen_bits(int address_bits);
const char* ewds_bits(int address_bits);

// Address bits a part of this many words takes.
int address_bits_for(int words);

// Raise CS and poll DO every poll_ns until it reads 1 or timeout_ns passes; true when ready.
bool wait_ready(WireHost& host, uint64_t timeout_ns, uint64_t poll_ns = 10'000);

// One READ frame for one word.
uint16_t read_word(WireHost& host, int address_bits, int address);

// EWEN, ERASE, WRITE and EWDS in frames of their own, waiting for ready after each
// program command; false when a wait timed out (the sequence then stops there).
bool write_word(WireHost& host, int address_bits, int address, uint16_t value, uint64_t timeout_ns = 20'000'000);

// Size by the dummy-zero method: READ, then address zeros until DO reads 0; 0 when it never does.
int detect_size(WireHost& host);
