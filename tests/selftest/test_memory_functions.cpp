// The memory functions of the runtime, which the compiler calls for copies
// and clears of records: overlapping moves in both directions, fills and
// comparisons.
#include <stddef.h>

#include "check.h"
#include "core_groups.h"

extern "C" {
void* memset(void* destination, int value, size_t count);
void* memcpy(void* destination, const void* source, size_t count);
void* memmove(void* destination, const void* source, size_t count);
int memcmp(const void* a, const void* b, size_t count);
}

namespace {

constexpr char DIGITS[] = "0123456789";
constexpr size_t LENGTH = 10;

bool equal_text(const char* a, const char* b) { return memcmp(a, b, LENGTH) == 0; }

void test_moves() {
    char up[LENGTH + 1] = "0123456789";
    memmove(up + 3, up, 6);
    check(equal_text(up, "0120123459"), "runtime: memmove to a higher overlapping address");
    char down[LENGTH + 1] = "0123456789";
    memmove(down, down + 3, 6);
    check(equal_text(down, "3456786789"), "runtime: memmove to a lower overlapping address");
    char copy[LENGTH + 1] = "----------";
    check(memcpy(copy + 2, DIGITS, 5) == copy + 2 && equal_text(copy, "--01234---"), "runtime: memcpy");
}

void test_fill_and_compare() {
    char fill[LENGTH + 1] = "0123456789";
    check(memset(fill + 1, 'x', 8) == fill + 1 && equal_text(fill, "0xxxxxxxx9"), "runtime: memset");
    check(memcmp("abc", "abd", 3) < 0 && memcmp("abd", "abc", 3) > 0 && memcmp("ab\xff", "ab\x01", 3) > 0 &&
              memcmp("abc", "abd", 2) == 0,
          "runtime: memcmp orders by unsigned bytes");
}

}  // namespace

void test_memory_functions() {
    test_moves();
    test_fill_and_compare();
}
