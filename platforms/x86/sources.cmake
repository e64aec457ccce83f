# The PC pieces that several backends share, each list named where it is
# used: the search for the BIOS32 service directory (DOS, Linux, the virtual
# PC), the 8254 counter read (DOS, the virtual PC) and the port instructions
# of a program that owns the processor (DOS, UEFI).
set(KESTON_X86_BIOS32_SOURCES ${CMAKE_CURRENT_LIST_DIR}/bios32.cpp)
set(KESTON_X86_PIT_SOURCES ${CMAKE_CURRENT_LIST_DIR}/pc_pit.cpp)
set(KESTON_X86_PORT_SOURCES ${CMAKE_CURRENT_LIST_DIR}/direct_ports.cpp)
