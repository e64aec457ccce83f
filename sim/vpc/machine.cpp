#include "sim/vpc/machine.h"

namespace vpc {
namespace {

constexpr uint16_t PORT_PIT_CHANNEL0 = 0x40;
constexpr uint16_t PORT_PIT_COMMAND = 0x43;
constexpr uint16_t PORT_CONFIG_ADDRESS = 0xCF8;
constexpr uint16_t PORT_CONFIG_FORWARD = 0xCFA;
constexpr uint16_t PORT_CONFIG_DATA = 0xCFC;
constexpr uint16_t PORT_MECH2_WINDOW = 0xC000;
constexpr uint16_t PORT_MECH2_WINDOW_END = 0xCFFF;
constexpr uint32_t CONFIG_ENABLE = 0x80000000;
constexpr uint32_t INTERRUPT_TABLE_END = 0x500;  // vectors and BIOS data area
constexpr int IO_BAR = 1;
constexpr int MEMORY_BAR = 0;

uint32_t all_ones(int bytes) { return bytes == 4 ? 0xFFFFFFFFu : (1u << (8 * bytes)) - 1; }

bool is_dma_port(uint16_t port) { return port <= 0x1F || (port >= 0xC0 && port <= 0xDF); }

struct ConfigTarget {
    PciFunction* function;
    uint8_t reg;  // byte offset of the access
};

ConfigTarget mechanism1_target(Machine& machine, uint16_t port) {
    const uint32_t address = machine.chipset.config_address;
    if (!(address & CONFIG_ENABLE)) return {nullptr, 0};
    const int bus = (address >> 16) & 0xFF;
    const int device = (address >> 11) & 0x1F;
    const int function = (address >> 8) & 0x7;
    const uint8_t reg = static_cast<uint8_t>((address & 0xFC) | (port - PORT_CONFIG_DATA));
    return {machine_find_function(machine, bus, device, function), reg};
}

ConfigTarget mechanism2_target(Machine& machine, uint16_t port) {
    const uint8_t enable = machine.chipset.enable_register;
    if ((enable >> 4) == 0) return {nullptr, 0};  // key 0: the window is closed
    const int device = (port >> 8) & 0xF;
    const int function = (enable >> 1) & 0x7;
    return {machine_find_function(machine, machine.chipset.forward_register, device, function),
            static_cast<uint8_t>(port & 0xFF)};
}

uint32_t config_read(const ConfigTarget& target, int bytes) {
    if (target.function == nullptr) return all_ones(bytes);
    const uint32_t dword = pci_function_read(*target.function, target.reg & 0xFC);
    const uint32_t value = dword >> (8 * (target.reg & 3));
    return value & all_ones(bytes);
}

void config_write(const ConfigTarget& target, int bytes, uint32_t value) {
    if (target.function == nullptr) return;
    const uint8_t aligned = target.reg & 0xFC;
    const uint32_t shift = 8u * (target.reg & 3u);
    const uint32_t mask = all_ones(bytes) << shift;
    const uint32_t old = pci_function_read(*target.function, aligned);
    pci_function_write(*target.function, aligned, (old & ~mask) | ((value << shift) & mask));
}

// The adapter whose enabled window holds `address`, and the offset in it.
struct WindowHit {
    int adapter;
    uint32_t offset;
};

WindowHit find_window(Machine& machine, uint32_t address, Window window) {
    for (const PciFunction& function : machine.functions) {
        if (function.adapter < 0) continue;
        const bool enabled = window == Window::Io ? function.io_enabled() : function.memory_enabled();
        if (!enabled) continue;
        const int index = window == Window::Io ? IO_BAR : MEMORY_BAR;
        const uint32_t size = window == Window::Io ? ADAPTER_IO_SIZE : ADAPTER_MEMORY_SIZE;
        const uint32_t base = function.bar(index) & (window == Window::Io ? 0xFFFFFFFC : 0xFFFFFFF0);
        if (base == 0) continue;
        if (address >= base && address - base < size) return {function.adapter, address - base};
    }
    return {-1, 0};
}

void notify_control(Machine& machine, int adapter, uint32_t control) {
    if (machine.observer.notify) machine.observer.notify(machine.observer.context, adapter, machine.now_ns, control);
}

uint32_t window_read(Machine& machine, const WindowHit& hit, Window window, int bytes) {
    Adapter& adapter = machine.adapters[hit.adapter];
    const uint64_t reads_before = adapter.stats.control_reads;
    const uint32_t value = adapter_read(adapter, machine.now_ns, window, hit.offset, bytes);
    if (adapter.stats.control_reads != reads_before) {
        notify_control(machine, hit.adapter, adapter_control_peek(adapter, machine.now_ns));
    }
    return value;
}

void window_write(Machine& machine, const WindowHit& hit, Window window, int bytes, uint32_t value) {
    Adapter& adapter = machine.adapters[hit.adapter];
    const uint64_t writes_before = adapter.stats.control_writes;
    adapter_write(adapter, machine.now_ns, window, hit.offset, bytes, value);
    if (adapter.stats.control_writes != writes_before) {
        notify_control(machine, hit.adapter, adapter_control_peek(adapter, machine.now_ns));
    }
}

bool config_address_port(const Machine& machine, uint16_t port, int bytes) {
    return port == PORT_CONFIG_ADDRESS && bytes == 4 && machine.chipset.mechanism1;
}
bool enable_register_port(const Machine& machine, uint16_t port, int bytes) {
    return port == PORT_CONFIG_ADDRESS && bytes == 1 && machine.chipset.mechanism2;
}
bool forward_register_port(const Machine& machine, uint16_t port, int bytes) {
    return port == PORT_CONFIG_FORWARD && bytes == 1 && machine.chipset.mechanism2;
}
bool config_data_port(const Machine& machine, uint16_t port) {
    return machine.chipset.mechanism1 && port >= PORT_CONFIG_DATA && port <= PORT_CONFIG_DATA + 3;
}
bool mechanism2_window_port(const Machine& machine, uint16_t port) {
    return machine.chipset.mechanism2 && port >= PORT_MECH2_WINDOW && port <= PORT_MECH2_WINDOW_END;
}

uint32_t port_read_at(Machine& machine, uint16_t port, int bytes) {
    if (is_dma_port(port)) ++machine.stats.stray_accesses;
    if (port == PORT_PIT_CHANNEL0 && bytes == 1) return pit_read_channel0(machine.pit, machine.now_ns);
    if (config_address_port(machine, port, bytes)) return machine.chipset.config_address;
    if (enable_register_port(machine, port, bytes)) return machine.chipset.enable_register;
    if (forward_register_port(machine, port, bytes)) return machine.chipset.forward_register;
    if (config_data_port(machine, port)) return config_read(mechanism1_target(machine, port), bytes);
    if (mechanism2_window_port(machine, port)) return config_read(mechanism2_target(machine, port), bytes);
    const WindowHit hit = find_window(machine, port, Window::Io);
    if (hit.adapter >= 0) return window_read(machine, hit, Window::Io, bytes);
    return all_ones(bytes);
}

void port_write_at(Machine& machine, uint16_t port, int bytes, uint32_t value) {
    if (is_dma_port(port)) ++machine.stats.stray_accesses;
    if (port == PORT_PIT_COMMAND && bytes == 1) {
        pit_write_command(machine.pit, machine.now_ns, static_cast<uint8_t>(value));
    } else if (config_address_port(machine, port, bytes)) {
        machine.chipset.config_address = value & 0x80FFFFFC;
    } else if (enable_register_port(machine, port, bytes)) {
        machine.chipset.enable_register = static_cast<uint8_t>(value);
    } else if (forward_register_port(machine, port, bytes)) {
        machine.chipset.forward_register = static_cast<uint8_t>(value);
    } else if (config_data_port(machine, port)) {
        config_write(mechanism1_target(machine, port), bytes, value);
    } else if (mechanism2_window_port(machine, port)) {
        config_write(mechanism2_target(machine, port), bytes, value);
    } else {
        const WindowHit hit = find_window(machine, port, Window::Io);
        if (hit.adapter >= 0) window_write(machine, hit, Window::Io, bytes, value);
    }
}

}  // namespace

PciFunction* machine_find_function(Machine& machine, int bus, int device, int function) {
    for (PciFunction& candidate : machine.functions) {
        if (candidate.bus == bus && candidate.device == device && candidate.function == function) return &candidate;
    }
    return nullptr;
}

static void log_event(Machine& machine, BusEvent::Kind kind, uint32_t address, int bytes, uint32_t value) {
    if (machine.bus_log != nullptr) machine.bus_log->push_back({kind, address, bytes, value});
}

uint32_t machine_port_read(Machine& machine, uint16_t port, int bytes) {
    ++machine.stats.port_reads;
    const uint32_t value = port_read_at(machine, port, bytes);
    log_event(machine, BusEvent::PortRead, port, bytes, value);
    machine.now_ns += machine.timing.io_access_ns;
    return value;
}

void machine_port_write(Machine& machine, uint16_t port, int bytes, uint32_t value) {
    ++machine.stats.port_writes;
    log_event(machine, BusEvent::PortWrite, port, bytes, value & all_ones(bytes));
    port_write_at(machine, port, bytes, value & all_ones(bytes));
    machine.now_ns += machine.timing.io_access_ns;
}

uint32_t machine_memory_read(Machine& machine, uint32_t address, int bytes) {
    ++machine.stats.memory_reads;
    uint32_t value = all_ones(bytes);
    if (address < INTERRUPT_TABLE_END) ++machine.stats.stray_accesses;
    if (address >= BIOS_AREA_BASE && address - BIOS_AREA_BASE + static_cast<uint32_t>(bytes) <= BIOS_AREA_SIZE) {
        value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= static_cast<uint32_t>(machine.bios[address - BIOS_AREA_BASE + i]) << (8 * i);
    } else {
        const WindowHit hit = find_window(machine, address, Window::Memory);
        if (hit.adapter >= 0) value = window_read(machine, hit, Window::Memory, bytes);
    }
    log_event(machine, BusEvent::MemoryRead, address, bytes, value);
    machine.now_ns += machine.timing.memory_access_ns;
    return value;
}

void machine_memory_write(Machine& machine, uint32_t address, int bytes, uint32_t value) {
    ++machine.stats.memory_writes;
    log_event(machine, BusEvent::MemoryWrite, address, bytes, value & all_ones(bytes));
    if (address < INTERRUPT_TABLE_END) ++machine.stats.stray_accesses;
    const WindowHit hit = find_window(machine, address, Window::Memory);
    if (hit.adapter >= 0) window_write(machine, hit, Window::Memory, bytes, value & all_ones(bytes));
    machine.now_ns += machine.timing.memory_access_ns;
}

}  // namespace vpc
