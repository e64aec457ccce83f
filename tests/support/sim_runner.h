// Running keston-sim as the user would, on a machine file in a fresh folder.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "process.h"
#include "temp_dir.h"

namespace testing_support {

// The utility's first lines, as every run prints them.
extern const std::string BANNER;
extern const std::string NO_ADAPTER;
extern const std::string TABLE_HEAD;

class SimRunner {
   public:
    // Runs with the machine saved as machine.json in the folder (written back there).
    ProcessResult run(const nlohmann::json& machine, const std::vector<std::string>& args,
                      const std::optional<std::string>& input = std::nullopt,
                      std::optional<size_t> file_size_limit = std::nullopt);
    // Runs keston-sim with exactly these arguments in the folder.
    ProcessResult run_raw(const std::vector<std::string>& args, const std::optional<std::string>& input = std::nullopt,
                          std::optional<size_t> file_size_limit = std::nullopt);
    // The machine file as the last run left it.
    nlohmann::json machine() const;
    const TempDir& dir() const { return dir_; }

   private:
    TempDir dir_;
};

}  // namespace testing_support
