# Cross-compiles for wasm32-wasi with Debian's clang-22, lld-22, wasm32 libc++
# and wasi-libc (scripts/web installs them). Used by the `wasm` preset.
#
# The compiler's sysroot is a small folder of links, so that only the WASI
# libc, the wasm32 libc++ and the header-only libraries we use are visible:
# pointing it at /usr would let the host's glibc headers answer includes.
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
list(APPEND CMAKE_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}")

set(MILLSTEAD_WASM_TRIPLE wasm32-wasip1)
set(CMAKE_C_COMPILER clang-22)
set(CMAKE_CXX_COMPILER clang++-22)
set(CMAKE_C_COMPILER_TARGET ${MILLSTEAD_WASM_TRIPLE})
set(CMAKE_CXX_COMPILER_TARGET ${MILLSTEAD_WASM_TRIPLE})

set(_sysroot "${CMAKE_CURRENT_LIST_DIR}/../build/wasm-sysroot")
cmake_path(NORMAL_PATH _sysroot)
file(MAKE_DIRECTORY "${_sysroot}/include" "${_sysroot}/lib")
foreach(link
    "include/${MILLSTEAD_WASM_TRIPLE}=/usr/include/wasm32-wasi"
    "lib/${MILLSTEAD_WASM_TRIPLE}=/usr/lib/wasm32-wasi"
    "include/glm=/usr/include/glm"
    "include/nlohmann=/usr/include/nlohmann"
    "include/cereal=/usr/include/cereal"
    "include/stb=/usr/include/stb"
    "include/CLI=/usr/include/CLI")
  string(REPLACE "=" ";" pair "${link}")
  list(GET pair 0 name)
  list(GET pair 1 target)
  if(NOT EXISTS "${target}")
    message(FATAL_ERROR "wasm32-wasi: ${target} is missing; run scripts/web to install the wasm toolchain")
  endif()
  if(NOT EXISTS "${_sysroot}/${name}")
    file(CREATE_LINK "${target}" "${_sysroot}/${name}" SYMBOLIC)
  endif()
endforeach()
set(CMAKE_SYSROOT "${_sysroot}")
set(MILLSTEAD_WASM_SYSROOT "${_sysroot}")

# libc++'s configuration with std::filesystem switched on: Debian's wasm32
# libc++ is built without it, third_party/llvm-runtimes supplies the sources.
set(_overlay "${_sysroot}/overlay")
set(_site "/usr/include/wasm32-wasi/c++/v1/__config_site")
if(NOT EXISTS "${_overlay}/__config_site" OR "${_site}" IS_NEWER_THAN "${_overlay}/__config_site")
  file(READ "${_site}" site)
  string(REPLACE "#define _LIBCPP_HAS_FILESYSTEM 0" "#define _LIBCPP_HAS_FILESYSTEM 1" site "${site}")
  file(WRITE "${_overlay}/__config_site" "${site}")
endif()

set(_flags "-fwasm-exceptions -isystem ${_overlay}")
set(CMAKE_C_FLAGS_INIT "${_flags}")
set(CMAKE_CXX_FLAGS_INIT "${_flags}")
# The game's call depth and stack buffers want more than wasm-ld's 64 KiB.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions -Wl,-z,stack-size=8388608")
# Debian's wasm32 libraries carry debug sections; function names stay.
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-Wl,--strip-debug")

set(CMAKE_FIND_ROOT_PATH "${_sysroot}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
