# The OpenGL backend's tests need an X server: tests/e2e/window_gl.sh starts
# a private Xvfb and runs this program under it.
file(GLOB GL_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/platform/gl/*.cpp)
if(GL_TEST_SOURCES)
  add_executable(test_gl ${GL_TEST_SOURCES})
  target_link_libraries(test_gl PRIVATE vexidor_core GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(test_gl PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/platform)
endif()

# The test pattern as a program of its own, for tests/e2e/window.sh.
add_executable(testpattern_window ${CMAKE_CURRENT_SOURCE_DIR}/platform/window/testpattern_window.cpp)
target_link_libraries(testpattern_window PRIVATE vexidor_core)
