// keston-sim's machine-file loader on arbitrary bytes: every input gives a
// machine or a clean error (an exit code of keston-sim's own and a short
// message), never a crash, a stray exception or a runaway recursion.
#include <stddef.h>
#include <stdint.h>

#include <string>

#include "programs/keston-sim/machine_store.h"
#include "programs/keston-sim/sim_options.h"
#include "sim/vpc/machine_file.h"

namespace {

// Longer than any message the loader builds around its short excerpts.
constexpr size_t MESSAGE_LIMIT = 1024;

void require(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    static vpc::LoadedMachine loaded;
    loaded = vpc::LoadedMachine{};
    std::string error;
    const int status = vpc::machine_from_text(text, "", loaded, error);
    if (status == 0) {
        require(error.empty());
        // What a run would write back must be a machine file again.
        vpc::LoadedMachine again;
        std::string again_error;
        const std::string state = vpc::machine_state_to_json(loaded.description, loaded.machine).dump(2);
        require(vpc::machine_from_text(state, "", again, again_error) == 0);
        return 0;
    }
    require(status == vpc::EX_DATA_ERROR);
    require(!error.empty() && error.size() <= MESSAGE_LIMIT);
    return 0;
}
