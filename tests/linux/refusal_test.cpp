// What the operator sees when the kernel keeps the program from the hardware:
// one message that names what was refused and how to run the program, and the
// exit code of a run that found no adapter.
#include "platforms/linux/refusal.h"

#include <errno.h>
#include <gtest/gtest.h>

namespace {

// The second line depends on whether this machine's kernel is locked down.
constexpr const char* HOW_TO_RUN =
    "(run it as root \\(or with the CAP_SYS_RAWIO capability\\)|Kernel lockdown is active)";

TEST(RefusalDeathTest, EachRefusalNamesWhatAndHowAndEndsWithTen) {
    const ::testing::ExitedWithCode ten(EXIT_HARDWARE_REFUSED);
    EXPECT_EXIT(refuse_ports(0xCF8, 0xCFF, EPERM), ten,
                "refused access to I/O ports 0xCF8-0xCFF \\(Operation not permitted\\)");
    EXPECT_EXIT(refuse_ports(0xCF8, 0xCFF, EPERM), ten, HOW_TO_RUN);
    EXPECT_EXIT(refuse_memory(0xFEBF0000, 0xFEBF0FFF, EPERM), ten,
                "refused a mapping of physical memory 0xFEBF0000-0xFEBF0FFF \\(Operation not permitted\\)");
    EXPECT_EXIT(refuse_memory_device("/nonexistent/mem", ENOENT), ten,
                "cannot open /nonexistent/mem for reading and writing \\(No such file or directory\\)");
    EXPECT_EXIT(refuse_memory_device("/nonexistent/mem", EACCES), ten, HOW_TO_RUN);
}

}  // namespace
