# Compile options shared by every target, and the helpers that declare libraries and tests.

add_library(tavo_options INTERFACE)
target_include_directories(tavo_options INTERFACE "${CMAKE_SOURCE_DIR}")
# Both players of a network game must compute identical floats: single precision on SSE, no contraction,
# never -ffast-math.
target_compile_options(tavo_options INTERFACE -Wall -Wextra -ffp-contract=off -fno-fast-math)
if(TAVO_WERROR)
    target_compile_options(tavo_options INTERFACE -Werror)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12 AND
   CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # g++ 12 at -O3 reports overlapping copies inside the standard library's own string concatenation, where none
    # can happen; with -Werror that stopped the release build.
    target_compile_options(tavo_options INTERFACE -Wno-restrict)
endif()
option(TAVO_FUZZ_COMPARISONS "Trace comparisons for the fuzz targets, as a deep search wants" OFF)
if(TAVO_SANITIZE)
    set(TAVO_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_compile_options(tavo_options INTERFACE ${TAVO_SANITIZER_FLAGS})
    # The sanitizers' and the coverage's tables put a few hundred thousand addresses in every test program, which a
    # position-independent program would relocate at each of the thousands of starts a test run makes.
    target_link_options(tavo_options INTERFACE ${TAVO_SANITIZER_FLAGS} -no-pie)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        # Coverage for the fuzz targets, in every library they call into: the edges taken, and for a deep search
        # the comparisons' operands too, which lead a search past magic numbers but make every test program's
        # run take a fifth more CPU time.
        if(TAVO_FUZZ_COMPARISONS)
            target_compile_options(tavo_options INTERFACE -fsanitize=fuzzer-no-link)
        else()
            target_compile_options(tavo_options INTERFACE -fsanitize-coverage=inline-8bit-counters,pc-table)
        endif()
        # For the few hot loops that no fuzz target reaches: their sources take these options to go without.
        set(TAVO_NO_FUZZ_COVERAGE -fno-sanitize=fuzzer-no-link
                                  -fno-sanitize-coverage=inline-8bit-counters,pc-table,trace-cmp,indirect-calls)
    endif()
endif()
# A program records only the shared libraries it calls: a test program that draws nothing then starts without loading
# the video, sound and codec libraries' hundred-odd files, which under the sanitizers cost half a CPU-second a start.
target_link_options(tavo_options INTERFACE -Wl,--as-needed)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # LLVM's linker links the large debug programs several times faster than the default one.
    target_link_options(tavo_options INTERFACE -fuse-ld=lld)
endif()

# Most of a sanitized debug compile is spent parsing the standard library's headers (and, in a test, GoogleTest's),
# the same in every file: with this option each is parsed once into a precompiled header that every library and
# test program reuses. The test build turns it on; the release builds, without it, still show a missing include.
option(TAVO_PRECOMPILED_HEADERS "Parse the standard library's and GoogleTest's headers once for all targets" OFF)
set(TAVO_STANDARD_HEADERS
    <algorithm> <array> <chrono> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <deque> <filesystem>
    <fstream> <functional> <initializer_list> <iterator> <limits> <map> <memory> <optional> <set> <span> <string>
    <string_view> <utility> <vector>)

# tavo_precompiled_headers(<target> <headers target> LIBRARIES <targets>... HEADERS <headers>...): <target> reuses
# the HEADERS that <headers target>, made on first use and linked to LIBRARIES, precompiles. Both must compile alike
# (same options and definitions), or the compiler refuses the precompiled file.
function(tavo_precompiled_headers target headers_target)
    if(NOT TAVO_PRECOMPILED_HEADERS)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "LIBRARIES;HEADERS" ${ARGN})
    if(NOT TARGET ${headers_target})
        set(empty_source "${CMAKE_BINARY_DIR}/precompiled-headers/${headers_target}.cpp")
        file(CONFIGURE OUTPUT "${empty_source}" CONTENT "")
        add_library(${headers_target} OBJECT "${empty_source}")
        target_link_libraries(${headers_target} PRIVATE ${ARG_LIBRARIES})
        target_precompile_headers(${headers_target} PRIVATE ${ARG_HEADERS})
    endif()
    target_precompile_headers(${target} REUSE_FROM ${headers_target})
