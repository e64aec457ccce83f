// keston-machine-functions FILE: the PCI functions of a machine file, one a
// line in the file's order, as "bb:dd.f vvvv:dddd cccccc" (location, vendor
// and device ID, class code; hexadecimal, lower case), the form in which the
// QEMU tests list the functions a machine really has. Exit status 1 with a
// message when the file is no machine.
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "sim/vpc/machine_file.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: keston-machine-functions FILE\n");
        return 2;
    }
    try {
        std::ifstream in(argv[1], std::ios::binary);
        const vpc::Machine machine = vpc::machine_from_json(nlohmann::json::parse(in), "");
        for (const vpc::PciFunction& f : machine.functions) {
            std::printf("%02x:%02x.%x %04x:%04x %06x\n", f.bus, f.device, f.function, f.space[0] & 0xFFFF,
                        f.space[0] >> 16, f.space[2] >> 8);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "keston-machine-functions: %s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
