# Cross-compiles for 64-bit Windows with Debian's mingw-w64 toolchain:
#   cmake -S . -B build-com -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
# The C and C++ runtimes are linked statically, so the binaries need only the
# system DLLs. Windows test programs run under wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ORBELIN_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ORBELIN_MINGW_PREFIX}-gcc)
set(CMAKE_CXX_COMPILER ${ORBELIN_MINGW_PREFIX}-g++)
set(CMAKE_RC_COMPILER ${ORBELIN_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ORBELIN_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

find_program(ORBELIN_WINE wine)
if(ORBELIN_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ORBELIN_WINE})
endif()
