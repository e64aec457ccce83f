// The processor's own port instructions. Each call is exactly one IN or OUT of
// the given width; "memory" keeps the compiler from moving other accesses
// across it, so port and memory accesses stay in program order.
#pragma once

#if !defined(__i386__) && !defined(__x86_64__)
#error "port I/O through IN and OUT needs an x86 processor"
#endif

#include <stdint.h>

inline uint8_t x86_in8(uint16_t port) {
    uint8_t value;
    __asm__ volatile("inb %w1, %b0" : "=a"(value) : "Nd"(port) : "memory");
    return value;
}

inline uint16_t x86_in16(uint16_t port) {
    uint16_t value;
    __asm__ volatile("inw %w1, %w0" : "=a"(value) : "Nd"(port) : "memory");
    return value;
}

inline uint32_t x86_in32(uint16_t port) {
    uint32_t value;
    __asm__ volatile("inl %w1, %0" : "=a"(value) : "Nd"(port) : "memory");
    return value;
}

inline void x86_out8(uint16_t port, uint8_t value) {
    __asm__ volatile("outb %b0, %w1" : : "a"(value), "Nd"(port) : "memory");
}

inline void x86_out16(uint16_t port, uint16_t value) {
    __asm__ volatile("outw %w0, %w1" : : "a"(value), "Nd"(port) : "memory");
}

inline void x86_out32(uint16_t port, uint32_t value) {
    __asm__ volatile("outl %0, %w1" : : "a"(value), "Nd"(port) : "memory");
}