endfunction()

# The test build compiles each target's sources in batches, a few files to one unity source (CMAKE_UNITY_BUILD): a
# sanitized compile spends most of its time on the project's headers, which a batch then reads once.
# tavo_unity_apart(<sources>...): sources of this folder that a unity build compiles alone, since a file-local name of
# theirs is also another source's in the same batch.
function(tavo_unity_apart)
    set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# tavo_library(<target> <sources>...): one static library per source folder.
function(tavo_library target)
    add_library(${target} STATIC ${ARGN})
    target_link_libraries(${target} PUBLIC tavo_options)
    tavo_precompiled_headers(${target} tavo_standard_headers LIBRARIES tavo_options HEADERS ${TAVO_STANDARD_HEADERS})
endfunction()

# tavo_class_library(<target>): the library holds classes that register themselves with the class registry
# before main runs. Nothing references a registration, so a static library would drop it from any program;
# programs that must know every class call tavo_link_class_libraries instead of naming these libraries.
function(tavo_class_library target)
    set_property(GLOBAL APPEND PROPERTY TAVO_CLASS_LIBRARIES ${target})
endfunction()

# tavo_link_class_libraries(<target>): links every class library declared so far whole. The source folders
# come before tests/ and the game program, so there the list is complete.
function(tavo_link_class_libraries target)
    get_property(libraries GLOBAL PROPERTY TAVO_CLASS_LIBRARIES)
    foreach(library IN LISTS libraries)
        target_link_libraries(${target} PRIVATE ${library})
        target_link_options(${target} PRIVATE "SHELL:-Wl,--whole-archive $<TARGET_FILE:${library}> -Wl,--no-whole-archive")
    endforeach()
endfunction()

