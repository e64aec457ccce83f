// Reading the kernel's lockdown mode, which decides what the refusal message
// tells the operator.
#include "platforms/linux/lockdown.h"

#include <gtest/gtest.h>

#include <string>

#include "temp_dir.h"

namespace {

TEST(LockdownTest, ActiveModeIsTheBracketedOneUnlessNone) {
    const struct {
        const char* text;
        bool active;
        const char* mode;
    } cases[] = {
        {"[none] integrity confidentiality\n", false, ""},
        {"none [integrity] confidentiality\n", true, "integrity"},
        {"none integrity [confidentiality]\n", true, "confidentiality"},
        {"", false, ""},
        {"none integrity", false, ""},
        {"[]", false, ""},
    };
    for (const auto& c : cases) {
        char mode[32] = "";
        EXPECT_EQ(lockdown_active_mode(c.text, mode, sizeof mode), c.active) << c.text;
        if (c.active) {
            EXPECT_STREQ(mode, c.mode);
        }
    }
}

TEST(LockdownTest, LongModeIsCutToTheBuffer) {
    char mode[4];
    EXPECT_TRUE(lockdown_active_mode("none [integrity]", mode, sizeof mode));
    EXPECT_STREQ(mode, "int");
}

TEST(LockdownTest, ReadsTheFileAndTakesAMissingOneAsOff) {
    testing_support::TempDir dir;
    dir.write("lockdown", "none [integrity] confidentiality\n");
    char mode[32];
    EXPECT_TRUE(lockdown_read_active_mode(dir.file("lockdown").c_str(), mode, sizeof mode));
    EXPECT_STREQ(mode, "integrity");
    EXPECT_FALSE(lockdown_read_active_mode(dir.file("missing").c_str(), mode, sizeof mode));
}

}  // namespace
