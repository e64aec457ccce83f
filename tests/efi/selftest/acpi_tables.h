// The firmware's ACPI tables, read through the backend's physical-memory
// access: the root pointer the firmware's configuration table gives, the
// root table, and the fixed table (FADT) with the power-management timer.
#pragma once

#include <stdint.h>

struct AcpiTables {
    uint32_t root_pointer;  // 0 when the firmware gives none below 4 GiB
    uint32_t fadt;          // 0 when not found
    // The power-management timer: a 3.579545 MHz counter of 24 or 32 bits
    // at an I/O port, three ticks per 8254 clock.
    uint16_t pm_timer_port;
    uint32_t pm_timer_mask;
};

AcpiTables acpi_tables_find();
// The bytes at `address` are the four letters (a table signature).
bool acpi_signature_at(uint32_t address, const char* letters);
