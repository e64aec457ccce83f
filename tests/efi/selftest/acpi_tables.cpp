#include "acpi_tables.h"

#include "platform/platform.h"
#include "platforms/efi/runtime/efi_services.h"

namespace {

// The configuration-table GUIDs of the ACPI 2.0 and 1.0 root pointers, in
// memory order.
constexpr uint8_t ACPI20_GUID[16] = {0x71, 0xe8, 0x68, 0x88, 0xf1, 0xe4, 0xd3, 0x11,
                                     0xbc, 0x22, 0x00, 0x80, 0xc7, 0x3c, 0x88, 0x81};
constexpr uint8_t ACPI10_GUID[16] = {0x30, 0x2d, 0x9d, 0xeb, 0x88, 0x2d, 0xd3, 0x11,
                                     0x9a, 0x16, 0x00, 0x90, 0x27, 0x3f, 0xc1, 0x4d};
constexpr uint64_t FOUR_GIB = 0x100000000ull;
constexpr uint32_t ROOT_POINTER_REVISION = 15;
constexpr uint32_t ROOT_POINTER_RSDT = 16;
constexpr uint32_t ROOT_POINTER_XSDT = 24;
constexpr uint32_t TABLE_LENGTH = 4;
constexpr uint32_t TABLE_HEADER_SIZE = 36;
constexpr uint32_t FADT_PM_TIMER_BLOCK = 76;
constexpr uint32_t FADT_FLAGS = 112;
constexpr uint32_t FADT_TIMER_32_BITS = 1u << 8;

uint32_t find_in_root_table(uint32_t root, uint32_t entry_size, const char* signature) {
    const uint32_t length = phys_read32(root + TABLE_LENGTH);
    for (uint32_t at = root + TABLE_HEADER_SIZE; at + entry_size <= root + length; at += entry_size) {
        const uint32_t high = entry_size == 8 ? phys_read32(at + 4) : 0;
        const uint32_t table = phys_read32(at);
        if (high == 0 && acpi_signature_at(table, signature)) return table;
    }
    return 0;
}

}  // namespace

bool acpi_signature_at(uint32_t address, const char* letters) {
    for (uint32_t i = 0; i < 4; ++i) {
        if (phys_read8(address + i) != static_cast<uint8_t>(letters[i])) return false;
    }
    return true;
}

AcpiTables acpi_tables_find() {
    AcpiTables tables{};
    uint64_t root_pointer = efi_configuration_table(ACPI20_GUID);
    if (root_pointer == 0) root_pointer = efi_configuration_table(ACPI10_GUID);
    if (root_pointer == 0 || root_pointer >= FOUR_GIB) return tables;
    tables.root_pointer = static_cast<uint32_t>(root_pointer);
    const uint32_t xsdt = phys_read8(tables.root_pointer + ROOT_POINTER_REVISION) >= 2 &&
                                  phys_read32(tables.root_pointer + ROOT_POINTER_XSDT + 4) == 0
                              ? phys_read32(tables.root_pointer + ROOT_POINTER_XSDT)
                              : 0;
    if (xsdt != 0) tables.fadt = find_in_root_table(xsdt, 8, "FACP");
    if (tables.fadt == 0)
        tables.fadt = find_in_root_table(phys_read32(tables.root_pointer + ROOT_POINTER_RSDT), 4, "FACP");
    if (tables.fadt == 0) return tables;
    tables.pm_timer_port = static_cast<uint16_t>(phys_read32(tables.fadt + FADT_PM_TIMER_BLOCK));
    tables.pm_timer_mask = phys_read32(tables.fadt + FADT_FLAGS) & FADT_TIMER_32_BITS ? 0xFFFFFFFFu : 0x00FFFFFFu;
    return tables;
}
