# The UEFI backend and runtime, for the UEFI project and for the host tests
# of the backend's name resolution and its command lines without a Shell,
# which are plain C++.
include(${CMAKE_CURRENT_LIST_DIR}/../freestanding/sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../stubs/sources.cmake)
file(GLOB KESTON_EFI_PLATFORM_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
# Neither system has network drivers for the adapter, and the program reaches
# the configuration ports itself.
list(APPEND KESTON_EFI_PLATFORM_SOURCES ${KESTON_NO_EEPROM_DRIVER_SOURCES} ${KESTON_NO_SYSTEM_PCI_SOURCES})
set(KESTON_EFI_PORTABLE_SOURCES)
foreach(file file_names command_line load_options command_file line_editor)
  list(APPEND KESTON_EFI_PORTABLE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/${file}.cpp)
endforeach()
# Only the runtime's C files see the UEFI definitions.
set(KESTON_EFI_RUNTIME_DIR ${CMAKE_CURRENT_LIST_DIR}/runtime)
file(GLOB KESTON_EFI_RUNTIME_SOURCES CONFIGURE_DEPENDS ${KESTON_EFI_RUNTIME_DIR}/*.c)
list(APPEND KESTON_EFI_RUNTIME_SOURCES ${KESTON_FREESTANDING_SOURCES})
