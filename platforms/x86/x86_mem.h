// One load or store of exactly the given width at a mapped address, as a
// single MOV instruction: the compiler can neither split, merge nor reorder
// it, and an address that is not aligned to the width (which x86 handles in
// hardware) is no trouble for the language either.
#pragma once

#if !defined(__i386__) && !defined(__x86_64__)
#error "physical memory is reached with x86 MOV instructions"
#endif

#include <stdint.h>

inline uint8_t x86_load8(const volatile uint8_t* at) {
    uint8_t value;
    __asm__ volatile("movb %1, %0" : "=q"(value) : "m"(*at) : "memory");
    return value;
}

inline uint16_t x86_load16(const volatile uint8_t* at) {
    uint16_t value;
    __asm__ volatile("movw %1, %0" : "=r"(value) : "m"(*at) : "memory");
    return value;
}

inline uint32_t x86_load32(const volatile uint8_t* at) {
    uint32_t value;
    __asm__ volatile("movl %1, %0" : "=r"(value) : "m"(*at) : "memory");
    return value;
}

inline void x86_store8(volatile uint8_t* at, uint8_t value) {
    __asm__ volatile("movb %1, %0" : "=m"(*at) : "q"(value) : "memory");
}

inline void x86_store16(volatile uint8_t* at, uint16_t value) {
    __asm__ volatile("movw %1, %0" : "=m"(*at) : "r"(value) : "memory");
}

inline void x86_store32(volatile uint8_t* at, uint32_t value) {
    __asm__ volatile("movl %1, %0" : "=m"(*at) : "r"(value) : "memory");
}
