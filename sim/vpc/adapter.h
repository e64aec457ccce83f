// The controller's register block: a small I/O window on BAR 1 with the EEPROM
// control register as the byte at 0x0E, and a memory window on BAR 0 with the
// same register as the dword at 0x10. Registers other than the EEPROM control
// register keep what is written.
#pragma once

#include <array>
#include <cstdint>

#include "sim/eeprom93/eeprom93.h"

namespace vpc {

constexpr uint32_t ADAPTER_IO_SIZE = 0x20;
constexpr uint32_t ADAPTER_MEMORY_SIZE = 0x1000;
constexpr uint32_t ADAPTER_IO_CONTROL = 0x0E;      // byte wide
constexpr uint32_t ADAPTER_MEMORY_CONTROL = 0x10;  // dword wide

constexpr uint32_t EECTL_SK = 0x01;
constexpr uint32_t EECTL_CS = 0x02;
constexpr uint32_t EECTL_DI = 0x04;
constexpr uint32_t EECTL_DO = 0x08;

enum class Window { Io, Memory };

struct AdapterStats {
    uint64_t control_reads = 0;
    uint64_t control_writes = 0;
    uint64_t first_access_ns = 0;
    uint64_t last_access_ns = 0;
};

// What the network driver the machine gives an adapter does with a write
// request: take it, refuse it, or answer as if it took it and change nothing.
enum class DriverWrites { Take, Refuse, Drop };

// The network driver of an operating system that has the adapter, as the
// program meets it (platform/eeprom_driver.h): the run then moves the EEPROM
// words through the driver and never touches the register block.
struct NetDriver {
    bool present = false;
    DriverWrites writes = DriverWrites::Take;
    bool keeps_checksum = false;  // rewrites the last word after every write so that the words sum up again
    int64_t eeprom_bytes = -1;    // the length it reports; -1: the part's, 0 when there is no part
    int words_per_request = 0;    // the most it takes in one write request; 0: any number
    uint64_t read_requests = 0;
    uint64_t write_requests = 0;
    uint64_t words_written = 0;  // the words of the requests it took
};

struct Adapter {
    uint32_t control_latch = 0;  // what was last written; DO comes from the part
    std::array<uint8_t, ADAPTER_MEMORY_SIZE> registers{};
    bool has_eeprom = false;
    Eeprom93 eeprom{};
    AdapterStats stats;
    NetDriver driver;
};

// An access of `bytes` (1, 2 or 4) at `offset` into one window.
uint32_t adapter_read(Adapter& adapter, uint64_t now_ns, Window window, uint32_t offset, int bytes);
void adapter_write(Adapter& adapter, uint64_t now_ns, Window window, uint32_t offset, int bytes, uint32_t value);
// The pins the controller drives and the part's DO, as a read of the
// register shows them (the part checks when DO is read).
uint32_t adapter_control_value(Adapter& adapter, uint64_t now_ns);
// The same levels as an observer sees them, without the part taking it as a read.
uint32_t adapter_control_peek(const Adapter& adapter, uint64_t now_ns);

}  // namespace vpc
