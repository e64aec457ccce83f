# The portable core's sources, the one list every build compiles: the host
# build, the DOS program, the fuzzers and every other target.
set(KESTON_CORE_DIRS base hw pci nic eeprom formats ops cli app)
set(KESTON_CORE_SOURCES)
foreach(core_dir ${KESTON_CORE_DIRS})
  file(GLOB core_dir_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${core_dir}/*.cpp)
  list(APPEND KESTON_CORE_SOURCES ${core_dir_sources})
endforeach()
set(KESTON_CORE_INCLUDE_DIR ${CMAKE_CURRENT_LIST_DIR})
