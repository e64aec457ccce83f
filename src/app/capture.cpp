#include "app/capture.h"

#include "base/exit_codes.h"
#include "base/out.h"
#include "base/text.h"
#include "cli/options.h"
#include "cli/parse_state.h"
#include "eeprom/driver_words.h"
#include "eeprom/microwire.h"
#include "formats/machine_file.h"
#include "nic/discovery.h"
#include "pci/config_space.h"
#include "pci/scan.h"
#include "platform/files.h"
#include "platform/ports.h"

namespace {

constexpr const char* MSG_CAPTURED = "Machine file <%s> written.\n";
constexpr const char* MSG_CAPTURE_EXISTS = "ERROR: File <%s> already exists.\n";
constexpr const char* MSG_CAPTURE_ACCESS_ERROR = "ERROR: File <%s> Access Error.\n";
// The file is written under a name of its own beside FILE and takes FILE's
// name only when it is whole. On DOS the names are capture.$0 to
// capture.$99, which keeps the extension to three characters.
constexpr const char* TEMPORARY_STEM = "capture.$";
constexpr size_t TEMPORARY_CHARS = OPTION_TEXT_CHARS + 24;

// What the scan before discovery saw: the command registers of the
// supported functions of its last pass, in the order it met them (the
// order discovery records them in), and the mechanisms of its passes.
struct ScanNotes {
    uint32_t command_status[MAX_ADAPTERS];
    uint16_t supported;
    int16_t first_mechanism;  // 0: no function answered
    int16_t last_mechanism;
};

struct CapturePass {
    MachineFileWriter writer;
    uint8_t adapter_count;
    uint16_t supported;  // supported functions met so far in the last pass
};

// In static storage: too large for the stack of a small machine.
ScanNotes notes;
TextWriter text;
uint16_t words[EEPROM_MAX_WORDS];
char temporary[TEMPORARY_CHARS];

// Returns what discovery's visitor returns, so that this scan makes the
// passes discovery makes.
bool note_function(void*, const PciAccess& pci, uint16_t bus, uint16_t device, uint16_t function, uint32_t id) {
    if (notes.first_mechanism == 0) notes.first_mechanism = pci.mechanism;
    if (pci.mechanism != notes.last_mechanism) {
        notes.last_mechanism = pci.mechanism;
        notes.supported = 0;
    }
    if (!is_supported_device(id)) return false;
    if (notes.supported < MAX_ADAPTERS) {
        notes.command_status[notes.supported] = pci_config_read(pci, bus, device, function, PCI_REG_COMMAND);
    }
    ++notes.supported;
    return true;
}

MachineFunction read_header(const PciAccess& pci, uint16_t bus, uint16_t device, uint16_t function, uint32_t id) {
    MachineFunction header{};
    header.bus = bus;
    header.device = device;
    header.function = function;
    header.id = id;
    header.command_status = pci_config_read(pci, bus, device, function, PCI_REG_COMMAND);
    header.class_revision = pci_config_read(pci, bus, device, function, PCI_REG_CLASS);
    header.header_dword = pci_config_read(pci, bus, device, function, PCI_REG_HEADER_TYPE);
    header.bar_count = machine_bar_count(static_cast<uint8_t>(header.header_dword >> 16));
    for (uint8_t i = 0; i < header.bar_count; ++i) {
        header.bars[i] = pci_config_read(pci, bus, device, function, static_cast<uint16_t>(PCI_REG_BAR0 + 4 * i));
    }
    return header;
}

// The EEPROM of a recorded adapter, read through the adapter's own handle,
// whichever way that handle moves the words; the handle's provider tells
// whether a network driver moved them. False for one that discovery never
// reached (no driver, and no resources assigned, so no size and no part
// probed).
bool read_eeprom(const AdapterRecord& record, MachineEeprom& eeprom) {
    const int16_t size = record.eeprom.size < EEPROM_MAX_WORDS ? record.eeprom.size : EEPROM_MAX_WORDS;
    const bool through_driver = eeprom_moved_by_driver(record.eeprom);
    if (size <= 0 && record.base_address == 0 && !through_driver) return false;
    if (size > 0) eeprom_read_words(record.eeprom, 0, words, size);
    eeprom = {size, words, through_driver, eeprom_driver_bytes(record.eeprom)};
    return true;
}

// The functions of an earlier pass are met again in the last one, which is
// the one that counts. A supported function gets its command register as
// it was before discovery switched it on, and the EEPROM of its record.
bool write_function(void* context, const PciAccess& pci, uint16_t bus, uint16_t device, uint16_t function,
                    uint32_t id) {
    CapturePass& pass = *static_cast<CapturePass*>(context);
    const bool supported = is_supported_device(id);
    if (pci.mechanism != notes.last_mechanism) return supported;
    MachineFunction header = read_header(pci, bus, device, function, id);
    MachineEeprom eeprom{};
    bool has_eeprom = false;
    if (supported && pass.supported < MAX_ADAPTERS) {
        header.command_status = notes.command_status[pass.supported];
        const AdapterRecord& record = adapter_table.records[pass.supported];
        if (pass.supported < pass.adapter_count && record.bus_number == bus && record.device_number == device) {
            has_eeprom = read_eeprom(record, eeprom);
        }
    }
    if (supported) ++pass.supported;
    machine_file_function(pass.writer, header, has_eeprom ? &eeprom : nullptr);
    return supported;
}

// A new file beside `file`: FILE_OK, or FILE_ERROR when none could be made.
int create_temporary(const char* file) {
    size_t folder = 0;
    for (size_t i = 0; file[i] != '\0'; ++i) {
        if (file[i] == '/' || file[i] == '\\' || file[i] == ':') folder = i + 1;
    }
    for (size_t i = 0; i < folder; ++i) temporary[i] = file[i];
    return text_create_numbered(text, temporary, sizeof temporary, folder, TEMPORARY_STEM, file);
}

bool write_machine(uint8_t adapter_count) {
    CapturePass pass{{}, adapter_count, 0};
    const MachineHead head{platform_has_pci(), notes.first_mechanism != 2 || notes.last_mechanism != 2,
                           notes.first_mechanism == 2, clock_local_date()};
    machine_file_begin(pass.writer, text, head);
    pci_scan(write_function, &pass);
    machine_file_end(pass.writer);
    return text_commit_close_write(text);
}

// Gives the whole file its name without ever replacing a file: the name is
// taken first by an empty file of the run's own, which a rename replaces in
// one step where the system can (Linux); where it cannot (DOS, UEFI), the
// empty file makes way just before the rename.
int give_name(const char* file) {
    const int claim = file_create(file, FILE_NEW_ONLY);
    if (claim < 0) return claim;
    file_close(claim);
    int renamed = file_rename_replace(temporary, file);
    if (renamed == FILE_EXISTS && file_remove(file) == FILE_OK) renamed = file_rename_replace(temporary, file);
    if (renamed != FILE_OK) file_remove(file);
    return renamed == FILE_OK ? FILE_OK : FILE_ERROR;
}

int write_capture(const char* file, uint8_t adapter_count) {
    if (file_exists(file)) return FILE_EXISTS;
    if (create_temporary(file) != FILE_OK) return FILE_ERROR;
    const int named = write_machine(adapter_count) ? give_name(file) : FILE_ERROR;
    if (named != FILE_OK) file_remove(temporary);
    return named;
}

}  // namespace

