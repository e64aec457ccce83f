# The stubs of the platform concerns a backend may not have, each list named
# after what it stands in for: network drivers that offer an adapter's EEPROM,
# and configuration space through the system (DOS, UEFI, the virtual PC, a
# machine without hardware).
set(KESTON_NO_EEPROM_DRIVER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/no_eeprom_driver.cpp)
set(KESTON_NO_SYSTEM_PCI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/no_system_pci.cpp)
