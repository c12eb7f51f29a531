# What the two mingw-w64 toolchain files share; each sets ORBELIN_MINGW_TARGET
# (the compiler prefix), ORBELIN_MINGW_PROCESSOR and ORBELIN_WINE_LOADER first.
# The C and C++ runtimes are linked statically, so the binaries need only the
# system DLLs. Windows test programs run under the wine loader of their
# bitness, named explicitly: once wine32 is installed, Debian's plain "wine"
# starts the 32-bit loader whatever the program.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${ORBELIN_MINGW_PROCESSOR})

set(CMAKE_C_COMPILER ${ORBELIN_MINGW_TARGET}-gcc)
set(CMAKE_CXX_COMPILER ${ORBELIN_MINGW_TARGET}-g++)
set(CMAKE_RC_COMPILER ${ORBELIN_MINGW_TARGET}-windres)
set(CMAKE_OBJDUMP ${ORBELIN_MINGW_TARGET}-objdump CACHE FILEPATH "objdump of the target")

set(CMAKE_FIND_ROOT_PATH /usr/${ORBELIN_MINGW_TARGET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

if(EXISTS ${ORBELIN_WINE_LOADER})
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ORBELIN_WINE_LOADER})
endif()