CaptureRequest capture_request(int argc, char* const* argv) {
    CaptureRequest request{false, false, nullptr};
    for (int i = 1; i < argc; ++i) {
        if (!text_same_ignoring_case(argv[i], CAPTURE_SWITCH)) continue;
        request.wanted = true;
        // A name that starts with "/" is a path here, not a switch: only a
        // dash tells a switch taken for the name.
        if (i + 1 < argc && argv[i + 1][0] != '\0' && argv[i + 1][0] != '-') request.file = argv[i + 1];
        request.well_formed = request.file != nullptr && argc == 3;
        return request;
    }
    return request;
}

void capture_before_discovery() {
    notes = ScanNotes{};
    pci_scan(note_function, nullptr);
}

uint16_t capture_finish(const CaptureRequest& request, uint8_t adapter_count, uint16_t run_result) {
    // The "no adapter" message ends without a line end.
    if (adapter_count == 0) out_text("\n");
    if (!request.well_formed) {
        out_text(MSG_BAD_PARAMETER);
        return EXIT_BAD_PARAMETER;
    }
    if (text_length(request.file) > OPTION_TEXT_CHARS) {
        out_text(MSG_NAME_TOO_LONG);
        return EXIT_FILE_PROBLEM;
    }
    const int written = write_capture(request.file, adapter_count);
    if (written == FILE_OK) {
        out_printf(MSG_CAPTURED, request.file);
        return run_result;
    }
    out_printf(written == FILE_EXISTS ? MSG_CAPTURE_EXISTS : MSG_CAPTURE_ACCESS_ERROR, request.file);
    return EXIT_FILE_PROBLEM;
}
