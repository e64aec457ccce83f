# Included by the main build: builds KESTON.EFI and KTEST.EFI from this
# project into efi/ of the build tree whenever the main build builds, when
# clang, lld-link and the gnu-efi headers are there. Leaves KESTON_EFI_BUILD
# (that folder) for the tests, or KESTON_EFI_MISSING (what is missing) when
# the programs are not built.
option(KESTON_EFI "Build KESTON.EFI when clang, lld-link and the gnu-efi headers are there" ON)
set(KESTON_EFI_BUILD ${CMAKE_BINARY_DIR}/efi)
set(KESTON_EFI_MISSING "")
if(NOT KESTON_EFI)
  set(KESTON_EFI_MISSING "KESTON_EFI is OFF")
  return()
endif()

find_program(KESTON_EFI_CLANG clang)
find_program(KESTON_EFI_CLANGXX clang++)
find_program(KESTON_EFI_LLD_LINK NAMES lld-link lld-link-14)
find_file(KESTON_EFI_HEADERS efi.h PATHS /usr/include/efi NO_DEFAULT_PATH)
foreach(tool KESTON_EFI_CLANG KESTON_EFI_CLANGXX KESTON_EFI_LLD_LINK KESTON_EFI_HEADERS)
  if(NOT ${tool})
    string(REPLACE "KESTON_EFI_" "" what ${tool})
    string(TOLOWER ${what} what)
    list(APPEND KESTON_EFI_MISSING ${what})
  endif()
endforeach()
if(KESTON_EFI_MISSING)
  list(JOIN KESTON_EFI_MISSING ", " KESTON_EFI_MISSING)
  set(KESTON_EFI_MISSING "no ${KESTON_EFI_MISSING}: install the Debian packages clang, lld and gnu-efi")
  message(STATUS "KESTON.EFI is not built: ${KESTON_EFI_MISSING}")
  return()
endif()

keston_firmware_build(keston_efi ${CMAKE_CURRENT_LIST_DIR} ${KESTON_EFI_BUILD}
  ${KESTON_EFI_BUILD}/KESTON.EFI ${KESTON_EFI_BUILD}/KTEST.EFI)
