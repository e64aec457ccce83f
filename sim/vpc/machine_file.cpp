#include "sim/vpc/machine_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <fstream>
#include <set>
#include <sstream>
#include <tuple>
#include <vector>

#include "sim/vpc/json_fields.h"

namespace vpc {
namespace {

using nlohmann::json;

constexpr uint64_t DEFAULT_PROGRAM_NS = 2'000'000;
constexpr uint32_t DEFAULT_IO_BAR_SIZE = 0x20;
constexpr uint32_t DEFAULT_MEMORY_BAR_SIZE = 0x1000;
constexpr uint8_t BIOS32_LENGTH_PARAGRAPHS = 1;

[[noreturn]] void fail(const std::string& where, const std::string& problem) {
    throw MachineFileError(where + ": " + problem);
}

void put_bios32_header(Machine& machine, uint64_t address, bool valid_sum, const std::string& where) {
    if (address < BIOS_AREA_BASE || address > BIOS_AREA_BASE + BIOS_AREA_SIZE - 16) {
        fail(where, "a BIOS32 header must lie within 0xE0000 to 0xFFFF0");
    }
    uint8_t* header = &machine.bios[address - BIOS_AREA_BASE];
    const uint8_t fixed[16] = {'_', '3', '2', '_', 0x00, 0x80, 0x0F, 0x00, 0x00, BIOS32_LENGTH_PARAGRAPHS};
    uint8_t sum = 0;
    for (int i = 0; i < 16; ++i) {
        header[i] = fixed[i];
        if (i != 10) sum = static_cast<uint8_t>(sum + fixed[i]);
    }
    header[10] = static_cast<uint8_t>(0x100 - sum + (valid_sum ? 0 : 1));
}

// The BIOS area holds code and tables; any pattern without a stray "_32_"
// serves, as long as it is the same on every run.
void fill_bios_area(Machine& machine) {
    uint32_t state = 0x2545F491;
    for (uint8_t& byte : machine.bios) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(state >> 16);
        if (byte == '_') byte = 0x90;
    }
}

void load_bios32(Machine& machine, const json& description) {
    fill_bios_area(machine);
    if (!description.contains("bios32")) fail("bios32", "missing (null for none)");
    const json& bios32 = description.at("bios32");
    if (!bios32.is_null()) put_bios32_header(machine, number_field(bios32, 0, 0xFFFFF, "bios32"), true, "bios32");
    if (!description.contains("bios32_headers")) return;
    const json& extra = description.at("bios32_headers");
    if (!extra.is_array()) fail("bios32_headers", "must be a list");
    for (size_t i = 0; i < extra.size(); ++i) {
        const std::string where = "bios32_headers[" + std::to_string(i) + "]";
        require_known_keys(extra[i], {"address", "valid_sum"}, where);
        if (!extra[i].contains("address")) fail(where, "missing \"address\"");
        put_bios32_header(machine, number_field(extra[i].at("address"), 0, 0xFFFFF, where + ".address"),
                          optional_bool(extra[i], "valid_sum", true, where), where);
    }
}

void load_mechanisms(Machine& machine, const json& description) {
    if (!description.contains("pci_mechanisms")) fail("pci_mechanisms", "missing");
    const json& list = description.at("pci_mechanisms");
    if (!list.is_array() || list.empty()) fail("pci_mechanisms", "must list 1, 2 or both");
    machine.chipset.mechanism1 = false;
    machine.chipset.mechanism2 = false;
    for (const json& entry : list) {
        const uint64_t mechanism = number_field(entry, 1, 2, "pci_mechanisms");
        (mechanism == 1 ? machine.chipset.mechanism1 : machine.chipset.mechanism2) = true;
    }
}

// The whole of a dump file, or false when it is not a regular file that can
// be read: a FIFO or a device would be read for ever, a directory is no card.
bool read_regular_file(const std::string& path, std::string& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    char buffer[4096];
    while (ok) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        bytes.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return ok;
}

std::vector<uint16_t> read_dump_words(const std::string& path, const std::string& where) {
    std::string bytes;
    if (!read_regular_file(path, bytes)) fail(where, "cannot read dump file \"" + excerpt(path) + "\"");
    std::istringstream in(bytes);
    std::vector<uint16_t> words;
    std::string token;
    char c;
    auto end_token = [&] {
        if (!token.empty())
            words.push_back(
                static_cast<uint16_t>(std::stoul(token.substr(token.size() > 4 ? token.size() - 4 : 0), nullptr, 16)));
        token.clear();
    };
    while (in.get(c) && c != 0x1A) {
        if (c == ';') {
            std::string rest;
            std::getline(in, rest);
            continue;
        }
        if (std::isxdigit(static_cast<unsigned char>(c))) {
            token += c;
        } else {
            end_token();
        }
    }
    end_token();
    return words;
}

std::string directory_join(const std::string& base, const std::string& name) {
    if (name.empty() || name[0] == '/' || base.empty()) return name;
    return base + "/" + name;
}

void load_faults(Eeprom93Faults& faults, const json& eeprom, int words, const std::string& where) {
    faults.program_ns = optional_number(eeprom, "program_time_ns", DEFAULT_PROGRAM_NS, 1, 1'000'000'000'000ull, where);
    if (!eeprom.contains("faults")) return;
    const json& list = eeprom.at("faults");
    const std::string at = where + ".faults";
    require_known_keys(list, {"absent", "write_protected", "program_never_ends", "stuck_bits"}, at);
    faults.absent = optional_bool(list, "absent", false, at);
    faults.write_protected = optional_bool(list, "write_protected", false, at);
    faults.program_never_ends = optional_bool(list, "program_never_ends", false, at);
    if (!list.contains("stuck_bits")) return;
    const json& stuck = list.at("stuck_bits");
    if (!stuck.is_object()) fail(at + ".stuck_bits", "must map word addresses to bit masks");
    for (auto it = stuck.begin(); it != stuck.end(); ++it) {
        const std::string key_where = at + ".stuck_bits." + excerpt(it.key());
        const uint64_t word = number_field(json(it.key()), 0, static_cast<uint64_t>(words - 1), key_where);
        faults.stuck_mask[word] = static_cast<uint16_t>(number_field(it.value(), 0, 0xFFFF, key_where));
    }
}

void load_eeprom(Adapter& adapter, const json& eeprom, const std::string& base_directory, const std::string& where) {
    require_known_keys(eeprom, {"size", "words", "dump_file", "grade", "program_time_ns", "faults"}, where);
    const uint64_t size = optional_number(eeprom, "size", 64, 64, 256, where);
    if (size != 64 && size != 128 && size != 256) fail(where + ".size", "must be 64, 128 or 256 words");
    std::vector<uint16_t> words(size, 0xFFFF);
    std::vector<uint16_t> given;
    if (eeprom.contains("words") && eeprom.contains("dump_file"))
        fail(where, "give \"words\" or \"dump_file\", not both");
    if (eeprom.contains("dump_file")) {
        if (!eeprom.at("dump_file").is_string()) fail(where + ".dump_file", "must be a file name");
        given = read_dump_words(directory_join(base_directory, eeprom.at("dump_file").get<std::string>()), where);
    } else if (eeprom.contains("words")) {
        const json& list = eeprom.at("words");
        if (!list.is_array()) fail(where + ".words", "must be a list");
        for (size_t i = 0; i < list.size(); ++i) {
            given.push_back(
                static_cast<uint16_t>(number_field(list[i], 0, 0xFFFF, where + ".words[" + std::to_string(i) + "]")));
        }
    }
    if (given.size() > size)
        fail(where, std::to_string(given.size()) + " words given for a " + std::to_string(size) + "-word part");
    std::copy(given.begin(), given.end(), words.begin());

    Eeprom93Config config{};
    config.words = static_cast<int>(size);
    config.grade = nullptr;  // the slowest grade
    if (eeprom.contains("grade")) {
        const json& grade = eeprom.at("grade");
        if (grade.is_string()) config.grade = eeprom93_find_grade(grade.get<std::string>().c_str());
        if (config.grade == nullptr) fail(where + ".grade", "unknown part grade " + value_excerpt(grade));
    }
    load_faults(config.faults, eeprom, static_cast<int>(size), where);
    adapter.has_eeprom = true;
    eeprom93_init(adapter.eeprom, config, words.data());
}

DriverWrites driver_writes(const json& driver, const std::string& where) {
    if (!driver.contains("writes")) return DriverWrites::Take;
    const json& writes = driver.at("writes");
    if (writes == "take") return DriverWrites::Take;
    if (writes == "refuse") return DriverWrites::Refuse;
    if (writes == "drop") return DriverWrites::Drop;
    fail(where + ".writes", "must be \"take\", \"refuse\" or \"drop\", not " + value_excerpt(writes));
}

void load_driver(Adapter& adapter, const json& driver, const std::string& where) {
    if (!driver.is_object()) fail(where, "must be an object ({} for a driver that takes every write)");
    require_known_keys(driver, {"writes", "keeps_checksum", "eeprom_bytes", "words_per_request"}, where);
    adapter.driver.present = true;
    adapter.driver.writes = driver_writes(driver, where);
    adapter.driver.keeps_checksum = optional_bool(driver, "keeps_checksum", false, where);
    if (driver.contains("eeprom_bytes"))
        adapter.driver.eeprom_bytes =
            static_cast<int64_t>(number_field(driver.at("eeprom_bytes"), 0, 0xFFFFFFFF, where));
    adapter.driver.words_per_request = static_cast<int>(optional_number(driver, "words_per_request", 0, 0, 256, where));
}

uint32_t default_bar_size(uint32_t bar) {
    if (bar == 0) return 0;
    return (bar & 1) ? DEFAULT_IO_BAR_SIZE : DEFAULT_MEMORY_BAR_SIZE;
}

void load_bars(PciFunction& function, const json& entry, bool adapter, const std::string& where) {
    if (entry.contains("bars")) {
        const json& bars = entry.at("bars");
        if (!bars.is_array() || bars.size() > BAR_COUNT) fail(where + ".bars", "must list up to six values");
        for (size_t i = 0; i < bars.size(); ++i) {
            function.space[4 + i] =
                static_cast<uint32_t>(number_field(bars[i], 0, 0xFFFFFFFF, where + ".bars[" + std::to_string(i) + "]"));
        }
    }
    for (int i = 0; i < BAR_COUNT; ++i) function.bar_size[i] = default_bar_size(function.space[4 + i]);
    if (adapter) {
        // The controller always implements its two windows, assigned or not.
        function.bar_size[0] = ADAPTER_MEMORY_SIZE;
        function.bar_size[1] = ADAPTER_IO_SIZE;
        function.space[5] |= 1;  // I/O space indicator
    }
}

PciFunction load_function(const json& entry, const std::string& where) {
    require_known_keys(entry,
                       {"bus", "device", "function", "vendor_id", "device_id", "class_code", "revision", "header_type",
                        "command", "status", "bars", "eeprom", "driver"},
                       where);
    PciFunction function;
    function.bus = static_cast<uint8_t>(optional_number(entry, "bus", 0, 0, 255, where));
    function.device = static_cast<uint8_t>(optional_number(entry, "device", 0, 0, 31, where));
    function.function = static_cast<uint8_t>(optional_number(entry, "function", 0, 0, 7, where));
    const uint64_t vendor = optional_number(entry, "vendor_id", 0xFFFF, 0, 0xFFFF, where);
    const uint64_t device = optional_number(entry, "device_id", 0xFFFF, 0, 0xFFFF, where);
    function.space[0] = static_cast<uint32_t>(vendor | (device << 16));
    const uint64_t command = optional_number(entry, "command", 0, 0, 0xFFFF, where);
    const uint64_t status = optional_number(entry, "status", 0, 0, 0xFFFF, where);
    function.space[1] = static_cast<uint32_t>(command | (status << 16));
    const uint64_t class_code = optional_number(entry, "class_code", 0, 0, 0xFFFFFF, where);
    const uint64_t revision = optional_number(entry, "revision", 0, 0, 0xFF, where);
    function.space[2] = static_cast<uint32_t>((class_code << 8) | revision);
    const uint64_t header = optional_number(entry, "header_type", 0, 0, 0xFF, where);
    function.space[3] = static_cast<uint32_t>(header << 16);
    load_bars(function, entry, entry.contains("eeprom"), where);
    return function;
}

// One address range a function decodes: a base address register that the
// firmware gave a non-zero base.
struct DecodedWindow {
    size_t function;  // index in "functions"
    bool adapter;     // an adapter's window, whose size is the controller's
    bool io;
    uint64_t base;
    uint64_t size;
};

std::vector<DecodedWindow> decoded_windows(const std::vector<PciFunction>& functions) {
    std::vector<DecodedWindow> windows;
    for (size_t f = 0; f < functions.size(); ++f) {
        for (int i = 0; i < BAR_COUNT; ++i) {
            const uint32_t bar = functions[f].bar(i);
            const bool io = bar & 1;
            const uint32_t base = bar & (io ? 0xFFFFFFFCu : 0xFFFFFFF0u);
            if (functions[f].bar_size[i] != 0 && base != 0) {
                windows.push_back({f, functions[f].adapter >= 0, io, base, functions[f].bar_size[i]});
            }
        }
    }
    return windows;
}

std::string window_text(const DecodedWindow& window) {
    return std::string(window.io ? "I/O" : "memory") + " window " + hex_text(window.base, 4) + "-" +
           hex_text(window.base + window.size - 1, 4);
}

bool starts_inside(const DecodedWindow& window, const DecodedWindow& adapter) {
    return window.base >= adapter.base && window.base < adapter.base + adapter.size;
}

// Whether two windows would both answer one address. Only an adapter's
// window is known to its end: another function's size is not in the file
// (a capture of a real PC holds the base only, and small windows lie close
// together there), so such a window clashes only when it starts inside an
// adapter's.
bool windows_clash(const DecodedWindow& mine, const DecodedWindow& theirs) {
    if (mine.function == theirs.function || mine.io != theirs.io) return false;
    if (mine.adapter && theirs.adapter)
        return mine.base < theirs.base + theirs.size && theirs.base < mine.base + mine.size;
    if (mine.adapter) return starts_inside(theirs, mine);
    if (theirs.adapter) return starts_inside(mine, theirs);
    return false;
}

// Two functions that decode one address would both answer it: every access
// there would reach the wrong card as well.
void refuse_shared_windows(const std::vector<PciFunction>& functions) {
    const std::vector<DecodedWindow> windows = decoded_windows(functions);
    for (size_t i = 0; i < windows.size(); ++i) {
        const DecodedWindow& mine = windows[i];
        for (size_t j = 0; j < i; ++j) {
            const DecodedWindow& theirs = windows[j];
            if (!windows_clash(mine, theirs)) continue;
            fail("functions[" + std::to_string(mine.function) + "]", window_text(mine) + " overlaps the " +
                                                                         window_text(theirs) + " of functions[" +
                                                                         std::to_string(theirs.function) + "]");
        }
    }
}

void load_timing(Machine& machine, const json& description) {
    if (!description.contains("timing")) return;
    const json& timing = description.at("timing");
    require_known_keys(timing, {"io_access_ns", "memory_access_ns", "spin_round_ns", "key_status_ns"}, "timing");
    Timing& t = machine.timing;
    t.io_access_ns = optional_number(timing, "io_access_ns", t.io_access_ns, 1, 1'000'000, "timing");
    t.memory_access_ns = optional_number(timing, "memory_access_ns", t.memory_access_ns, 1, 1'000'000, "timing");
    t.spin_round_ns = optional_number(timing, "spin_round_ns", t.spin_round_ns, 0, 1'000'000, "timing");
    t.key_status_ns = optional_number(timing, "key_status_ns", t.key_status_ns, 0, 1'000'000'000, "timing");
}

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int year, int month) {
    static const int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap_year(year) ? 29 : DAYS[month - 1];
}

void load_date(Machine& machine, const json& description) {
    if (!description.contains("date")) return;
    const json& date = description.at("date");
    int year = 0, month = 0, day = 0;
    char extra = 0;
    if (!date.is_string() ||
        std::sscanf(date.get<std::string>().c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &extra) != 3 ||
        year < 1980 || month < 1 || month > 12 || day < 1 || day > 31) {
        fail("date", "must be a date written YYYY-MM-DD");
    }
    // The address log dates a line with it: a day the calendar does not have
    // would go into the log.
    if (day > days_in_month(year, month)) fail("date", "there is no day " + value_excerpt(date));
    machine.date = {year, month, day};
}

}  // namespace

