# Script run after a test program links: asks the program for its GoogleTest cases and writes the ctest file that
# registers them, a few suites to a test (--gtest_filter=<suite>.*:<suite>.*...) or, with EACH_CASE, one case to a
# test. A test is named <program>:<suite>,<suite>... or <program>:<suite>.<case>, since two programs may hold suites
# of one name. A sanitized program pays about half a CPU-second of start-up, which hundreds of one-suite processes
# would pay each; long cases still run one to a process, so that a parallel ctest spreads them over the cores.
#
# cmake -D PROGRAM=<file> -D LAUNCHER=<command list> -D LIST_LAUNCHER=<command list> -D LABEL=<label>
#       [-D COST=<seconds> -D TIMES=<file>] -D EACH_CASE=<bool> -D WAITING=<suite list> -D SLOTS=<n>
#       -D WAITING_SLOTS=<n> -D WORKING_DIRECTORY=<folder> -D CTEST_FILE=<file> -P TavoTestList.cmake
# LAUNCHER runs the registered tests; LIST_LAUNCHER asks the program for its cases. A test takes SLOTS of ctest's
# slots, a case of a WAITING suite (named without its instantiation's prefix) WAITING_SLOTS. A test that the recorded
# times (TIMES, ctest's cost data: a "<name> <runs> <seconds>" line a test) do not name gets the COST given.

# Suites that share a process: enough to spread the start-up, few enough that a run keeps every core busy.
set(suites_per_test 4)

execute_process(
    COMMAND ${LIST_LAUNCHER} "${PROGRAM}" --gtest_list_tests
    WORKING_DIRECTORY "${WORKING_DIRECTORY}"
    TIMEOUT 60
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${status}):\n${listing}${errors}")
endif()

# The listing names a suite on a line of its own ("Suite." or "Prefix/Suite/0.  # TypeParam = ..."), then its
# cases indented below ("  Case" or "  Case/0  # GetParam() = ..."); values after '#' are only shown.
string(REPLACE ";" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
set(suite "")
set(recorded "")
if(COST AND EXISTS "${TIMES}")
    file(READ "${TIMES}" recorded)
    set(recorded "\n${recorded}")
endif()
function(register name filter slots)
    string(APPEND script "add_test([==[${name}]==] ${launcher} [==[${PROGRAM}]==] [==[--gtest_filter=${filter}]==])\n")
    string(APPEND script "set_tests_properties([==[${name}]==] PROPERTIES LABELS ${LABEL}")
    if(COST)
        string(FIND "${recorded}" "\n${name} " at)
        if(at EQUAL -1)
            string(APPEND script " COST ${COST}")
        endif()
    endif()
    string(APPEND script " PROCESSORS ${slots}")
    string(APPEND script " WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==])\n")
    set(script "${script}" PARENT_SCOPE)
endfunction()
get_filename_component(program_name "${PROGRAM}" NAME)
set(launcher "")
foreach(word IN LISTS LAUNCHER)
    string(APPEND launcher " [==[${word}]==]")
endforeach()
set(batch "")
function(register_batch)
    if(batch)
        list(JOIN batch "," names)
        list(TRANSFORM batch APPEND ".*")
        list(JOIN batch ":" filter)
        register("${program_name}:${names}" "${filter}" ${SLOTS})
        set(script "${script}" PARENT_SCOPE)
    endif()
    set(batch "" PARENT_SCOPE)
endfunction()
foreach(line IN LISTS lines)
    string(REGEX REPLACE " *#.*$" "" line "${line}")
    if(line MATCHES "^([A-Za-z0-9_/]+)\\.$")
        set(suite "${CMAKE_MATCH_1}")
        if(NOT EACH_CASE)
            list(APPEND batch "${suite}")
            list(LENGTH batch batch_size)
            if(batch_size EQUAL suites_per_test)
                register_batch()
            endif()
        endif()
    elseif(line MATCHES "^  ([A-Za-z0-9_/]+)$" AND EACH_CASE)
        set(case "${CMAKE_MATCH_1}")
        # A disabled case runs only on demand (--gtest_also_run_disabled_tests); a suite's filter leaves it out too.
        if(NOT case MATCHES "^DISABLED_")
            string(REGEX REPLACE "^.*/" "" suite_name "${suite}")
            list(FIND WAITING "${suite_name}" waiting_at)
            set(slots ${SLOTS})
            if(waiting_at GREATER -1)
                set(slots ${WAITING_SLOTS})
            endif()
            register("${program_name}:${suite}.${case}" "${suite}.${case}" ${slots})
        endif()
    endif()
endforeach()
register_batch()
if(script STREQUAL "")
    message(FATAL_ERROR "${PROGRAM} lists no test:\n${listing}")
endif()
file(WRITE "${CTEST_FILE}" "${script}")
