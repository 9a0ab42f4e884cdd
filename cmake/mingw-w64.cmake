# Cross-building for 64-bit Windows with Debian's mingw-w64, the programs
# run under wine:
#
#   cmake -S . -B build-windows -G Ninja --toolchain cmake/mingw-w64.cmake
#
# The packages (.ci/cross-windows installs them): g++-mingw-w64-x86-64 and
# wine64. The tests need GoogleTest built by the same compiler:
# .ci/cross-windows builds Debian's sources of it (libgtest-dev) into
# build-windows/googletest and names that place in CMAKE_PREFIX_PATH.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TARVOLIN_CROSS_TRIPLE x86_64-w64-mingw32)
# The POSIX thread model: the whole of the C++ library's threads and
# clocks, its winpthreads linked into the program like the rest.
set(CMAKE_C_COMPILER ${TARVOLIN_CROSS_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TARVOLIN_CROSS_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TARVOLIN_CROSS_TRIPLE}-windres)

# Libraries, headers and package configurations from the cross compiler's
# tree (and CMAKE_PREFIX_PATH) alone, never from the build machine's own;
# programs (the build's tools) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${TARVOLIN_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# ctest, gtest_discover_tests and the targets' own commands run the
# Windows programs through wine (the 64-bit loader), quiet, in a wine
# prefix of the build tree's own (the first start creates it, slowly).
find_program(TARVOLIN_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(NOT TARVOLIN_WINE)
  set(TARVOLIN_WINE wine)
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR env WINEDEBUG=-all WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix ${TARVOLIN_WINE})
