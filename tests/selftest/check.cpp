#include "check.h"

#include "base/out.h"

namespace {
int failures = 0;
}  // namespace

void check(bool passed, const char* name) {
    if (!passed) ++failures;
    out_printf("%s %s\n", passed ? "PASS" : "FAIL", name);
}

void check_equal(uint32_t seen, uint32_t expected, const char* name) {
    check(seen == expected, name);
    if (seen != expected) out_printf("     seen 0x%X, expected 0x%X\n", seen, expected);
}

int check_failures() { return failures; }

int check_summary() {
    if (failures == 0) {
        out_text("KTEST: all checks passed\n");
        return 0;
    }
    out_printf("KTEST: %i checks failed\n", failures);
    return 1;
}
