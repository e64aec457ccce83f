# The DOS backend and runtime, for the DOS project and for the host tests of
# the start-up's argument list and environment lookup, which are plain C++.
include(${CMAKE_CURRENT_LIST_DIR}/../freestanding/sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../stubs/sources.cmake)
file(GLOB KESTON_DOS_PLATFORM_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
# Neither system has network drivers for the adapter, and the program reaches
# the configuration ports itself.
list(APPEND KESTON_DOS_PLATFORM_SOURCES ${KESTON_NO_EEPROM_DRIVER_SOURCES} ${KESTON_NO_SYSTEM_PCI_SOURCES})
set(KESTON_DOS_RUNTIME_DIR ${CMAKE_CURRENT_LIST_DIR}/runtime)
# The start-up goes first: it is the program's entry.
set(KESTON_DOS_RUNTIME_SOURCES)
foreach(file start.S command_tail.cpp dos_services.cpp entry.cpp environment.cpp)
  list(APPEND KESTON_DOS_RUNTIME_SOURCES ${KESTON_DOS_RUNTIME_DIR}/${file})
endforeach()
set(KESTON_DOS_PORTABLE_RUNTIME_SOURCES ${KESTON_DOS_RUNTIME_SOURCES})
list(FILTER KESTON_DOS_PORTABLE_RUNTIME_SOURCES INCLUDE REGEX "/(command_tail|environment)\\.cpp$")
list(APPEND KESTON_DOS_RUNTIME_SOURCES ${KESTON_FREESTANDING_SOURCES})
