# Cross build for 64-bit Windows with Debian's mingw-w64 (the POSIX thread model, for
# std::thread); the tests run under Wine. Use:
# cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One self-contained graf.exe: the compiler's own libraries linked in, so that only the
# DLLs every Windows has are needed.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# Debian's zlib for mingw (libz-mingw-w64-dev), linked in as well: no zlib1.dll to carry.
set(ZLIB_USE_STATIC_LIBS ON)

# Wine with a prefix of the build's own, so that no test touches the user's ~/.wine or
# meets another build's Wine server, and without Wine's own chatter. The build sets the
# prefix up once before anything runs in it (tests/CMakeLists.txt). The Linux address
# space is laid out without randomness: now and then a randomized mapping lies where Wine
# 8 maps its shared user data, and the program ends at once with status 1 and, its
# chatter being off, no word (tests/windows/lib/bin/wine says the same for the scripts).
set(GRAF_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(CMAKE_CROSSCOMPILING_EMULATOR
  env;WINEPREFIX=${GRAF_WINE_PREFIX};WINEDEBUG=-all;setarch;--addr-no-randomize;wine
  CACHE STRING "Runs a built program" FORCE)
