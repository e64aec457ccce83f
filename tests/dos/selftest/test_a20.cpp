// The A20 line: the first physical access of the run turns it on, and only
// the first. To see that, A20 is switched off before the first access and
// again after it. That is done only where no XMS driver is installed: with
// one, DOS or a driver may live above 1 MiB and depend on A20 being on.
// The test scripts' DOSBox and FreeDOS floppy load no XMS driver, so there
// it always runs.
#include "base/out.h"
#include "check.h"
#include "groups.h"
#include "machine.h"
#include "platform/platform.h"

namespace {
constexpr uint32_t BIOS_DATE = 0xFFFF5;  // any address: only the side effect counts
}  // namespace

void test_a20() {
    if (machine_xms_present()) {
        out_text("SKIP a20: an XMS driver owns the line, so it is not switched off\n");
        return;
    }
    machine_set_a20(false);
    check(machine_a20_wraps(), "a20: off before the first physical access");
    static_cast<void>(phys_read8(BIOS_DATE));
    check(!machine_a20_wraps(), "a20: the first physical access turns it on");
    machine_set_a20(false);
    static_cast<void>(phys_read8(BIOS_DATE));
    check(machine_a20_wraps(), "a20: later physical accesses leave it alone");
    machine_set_a20(true);
    check(!machine_a20_wraps(), "a20: on again for the tests that follow");
}
