# Compile options shared by every target, and the helpers that declare libraries and tests.

add_library(tavo_options INTERFACE)
target_include_directories(tavo_options INTERFACE "${CMAKE_SOURCE_DIR}")
# Both players of a network game must compute identical floats: single precision on SSE, no contraction,
# never -ffast-math.
target_compile_options(tavo_options INTERFACE -Wall -Wextra -ffp-contract=off -fno-fast-math)
if(TAVO_WERROR)
    target_compile_options(tavo_options INTERFACE -Werror)
endif()
if(TAVO_SANITIZE)
    set(TAVO_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_compile_options(tavo_options INTERFACE ${TAVO_SANITIZER_FLAGS})
    target_link_options(tavo_options INTERFACE ${TAVO_SANITIZER_FLAGS})
endif()

# tavo_library(<target> <sources>...): one static library per source folder.
function(tavo_library target)
    add_library(${target} STATIC ${ARGN})
    target_link_libraries(${target} PUBLIC tavo_options)
endfunction()

set(TAVO_TEST_SUPPORT_DIR "${CMAKE_SOURCE_DIR}/tests/support")

# tavo_tests(<target> LABEL <unit|gl|e2e> SOURCES <files>... LIBRARIES <targets>...)
# A GoogleTest program whose cases ctest lists one by one, each run through run-test, which sets the
# environment every test expects and gives gl and e2e programs a display.
function(tavo_tests target)
    cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${target} ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES} tavo_test_support GTest::gtest GTest::gmock
                                            GTest::gtest_main)
    set(launcher "${TAVO_TEST_SUPPORT_DIR}/run-test")
    if(NOT ARG_LABEL STREQUAL "unit")
        list(APPEND launcher --display)
    endif()
    set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR "${launcher}")
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${ARG_LABEL})
endfunction()
