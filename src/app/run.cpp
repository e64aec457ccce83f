#include "app/run.h"

#include "app/actions.h"
#include "app/capture.h"
#include "app/run_record.h"
#include "base/exit_codes.h"
#include "base/out.h"
#include "cli/options.h"
#include "nic/device_ids.h"
#include "nic/discovery.h"
#include "nic/identity.h"
#include "platform/console.h"

namespace {

constexpr const char* MSG_NO_ADAPTER = "\n\nERROR: No NIC Found in System.";

// In static storage: too large for the stack of a small machine.
RunRecord run;

void print_banner() { out_printf("\n%s - %s\n%s\n", VERSION_TAG, PROGRAM_TITLE, MAKER_NOTICE); }

void print_table() {
    out_text(TABLE_HEADER);
    out_text(TABLE_RULE);
    print_adapter_table(adapter_table, run.adapter_count);
}

// Slot i is worked on when the options select it and its record carries the
// supported device ID. A selected number that no adapter has (a card badly
// seated, a typing error) is a failure the operator must see: a run that
// did nothing must not pass as one that programmed the card.
void run_adapter_loop() {
    if (run.options.selected_below_slots == 1) report_missing_adapter(run, 0);
    for (uint16_t slot = 0; slot < MAX_ADAPTERS; ++slot) {
        if (run.options.selected[slot] != 1) continue;
        run.current_adapter_index = slot;
        run.current_adapter = &adapter_table.records[slot];
        if (pci_id_device(run.current_adapter->pci_id) == SelectionDeviceId) {
            perform_actions(run);
            continue;
        }
        report_missing_adapter(run, static_cast<uint16_t>(slot + 1));
    }
    if (run.options.selected_above_slots == 1) report_missing_adapter(run, MAX_ADAPTERS + 1);
}

}  // namespace

int keston_run(int argc, char** argv) {
    const CaptureRequest capture = capture_request(argc, argv);
    // Where one start of a program makes several runs (KESTON.EFI's prompt),
    // each begins as the first would, with no hold on an address list left.
    run = RunRecord{};
    finish_actions();
    adapter_table = AdapterTable{};
    console_clear();
    print_banner();
    if (capture.wanted) capture_before_discovery();
    run.adapter_count = static_cast<uint8_t>(discover_adapters());
    if (run.adapter_count == 0) {
        out_text(MSG_NO_ADAPTER);
        return capture.wanted ? capture_finish(capture, 0, EXIT_NO_ADAPTER) : EXIT_NO_ADAPTER;
    }
    print_table();
    if (capture.wanted) return capture_finish(capture, run.adapter_count, EXIT_ALL_DONE);
    const ParseResult parsed = parse_command_line(argc - 1, argv + 1, run.adapter_count, run.options);
    if (!parsed.go_on) return parsed.exit_code;
    const uint16_t started = start_actions(run.options);
    if (started != 0) return started;
    run_adapter_loop();
    finish_actions();
    return run.run_result;
}
