// The example files shipped in examples/, used the way the README shows: a
// factory image and an address list programmed into a 64-word card.
#include <fstream>
#include <sstream>

#include "ops_machine.h"

namespace ops_test {
namespace {

std::string example(const std::string& name) {
    std::ifstream in(std::string(KESTON_EXAMPLES_DIR) + "/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST_F(OpsMachine, FactoryImageAndAddressListProgramACard) {
    add_adapter(testing_support::valid_image(64));
    const std::string list = example("addresses.txt");
    write_file("factory64.img", example("factory64.img"));
    write_file("addresses.txt", list);
    run({"-NIC=1", "factory64.img", "addresses.txt"});
    EXPECT_EQ(tail(),
              "\n 1: Eeprom image (excluding MAC Address) updated successfully."
              "\n 1: Eeprom MAC Address updated to 024858A00102");
    EXPECT_EQ(exit_code(), 0);

    Words expected(64, 0);
    expected[0] = 0x4802;  // 02 48 58 A0 01 02
    expected[1] = 0xA058;
    expected[2] = 0x0201;
    expected[3] = 0x0204;  // image version
    expected[5] = 0x0201;
    expected[8] = 0x7310;  // board 731001-004
    expected[9] = 0x0104;
    expected[0x0A] = 0x4020;  // boot ROM and wake-on-LAN on
    expected[0x0B] = 0x0001;
    expected[0x0C] = 0x4858;
    expected[0x0D] = 0x7310;
    expected[0x31] = 0x0002;  // title message off
    testing_support::fix_checksum(expected);
    EXPECT_EQ(words(0), expected);

    // The list is unchanged; its log dates the line taken.
    EXPECT_EQ(read_file("addresses.txt"), list);
    std::string log = list;
    const std::string taken = "024858A00102\r\n";
    log.replace(log.find(taken), taken.size(), "024858A00102\t6/15/1999\r\n");
    EXPECT_EQ(read_file("eelog.dat"), log);
}

}  // namespace
}  // namespace ops_test
