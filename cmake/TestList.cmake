# Read by CTest before the GoogleTest discovery of one test program (discover_program_tests).
# A program that cannot list its cases (it crashes while it loads, say), or whose filter
# lists none where some are required, would otherwise stop CTest reading any test or drop its cases in silence: its
# cases are replaced by one failing case, <program>.list, that shows why, and the others run.
# A program whose thread cases are required but which was not built fails the same way.
# Set by the caller: EXE, FILTER, FOLDER, TESTS_FILE (the discovery's), NAME, LABEL, REQUIRED.
if(EXISTS "${EXE}")
  set(marker "# ${NAME} could not list its tests")
  set(stale TRUE)
  if(EXISTS "${TESTS_FILE}" AND "${TESTS_FILE}" IS_NEWER_THAN "${EXE}")
    file(STRINGS "${TESTS_FILE}" head LIMIT_COUNT 1)
    if(NOT head STREQUAL marker)
      set(stale FALSE)
    endif()
  endif()
  if(stale)
    set(args --gtest_list_tests)
    if(FILTER)
      list(APPEND args "--gtest_filter=${FILTER}")
    endif()
    execute_process(COMMAND "${EXE}" ${args} WORKING_DIRECTORY "${FOLDER}" TIMEOUT 120
      RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    string(REGEX MATCH "\n  [^\n]" listed "\n${out}")
    if(rc EQUAL 0 AND (listed OR NOT REQUIRED))
      file(REMOVE "${TESTS_FILE}")
    else()
      if(rc EQUAL 0)
        set(why "lists no test for --gtest_filter=${FILTER}")
      else()
        set(why "cannot list its tests (${rc})")
      endif()
      message(WARNING "${NAME} ${why}; the case ${NAME}.list fails in place of its cases:\n${err}")
      # The case fails with the program's own output, or with the reason when the listing
      # worked but was empty.
      if(rc EQUAL 0)
        set(command sh -c "echo '${NAME} ${why}' >&2; exit 1")
      else()
        set(command "${EXE}" ${args})
      endif()
      set(quoted)
      foreach(arg IN LISTS command)
        string(APPEND quoted " [==[${arg}]==]")
      endforeach()
      file(WRITE "${TESTS_FILE}" "${marker}\n"
        "add_test([==[${NAME}.list]==]${quoted})\n"
        "set_tests_properties([==[${NAME}.list]==] PROPERTIES LABELS [==[${LABEL}]==]"
        " WORKING_DIRECTORY [==[${FOLDER}]==])\n")
    endif()
  endif()
elseif(REQUIRED)
  # A program with thread tests that this build left out: rather than its cases vanishing
  # from the thread road, one case fails naming it.
  get_filename_component(program "${EXE}" NAME)
  add_test("${NAME}.list" sh -c "echo '${program} is not built, so its thread tests cannot run' >&2; exit 1")
  set_tests_properties("${NAME}.list" PROPERTIES LABELS "${LABEL}")
endif()
