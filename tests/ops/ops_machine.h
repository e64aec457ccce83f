// A virtual PC with adapters for the operations' tests, run through
// keston-sim in a fresh folder, and what the run left behind: the text the
// operations printed after the adapter table, the exit code, the EEPROM words
// and the files.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "machine_json.h"
#include "sim_runner.h"

namespace ops_test {

using Words = std::vector<uint16_t>;

constexpr const char* FIXED_DATE = "1999-06-15";

// The text of a run after the banner and the adapter table.
std::string after_table(const std::string& out);

// One adapter's line of the simulator's report: its control register reads
// and writes.
std::string report_line(const std::string& report, int adapter_number);

// The MAC address text of EEPROM words 0 to 2 (low byte first in each).
std::string mac_text(const Words& words);

// 64 words: MAC 02AB3C4D5E6F, 0x0020 in word 0x0A, checksum 0x52FE: the
// dump example's card.
Words example_card();

class OpsMachine : public ::testing::Test {
   protected:
    OpsMachine();

    // Adds an adapter in the next slot (bus 0, devices 3, 4, ...).
    void add_adapter(const Words& words);
    // An adapter whose firmware assigned no I/O window: listed with EEPROM size 0.
    void add_adapter_without_window();
    // Sets a fault of the virtual EEPROM of the adapter in `slot` (0-based).
    void set_fault(int slot, const std::string& name, const nlohmann::json& value);
    void set_date(const std::string& date) { machine_["date"] = date; }
    // Gives the adapter in `slot` a network driver (docs/machine-file.md).
    void set_driver(int slot, const nlohmann::json& driver);

    // Runs keston-sim with these arguments; the machine file is written back.
    // With a file size limit, no file can grow beyond that many bytes.
    const testing_support::ProcessResult& run(const std::vector<std::string>& args,
                                              std::optional<size_t> file_size_limit = std::nullopt);
    // The same with the simulator's report on standard error.
    const testing_support::ProcessResult& run_with_report(const std::vector<std::string>& args);

    std::string tail() const { return after_table(result_.out); }
    const testing_support::ProcessResult& result() const { return result_; }
    // The machine file as the last run left it.
    const nlohmann::json& machine() const { return machine_; }
    int exit_code() const { return result_.exit_code; }
    const std::string& err() const { return result_.err; }
    // The EEPROM words of the adapter in `slot` after the last run (before any).
    Words words(int slot) const;

    void write_file(const std::string& name, const std::string& bytes) const { sim_.dir().write(name, bytes); }
    std::string read_file(const std::string& name) const { return sim_.dir().read(name); }
    std::string path(const std::string& name) const { return sim_.dir().file(name); }
    const std::filesystem::path& folder() const { return sim_.dir().path(); }
    bool exists(const std::string& name) const;

   private:
    testing_support::SimRunner sim_;
    nlohmann::json machine_;
    std::vector<size_t> adapter_functions_;  // index in "functions" of each slot
    testing_support::ProcessResult result_;
};

}  // namespace ops_test
