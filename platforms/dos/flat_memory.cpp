// Physical memory from real mode. A memory-mapped register may lie anywhere
// in the 4 GiB space, beyond what a segment can reach, so each access runs
// in protected mode for one instruction: load our own descriptor table, set
// CR0.PE, load FS with a flat data segment, make the one access through FS
// with a 32-bit offset, clear CR0.PE and put the previous descriptor table
// back. CS, DS and SS are not reloaded while PE is set; the processor keeps
// using their real-mode descriptors, so the code around the access runs
// unchanged. Interrupts stay off throughout: there is no protected-mode
// interrupt table. FS keeps the flat selector afterwards; nothing else here
// uses FS.
#include <stdint.h>

#include "platform/phys_memory.h"
#include "platforms/dos/a20.h"

namespace {

constexpr uint16_t FLAT_SELECTOR = 0x08;
constexpr uint16_t DESCRIPTOR_TABLE_LIMIT = 15;  // two 8-byte descriptors, less one
constexpr uint32_t PARAGRAPH = 16;

// Descriptor 0 is the null descriptor the processor requires. Descriptor 1:
// limit 0xFFFFF in 4 KiB units, base 0, present, ring 0, read/write data,
// 32-bit: the whole 4 GiB space.
alignas(8) const uint8_t FLAT_DESCRIPTOR_TABLE[16] = {
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  //
    0xFF, 0xFF, 0x00, 0x00, 0x00, 0x92, 0xCF, 0x00,  //
};

// The image LGDT and SGDT read and write: 16-bit limit, 32-bit linear base.
struct [[gnu::packed]] DescriptorTableRegister {
    uint16_t limit;
    uint32_t base;
};
DescriptorTableRegister table_image;
DescriptorTableRegister table_saved;

uint32_t linear_address(const void* pointer) {
    uint16_t data_segment;
    __asm__("movw %%ds, %0" : "=r"(data_segment));
    return data_segment * PARAGRAPH + static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
}

void enter_flat() {
    __asm__ volatile("cli" : : : "memory");
    a20_enable();
    table_image = {DESCRIPTOR_TABLE_LIMIT, linear_address(FLAT_DESCRIPTOR_TABLE)};
    __asm__ volatile("sgdtl %0" : "=m"(table_saved) : : "memory");
    __asm__ volatile("lgdtl %0" : : "m"(table_image) : "memory");
    // The short jump after the CR0 write is what the processor asks for
    // after a mode change: it drops instructions fetched before it.
    __asm__ volatile(
        "movl %%cr0, %%eax\n\t"
        "orb $1, %%al\n\t"
        "movl %%eax, %%cr0\n\t"
        "jmp 1f\n"
        "1:\n\t"
        "movw %w0, %%fs"
        :
        : "r"(FLAT_SELECTOR)
        : "eax", "memory");
}

void leave_flat() {
    __asm__ volatile(
        "movl %%cr0, %%eax\n\t"
        "andb $0xFE, %%al\n\t"
        "movl %%eax, %%cr0\n\t"
        "jmp 1f\n"
        "1:"
        :
        :
        : "eax", "memory");
    __asm__ volatile("lgdtl %0" : : "m"(table_saved) : "memory");
    __asm__ volatile("sti" : : : "memory");
}

}  // namespace

uint8_t phys_read8(uint32_t address) {
    enter_flat();
    uint8_t value;
    __asm__ volatile("movb %%fs:(%1), %0" : "=q"(value) : "r"(address) : "memory");
    leave_flat();
    return value;
}

uint16_t phys_read16(uint32_t address) {
    enter_flat();
    uint16_t value;
    __asm__ volatile("movw %%fs:(%1), %0" : "=r"(value) : "r"(address) : "memory");
    leave_flat();
    return value;
}

uint32_t phys_read32(uint32_t address) {
    enter_flat();
    uint32_t value;
    __asm__ volatile("movl %%fs:(%1), %0" : "=r"(value) : "r"(address) : "memory");
    leave_flat();
    return value;
}

void phys_write8(uint32_t address, uint8_t value) {
    enter_flat();
    __asm__ volatile("movb %0, %%fs:(%1)" : : "q"(value), "r"(address) : "memory");
    leave_flat();
}

void phys_write16(uint32_t address, uint16_t value) {
    enter_flat();
    __asm__ volatile("movw %0, %%fs:(%1)" : : "r"(value), "r"(address) : "memory");
    leave_flat();
}

void phys_write32(uint32_t address, uint32_t value) {
    enter_flat();
    __asm__ volatile("movl %0, %%fs:(%1)" : : "r"(value), "r"(address) : "memory");
    leave_flat();
}
