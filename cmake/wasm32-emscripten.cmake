# Cross build for WebAssembly with the machine's Emscripten: the browser page and the tests
# that run under node: the wasm preset of CMakePresets.json (cmake --preset wasm).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# Emscripten's own JavaScript tools look their modules up in Debian's folder, which a node
# from elsewhere does not search by itself.
set(CMAKE_CXX_COMPILER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_C_COMPILER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)

# Node 20's built-in fetch makes the generated loader take the browser's path to the .wasm.
find_program(GRAF_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${GRAF_NODE};--no-experimental-fetch CACHE STRING
  "Runs a built program" FORCE)

# Exceptions are the program's control flow: WebAssembly's own, at native speed.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# What its C++ library lacks and the code uses.
add_compile_options("SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/wasm32-bit-cast.h")
