// The memory functions the compiler emits calls to for copies, clears and
// comparisons of records, for the runtimes with no C library underneath
// (DOS and UEFI). The string instructions do the copying and filling.
//
// In real mode (the DOS build defines KESTON_REAL_MODE) DS and ES are the
// one segment and the instructions take an address-size prefix, so that
// ESI, EDI and ECX are used whole; elsewhere the default address size is
// already the pointer's.
#include <stddef.h>

#ifdef KESTON_REAL_MODE
#define STRING_INSTRUCTION(text) "addr32 " text
#else
#define STRING_INSTRUCTION(text) text
#endif

void* memset(void* destination, int value, size_t count) {
    void* cursor = destination;
    __asm__ volatile(STRING_INSTRUCTION("rep stosb") : "+D"(cursor), "+c"(count) : "a"(value) : "memory");
    return destination;
}

void* memcpy(void* destination, const void* source, size_t count) {
    void* to = destination;
    __asm__ volatile(STRING_INSTRUCTION("rep movsb") : "+D"(to), "+S"(source), "+c"(count) : : "memory");
    return destination;
}

// An overlapping copy to a higher address runs backwards, so that no byte is
// overwritten before it has been read.
void* memmove(void* destination, const void* source, size_t count) {
    const char* from = source;
    char* to = destination;
    if (count == 0 || to <= from || to >= from + count) return memcpy(destination, source, count);
    const char* from_last = from + count - 1;
    char* to_last = to + count - 1;
    __asm__ volatile("std\n\t" STRING_INSTRUCTION("rep movsb") "\n\tcld"
                     : "+D"(to_last), "+S"(from_last), "+c"(count)
                     :
                     : "memory");
    return destination;
}

int memcmp(const void* a, const void* b, size_t count) {
    const unsigned char* left = a;
    const unsigned char* right = b;
    for (size_t i = 0; i < count; ++i) {
        if (left[i] != right[i]) return left[i] < right[i] ? -1 : 1;
    }
    return 0;
}