set(TAVO_TEST_SUPPORT_DIR "${CMAKE_SOURCE_DIR}/tests/support")
set(TAVO_TEST_LIST_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/TavoTestList.cmake")
# The tests' times that a fresh build's ctest starts from (tests/CMakeLists.txt, tools/record-test-times).
set(TAVO_TEST_TIMES "${CMAKE_SOURCE_DIR}/tests/ctest-times.txt")

# A test's share of ctest's slots. tools/test gives ctest two slots a core: a test takes two, and a suite that
# mostly waits on the clock (two programs over loopback, paced in real time) takes one, so that half its core serves
# another test meanwhile.
set(TAVO_TEST_SLOTS 2)
set(TAVO_WAITING_TEST_SLOTS 1)

# tavo_tests(<target> LABEL <unit|gl|e2e> [COST <seconds>] [EACH_CASE] [OPTIMISED] [WAITING <suites>...]
#            SOURCES <files>... LIBRARIES <targets>...)
# A GoogleTest program whose suites ctest lists a few to a test, each run through run-test, which sets the environment
# every test expects and gives gl and e2e programs a display. COST, about how long a test of a program of long tests
# runs, is the default time of a test that tests/ctest-times.txt does not name yet: ctest starts it among the long
# ones rather than after every test it knows. EACH_CASE marks a program of long cases: ctest lists each case alone,
# so that they spread over the cores. The list is made when the program links, from the program's own listing,
# which opens no window: it runs without the X server a gl or e2e program's tests get. The program's own
# sources take TAVO_TEST_CODE_FLAGS after the build type's flags (the test build compiles them unoptimised: they are
# most of its compiling, and mostly call the game's libraries), unless OPTIMISED marks a program whose own code does
# heavy work. WAITING names the suites of an EACH_CASE program whose cases mostly wait in real time: each takes the
# waiting share of ctest's slots.
function(tavo_tests target)
    cmake_parse_arguments(ARG "OPTIMISED;EACH_CASE" "LABEL;COST" "SOURCES;LIBRARIES;WAITING" ${ARGN})
    add_executable(${target} ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES} tavo_test_support GTest::gtest GTest::gmock
                                            GTest::gtest_main)
    set(code_flags ${TAVO_TEST_CODE_FLAGS})
    set(headers tavo_test_headers)
    if(ARG_OPTIMISED OR NOT code_flags)
        set(code_flags "")
    else()
        # A precompiled header serves only sources compiled with its own flags.
        set(headers tavo_test_code_headers)
    endif()
    tavo_precompiled_headers(${target} ${headers} LIBRARIES tavo_options GTest::gtest GTest::gmock
                             HEADERS ${TAVO_STANDARD_HEADERS} <gmock/gmock.h> <gtest/gtest.h>)
    target_compile_options(${target} PRIVATE ${code_flags})
    if(TARGET ${headers})
        set_property(TARGET ${headers} PROPERTY COMPILE_OPTIONS ${code_flags})
    endif()
    set(launcher "${TAVO_TEST_SUPPORT_DIR}/run-test")
    if(NOT ARG_LABEL STREQUAL "unit")
        list(APPEND launcher --display)
    endif()
    set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_tests.cmake")
    add_custom_command(
        TARGET ${target} POST_BUILD
        BYPRODUCTS "${list_file}"
        COMMAND "${CMAKE_COMMAND}" -D "PROGRAM=$<TARGET_FILE:${target}>" -D "LAUNCHER=${launcher}"
                -D "LIST_LAUNCHER=${TAVO_TEST_SUPPORT_DIR}/run-test"
                -D "LABEL=${ARG_LABEL}" -D "COST=${ARG_COST}" -D "TIMES=${TAVO_TEST_TIMES}"
                -D "EACH_CASE=${ARG_EACH_CASE}" -D "WAITING=${ARG_WAITING}"
                -D "SLOTS=${TAVO_TEST_SLOTS}" -D "WAITING_SLOTS=${TAVO_WAITING_TEST_SLOTS}"
                -D "WORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR}" -D "CTEST_FILE=${list_file}"
                -P "${TAVO_TEST_LIST_SCRIPT}"
        VERBATIM)
    # A change of the script relinks the program, so that its list is written anew.
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${TAVO_TEST_LIST_SCRIPT}")
    set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
    file(WRITE "${include_file}"
         "if(EXISTS \"${list_file}\")\n"
         "    include(\"${list_file}\")\n"
         "else()\n"
         "    add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
         "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

# Each run replays the target's seeds and corpus, then mutates them for a few seconds: enough, at the thousands of
# inputs a second a sanitized target reads, for the shallow faults a change brings, while two dozen targets stay a
# small part of a test run. A deep search is on demand: a build with a larger value (TAVO_FUZZ_SECONDS=600 tools/test).
set(TAVO_FUZZ_SECONDS 5 CACHE STRING "How long ctest runs each fuzz target")
if(NOT TAVO_FUZZ_SECONDS MATCHES "^[1-9][0-9]*$")
    message(FATAL_ERROR "TAVO_FUZZ_SECONDS is a whole number of seconds above 0, not \"${TAVO_FUZZ_SECONDS}\"")
endif()

# tavo_fuzz(<target> SOURCES <files>... LIBRARIES <targets>... [SEEDS <folder>])
# A libFuzzer target (clang test builds only), run by ctest for TAVO_FUZZ_SECONDS under the label fuzz.
# New inputs go to a corpus folder in the build tree; SEEDS, when given, is read as well and never written.
function(tavo_fuzz target)
    if(NOT (TAVO_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang"))
        return()
    endif()
    cmake_parse_arguments(ARG "" "SEEDS" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${target} ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES} tavo_options)
    tavo_precompiled_headers(${target} tavo_standard_headers LIBRARIES tavo_options HEADERS ${TAVO_STANDARD_HEADERS})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    set(corpus "${CMAKE_CURRENT_BINARY_DIR}/${target}-corpus")
    file(MAKE_DIRECTORY "${corpus}")
    add_test(NAME ${target}
             COMMAND "${TAVO_TEST_SUPPORT_DIR}/run-test" $<TARGET_FILE:${target}> -max_total_time=${TAVO_FUZZ_SECONDS}
                     -rss_limit_mb=2048 -print_final_stats=1 "${corpus}" ${ARG_SEEDS})
    set_tests_properties(${target} PROPERTIES LABELS fuzz TIMEOUT 900 PROCESSORS ${TAVO_TEST_SLOTS})
endfunction()
