#include "programs/keston/standard_switches.h"

#include <string.h>

#include "base/text.h"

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
    "images, dumps and single words. Every run needs root and scans the PCI bus\n"
    "before it reads the switches. An adapter whose network driver offers its\n"
    "EEPROM goes through the driver (also under kernel lockdown), any other one\n"
    "through its registers.\n"
    "\n"
    "  --help                show this summary and exit\n"
    "  --version             show keston's version and exit\n"
    "  --access=driver       this run: every adapter through its network driver\n"
    "  --access=registers    this run: every adapter through its registers\n"
    "  --capture FILE        list the adapters, write nothing to them, and keep\n"
    "                        this PC in FILE, a machine file for keston-sim\n"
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

bool take_access_switch(int& argc, char** argv, EepromAccess& access, const char*& bad) {
    access = EepromAccess::AUTOMATIC;
    bad = nullptr;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        // "--access" alone: the value given as the next word is not taken.
        const bool alone = strcmp(argument, "--access") == 0;
        if (!alone && strncmp(argument, ACCESS_SWITCH, text_length(ACCESS_SWITCH)) != 0) {
            argv[kept++] = argv[i];
            continue;
        }
        const char* value = alone ? "" : argument + text_length(ACCESS_SWITCH);
        if (strcmp(value, "driver") == 0) {
            access = EepromAccess::DRIVER;
        } else if (strcmp(value, "registers") == 0) {
            access = EepromAccess::REGISTERS;
        } else if (bad == nullptr) {
            bad = argument;
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    return bad == nullptr;
}
