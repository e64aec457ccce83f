#include "sim_runner.h"

namespace testing_support {

const std::string BANNER =
    "\n[KESTON ver 3.19 QX] - Halden HX7310QX Fast Ethernet Controller EEPROM Utility\n"
    "Copyright (c) Halden Networks. For service and production use.\n";
const std::string NO_ADAPTER = "\n\nERROR: No NIC Found in System.";
const std::string TABLE_HEAD =
    "\nNIC Bus Dev Vendor-Device  Network Address   PWA Number  Size Checksum"
    "\n=== === === ============= ================= ============ ==== ========";

ProcessResult SimRunner::run(const nlohmann::json& machine, const std::vector<std::string>& args,
                             const std::optional<std::string>& input, std::optional<size_t> file_size_limit) {
    dir_.write("machine.json", machine.dump(2));
    std::vector<std::string> all = {"--machine", dir_.file("machine.json"), "--"};
    all.insert(all.end(), args.begin(), args.end());
    return run_raw(all, input, file_size_limit);
}

ProcessResult SimRunner::run_raw(const std::vector<std::string>& args, const std::optional<std::string>& input,
                                 std::optional<size_t> file_size_limit) {
    return run_process(KESTON_SIM_PATH, args, input, dir_.path().string(), file_size_limit);
}

nlohmann::json SimRunner::machine() const { return nlohmann::json::parse(dir_.read("machine.json")); }

}  // namespace testing_support
