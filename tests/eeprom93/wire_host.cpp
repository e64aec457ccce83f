/*
 * Plays the host side of the serial bus against the simulated chip in virtual time. A pin change
 * stores the new level and hands all three pins to the chip at the current time, while waiting
 * only moves the clock forward. Bits are built from those two steps, frames from bits, and the
 * free functions at the end string frames into reads, erase-then-write cycles and size detection.
 * A program cycle starts only when CS falls, so a programming frame has to be closed before its
 * progress is polled.
 */
#include "wire_host.h"

WireHost::WireHost(Eeprom93& chip, WireTiming timing, VcdTrace* trace, int trace_chip)
    : chip_(chip), timing_(timing), trace_(trace), trace_chip_(trace_chip) {}

void WireHost::drive() {
    eeprom93_drive(chip_, now_, cs_, sk_, di_);
    trace();
}

void WireHost::trace() {
    if (trace_ != nullptr) vcd_sample(*trace_, trace_chip_, now_, cs_, sk_, di_, eeprom93_do_level(chip_, now_));
}

void WireHost::wait(uint64_t ns) { now_ += ns; }

void WireHost::set_di(bool di) {
    di_ = di;
    drive();
}

void WireHost::set_cs(bool cs) {
    cs_ = cs;
    drive();
}

void WireHost::select() {
    sk_ = false;
    di_ = false;
    cs_ = true;
    drive();
    wait(timing_.cs_setup_ns);
}

void WireHost::deselect() {
    cs_ = false;
    sk_ = false;
    di_ = false;
    drive();
    wait(timing_.cs_low_ns);
}

void WireHost::pulse_sk() {
    sk_ = true;
    drive();
    wait(timing_.sk_high_ns);
    sk_ = false;
    drive();
    // The DI setup of a following sent bit adds to this low time: 0 ns here and 300 ns of setup
    // keep SK low for 300 ns.
    wait(timing_.sk_low_ns);
}

void WireHost::send(const char* bits) {
    for (const char* bit = bits; *bit != '\0'; ++bit) {
        if (*bit != '0' && *bit != '1') continue;
        set_di(*bit == '1');
        wait(timing_.di_setup_ns);
        pulse_sk();
    }
}

void WireHost::send_value(uint32_t value, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
        set_di(((value >> i) & 1) != 0);
        wait(timing_.di_setup_ns);
        pulse_sk();
    }
}

uint32_t WireHost::receive(int bits) {
    uint32_t value = 0;
    for (int i = 0; i < bits; ++i) {
        sk_ = true;
        drive();
        wait(timing_.sk_high_ns);
        // DO is sampled at the end of the high time, so each bit is the one its own rising edge
        // brought out; 1, 0, 1 gives 5.
        value = (value << 1) | (read_do() ? 1 : 0);
        sk_ = false;
        drive();
        wait(timing_.sk_low_ns);
    }
    return value;
}

void WireHost::frame(const char* bits) {
    select();
    send(bits);
    deselect();
}

bool WireHost::read_do() {
    const bool level = eeprom93_do(chip_, now_);
    trace();
    return level;
}

void init_counting(Eeprom93& chip, int words, uint16_t base, const Eeprom93Config* config) {
    uint16_t initial[EEPROM_MAX_WORDS];
    for (int i = 0; i < EEPROM_MAX_WORDS; ++i) initial[i] = static_cast<uint16_t>(base + i);
    // A given config replaces the default whole, so words is then ignored.
    const Eeprom93Config chosen = config != nullptr ? *config : eeprom93_default_config(words);
    eeprom93_init(chip, chosen, initial);
}

namespace {
constexpr int ADDRESS_BITS_SMALL = 6;
constexpr int ADDRESS_BITS_LARGE = 8;
constexpr int WORDS_SMALL = 64;
}  // namespace

const char* ewen_bits(int address_bits) { return address_bits == ADDRESS_BITS_SMALL ? "1 00 110000" : "1 00 11000000"; }
const char* ewds_bits(int address_bits) { return address_bits == ADDRESS_BITS_SMALL ? "1 00 001111" : "1 00 00111100"; }
int address_bits_for(int words) { return words == WORDS_SMALL ? ADDRESS_BITS_SMALL : ADDRESS_BITS_LARGE; }

bool wait_ready(WireHost& host, uint64_t timeout_ns, uint64_t poll_ns) {
    host.select();
    const uint64_t give_up = host.now() + timeout_ns;
    while (host.now() < give_up) {
        if (host.read_do()) return true;
        host.wait(poll_ns);
    }
    // One last look, for a cycle that ends during the final poll. CS stays high either way, so
    // callers must deselect.
    return host.read_do();
}

uint16_t read_word(WireHost& host, int address_bits, int address) {
    host.select();
    host.send(READ_BITS);
    host.send_value(static_cast<uint32_t>(address), address_bits);
    const auto value = static_cast<uint16_t>(host.receive(16));
    host.deselect();
    return value;
}

bool write_word(WireHost& host, int address_bits, int address, uint16_t value, uint64_t timeout_ns) {
    host.frame(ewen_bits(address_bits));
    host.select();
    host.send(ERASE_BITS);
    host.send_value(static_cast<uint32_t>(address), address_bits);
    host.deselect();
    // A timeout leaves CS high and skips the closing EWDS. Success means only that DO went high,
    // which an absent or write-protected part shows too.
    if (!wait_ready(host, timeout_ns)) return false;
    host.deselect();
    host.select();
    host.send(WRITE_BITS);
    host.send_value(static_cast<uint32_t>(address), address_bits);
    host.send_value(value, 16);
    host.deselect();
    if (!wait_ready(host, timeout_ns)) return false;
    host.deselect();
    host.frame(ewds_bits(address_bits));
    return true;
}

int detect_size(WireHost& host) {
    host.select();
    host.send(READ_BITS);
    int size = 1;
    for (;;) {
        // Each zero address bit doubles the size until the dummy zero pulls DO low: six give 64,
        // eight give 256, even for a 128-word part. With no part DO stays high and the size ends
        // as 0.
        size *= 2;
        host.send("0");
        if (size > EEPROM_MAX_WORDS) {
            size = 0;
            break;
        }
        if (!host.read_do()) break;
    }
    host.receive(16);
    host.deselect();
    return size;
}
