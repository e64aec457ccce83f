// Physical memory on Linux, through /dev/mem: each page the program touches
// is mapped once, uncached, and kept in a small table for the rest of the run.
#pragma once

#include <stdint.h>

constexpr const char* PHYS_MEM_DEVICE = "/dev/mem";

// Opens the memory device for reading and writing with O_SYNC, which makes
// the kernel map it uncached. Returns 0 or the errno of the failed open. The
// physical-memory operations open PHYS_MEM_DEVICE themselves when this was
// not called first.
int phys_mem_open(const char* path);
// Unmaps every page and closes the device.
void phys_mem_close();

struct PhysRange {
    uint32_t first;
    uint32_t last;
    bool writable;
};
// The physical memory mapped so far, in ascending order with neighbouring
// pages of the same kind joined, for a test tool. Returns how many ranges
// there are; at most `capacity` are filled.
int phys_mem_mapped(PhysRange* ranges, int capacity);
