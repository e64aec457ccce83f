#include "app/run.h"

#include "app/actions.h"
#include "base/exit_codes.h"
#include "base/out.h"
#include "cli/options.h"
#include "nic/device_ids.h"
#include "nic/discovery.h"
#include "nic/identity.h"
#include "platform/platform.h"

uint8_t adapter_count;
uint16_t current_adapter_index;
AdapterRecord* current_adapter = &adapter_table.records[0];
uint16_t run_result;

namespace {

Options options;

void print_banner() { out_printf("\n%s - %s\n%s\n", VERSION_TAG, PROGRAM_TITLE, MAKER_NOTICE); }

void print_table() {
    out_text(TABLE_HEADER);
    out_text(TABLE_RULE);
    print_adapter_table(adapter_table, adapter_count);
    // The table leaves its last listed record current.
    if (adapter_count > 0) select_adapter(static_cast<uint16_t>(adapter_count - 1));
}

void run_adapter_loop() {
    for (uint16_t slot = 0; slot < MAX_ADAPTERS; ++slot) {
        if (options.selected[slot] != 1) continue;
        current_adapter_index = slot;
        if (!select_adapter(slot)) continue;
        perform_actions(options);
    }
}

}  // namespace

int select_adapter(uint16_t slot) {
    current_adapter = &adapter_table.records[slot];
    return pci_id_device(current_adapter->pci_id) == SelectionDeviceId ? 1 : 0;
}

int keston_run(int argc, char** argv) {
    // Where one start of a program makes several runs, each begins as the
    // first would.
    run_result = 0;
    current_adapter_index = 0;
    current_adapter = &adapter_table.records[0];
    options = Options{};
    reset_actions();
    adapter_table = AdapterTable{};
    reset_table_line_counter();
    console_clear();
    print_banner();
    adapter_count = static_cast<uint8_t>(discover_adapters());
    if (adapter_count == 0) {
        out_text("\n\nERROR: No NIC Found in System.");
        return EXIT_NO_ADAPTER;
    }
    print_table();
    const ParseResult parsed = parse_command_line(argc - 1, argv + 1, adapter_count, options);
    if (!parsed.go_on) return parsed.exit_code;
    const uint16_t started = start_actions(options);
    if (started != 0) return started;
    run_adapter_loop();
    finish_actions();
    return run_result;
}
