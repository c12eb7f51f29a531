# Cross-compiles for 32-bit Windows with Debian's mingw-w64 toolchain:
#   cmake -S . -B build-x86 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-i686-w64-mingw32.cmake
# Its tests need the 32-bit wine loader (package wine32:i386).
set(ORBELIN_MINGW_TARGET i686-w64-mingw32)
set(ORBELIN_MINGW_PROCESSOR x86)
set(ORBELIN_WINE_LOADER /usr/lib/wine/wine)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-toolchain.cmake)
