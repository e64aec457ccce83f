#include "platforms/linux/phys_mem.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/phys_memory.h"
#include "platforms/linux/refusal.h"
#include "platforms/x86/bios32.h"  // bios_area_read8
#include "platforms/x86/x86_mem.h"

// Physical addresses above 2 GiB (where PCI memory usually lies) are file
// offsets of /dev/mem beyond what a 32-bit off_t holds.
static_assert(sizeof(off_t) == 8, "needs 64-bit file offsets (_FILE_OFFSET_BITS=64)");

namespace {

// The BIOS area is 32 pages and each adapter adds one: with 64 slots a run
// never needs to give a page back, and if one did, the oldest mapping goes.
constexpr int PAGE_SLOTS = 64;

struct MappedRange {
    uint64_t first;  // physical address of the first byte mapped
    uint64_t length;
    bool writable;
    volatile uint8_t* bytes;
};

int device = -1;
MappedRange slots[PAGE_SLOTS];
int slots_used = 0;
int next_victim = 0;
int last_hit = -1;

uint64_t page_size() { return static_cast<uint64_t>(sysconf(_SC_PAGESIZE)); }

bool covers(const MappedRange& range, uint64_t address, uint32_t width, bool write) {
    return range.bytes != nullptr && address >= range.first && address + width <= range.first + range.length &&
           (range.writable || !write);
}

void unmap(MappedRange& range) {
    if (range.bytes != nullptr) munmap(const_cast<uint8_t*>(range.bytes), range.length);
    range = MappedRange{};
}

int find(uint64_t address, uint32_t width, bool write) {
    if (last_hit >= 0 && covers(slots[last_hit], address, width, write)) return last_hit;
    for (int i = 0; i < slots_used; ++i) {
        if (covers(slots[i], address, width, write)) return last_hit = i;
    }
    return -1;
}

int free_slot() {
    if (slots_used < PAGE_SLOTS) return slots_used++;
    const int victim = next_victim;
    next_victim = (next_victim + 1) % PAGE_SLOTS;
    unmap(slots[victim]);
    return victim;
}

// Maps the pages that hold [address, address + width). A mapping that only
// reads (the BIOS area) stays read-only; a later write maps the page again.
int map(uint64_t address, uint32_t width, bool write) {
    if (device < 0) {
        const int error = phys_mem_open(PHYS_MEM_DEVICE);
        if (error != 0) refuse_memory_device(PHYS_MEM_DEVICE, error);
    }
    const uint64_t page = page_size();
    const uint64_t first = address / page * page;
    const uint64_t length = (address + width + page - 1) / page * page - first;
    const int prot = write ? PROT_READ | PROT_WRITE : PROT_READ;
    void* bytes = mmap(nullptr, length, prot, MAP_SHARED, device, static_cast<off_t>(first));
    if (bytes == MAP_FAILED)
        refuse_memory(static_cast<uint32_t>(first), static_cast<uint32_t>(first + length - 1), errno);
    int slot = -1;
    for (int i = 0; i < slots_used && slot < 0; ++i) {
        if (slots[i].bytes != nullptr && slots[i].first == first && !slots[i].writable) slot = i;
    }
    if (slot >= 0) {
        unmap(slots[slot]);  // the read-only mapping gives way to the writable one
    } else {
        slot = free_slot();
    }
    slots[slot] = MappedRange{first, length, write, static_cast<volatile uint8_t*>(bytes)};
    return last_hit = slot;
}

volatile uint8_t* at(uint32_t address, uint32_t width, bool write) {
    int slot = find(address, width, write);
    if (slot < 0) slot = map(address, width, write);
    return slots[slot].bytes + (address - slots[slot].first);
}

}  // namespace

int phys_mem_open(const char* path) {
    if (device >= 0) return 0;
    device = open(path, O_RDWR | O_SYNC | O_CLOEXEC);
    return device < 0 ? errno : 0;
}

void phys_mem_close() {
    for (int i = 0; i < slots_used; ++i) unmap(slots[i]);
    slots_used = 0;
    next_victim = 0;
    last_hit = -1;
    if (device >= 0) close(device);
    device = -1;
}

int phys_mem_mapped(PhysRange* ranges, int capacity) {
    // Slots fill in no particular order: pick the lowest unlisted one each time.
    int count = 0;
    uint64_t next_from = 0;
    PhysRange current{};
    for (;;) {
        const MappedRange* lowest = nullptr;
        for (int i = 0; i < slots_used; ++i) {
            const MappedRange& slot = slots[i];
            if (slot.bytes == nullptr || slot.first < next_from) continue;
            if (lowest == nullptr || slot.first < lowest->first) lowest = &slot;
        }
        if (lowest == nullptr) return count;
        next_from = lowest->first + lowest->length;
        const uint32_t last = static_cast<uint32_t>(next_from - 1);
        const bool joins =
            count > 0 && uint64_t{current.last} + 1 == lowest->first && current.writable == lowest->writable;
        if (joins) {
            current.last = last;
        } else {
            current = PhysRange{static_cast<uint32_t>(lowest->first), last, lowest->writable};
            ++count;
        }
        if (count <= capacity) ranges[count - 1] = current;
    }
}

uint8_t phys_read8(uint32_t address) { return x86_load8(at(address, sizeof(uint8_t), false)); }
uint16_t phys_read16(uint32_t address) { return x86_load16(at(address, sizeof(uint16_t), false)); }
uint32_t phys_read32(uint32_t address) { return x86_load32(at(address, sizeof(uint32_t), false)); }
void phys_write8(uint32_t address, uint8_t value) { x86_store8(at(address, sizeof(uint8_t), true), value); }
void phys_write16(uint32_t address, uint16_t value) { x86_store16(at(address, sizeof(uint16_t), true), value); }
void phys_write32(uint32_t address, uint32_t value) { x86_store32(at(address, sizeof(uint32_t), true), value); }

uint8_t bios_area_read8(uint32_t address) { return x86_load8(at(address, sizeof(uint8_t), false)); }