Machine machine_from_json(const json& description, const std::string& base_directory) {
    require_known_keys(
        description, {"pci_mechanisms", "bios32", "bios32_headers", "functions", "timing", "pit_phase_clocks", "date"},
        "machine");
    Machine machine;
    load_mechanisms(machine, description);
    load_bios32(machine, description);
    load_timing(machine, description);
    load_date(machine, description);
    machine.pit.phase_clocks = optional_number(description, "pit_phase_clocks", 0, 0, 32767, "machine");
    if (!description.contains("functions") || !description.at("functions").is_array())
        fail("functions", "must be a list");
    const json& functions = description.at("functions");
    std::set<std::tuple<int, int, int>> locations;
    for (size_t i = 0; i < functions.size(); ++i) {
        const std::string where = "functions[" + std::to_string(i) + "]";
        PciFunction function = load_function(functions[i], where);
        if (!locations.insert({function.bus, function.device, function.function}).second) {
            fail(where, "two functions at bus " + std::to_string(function.bus) + ", device " +
                            std::to_string(function.device) + ", function " + std::to_string(function.function));
        }
        if (functions[i].contains("eeprom")) {
            function.adapter = static_cast<int>(machine.adapters.size());
            machine.adapters.emplace_back();
            load_eeprom(machine.adapters.back(), functions[i].at("eeprom"), base_directory, where + ".eeprom");
            if (functions[i].contains("driver"))
                load_driver(machine.adapters.back(), functions[i].at("driver"), where + ".driver");
        } else if (functions[i].contains("driver")) {
            fail(where + ".driver", "only an adapter (a function with \"eeprom\") has a network driver");
        }
        machine.functions.push_back(function);
    }
    refuse_shared_windows(machine.functions);
    return machine;
}

