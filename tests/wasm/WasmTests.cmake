# The wasm32-wasi build (build/wasm, made by scripts/web) against this native
# build, under node's WASI: the same state dump, the same bot chain, the same
# content errors. Skipped (77) while the module is not built.
find_program(MILLSTEAD_NODE node)
if(NOT MILLSTEAD_NODE)
  return()
endif()
set(MILLSTEAD_WASM_MODULE "${CMAKE_SOURCE_DIR}/build/wasm/app/millstead.wasm" CACHE FILEPATH
  "The headless wasm32-wasi game the wasm tests compare with this build")
foreach(case state autoplay broken)
  add_test(NAME wasm_matches_native_${case} COMMAND ${MILLSTEAD_NODE} "${CMAKE_CURRENT_LIST_DIR}/compare.mjs"
    ${case} $<TARGET_FILE:millstead> "${MILLSTEAD_WASM_MODULE}")
  set_tests_properties(wasm_matches_native_${case} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
endforeach()
