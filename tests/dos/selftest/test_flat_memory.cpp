// Physical memory through the protected-mode window, held against reads
// through real-mode segments, and the processor state it must leave behind:
// real mode, the descriptor-table register as it was, interrupts enabled.
#include "check.h"
#include "groups.h"
#include "machine.h"
#include "platform/platform.h"
#include "platforms/x86/bios32.h"

extern "C" int memcmp(const void* a, const void* b, size_t count);

namespace {

constexpr uint32_t BIOS_AREA_START = 0xE0000;
constexpr uint32_t BIOS_AREA_END = 0x100000;
// A stride that is no power of two visits every byte position in a paragraph.
constexpr uint32_t BIOS_AREA_STRIDE = 61;
constexpr uint32_t ONE_MIB = 0x100000;

// What each physical access must leave as it found it.
struct StateWatch {
    DescriptorTableImage table_before;
    uint32_t accesses;
    uint32_t table_changed;
    uint32_t interrupts_off;
    uint32_t protected_mode;
};
StateWatch watch;

void note_state() {
    const DescriptorTableImage now = machine_descriptor_table();
    ++watch.accesses;
    watch.table_changed += now.limit != watch.table_before.limit || now.base != watch.table_before.base;
    watch.interrupts_off += !machine_interrupts_enabled();
    watch.protected_mode += machine_protected_mode();
}

uint8_t read8(uint32_t address) {
    const uint8_t value = phys_read8(address);
    note_state();
    return value;
}
uint16_t read16(uint32_t address) {
    const uint16_t value = phys_read16(address);
    note_state();
    return value;
}
uint32_t read32(uint32_t address) {
    const uint32_t value = phys_read32(address);
    note_state();
    return value;
}
void write8(uint32_t address, uint8_t value) {
    phys_write8(address, value);
    note_state();
}
void write16(uint32_t address, uint16_t value) {
    phys_write16(address, value);
    note_state();
}
void write32(uint32_t address, uint32_t value) {
    phys_write32(address, value);
    note_state();
}

uint32_t far_read32(uint32_t linear) {
    return machine_far_read16(linear) | static_cast<uint32_t>(machine_far_read16(linear + 2)) << 16;
}

void test_bios_area() {
    uint32_t differ_flat = 0;
    uint32_t differ_backend = 0;
    for (uint32_t address = BIOS_AREA_START; address < BIOS_AREA_END; address += BIOS_AREA_STRIDE) {
        const uint8_t direct = machine_far_read8(address);
        differ_flat += read8(address) != direct;
        differ_backend += bios_area_read8(address) != direct;
    }
    check_equal(differ_flat, 0, "flat memory: BIOS area bytes equal real-mode reads");
    check_equal(differ_backend, 0, "platform: bios_area_read8 equals real-mode reads");
    uint32_t differ_wide = 0;
    for (uint32_t address = BIOS_AREA_END - 0x1000 + 1; address < BIOS_AREA_END - 4; address += BIOS_AREA_STRIDE) {
        differ_wide += read16(address) != machine_far_read16(address);
        differ_wide += read32(address) != far_read32(address);
    }
    check_equal(differ_wide, 0, "flat memory: 16- and 32-bit reads at odd addresses equal real-mode reads");
}

// Writes land in the program's own memory, found by its linear address, with
// exactly the given width.
void test_writes() {
    volatile uint8_t target[12] = {};
    const uint32_t linear = machine_linear(target);
    write32(linear, 0x44332211);
    write16(linear + 5, 0x6655);
    write8(linear + 9, 0x77);
    const uint8_t expected[12] = {0x11, 0x22, 0x33, 0x44, 0x00, 0x55, 0x66, 0x00, 0x00, 0x77, 0x00, 0x00};
    uint8_t seen[12];
    for (int i = 0; i < 12; ++i) seen[i] = target[i];
    check(memcmp(seen, expected, sizeof seen) == 0, "flat memory: 8-, 16- and 32-bit writes touch only their bytes");
    check_equal(read32(linear + 2), 0x55004433, "flat memory: a 32-bit read of own memory");
}

// Memory above 1 MiB is only reachable with A20 on; with it off the write
// would wrap onto `below` in the program's own segment. The location's old
// contents are put back, so memory that DOS lent to someone else survives.
void test_above_one_mib() {
    volatile uint32_t below = 0x5A5A5A5A;
    const uint32_t address = ONE_MIB + machine_linear(&below);
    const uint32_t saved = read32(address);
    write32(address, 0xC0DEFACE);
    const uint32_t first = read32(address);
    write32(address, 0x0BADF00D);
    const uint32_t second = read32(address);
    write32(address, saved);
    check(first == 0xC0DEFACE && second == 0x0BADF00D, "flat memory: memory above 1 MiB reads back what was written");
    check_equal(below, 0x5A5A5A5A, "flat memory: above 1 MiB does not wrap to low memory (A20 on)");
}

}  // namespace

void test_flat_memory() {
    check(machine_interrupts_enabled() && !machine_protected_mode(), "machine: starts in real mode, interrupts on");
    watch = {machine_descriptor_table(), 0, 0, 0, 0};
    test_bios_area();
    test_writes();
    test_above_one_mib();
    check(watch.accesses > 0 && watch.table_changed == 0,
          "flat memory: descriptor-table register restored after every access");
    check(watch.interrupts_off == 0, "flat memory: interrupts enabled after every access");
    check(watch.protected_mode == 0, "flat memory: back in real mode after every access");
}
