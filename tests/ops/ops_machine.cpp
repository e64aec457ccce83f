#include "ops_machine.h"

#include <filesystem>

namespace ops_test {

using nlohmann::json;
using namespace testing_support;

namespace {

constexpr int FIRST_DEVICE = 3;
constexpr uint32_t FIRST_IO_BASE = 0xE000;
constexpr uint32_t IO_BASE_STEP = 0x100;

}  // namespace

std::string after_table(const std::string& out) {
    const size_t rule = out.find("\n=== ===");
    const size_t end = rule == std::string::npos ? std::string::npos : out.find("\n\n", rule);
    return end == std::string::npos ? "<no adapter table>" + out : out.substr(end + 2);
}

std::string report_line(const std::string& report, int adapter_number) {
    const std::string start = "adapter " + std::to_string(adapter_number) + " ";
    const size_t at = report.find(start);
    if (at == std::string::npos) return "<no report line>";
    const size_t reads = report.find(": ", at);
    const size_t end = report.find_first_of(",\n", report.find("writes", reads));
    return report.substr(reads + 2, end - reads - 2);
}

std::string mac_text(const Words& words) {
    std::string text;
    for (int k = 0; k < 3; ++k) {
        text += hex(words[k] & 0xFF, 2).substr(2) + hex(words[k] >> 8, 2).substr(2);
    }
    return text;
}

Words example_card() {
    Words words(64, 0);
    words[0] = 0xAB02;
    words[1] = 0x4D3C;
    words[2] = 0x6F5E;
    words[0x0A] = 0x0020;
    fix_checksum(words);
    return words;
}

OpsMachine::OpsMachine() : machine_(machine_json()) { machine_["date"] = FIXED_DATE; }

void OpsMachine::add_adapter(const Words& words) {
    const int slot = static_cast<int>(adapter_functions_.size());
    adapter_functions_.push_back(machine_["functions"].size());
    machine_["functions"].push_back(
        adapter_function(0, FIRST_DEVICE + slot, 0, words, FIRST_IO_BASE + IO_BASE_STEP * static_cast<uint32_t>(slot)));
}

void OpsMachine::add_adapter_without_window() {
    const int slot = static_cast<int>(adapter_functions_.size());
    adapter_functions_.push_back(machine_["functions"].size());
    machine_["functions"].push_back(adapter_function(0, FIRST_DEVICE + slot, 0, valid_image(64), 0));
}

void OpsMachine::set_fault(int slot, const std::string& name, const json& value) {
    machine_["functions"][adapter_functions_.at(static_cast<size_t>(slot))]["eeprom"]["faults"][name] = value;
}

void OpsMachine::set_driver(int slot, const json& driver) {
    machine_["functions"][adapter_functions_.at(static_cast<size_t>(slot))]["driver"] = driver;
}

const ProcessResult& OpsMachine::run(const std::vector<std::string>& args, std::optional<size_t> file_size_limit) {
    result_ = sim_.run(machine_, args, std::nullopt, file_size_limit);
    machine_ = sim_.machine();
    return result_;
}

const ProcessResult& OpsMachine::run_with_report(const std::vector<std::string>& args) {
    sim_.dir().write("machine.json", machine_.dump(2));
    std::vector<std::string> all = {"--machine", sim_.dir().file("machine.json"), "--report", "--"};
    all.insert(all.end(), args.begin(), args.end());
    result_ = sim_.run_raw(all);
    machine_ = sim_.machine();
    return result_;
}

Words OpsMachine::words(int slot) const {
    return eeprom_words(machine_, adapter_functions_.at(static_cast<size_t>(slot)));
}

bool OpsMachine::exists(const std::string& name) const { return std::filesystem::exists(sim_.dir().path() / name); }

}  // namespace ops_test
