# longhaul_library(NAME <target> SOURCES ... DEPENDS ...)
# One static library per source folder; include paths are rooted at src/ so headers read
# "platform/core/GameObject.h".
function(longhaul_library)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPENDS" ${ARGN})
  add_library(${ARG_NAME} STATIC ${ARG_SOURCES})
  target_include_directories(${ARG_NAME} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPENDS})
endfunction()

# longhaul_test(NAME <target> SOURCES ... DEPENDS ...)
# A GoogleTest executable; each test case becomes its own CTest entry.
function(longhaul_test)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_include_directories(${ARG_NAME} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${ARG_NAME} PRIVATE
    LONGHAUL_ASSETS_DIR="${LONGHAUL_ASSETS_DIR}"
    LONGHAUL_TEST_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures")
  gtest_discover_tests(${ARG_NAME} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;ALSOFT_DRIVERS=null;LONGHAUL_ASSETS=${LONGHAUL_ASSETS_DIR}")
endfunction()

# longhaul_bench(NAME <target> SOURCES ... DEPENDS ...)
function(longhaul_bench)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPENDS} benchmark::benchmark)
  target_compile_definitions(${ARG_NAME} PRIVATE LONGHAUL_ASSETS_DIR="${LONGHAUL_ASSETS_DIR}")
endfunction()
