# Builds for 32-bit x86 Linux (i686) on an x86-64 Debian machine: with the
# i686-linux-gnu cross compiler when it is installed, otherwise with the
# host's compiler and -m32 (Debian's g++-multilib).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
find_program(KESTON_I686_GXX i686-linux-gnu-g++)
find_program(KESTON_I686_GCC i686-linux-gnu-gcc)
if(KESTON_I686_GXX AND KESTON_I686_GCC)
  set(CMAKE_C_COMPILER ${KESTON_I686_GCC})
  set(CMAKE_CXX_COMPILER ${KESTON_I686_GXX})
else()
  set(CMAKE_C_COMPILER gcc)
  set(CMAKE_CXX_COMPILER g++)
  set(CMAKE_C_FLAGS_INIT -m32)
  set(CMAKE_CXX_FLAGS_INIT -m32)
  set(CMAKE_EXE_LINKER_FLAGS_INIT -m32)
endif()
# Test programs built here run under QEMU's user-mode emulator as an old
# processor: this machine's kernel need not run 32-bit programs, and code
# that an i686 without SSE cannot run shows up at once.
find_program(KESTON_QEMU_I386 NAMES qemu-i386 qemu-i386-static)
if(KESTON_QEMU_I386)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KESTON_QEMU_I386} -cpu pentium2)
endif()
