# Cross-building for 64-bit Arm Linux with Debian's cross compiler, the
# programs run under qemu-user:
#
#   cmake -S . -B build-aarch64 -G Ninja --toolchain cmake/aarch64-linux-gnu.cmake
#
# The packages (.ci/cross-aarch64 installs them): g++-aarch64-linux-gnu,
# qemu-user, and the arm64 packages of a multiarch system (dpkg
# --add-architecture arm64): libncurses-dev, libgtest-dev, libstdc++6.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(TARVOLIN_CROSS_TRIPLE aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${TARVOLIN_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${TARVOLIN_CROSS_TRIPLE}-g++)

# The cross compiler's own C library is under /usr/aarch64-linux-gnu; the
# arm64 packages of the multiarch system put their libraries under
# /usr/lib/aarch64-linux-gnu and their headers under /usr/include, which
# the root / reaches through the library architecture. Libraries, headers
# and package configurations come from there alone, never from the build
# machine's own; programs (the build's tools) from the build machine.
set(CMAKE_LIBRARY_ARCHITECTURE ${TARVOLIN_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH /usr/${TARVOLIN_CROSS_TRIPLE} /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# ctest, gtest_discover_tests and the targets' own commands run the arm64
# programs through qemu-user, with the file system as it is (-L /): the
# dynamic loader, the C library, libstdc++ and ncurses all of the arm64
# packages of the multiarch system, one release of each. The cross
# compiler's own tree under /usr/aarch64-linux-gnu has a loader too, but
# beside the multiarch C library (which libc6-dev:arm64 brings, and which
# the loader's cache names first) it would load a C library of another
# build than its own, and a forked child then never gets out of fork().
find_program(TARVOLIN_QEMU NAMES qemu-aarch64 qemu-aarch64-static)
if(NOT TARVOLIN_QEMU)
  set(TARVOLIN_QEMU qemu-aarch64)
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${TARVOLIN_QEMU} -L /)
