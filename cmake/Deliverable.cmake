# Where the test programs run (see discover_program_tests).
set(TEST_RUN_DIR ${CMAKE_BINARY_DIR}/testrun)

# deliverable_sources(<variable>)
# The sources of the deliverable in the current folder: every .cpp below it, but for its
# tests and fuzz targets, which build programs of their own.
function(deliverable_sources var)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/(tests|fuzz)/")
  set(${var} ${sources} PARENT_SCOPE)
endfunction()

# deliverable(<name> SHARED|PROGRAM|STATIC LABEL <label> SOURCES ... [LINKS ...] [PRIVATE_LINKS ...]
#             [INCLUDES ...] [TESTS ...] [TEST_LINKS ...])
# Declares one deliverable and its GoogleTest tests. The tests form one executable
# <name>_tests whose cases are registered with CTest under the deliverable's label.
function(deliverable name)
  cmake_parse_arguments(D "SHARED;PROGRAM;STATIC" "LABEL"
    "SOURCES;LINKS;PRIVATE_LINKS;INCLUDES;PRIVATE_INCLUDES;TESTS;TEST_LINKS;DEFINES" ${ARGN})
  if(NOT D_LABEL)
    set(D_LABEL ${name})
  endif()
  # The top CMakeLists.txt declares the deliverables in build order: a deliverable it links
  # is declared before it.
  if(CMAKE_CURRENT_SOURCE_DIR STREQUAL "${CMAKE_SOURCE_DIR}/${name}")
    foreach(link IN LISTS D_LINKS D_PRIVATE_LINKS)
      if(NOT TARGET ${link} AND NOT link MATCHES "[$<:/]" AND EXISTS ${CMAKE_SOURCE_DIR}/${link}/CMakeLists.txt)
        message(FATAL_ERROR "deliverable(${name}) links ${link}, which is not declared before it")
      endif()
    endforeach()
  endif()
  if(D_PROGRAM)
    add_executable(${name} ${D_SOURCES})
  elseif(D_STATIC)
    add_library(${name} STATIC ${D_SOURCES})
  else()
    add_library(${name} SHARED ${D_SOURCES})
  endif()
  string(TOUPPER ${name} upper)
  target_compile_definitions(${name} PRIVATE ${upper}_BUILDING=1 ${D_DEFINES})
  if(D_INCLUDES)
    target_include_directories(${name} PUBLIC ${D_INCLUDES})
  endif()
  if(D_PRIVATE_INCLUDES)
    target_include_directories(${name} PRIVATE ${D_PRIVATE_INCLUDES})
  endif()
  if(D_LINKS)
    target_link_libraries(${name} PUBLIC ${D_LINKS})
  endif()
  if(D_PRIVATE_LINKS)
    target_link_libraries(${name} PRIVATE ${D_PRIVATE_LINKS})
  endif()
  set_target_properties(${name} PROPERTIES INSTALL_RPATH "$ORIGIN" BUILD_RPATH "$ORIGIN")

  # A TESTS keyword with no files yet still makes the test program, so that rules naming
  # it hold while a deliverable's first tests are being written.
  if(NOT D_TESTS AND "TESTS" IN_LIST ARGN)
    set(placeholder ${CMAKE_CURRENT_BINARY_DIR}/${name}_no_tests.cpp)
    if(NOT EXISTS ${placeholder})
      file(WRITE ${placeholder} "// No tests yet.\n")
    endif()
    set(D_TESTS ${placeholder})
  endif()
  if(D_TESTS)
    set(test_target ${name}_tests)
    add_executable(${test_target} ${D_TESTS})
    if(D_PROGRAM)
      target_link_libraries(${test_target} PRIVATE ${D_LINKS} ${D_PRIVATE_LINKS} ${D_TEST_LINKS} GTest::gmock GTest::gtest_main)
    else()
      target_link_libraries(${test_target} PRIVATE ${name} ${D_PRIVATE_LINKS} ${D_TEST_LINKS} GTest::gmock GTest::gtest_main)
    endif()
    set_target_properties(${test_target} PROPERTIES
      RUNTIME_OUTPUT_DIRECTORY ${TEST_BIN_DIR}
      BUILD_RPATH "${DIST_DIR}"
      INSTALL_RPATH "${DIST_DIR}")
    target_compile_definitions(${test_target} PRIVATE TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
    discover_program_tests(${test_target} LABEL ${D_LABEL})
  endif()
endfunction()

# discover_program_tests(<test target> LABEL <label>)
# Registers the GoogleTest cases of a test program with CTest, one test per suite (the
# thread cases one test each, below). They run headless in a
# scratch copy of the program folder with the test bundles, TEST_RUN_DIR/<test target>,
# refilled by a set-up test before each run (cmake/TestFolder.cmake), and keep their
# settings in a private registry file, TEST_RUN_DIR/registry/<test target>.ini
# (PLATFORM_REGISTRY, inherited by the processes they start), so the program folder and
# the user's home stay as they were. What a run wrote stays there until the next run.
# The tests that run threads, by test program as GoogleTest filters: the platform's waits,
# queues, cross-thread messages and socket poller, the gateway's connection threads, queues,
# request waits, real-time registration tables and the exchange API's log-ins on its own
# threads, the greeks service, the strategy engine's price thread and its link, the canvas's
# optimisation worker, the chart pipe's transport and listener, the quote screens' receivers
# (the quote window, the option board, the trade window, the data-information window, the
# data grid), the result grid's receiver, the information bar's memo watcher, the quote
# grid's export worker, the terminal's clock, watch-list bar, start-up progress and greeks
# service, the mini order window's receiver, the strategy order manager's one-shot timer,
# the user screens' real-time thread, the script runtime's watchdog and a strategy stopped
# by it.
# Their label is the deliverable's with "-threads" after it, which both -L <deliverable> and
# -L threads select (a label is matched as a regular expression; discovered tests can carry
# one label only); the tsan preset runs them under ThreadSanitizer: PRESET=tsan ./test -L threads.
set(THREAD_TESTS_platform_base_tests
  "CriticalSection.*:Interlocked.*:Mutex.*:Named.*:Semaphore.*:Thread.*:Tls.*:Wait.*:SyncClasses.*:ParallelFor.*")
set(THREAD_TESTS_platform_win_tests "MessageSender.*:Queue.*")
set(THREAD_TESTS_platform_afx_tests "ThreadTest.*")
set(THREAD_TESTS_platform_net_tests "AsyncSelectThreadTest.*")
set(THREAD_TESTS_basekit_tests "RtReceiverTest.*:RtReceiverStopTest.*")
set(THREAD_TESTS_greeks_tests "GreeksServiceTest.*")
set(THREAD_TESTS_stratengine_tests "RealtimeThread.*:ThreadLinkTest.*")
set(THREAD_TESTS_stratlab_tests "CanvasOptimizationTest.*:OptimiserRunTest.*:OptimiserRoundsTest.*:OptimisationProgressWindowTest.*:PipeTransportTest.*:ChartPipeTest.*")
set(THREAD_TESTS_quoteviews_tests
  "QuoteWindowTest.*:GreeksBoardTest.*:TradeWndThreadTest.*:SymbolListThreadTest.*:DataGridThreadTest.*")
set(THREAD_TESTS_dealpad_tests "OrderWindowTest.*")
set(THREAD_TESTS_boardviews_tests "ResultGridThreadTest.*")
set(THREAD_TESTS_symbolpick_tests "InfoBarTest.*:InfoBarThreadTest.*")
set(THREAD_TESTS_tablekit_tests "LargeQuoteTest.*")
# Receivers pushed from another thread while their window reads, paints and closes: the
# option screens', the position book's, the automation screen's, the order price window's,
# the ledger's and the option quote cache's.
set(THREAD_TESTS_optdesk_tests "SymbolListThreadTest.*:RankWindowThreadTest.*:ReferThreadTest.*:BoardThreadTest.*:ValuationThreadTest.*:ChartPaneThreadTest.*")
set(THREAD_TESTS_autopanel_tests "PositionGridThreadTest.*:MarketRoadThreadTest.*")
set(THREAD_TESTS_formwidgets_tests "OrderPriceThreadTest.*")
set(THREAD_TESTS_tradewatch_tests "LedgerThreadTest.*")
set(THREAD_TESTS_symboltable_tests "OptionSiseThreadTest.*")
# The terminal's own threads: the server clock, the watch-list bar's receiver, the start-up
# progress's queries and the main frame's greeks service.
set(THREAD_TESTS_terminal_tests
  "ServerTimeThreadTest.*:TickerBarsThreadTest.*:MainFrameTest.StartUpQueriesRunInOrderAndSucceed:MainFrameTest.ARefusedStartUpQueryFinishesWithSuccessAtOnce:MainFrameTest.ABadCodeTableEndsTheStartUpWithItsMessageNamingEachFile:MainFrameTest.StoppingTheGreeksThreadLeavesTheFramesLoopRunning")
set(THREAD_TESTS_autoorders_tests "ManagerTest.*:TimerTest.*:StandaloneTimer.*:LifeCycleTest.*")
set(THREAD_TESTS_formrunner_tests "TrThreadTest.*")
set(THREAD_TESTS_autoengine_tests "SafetyTest.AnEndlessHandlerIsStoppedAtTheLimitAndItsStrategyPausedWhileOthersGoOn")
set(THREAD_TESTS_gateway_tests
  "CommThreadLife.*:CommThreadTest.*:ThreadLogTest.*:RtRegisterTest.*:RtQuoteTest.*:RtStressTest.*:WaitTableTest.*:GreeksRegisterTest.*:ExchThreadTest.*:FrameTest.*:DataServerTest.*")
# The script runtime's watchdog stopping an entry on the GUI thread, a script stopped at its
# heap limit while the engine's own workers collect, and the refusal of a second thread.
set(THREAD_TESTS_platform_ole_tests
  "ScriptRuntimeTest.AnEntryPastItsTimeLimitIsStoppedAndTheNextOneRuns:ScriptRuntimeTest.TheHeapLimitStopsAScriptAndTheIsolateServesTheNextEntry:ScriptRuntimeTest.ANestedEntrySharesTheOuterDeadlineAndTheStopUnwindsBoth:ScriptRuntimeTest.TimeInAModalLoopDoesNotCountAndAnEntryInsideItHasItsOwnDeadline:ScriptRuntimeTest.ALaterUseKeepsTheHeapLimitInForceAndAnotherThreadIsRefused:ScriptEngineTest.AHandlerPastTheLimitIsStoppedAndItsEngineGetsNoMoreEvents")

# Every program with thread tests; the tsan preset builds this target, so a program that
# gains a filter joins its build at once. One it leaves out fails with its name
# (cmake/TestList.cmake).
add_custom_target(thread_test_programs)

# check_test_list(<test target> <name> <label> <filter> <folder> <cases required> [<tests file>])
# Makes CTest check, before the next discovery of the target's cases, that the program can
# list its cases for the filter, and lists some where they are required
# (cmake/TestList.cmake). The discovery writes the tests file; without one given it is
# gtest_discover_tests', named after GoogleTest.cmake's count of discoveries per target.
function(check_test_list test_target name label filter folder required)
  set(tests_file "${ARGN}")
  if(NOT tests_file)
    get_property(counter TARGET ${test_target} PROPERTY CTEST_DISCOVERED_TEST_COUNTER)
    if(NOT counter)
      set(counter 0)
    endif()
    math(EXPR counter "${counter} + 1")
    set(tests_file "${CMAKE_CURRENT_BINARY_DIR}/${test_target}[${counter}]_tests.cmake")
  endif()
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_list.cmake)
  file(GENERATE OUTPUT ${script} CONTENT
    "set(EXE [==[$<TARGET_FILE:${test_target}>]==])
set(FILTER [==[${filter}]==])
set(FOLDER [==[${folder}]==])
set(TESTS_FILE [==[${tests_file}]==])
set(NAME [==[${name}]==])
set(LABEL [==[${label}]==])
set(REQUIRED ${required})
include([==[${CMAKE_SOURCE_DIR}/cmake/TestList.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

function(discover_program_tests test_target)
  cmake_parse_arguments(T "" "LABEL" "" ${ARGN})
  set(folder ${TEST_RUN_DIR}/${test_target})
  set(registry ${TEST_RUN_DIR}/registry/${test_target}.ini)
  # Test discovery runs in the folder before the set-up test has made it.
  file(MAKE_DIRECTORY ${folder})
  if(TEST_LAUNCHER)
    set_target_properties(${test_target} PROPERTIES CROSSCOMPILING_EMULATOR "${TEST_LAUNCHER}")
  endif()
  add_test(NAME ${test_target}.folder
    COMMAND ${TEST_LAUNCHER} ${CMAKE_COMMAND} -DPROGRAM_FOLDER=${DIST_DIR} -DTEST_BUNDLES=${TEST_BIN_DIR} -DTEST_FOLDER=${folder}
      -DREGISTRY=${registry} -P ${CMAKE_SOURCE_DIR}/cmake/TestFolder.cmake)
  set_tests_properties(${test_target}.folder PROPERTIES LABELS ${T_LABEL} FIXTURES_SETUP ${test_target}.folder)
  set(threads "${THREAD_TESTS_${test_target}}")
  set(rest)
  if(threads)
    set(rest "-${threads}")
  endif()
  # The names the source tree's check waits for (tests/layout): the listing checks and the
  # variables the discoveries list their cases in.
  set_property(GLOBAL APPEND PROPERTY TERMINAL_DISCOVERED_TEST_LISTS ${test_target}_TESTS)
  set_property(GLOBAL APPEND PROPERTY TERMINAL_TEST_LISTING_CHECKS ${test_target}.list)
  # The cases but the thread ones: one test per suite (cmake/SuiteTests.cmake).
  set(suites_file ${CMAKE_CURRENT_BINARY_DIR}/${test_target}_suites.cmake)
  check_test_list(${test_target} ${test_target} ${T_LABEL} "${rest}" ${folder} FALSE ${suites_file})
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${test_target}_suites_include.cmake)
  file(GENERATE OUTPUT ${script} CONTENT
    "set(EXE [==[$<TARGET_FILE:${test_target}>]==])
set(FILTER [==[${rest}]==])
set(FOLDER [==[${folder}]==])
set(TESTS_FILE [==[${suites_file}]==])
set(PROGRAM [==[${test_target}]==])
set(LABEL [==[${T_LABEL}]==])
set(LAUNCHER [==[${TEST_LAUNCHER}]==])
set(ENVIRONMENT [==[PLATFORM_DISPLAY=headless]==])
set(REGISTRY [==[${registry}]==])
set(FIXTURE [==[${test_target}.folder]==])
set(SERIAL [==[$<TARGET_PROPERTY:${test_target},TERMINAL_SERIAL_TESTS>]==])
set(TEST_LIST [==[${test_target}_TESTS]==])
include([==[${CMAKE_SOURCE_DIR}/cmake/SuiteTests.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
  if(threads)
    add_dependencies(thread_test_programs ${test_target})
    set_property(GLOBAL APPEND PROPERTY TERMINAL_DISCOVERED_TEST_LISTS ${test_target}_THREAD_TESTS)
    set_property(GLOBAL APPEND PROPERTY TERMINAL_TEST_LISTING_CHECKS ${test_target}.threads.list)
    check_test_list(${test_target} ${test_target}.threads ${T_LABEL}-threads "${threads}" ${folder} TRUE)
    gtest_discover_tests(${test_target}
      WORKING_DIRECTORY ${folder}
      DISCOVERY_MODE PRE_TEST
      TEST_FILTER "${threads}"
      TEST_LIST ${test_target}_THREAD_TESTS
      PROPERTIES LABELS ${T_LABEL}-threads ENVIRONMENT "PLATFORM_DISPLAY=headless"
        ENVIRONMENT_MODIFICATION "PLATFORM_REGISTRY=set:${registry}"
        FIXTURES_REQUIRED ${test_target}.folder)
  endif()
endfunction()

# serial_tests(<test target> <test name>...)
# Runs the named cases of a test program alone, each as a test of its own under its case's
# name: they use something the whole user session shares (a window class found across
# processes), which cases running beside them could answer for them.
function(serial_tests test_target)
  set_property(TARGET ${test_target} APPEND PROPERTY TERMINAL_SERIAL_TESTS ${ARGN})
endfunction()
