#include "programs/keston-sim/machine_store.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "programs/keston-sim/sim_options.h"
#include "sim/vpc/machine_file.h"

namespace vpc {
namespace {

std::string directory_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string machine_text(const nlohmann::json& description) { return description.dump(2) + "\n"; }

}  // namespace

std::string default_machine_text() { return machine_text(default_machine_json()); }

int load_machine(const std::string& path, LoadedMachine& loaded, std::string& error) {
    loaded.path = path;
    if (path.empty()) {
        loaded.description = default_machine_json();
    } else {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            error = path + ": cannot read the machine file (" + std::strerror(errno) + ")";
            return EX_NO_INPUT;
        }
        std::stringstream text;
        text << in.rdbuf();
        try {
            loaded.description = nlohmann::json::parse(text.str());
        } catch (const nlohmann::json::exception& e) {
            error = path + ": not valid JSON: " + e.what();
            return EX_DATA_ERROR;
        }
    }
    try {
        loaded.machine = machine_from_json(loaded.description, directory_of(path));
    } catch (const MachineFileError& e) {
        error = (path.empty() ? std::string("built-in machine") : path) + ": " + e.what();
        return EX_DATA_ERROR;
    }
    return 0;
}

bool store_machine(const LoadedMachine& loaded, std::string& error) {
    const nlohmann::json state = machine_state_to_json(loaded.description, loaded.machine);
    if (state == loaded.description) return true;
    const std::string temporary = loaded.path + ".tmp." + std::to_string(getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << machine_text(state);
        out.flush();
        if (!out) {
            std::remove(temporary.c_str());
            error = temporary + ": cannot write the machine's new state";
            return false;
        }
    }
    if (std::rename(temporary.c_str(), loaded.path.c_str()) != 0) {
        error = loaded.path + ": cannot replace the machine file (" + std::strerror(errno) + ")";
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace vpc
