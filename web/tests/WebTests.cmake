# The browser page (web/): its server, and the page in headless chromium, first
# around a stand-in reactor, then the game itself from build/web (built by
# scripts/web). Each is skipped (77) when node, web/node_modules, chromium or
# build/web is missing.
find_program(MILLSTEAD_NODE node)
if(NOT MILLSTEAD_NODE)
  return()
endif()
set(web_tests "${CMAKE_SOURCE_DIR}/web/tests")
add_test(NAME web_server COMMAND ${MILLSTEAD_NODE} --test "${web_tests}/serve.test.mjs")
# The "gl" import module against a recording stand-in context (node alone).
add_test(NAME web_gl COMMAND ${MILLSTEAD_NODE} --test "${web_tests}/gl.test.mjs")
# The canvas's pixel-ratio governor, fed frame times (node alone).
add_test(NAME web_resolution COMMAND ${MILLSTEAD_NODE} --test "${web_tests}/resolution.test.mjs")
add_test(NAME web_page COMMAND ${MILLSTEAD_NODE} "${web_tests}/run.mjs" page)
set_tests_properties(web_page PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300 RESOURCE_LOCK browser)
# The game in the page against the native build of this tree (and its window under Xvfb).
if(TARGET millstead)
  add_test(NAME web_game
    COMMAND ${MILLSTEAD_NODE} "${web_tests}/run.mjs" game "${CMAKE_SOURCE_DIR}/build/web" $<TARGET_FILE:millstead>)
  set_tests_properties(web_game PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900 RESOURCE_LOCK "browser;xvfb")
endif()
