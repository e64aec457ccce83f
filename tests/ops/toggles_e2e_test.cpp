// The option toggles through keston-sim: each switch's bit, message and
// checksum, their fixed order, and the pairs.
#include "ops_machine.h"

namespace ops_test {
namespace {

using testing_support::fix_checksum;
using testing_support::valid_image;
using testing_support::word_sum;

// One option switch and the bit it drives. The field sets is the bit's level after the switch, not
// whether the feature ends up enabled: -BD sets 0x0800 in word 0x0A, while -STE clears 0x0001 in
// word 0x31.
struct ToggleCase {
    const char* toggle;
    const char* message;
    size_t word;
    uint16_t mask;
    bool sets;
};

// GoogleTest finds this by argument type, so a failing case is reported by its switch and not as
// raw bytes.
void PrintTo(const ToggleCase& c, std::ostream* os) { *os << c.toggle; }

const ToggleCase TOGGLE_CASES[] = {
    {"-BD", "Disabling Boot ROM", 0x0A, 0x0800, true},
    {"-BE", "Enabling Boot ROM", 0x0A, 0x0800, false},
    {"-WOLD", "Disabling WOL bit", 0x0A, 0x0020, false},
    {"-WOLE", "Enabling WOL bit", 0x0A, 0x0020, true},
    {"-STE", "Enabling Setup Menu", 0x31, 0x0001, false},
    {"-STD", "Disabling Setup Menu", 0x31, 0x0001, true},
    {"-TLE", "Enabling Title Message", 0x31, 0x0002, false},
    {"-TLD", "Disabling Title Message", 0x31, 0x0002, true},
    {"-PROE", "Enabling Protocol Option Selection", 0x31, 0x0004, false},
    {"-PROD", "Disabling Protocol Option Selection", 0x31, 0x0004, true},
    {"-ORDE", "Enabling Boot Order Option Selection", 0x31, 0x0008, false},
    {"-ORDD", "Disabling Boot Order Option Selection", 0x31, 0x0008, true},
    {"-LWSE", "Enabling Legacy OS Wakeup Support Option Selection", 0x31, 0x0010, false},
    {"-LWSD", "Disabling Legacy OS Wakeup Support Option Selection", 0x31, 0x0010, true},
};

class ToggleTest : public OpsMachine, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(ToggleTest, FlipsItsBitAloneAndRewritesTheChecksum) {
    const ToggleCase& c = GetParam();
    // Every other bit of both option words set, and this one the other way
    // round, so that the change and nothing else shows.
    Words card = valid_image(64);
    card[0x0A] = 0xFFFF;
    card[0x31] = 0xFFFF;
    // The bit must start opposite to its target: for -BD the word goes from 0xF7FF to 0xFFFF, for
    // -BE from 0xFFFF to 0xF7FF.
    card[c.word] = c.sets ? static_cast<uint16_t>(~c.mask) : 0xFFFF;
    fix_checksum(card);
    add_adapter(card);
    run({"-NIC=1", c.toggle});
    EXPECT_EQ(tail(), "\n 1   " + std::string(c.message) + "...Done.\n");
    EXPECT_EQ(exit_code(), 0);
    Words expected = card;
    expected[c.word] = c.sets ? 0xFFFF : static_cast<uint16_t>(~c.mask);
    fix_checksum(expected);
    EXPECT_EQ(words(0), expected);
}

TEST_P(ToggleTest, RewritesEvenWhenTheBitIsAlreadySoAndRepairsTheChecksum) {
    const ToggleCase& c = GetParam();
    Words card = valid_image(64);
    // The bit already has its target level and the word's other bits are zero, so only the
    // checksum word can differ afterwards.
    card[c.word] = c.sets ? c.mask : 0;
    card[63] = 0x0BAD;  // wrong before the toggle
    add_adapter(card);
    // -NOCHKSUM does not hold back a toggle's checksum update: word 63 is still expected to be
    // made good.
    run({"-NIC=1", c.toggle, "-NOCHKSUM"});
    EXPECT_EQ(exit_code(), 0);
    Words expected = card;
    fix_checksum(expected);
    EXPECT_EQ(words(0), expected);
}

// Test names may not contain a dash, so the switch's leading one is cut off.
INSTANTIATE_TEST_SUITE_P(Switches, ToggleTest, ::testing::ValuesIn(TOGGLE_CASES),
                         [](const auto& param_info) { return std::string(param_info.param.toggle).substr(1); });

TEST_F(OpsMachine, TogglesRunInTheirFixedOrderEachWithItsOwnChecksum) {
    add_adapter(valid_image(64, 1));
    add_adapter(valid_image(256, 2));
    // Given out of order on purpose. -BE and -BD drive the same bit, and only -BD is expected to
    // report and take effect.
    run({"-ALL", "-LWSD", "-WOLD", "-STD", "-BE", "-BD"});
    const auto lines = [](const std::string& n) {
        return "\n " + n + "   Disabling Boot ROM...Done.\n" + "\n " + n + "   Disabling WOL bit...Done.\n" + "\n " +
               n + "   Disabling Setup Menu...Done.\n" + "\n " + n +
               "   Disabling Legacy OS Wakeup Support Option Selection...Done.\n";
    };
    // Card 1 gets all its toggles before card 2 gets its first.
    const std::string expected = lines("1") + lines("2");
    EXPECT_EQ(tail(), expected);
    EXPECT_EQ(exit_code(), 0);
    for (int slot = 0; slot < 2; ++slot) {
        // From 0x4020, -BD gives 0x4820 and -WOLD then 0x4800.
        EXPECT_EQ(words(slot)[0x0A], 0x4800);
        // Bits 0x0001 from -STD and 0x0010 from -LWSD share this word, so the second write must
        // keep the first's bit.
        EXPECT_EQ(words(slot)[0x31], 0x0011);
        EXPECT_EQ(word_sum(words(slot)), 0xBABA);
    }
}

}  // namespace
}  // namespace ops_test
