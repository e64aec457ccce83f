// Physical memory through the backend: the firmware's ACPI tables at the
// addresses its configuration table gives (signature, checksum, the chain
// to the fixed table), and the program's own memory written and read at
// every width.
#include "acpi_tables.h"
#include "check.h"
#include "groups.h"
#include "platform/platform.h"

extern "C" int memcmp(const void* a, const void* b, size_t count);

namespace {

constexpr uint32_t ROOT_POINTER_CHECKSUMMED = 20;
constexpr uint64_t FOUR_GIB = 0x100000000ull;

// Keeps only the low 32 bits of the pointer, because the phys_ functions are given 32-bit
// addresses here. The result is right only for objects below 4 GiB, so test_own_memory checks that
// before it calls this.
uint32_t address_of(const volatile void* pointer) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
}

void test_acpi_tables(const AcpiTables& tables) {
    check(tables.root_pointer != 0, "physical memory: the firmware gives an ACPI root pointer below 4 GiB");
    if (tables.root_pointer == 0) return;
    // The signature is eight characters long and is compared in two halves of four, the second at
    // offset 4.
    check(acpi_signature_at(tables.root_pointer, "RSD ") && acpi_signature_at(tables.root_pointer + 4, "PTR "),
          "physical memory: 8-bit reads see the root pointer's signature");
    // The lowest address holds the lowest byte: 'R' 0x52, 'S' 0x53, 'D' 0x44 and the space 0x20
    // read as 0x20445352.
    check_equal(phys_read32(tables.root_pointer), 0x20445352, "physical memory: a 32-bit read of 'RSD '");
    // Offset 1 covers 'S' and 'D', which give 0x4453.
    check_equal(phys_read16(tables.root_pointer + 1), 0x4453, "physical memory: a 16-bit read at an odd address");
    // Eight bits wide on purpose: the checksum rule is that the bytes add up to 0 modulo 256.
    uint8_t sum = 0;
    for (uint32_t i = 0; i < ROOT_POINTER_CHECKSUMMED; ++i)
        sum = static_cast<uint8_t>(sum + phys_read8(tables.root_pointer + i));
    check_equal(sum, 0, "physical memory: the root pointer's first 20 bytes sum to 0");
    check(tables.fadt != 0 && tables.pm_timer_port != 0,
          "physical memory: the root table leads to the FADT and its power-management timer");
}

// Writes land in the program's own memory with exactly the given width.
void test_own_memory() {
    // Volatile, because the writes go through a plain number the compiler cannot connect with this
    // array; the later reads must really fetch memory.
    volatile uint8_t target[12] = {};
    if (reinterpret_cast<uintptr_t>(target) + sizeof target > FOUR_GIB) {
        check(false, "physical memory: the program's stack lies below 4 GiB");
        return;
    }
    const uint32_t address = address_of(target);
    phys_write32(address, 0x44332211);
    phys_write16(address + 5, 0x6655);
    phys_write8(address + 9, 0x77);
    // Bytes 4, 7, 8, 10 and 11 lie next to written ones and must still be 0; a write that is too
    // wide would show there.
    const uint8_t expected[12] = {0x11, 0x22, 0x33, 0x44, 0x00, 0x55, 0x66, 0x00, 0x00, 0x77, 0x00, 0x00};
    uint8_t seen[12];
    for (int i = 0; i < 12; ++i) seen[i] = target[i];
    check(memcmp(seen, expected, sizeof seen) == 0,
          "physical memory: 8-, 16- and 32-bit writes touch only their bytes");
    // Bytes 2 to 5 are 33 44 00 55, so the read spans two separate writes and the untouched byte
    // between them.
    check_equal(phys_read32(address + 2), 0x55004433, "physical memory: a 32-bit read of own memory");
    check_equal(phys_read16(address + 3), 0x0044, "physical memory: a 16-bit read of own memory");
}

}  // namespace

void test_physical_memory() {
    test_acpi_tables(acpi_tables_find());
    test_own_memory();
}
