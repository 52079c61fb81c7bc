# SPDX-License-Identifier: MIT
# toolchain.cmake -- Debian's MinGW-w64 cross compilers (the posix thread model) for 64-bit Windows
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(PELLORAN_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PELLORAN_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PELLORAN_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${PELLORAN_MINGW}-windres)
# Appended, never set: the libraries' own prefix comes in on the command line.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${PELLORAN_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
