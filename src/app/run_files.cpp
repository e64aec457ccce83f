#include "app/run_files.h"

#include "base/hex_digits.h"
#include "base/out.h"
#include "base/text.h"
#include "cli/arg_text.h"
#include "cli/options.h"
#include "formats/address_file.h"
#include "ops/address_log.h"
#include "ops/op_dump_eeprom.h"

namespace {

// Kept apart from the run's own options, which the run fills afterwards.
Options planned;

void add(RunFiles& files, const char* name, RunFileRole role) { files.files[files.count++] = {name, role}; }

}  // namespace

bool run_files(int argc, char** argv, RunFiles& files) {
    files = RunFiles{};
    planned = Options{};
    // Every slot may hold a card: which ones do makes no file more or less.
    out_set_quiet(true);
    const ParseResult parsed = parse_command_line(argc, argv, MAX_ADAPTERS, planned);
    out_set_quiet(false);
    if (!parsed.go_on) return false;
    if (planned.image_and_address || planned.data_only) add(files, planned.image_file, RUN_IMAGE_FILE);
    if ((planned.image_and_address || planned.address_only) && !planned.mac_from_command_line) {
        add(files, planned.address_operand, RUN_ADDRESS_LIST);
        add(files, ADDRESS_LOG_NAME, RUN_ADDRESS_LOG);
        add(files, ADDRESS_LOG_BACKUP_NAME, RUN_ADDRESS_LOG_BACKUP);
    }
    files.dumps = planned.dump != 0;
    return true;
}

bool run_is_dump_file_name(const char* name) {
    for (int i = 0; i < DUMP_NAME_DIGITS; ++i) {
        if (hex_digit_value(name[i]) == NOT_HEX) return false;
    }
    const char* extension = name + DUMP_NAME_DIGITS;
    return arg_starts_with(extension, DUMP_NAME_EXTENSION) && extension[text_length(DUMP_NAME_EXTENSION)] == '\0';
}
