// What the EEPROM operations cost on the virtual PC: control-register
// accesses, virtual time, how close that time comes to the least the protocol
// allows (its specified pauses plus the part's program time), and host time.
#include <benchmark/benchmark.h>

#include <functional>

#include "eeprom/checksum.h"
#include "eeprom/microwire.h"
#include "machine_json.h"
#include "nic/discovery.h"
#include "nic/identity.h"
#include "platforms/sim/session.h"
#include "sim/vpc/machine_file.h"

namespace {

using testing_support::adapter_function;
using testing_support::machine_json;
using testing_support::valid_image;

// The step constants below count timer clocks; multiplying by this turns a count into the
// nanoseconds that now_ns is measured in.
constexpr double CLOCK_NS = 838.0;
// Charged twice per word written, once for the erase and once for the write.
constexpr double PROGRAM_NS = 2'000'000.0;

// Least timer clocks of each protocol step.
constexpr int BIT_OUT_CLOCKS = 1 + 2 + 2;  // DI setup, SK high, SK low
constexpr int BIT_IN_CLOCKS = 1 + 1;
constexpr int CS_PULSE_CLOCKS = 50;
constexpr int DESELECT_CLOCKS = 2 + 2;
constexpr int READY_CLOCKS = CS_PULSE_CLOCKS + 100 + 10;

// The chip-select pulse is paid for every word, the deselect once per call. With 6 address bits a
// word takes 5 * 9 + 2 * 16 + 50 = 127 clocks, so reading one takes 131 clocks, or 109,778 ns.
double read_words_minimum_ns(int address_bits, int count) {
    const int per_word = BIT_OUT_CLOCKS * (3 + address_bits) + BIT_IN_CLOCKS * 16 + CS_PULSE_CLOCKS;
    return (per_word * count + DESELECT_CLOCKS) * CLOCK_NS;
}

double write_word_minimum_ns(int address_bits) {
    const int code_bits = address_bits + 3;
    const int clocks = BIT_OUT_CLOCKS * code_bits + CS_PULSE_CLOCKS +                               // EWEN
                       BIT_OUT_CLOCKS * (3 + address_bits) + READY_CLOCKS +                         // ERASE
                       CS_PULSE_CLOCKS + BIT_OUT_CLOCKS * (3 + address_bits + 16) + READY_CLOCKS +  // WRITE
                       CS_PULSE_CLOCKS + BIT_OUT_CLOCKS * code_bits + DESELECT_CLOCKS;              // EWDS
    // With 6 address bits the four commands come to 95 + 205 + 335 + 99 = 734 clocks, or 615,092
    // ns. Two program times and the read of one word raise the minimum to 4,724,870 ns.
    return clocks * CLOCK_NS + 2 * PROGRAM_NS + read_words_minimum_ns(address_bits, 1);
}

// The session holds the address of the machine member, so a Bench must stay where it was built;
// its destructor detaches the session before the machine goes away.
struct Bench {
    vpc::Machine machine;
    EepromTarget eeprom{};

