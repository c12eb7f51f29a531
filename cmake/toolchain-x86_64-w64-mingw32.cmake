# Cross-compiles for 64-bit Windows with Debian's mingw-w64 toolchain:
#   cmake -S . -B build-x64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-x86_64-w64-mingw32.cmake
set(ORBELIN_MINGW_TARGET x86_64-w64-mingw32)
set(ORBELIN_MINGW_PROCESSOR x86_64)
set(ORBELIN_WINE_LOADER /usr/lib/wine/wine64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-toolchain.cmake)
