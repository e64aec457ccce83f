#include "programs/keston/standard_switches.h"

#include <string.h>

#ifndef KESTON_VERSION_TEXT
#error "The build sets KESTON_VERSION_TEXT (src/identity.cmake), the version the banner shows too"
#endif

namespace {

// The utility's help pages come from a run, and every run needs the
// hardware; this summary says so and where else to read.
constexpr const char* HELP_TEXT =
    "Usage: keston [SWITCH...] [IMAGEFILE [ADDRFILE]]\n"
    "Lists the Halden HX7310QX Fast Ethernet adapters of this PC and reads and\n"
    "programs their serial EEPROM: MAC address, PWA number, option bits, whole\n"
    "images, dumps and single words. Every run needs root (or CAP_SYS_RAWIO and\n"
    "/dev/mem) and scans the PCI bus before it reads the switches.\n"
    "\n"
    "  --help      show this summary and exit\n"
    "  --version   show keston's version and exit\n"
    "  --capture FILE\n"
    "              list the adapters, write nothing to them, and keep this PC\n"
    "              in FILE: a machine file to rehearse runs on with keston-sim\n"
    "\n"
    "The utility's switches and help pages: keston -?  Exit codes: keston -EXITCODES\n"
    "The manual: man keston\n";

}  // namespace

StandardSwitch find_standard_switch(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--version") == 0) return StandardSwitch::VERSION;
        if (strcmp(argv[i], "--help") == 0) return StandardSwitch::HELP;
    }
    return StandardSwitch::NONE;
}

int answer_standard_switch(StandardSwitch found, FILE* out) {
    if (found == StandardSwitch::VERSION) fprintf(out, "keston %s\n", KESTON_VERSION_TEXT);
    if (found == StandardSwitch::HELP) fputs(HELP_TEXT, out);
    return 0;
}
