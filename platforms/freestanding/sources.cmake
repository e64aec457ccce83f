# What a runtime with no C library underneath (DOS, UEFI) compiles in: the
# memory functions the compiler calls.
set(KESTON_FREESTANDING_SOURCES ${CMAKE_CURRENT_LIST_DIR}/memory.c)