std::vector<std::string> machine_dump_files(const json& description, const std::string& base_directory) {
    std::vector<std::string> files;
    if (!description.contains("functions") || !description.at("functions").is_array()) return files;
    for (const json& function : description.at("functions")) {
        if (!function.is_object() || !function.contains("eeprom") || !function.at("eeprom").is_object()) continue;
        const json& eeprom = function.at("eeprom");
        if (eeprom.contains("dump_file") && eeprom.at("dump_file").is_string()) {
            files.push_back(directory_join(base_directory, eeprom.at("dump_file").get<std::string>()));
        }
    }
    return files;
}

json machine_state_to_json(const json& description, const Machine& machine) {
    json state = description;
    json& functions = state["functions"];
    for (size_t i = 0; i < machine.functions.size() && i < functions.size(); ++i) {
        const PciFunction& function = machine.functions[i];
        functions[i]["command"] = hex_text(function.command(), 4);
        if (function.adapter < 0) continue;
        const Eeprom93& chip = machine.adapters[function.adapter].eeprom;
        json words = json::array();
        for (int w = 0; w < chip.config.words; ++w) words.push_back(hex_text(chip.words[w], 4));
        json& eeprom = functions[i]["eeprom"];
        eeprom.erase("dump_file");
        eeprom["words"] = words;
    }
    return state;
}

}  // namespace vpc
