#include "sim_fixture.h"

#include "nic/adapter.h"
#include "platforms/sim/session.h"
#include "sim/vpc/machine_file.h"

void SimFixture::load(const nlohmann::json& description) {
    machine = vpc::machine_from_json(description, "");
    log.clear();
    machine.bus_log = &log;
    vpc::session_attach(&machine);
    adapter_table = AdapterTable{};
}

void SimFixture::TearDown() { vpc::session_attach(nullptr); }

std::vector<vpc::BusEvent> SimFixture::events_at(vpc::BusEvent::Kind kind, uint32_t address) const {
    std::vector<vpc::BusEvent> found;
    for (const vpc::BusEvent& event : log) {
        if (event.kind == kind && event.address == address) found.push_back(event);
    }
    return found;
}

std::vector<vpc::BusEvent> SimFixture::config_port_writes() const {
    std::vector<vpc::BusEvent> found;
    for (const vpc::BusEvent& event : log) {
        const bool config_port =
            (event.address >= 0xCF8 && event.address <= 0xCFF) || (event.address >= 0xC000 && event.address <= 0xCFFF);
        if (event.kind == vpc::BusEvent::PortWrite && config_port) found.push_back(event);
    }
    return found;
}
