# Desktop renderer: unit tests of its GL-free parts, a preview driver that
# opens any scene in the window, and the screenshot smoke test.
if(NOT MILLSTEAD_DESKTOP)
  return()
endif()
# The renderer reads only these engine modules; its tests link just them, so
# work in progress elsewhere in the engine never blocks them.
file(GLOB render_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/render/*.cpp")
add_library(render_under_test STATIC ${render_sources})
target_include_directories(render_under_test PUBLIC "${CMAKE_SOURCE_DIR}")
target_link_libraries(render_under_test PUBLIC engine_core engine_render_data engine_ui engine_camera
  engine_services PRIVATE PkgConfig::SDL2 PkgConfig::EPOXY)

file(GLOB render_test_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*.cpp")
if(render_test_sources)
  add_executable(render_tests ${render_test_sources})
  target_link_libraries(render_tests PRIVATE render_under_test PkgConfig::SDL2 GTest::gtest GTest::gtest_main)
  gtest_discover_tests(render_tests DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "MILLSTEAD_CONTENT_DIR=${CMAKE_SOURCE_DIR}/content")
endif()

add_executable(render_preview "${CMAKE_CURRENT_LIST_DIR}/preview/Preview.cpp")
target_link_libraries(render_preview PRIVATE render_under_test)

# Runs the game in a virtual display and checks the picture is the game.
add_test(NAME render_smoke
  COMMAND sh "${CMAKE_CURRENT_LIST_DIR}/smoke.sh" $<TARGET_FILE:millstead>
          "${CMAKE_CURRENT_LIST_DIR}/check_screenshot.py" "${CMAKE_CURRENT_BINARY_DIR}/smoke.png")
# Two xvfb-run -a side by side can pick the same display number.
set_tests_properties(render_smoke PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180 RESOURCE_LOCK xvfb)

# A start that cannot happen shows its reason in the window and exits 1.
add_test(NAME render_start_failure
  COMMAND sh "${CMAKE_CURRENT_LIST_DIR}/start_failure.sh" $<TARGET_FILE:millstead>
          "${CMAKE_CURRENT_LIST_DIR}/check_screenshot.py" "${CMAKE_CURRENT_BINARY_DIR}/start_failure.png")
set_tests_properties(render_start_failure PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120 RESOURCE_LOCK xvfb)

# A window whose saves failed exits 1 when it closes.
add_test(NAME render_save_failure
  COMMAND sh "${CMAKE_CURRENT_LIST_DIR}/save_failure.sh" $<TARGET_FILE:millstead>)
set_tests_properties(render_save_failure PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120 RESOURCE_LOCK xvfb)

# The browser build's GL dialect, checked on the desktop through an ES context.
add_test(NAME render_gles
  COMMAND sh "${CMAKE_CURRENT_LIST_DIR}/gles.sh" $<TARGET_FILE:millstead>
          "${CMAKE_CURRENT_LIST_DIR}/compare_screenshots.py" "${CMAKE_CURRENT_BINARY_DIR}/gles")
set_tests_properties(render_gles PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180 RESOURCE_LOCK xvfb)

# The window libraries load only with a window (render/WindowModule.h).
add_test(NAME render_window_module COMMAND sh "${CMAKE_CURRENT_LIST_DIR}/window_module.sh" $<TARGET_FILE:millstead>)
