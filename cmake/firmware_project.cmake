# Included by the firmware projects (programs/keston-dos for DOS,
# programs/keston-efi for UEFI) after project(): what every program built
# for a firmware shares, and firmware_program(), the one recipe by which
# KESTON.COM, KESTON.EFI, their self-tests and the test programs are made.
#
# Sets KESTON_ROOT (the repository), the identity of the build, C++20, the
# smallest code unless a build type is given, the project's warnings as
# errors (KESTON_WERROR, which the main build passes on) and the core's
# sources (KESTON_CORE_SOURCES, KESTON_CORE_INCLUDE_DIR) and the lists of
# the shared PC pieces (platforms/x86/sources.cmake); a project includes its
# own backend's list (platforms/NAME/sources.cmake).
#
# firmware_program(NAME FILE SOURCE...) makes the program FILE in the build
# folder from the sources, the runtime and the core, and target NAME_image
# that builds it by default. How a runtime links is its own: the project
# defines firmware_link(NAME OUTPUT SOURCE...) before it names programs,
# which compiles the sources and adds the command that makes OUTPUT.
get_filename_component(KESTON_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
include(${KESTON_ROOT}/src/identity.cmake)
include(${KESTON_ROOT}/src/sources.cmake)
include(${KESTON_ROOT}/platforms/x86/sources.cmake)
include(${KESTON_ROOT}/cmake/warnings_as_errors.cmake)
add_compile_definitions(${KESTON_IDENTITY_DEFINITIONS})

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE MinSizeRel)
endif()

function(firmware_program name file)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${file})
  firmware_link(${name} ${output} ${ARGN})
  add_custom_target(${name}_image ALL DEPENDS ${output})
endfunction()
