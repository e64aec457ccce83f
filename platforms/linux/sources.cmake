# The Linux backend for real hardware on an x86 processor.
include(${CMAKE_CURRENT_LIST_DIR}/../x86/sources.cmake)
set(KESTON_LINUX_SOURCES)
foreach(file clock driver_eeprom eeprom_paths ethtool_eeprom hardware_access kernel_driver lockdown pci_presence
    phys_mem port_grant ports process refusal run_lock stderr_text sysfs_config timer timer_counter)
  list(APPEND KESTON_LINUX_SOURCES ${CMAKE_CURRENT_LIST_DIR}/${file}.cpp)
endforeach()
list(APPEND KESTON_LINUX_SOURCES ${KESTON_X86_BIOS32_SOURCES})