    explicit Bench(int adapters, int words) {
        nlohmann::json description = machine_json();
        for (int i = 0; i < adapters; ++i) {
            // Bases step by 0x100, so eight adapters occupy 0xE000 to 0xE700.
            description["functions"].push_back(
                adapter_function(0, 1 + i, 0, valid_image(words, static_cast<uint8_t>(i)), 0xE000u + 0x100u * i, 7));
        }
        machine = vpc::machine_from_json(description, "");
        vpc::session_attach(&machine);
        // The port lies in the first adapter's range, so the word operations address that adapter
        // even when there are more.
        eeprom = {0xE00E, static_cast<int16_t>(words), PROFILE_IO_BYTE, false};
    }
    ~Bench() { vpc::session_attach(nullptr); }
    // The totals run from the machine's start, so a caller takes the difference of two readings.
    uint64_t accesses() const {
        uint64_t total = 0;
        for (const vpc::Adapter& adapter : machine.adapters)
            total += adapter.stats.control_reads + adapter.stats.control_writes;
        return total;
    }
};

// One machine serves all iterations, so what an operation writes to the EEPROM is still there for
// the next one. Building it stays outside the timed loop.
void run_operation(benchmark::State& state, int words, double minimum_ns,
                   const std::function<void(Bench&)>& operation) {
    Bench bench(1, words);
    uint64_t virtual_ns = 0, accesses = 0, runs = 0;
    for (auto _ : state) {
        const uint64_t start_ns = bench.machine.now_ns, start_accesses = bench.accesses();
        operation(bench);
        virtual_ns += bench.machine.now_ns - start_ns;
        accesses += bench.accesses() - start_accesses;
        ++runs;
    }
    state.counters["accesses"] = static_cast<double>(accesses) / static_cast<double>(runs);
    state.counters["virtual_us"] = static_cast<double>(virtual_ns) / static_cast<double>(runs) / 1000.0;
    // Average virtual time over the minimum: 1.0 is the protocol's floor, and a one-word read
    // averaging 219,556 ns on a 64-word part would give 2.0.
    state.counters["vs_least"] = static_cast<double>(virtual_ns) / static_cast<double>(runs) / minimum_ns;
}

// Any size but 64 counts as 8 bits, which fits the two sizes registered below, 64 and 256.
int address_bits(int words) { return words == 64 ? 6 : 8; }

void BM_ReadWord(benchmark::State& state) {
    const int words = static_cast<int>(state.range(0));
    run_operation(state, words, read_words_minimum_ns(address_bits(words), 1), [](Bench& b) {
        uint16_t word = 0;
        eeprom_read_words(b.eeprom, 9, &word, 1);
        benchmark::DoNotOptimize(word);
    });
}

void BM_WriteWord(benchmark::State& state) {
    const int words = static_cast<int>(state.range(0));
    run_operation(state, words, write_word_minimum_ns(address_bits(words)),
                  [](Bench& b) { benchmark::DoNotOptimize(eeprom_write_word(b.eeprom, 9, 0x1201)); });
}

void BM_ReadAll(benchmark::State& state) {
    const int words = static_cast<int>(state.range(0));
    run_operation(state, words, read_words_minimum_ns(address_bits(words), words), [](Bench& b) {
        // Sized for the largest part; a 64-word part fills just the first 64 entries.
        uint16_t all[EEPROM_MAX_WORDS];
        eeprom_read_words(b.eeprom, 0, all, b.eeprom.size);
        benchmark::DoNotOptimize(all);
    });
}

void BM_ChecksumUpdate(benchmark::State& state) {
    const int words = static_cast<int>(state.range(0));
    // A checksum update needs the whole part read and one word written. For 64 words that is
    // 6,814,616 + 4,724,870 = 11,539,486 ns.
    const double minimum =
        read_words_minimum_ns(address_bits(words), words) + write_word_minimum_ns(address_bits(words));
    run_operation(state, words, minimum, [](Bench& b) { benchmark::DoNotOptimize(eeprom_update_checksum(b.eeprom)); });
}

// The whole discovery of a machine full of the largest parts.
void BM_DiscoveryEightAdapters(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Bench bench(8, 256);
        // Discovery works on this global table, so it is emptied along with the new machine,
        // outside the timed part, to start every iteration alike.
        adapter_table = AdapterTable{};
        state.ResumeTiming();
        benchmark::DoNotOptimize(discover_adapters());
        // Assigned, not summed: the counter shows the last iteration's machine, whose clock is
        // read whole because the machine is new.
        state.counters["virtual_ms"] = static_cast<double>(bench.machine.now_ns) / 1e6;
    }
}

// Arg is the part's size in words, which the function reads back through state.range(0).
BENCHMARK(BM_ReadWord)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteWord)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadAll)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChecksumUpdate)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DiscoveryEightAdapters)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
