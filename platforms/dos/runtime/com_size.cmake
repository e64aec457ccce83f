# Reports how much of the 64 KiB segment a .COM program fills and fails when
# it does not fit: the PSP (256 bytes), the file, the bss and the stack all
# share the segment. Run as: cmake -DELF=... -DCOM=... -DNM=... -P com_size.cmake
set(SEGMENT_SIZE 65536)
set(PSP_SIZE 256)

execute_process(COMMAND ${NM} ${ELF} OUTPUT_VARIABLE symbols RESULT_VARIABLE nm_result)
if(NOT nm_result EQUAL 0)
  message(FATAL_ERROR "${NM} could not read ${ELF}")
endif()
foreach(symbol __bss_end __stack_bottom __stack_top)
  if(NOT symbols MATCHES "([0-9a-fA-F]+) [A-Za-z] ${symbol}\n")
    message(FATAL_ERROR "${ELF} has no symbol ${symbol}")
  endif()
  math(EXPR ${symbol} "0x${CMAKE_MATCH_1}")
endforeach()

file(SIZE ${COM} file_size)
math(EXPR image_end "${PSP_SIZE} + ${file_size}")
math(EXPR bss_size "${__bss_end} - ${image_end}")
math(EXPR stack_size "${__stack_top} - ${__stack_bottom}")
math(EXPR left "${SEGMENT_SIZE} - ${__stack_top}")
get_filename_component(name ${COM} NAME)
if(__stack_top GREATER_EQUAL SEGMENT_SIZE OR image_end GREATER __bss_end)
  message(FATAL_ERROR "${name}: ${file_size} bytes of file, ${bss_size} of bss and ${stack_size} of stack "
                      "do not fit in the ${SEGMENT_SIZE}-byte segment")
endif()
message(STATUS "${name}: ${file_size} bytes; with PSP, bss (${bss_size}) and stack (${stack_size}) "
               "the segment is used up to ${__stack_top}: ${left} of ${SEGMENT_SIZE} bytes left")
