# Helpers for wasm32-wasi executables (the headless command module and the
# page's reactor module).
#
# The libraries that build for wasm: every module declared with mill_module
# except render (engine_*, framework, game_*, autoplay) and millstead_app
# (app/ without main.cpp). A wasm executable links millstead_app (or the
# modules it needs) and calls mill_wasm_executable on itself.

# mill_wasm_executable(TARGET [REACTOR] [EXPORTS sym...])
# Links the LLVM runtime pieces ahead of Debian's libc++/libc++abi. REACTOR
# makes a WASI reactor (no main; the host calls _initialize, then exports),
# stripped of its names too (the page downloads it). EXPORTS are exported by
# name (functions marked __attribute__((export_name)) need no entry).
function(mill_wasm_executable target)
  cmake_parse_arguments(W "REACTOR" "" "EXPORTS" ${ARGN})
  target_link_libraries(${target} PRIVATE llvm_runtimes)
  if(W_REACTOR)
    target_link_options(${target} PRIVATE -mexec-model=reactor $<$<CONFIG:Release>:-Wl,--strip-all>)
  endif()
  foreach(symbol IN LISTS W_EXPORTS)
    target_link_options(${target} PRIVATE "-Wl,--export=${symbol}")
  endforeach()
endfunction()
