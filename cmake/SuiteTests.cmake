# Read by CTest for one test program (discover_program_tests): one CTest test per GoogleTest
# suite, <program>.<suite>, which runs the suite's cases in one process. A test program pays
# most of its start in the dynamic loader (V8's and OpenGL's libraries bind tens of thousands
# of symbols), which one process per case paid again for each of its 7,000 cases.
# The cases named in SERIAL keep a test of their own under the case's name, run alone.
# A case that GoogleTest skips shows in the suite's output as "[  SKIPPED ] Suite.Case",
# which scripts/test-summary reads.
# Set by the caller: EXE, FILTER, FOLDER, TESTS_FILE, PROGRAM, LABEL, LAUNCHER, ENVIRONMENT,
# REGISTRY, FIXTURE, SERIAL, TEST_LIST (the variable that gets the tests' names).
# cmake/TestList.cmake runs first: it leaves TESTS_FILE in place only when it is newer than
# the program, or when it holds the failing case of a program that could not list its cases.
if(NOT EXISTS "${EXE}")
  return()
endif()

function(_suite_tests_quote out)
  set(quoted "")
  foreach(arg IN LISTS ARGN)
    string(APPEND quoted " [==[${arg}]==]")
  endforeach()
  set(${out} "${quoted}" PARENT_SCOPE)
endfunction()

if(NOT EXISTS "${TESTS_FILE}" OR NOT "${TESTS_FILE}" IS_NEWER_THAN "${EXE}")
  set(args --gtest_list_tests)
  if(FILTER)
    list(APPEND args "--gtest_filter=${FILTER}")
  endif()
  execute_process(COMMAND "${EXE}" ${args} WORKING_DIRECTORY "${FOLDER}" TIMEOUT 120
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_QUIET)
  if(NOT rc EQUAL 0)
    # TestList.cmake reported it and put a failing case in this file's place.
    return()
  endif()

  # The listing: "Suite." (a typed or parameterised one with "  # TypeParam = ..." after it),
  # then "  Case" for each of its cases ("  # GetParam() = ..." after a parameterised one).
  string(REPLACE ";" "\\;" out "${out}")
  string(REPLACE "\n" ";" lines "${out}")
  set(suites "")
  set(suite "")
  set(names "")
  set(body "")
  set(properties LABELS "${LABEL}" WORKING_DIRECTORY "${FOLDER}" ENVIRONMENT "${ENVIRONMENT}"
    ENVIRONMENT_MODIFICATION "PLATFORM_REGISTRY=set:${REGISTRY}" FIXTURES_REQUIRED "${FIXTURE}")
  _suite_tests_quote(quoted_properties ${properties})
  foreach(line IN LISTS lines)
    if(line MATCHES "^([A-Za-z0-9_/]+)\\.( +#.*)?$")
      set(suite "${CMAKE_MATCH_1}")
      list(FIND suites "${suite}" known)
      if(known EQUAL -1)
        list(APPEND suites "${suite}")
        set(cases_${suite} "")
      endif()
    elseif(suite AND line MATCHES "^  ([A-Za-z0-9_/]+)( +#.*)?$")
      set(case "${suite}.${CMAKE_MATCH_1}")
      if(case MATCHES "(^|[./])DISABLED_")
        # A case that runs only as another process of a test, started with
        # --gtest_also_run_disabled_tests: not a test of its own.
        continue()
      endif()
      list(FIND SERIAL "${case}" serial)
      if(NOT serial EQUAL -1)
        _suite_tests_quote(command ${LAUNCHER} "${EXE}" "--gtest_filter=${case}")
        string(APPEND body "add_test([==[${case}]==]${command})\n"
          "set_tests_properties([==[${case}]==] PROPERTIES${quoted_properties} RUN_SERIAL TRUE)\n")
        list(APPEND names "${case}")
      else()
        list(APPEND cases_${suite} "${case}")
      endif()
    endif()
  endforeach()
  foreach(suite IN LISTS suites)
    if(NOT cases_${suite})
      continue()
    endif()
    string(REPLACE ";" ":" filter "${cases_${suite}}")
    _suite_tests_quote(command ${LAUNCHER} "${EXE}" "--gtest_filter=${filter}")
    string(APPEND body "add_test([==[${PROGRAM}.${suite}]==]${command})\n"
      "set_tests_properties([==[${PROGRAM}.${suite}]==] PROPERTIES${quoted_properties})\n")
    list(APPEND names "${PROGRAM}.${suite}")
  endforeach()
  _suite_tests_quote(quoted_names ${names})
  string(APPEND body "set([==[${TEST_LIST}]==]${quoted_names})\n")
  file(WRITE "${TESTS_FILE}.new" "${body}")
  file(RENAME "${TESTS_FILE}.new" "${TESTS_FILE}")
endif()
include("${TESTS_FILE}")
