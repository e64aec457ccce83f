# The static 32-bit keston and keston-scan (i686), for the PCs old enough to
# carry these cards that run a 32-bit Linux. They are built from the same
# sources in a build of their own, build/i686 (its programs in build/i686/bin),
# with the toolchain file beside this one, whenever a compiler for static
# i686 programs is there: Debian's i686-linux-gnu-g++, or g++ -m32
# (g++-multilib). KESTON_I686: AUTO builds them when it can, ON insists, OFF
# leaves them out.
set(KESTON_I686 AUTO CACHE STRING "Build the static 32-bit keston and keston-scan (AUTO, ON, OFF)")
set_property(CACHE KESTON_I686 PROPERTY STRINGS AUTO ON OFF)

set(KESTON_I686_BUILD_DIR ${CMAKE_BINARY_DIR}/i686)
set(KESTON_I686_TOOLCHAIN ${CMAKE_CURRENT_LIST_DIR}/i686-linux-gnu.cmake)

# Builds a static program that asks for I/O ports, as keston does, in a small
# project of its own, so that the toolchain file chooses the compiler.
function(keston_i686_compiler_works result)
  set(probe ${CMAKE_BINARY_DIR}/i686-probe)
  file(WRITE ${probe}/CMakeLists.txt
    "cmake_minimum_required(VERSION 3.20)\nproject(probe CXX)\nadd_executable(probe probe.cpp)\n"
    "target_link_options(probe PRIVATE -static)\n")
  file(WRITE ${probe}/probe.cpp
    "#include <sys/io.h>\n#include <cstdio>\nstatic_assert(sizeof(void*) == 4);\n"
    "int main() { std::puts(\"\"); return ioperm(0, 0, 0); }\n")
  set(works OFF)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${probe} -B ${probe}/build -G ${CMAKE_GENERATOR}
      -DCMAKE_TOOLCHAIN_FILE=${KESTON_I686_TOOLCHAIN}
    RESULT_VARIABLE configured OUTPUT_QUIET ERROR_QUIET)
  if(configured EQUAL 0)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${probe}/build RESULT_VARIABLE built OUTPUT_QUIET ERROR_QUIET)
    if(built EQUAL 0)
      set(works ON)
    endif()
  endif()
  set(${result} ${works} PARENT_SCOPE)
endfunction()

set(KESTON_I686_BUILT OFF)
if(NOT KESTON_I686 STREQUAL "OFF")
  set(why)
  if(KESTON_SANITIZE)
    set(why "a sanitizer build")  # the sanitizers' runtimes cannot be linked statically
  elseif(CMAKE_CROSSCOMPILING OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux"
         OR NOT CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$")
    set(why "not an x86-64 Linux host")
  else()
    if(NOT KESTON_I686_COMPILER_WORKS)
      keston_i686_compiler_works(works)
      set(KESTON_I686_COMPILER_WORKS ${works} CACHE INTERNAL "A static i686 program builds")
    endif()
    if(NOT KESTON_I686_COMPILER_WORKS)
      set(why "no compiler for static i686 programs (install g++-multilib or g++-i686-linux-gnu)")
    endif()
  endif()
  if(why)
    if(KESTON_I686 STREQUAL "ON")
      message(FATAL_ERROR "keston: the 32-bit build cannot be made: ${why}")
    endif()
    message(STATUS "keston: the 32-bit build is left out: ${why}")
  else()
    # Its unit tests need GoogleTest built for i686, from the sources that
    # Debian's libgtest-dev ships.
    set(KESTON_I686_TESTS OFF)
    if(KESTON_TESTS AND EXISTS /usr/src/googletest/CMakeLists.txt)
      set(KESTON_I686_TESTS ON)
    endif()
    include(ExternalProject)
    ExternalProject_Add(keston_i686
      SOURCE_DIR ${PROJECT_SOURCE_DIR}
      BINARY_DIR ${KESTON_I686_BUILD_DIR}
      CMAKE_ARGS
        -DCMAKE_TOOLCHAIN_FILE=${KESTON_I686_TOOLCHAIN}
        -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
        -DKESTON_VENDOR_ID=${KESTON_VENDOR_ID}
        -DKESTON_DEVICE_ID=${KESTON_DEVICE_ID}
        -DKESTON_I686=OFF
        -DKESTON_WERROR=${KESTON_WERROR}
        -DKESTON_BENCHMARKS=OFF
        -DKESTON_TESTS=${KESTON_I686_TESTS}
      BUILD_COMMAND ${CMAKE_COMMAND} --build ${KESTON_I686_BUILD_DIR} -j2 --target keston keston-scan
      INSTALL_COMMAND ""
      BUILD_ALWAYS ON
      BUILD_BYPRODUCTS ${KESTON_I686_BUILD_DIR}/bin/keston ${KESTON_I686_BUILD_DIR}/bin/keston-scan)
    set(KESTON_I686_BUILT ON)
    find_program(KESTON_QEMU_I386 NAMES qemu-i386 qemu-i386-static)
    set(KESTON_I686_KESTON ${KESTON_I686_BUILD_DIR}/bin/keston)
    set(KESTON_I686_KESTON_SCAN ${KESTON_I686_BUILD_DIR}/bin/keston-scan)
    message(STATUS "keston: the static 32-bit keston and keston-scan are built in ${KESTON_I686_BUILD_DIR}/bin")
  endif()
endif()
