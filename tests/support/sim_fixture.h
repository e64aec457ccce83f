// Runs core functions in-process on a virtual PC built from a machine
// description, with a log of every bus access.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "sim/vpc/machine.h"

class SimFixture : public ::testing::Test {
   protected:
    // Builds the machine, attaches it and clears the core's state of a run.
    void load(const nlohmann::json& description);
    void TearDown() override;

    // The logged accesses of one kind at one port or address.
    std::vector<vpc::BusEvent> events_at(vpc::BusEvent::Kind kind, uint32_t address) const;
    // Logged port writes, in order, to any of the configuration ports.
    std::vector<vpc::BusEvent> config_port_writes() const;

    vpc::Machine machine;
    std::vector<vpc::BusEvent> log;
};
