# What a cold build costs, and the settings that cut it. Measured cold with ccache off: a
# test source spends about a quarter of its time on the headers every test shares (GoogleTest,
# the standard library, the platform) and most of the rest instantiating and compiling
# GoogleTest's assertion and printing templates, again in every file.
#
# Test programs are therefore compiled in batches (CMake's unity build): eight test sources
# form one translation unit, so the headers are read and the templates instantiated once per
# batch, which more than halves the tests' compile time. The test preset batches library and
# program sources the same way (-DTERMINAL_LIBRARY_UNITY=ON: a cold build 14 % cheaper, 57.7
# against 49.4 CPU-minutes); the other presets keep them one unit each, so that an edit
# recompiles only its file. A source whose file-local names clash with another's in its batch
# is kept out with the source property SKIP_UNITY_BUILD_INCLUSION (the lists below and
# cmake/LibraryUnityApart.txt), and so are generated sources. -DTERMINAL_UNITY=OFF compiles
# each test source alone (to check that each one includes what it uses).
#
# The test preset also compiles the test programs' own sources at -Og instead of its -O1
# (TERMINAL_TEST_FLAGS), a quarter less compile time for test bodies that run once; the
# libraries under test keep the preset's level.
# scripts/buildcost measures a cold build and test run through cmake/cost_launcher.c
# (-DTERMINAL_COST_LAUNCHER=<the compiled launcher>), which runs every compile, link and
# custom command and every test and records its CPU time. TEST_LAUNCHER goes before a
# test's command (discover_program_tests, the fuzz replays, the end-to-end roads).
set(TERMINAL_COST_LAUNCHER "" CACHE FILEPATH "Program that records the CPU time of each build step and test")
set(TEST_LAUNCHER "")
if(TERMINAL_COST_LAUNCHER)
  set(_cost ${TERMINAL_COST_LAUNCHER})
  set_property(GLOBAL PROPERTY RULE_LAUNCH_COMPILE
    "${_cost} compile <TARGET_NAME> <CMAKE_CURRENT_BINARY_DIR> <OBJECT> --")
  set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK
    "${_cost} link <TARGET_NAME> <CMAKE_CURRENT_BINARY_DIR> <TARGET> --")
  set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM
    "${_cost} custom <TARGET_NAME> <CMAKE_CURRENT_BINARY_DIR> <OUTPUT> --")
  set(TEST_LAUNCHER ${_cost} test --)
endif()

# CTest starts the tests it knows to take longest first, from the times it keeps in
# Testing/Temporary/CTestCostData.txt and rewrites after every run. A new build folder
# starts from cmake/TestSchedule.txt (the same format: name, runs, seconds; the tests of a
# second or more as scripts/buildcost measured them), so that a cold run on two cores does
# not end with one long test running alone. scripts/buildcost writes a fresh one.
set(_schedule ${CMAKE_BINARY_DIR}/Testing/Temporary/CTestCostData.txt)
if(NOT EXISTS ${_schedule} AND EXISTS ${CMAKE_SOURCE_DIR}/cmake/TestSchedule.txt)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/Testing/Temporary)
  file(COPY_FILE ${CMAKE_SOURCE_DIR}/cmake/TestSchedule.txt ${_schedule})
endif()

set(TERMINAL_TEST_FLAGS "" CACHE STRING "Extra compile options of the test programs' sources")
option(TERMINAL_UNITY "Compile test sources in batches" ON)
set(TERMINAL_UNITY_BATCH 8 CACHE STRING "Test sources per batch")
option(TERMINAL_LIBRARY_UNITY "Compile library and program sources in batches too" OFF)
# Library and program sources compiled alone when those are batched, one path a line.
file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/LibraryUnityApart.txt LIBRARY_UNITY_APART REGEX "^[^#]")

# Test sources compiled alone: each defines a file-local name (a helper, a window procedure,
# a message number) that another test source of its program defines too. Renaming the
# clashing names lets a file rejoin the batches.
set(UNITY_APART
  basekit/tests/cipher_test.cpp
  gateway/tests/dataserver_test.cpp
  greeks/tests/impliedvol_test.cpp
  greeks/tests/pricing_test.cpp
  launcher/tests/signindlg_test.cpp
  outside/hostsim/tests/show_test.cpp
  outside/hostsim/tests/test_client.cpp
  outside/hostsim/tests/update_test.cpp
  outside/hostsim/tests/update_tls_test.cpp
  outside/hostsim/tests/wire_test.cpp
  outside/instruments/tests/codetables_test.cpp
  platform/afx/tests/dialog_test.cpp
  platform/afx/tests/propsheet_test.cpp
  platform/ctl/tests/combobox_test.cpp
  platform/ctl/tests/commdlg_test.cpp
  platform/ctl/tests/datetime_test.cpp
  platform/ctl/tests/edit_test.cpp
  platform/ctl/tests/header_test.cpp
  platform/ctl/tests/listbox_test.cpp
  platform/ctl/tests/listview_test.cpp
  platform/ctl/tests/monthcal_test.cpp
  platform/ctl/tests/richedit_test.cpp
  platform/ctl/tests/scrollbar_test.cpp
  platform/ctl/tests/static_test.cpp
  platform/ctl/tests/tab_test.cpp
  platform/ctl/tests/toolbar_test.cpp
  platform/ctl/tests/treeview_test.cpp
  platform/ctl/tests/updown_test.cpp
  platform/gdi/tests/raster_test.cpp
  platform/gdi/tests/rotated_text_test.cpp
  platform/gdi/tests/screen_test.cpp
  platform/gdi/tests/text_test.cpp
  platform/net/tests/tls_test.cpp
  platform/ole/tests/spreadsheet_test.cpp
  platform/win/tests/msgsender_test.cpp
  symboltable/tests/load_test.cpp
  symboltable/tests/lookup_test.cpp
  tablekit/tests/chooser_test.cpp
  tablekit/tests/common_grids_test.cpp
  tablekit/tests/ctlcells_test.cpp
  tablekit/tests/editcells_test.cpp
  tablekit/tests/export_test.cpp
  tablekit/tests/grid_test.cpp
  tablekit/tests/layer_grid_test.cpp
  tablekit/tests/optchain_test.cpp
  tablekit/tests/parts_test.cpp
  tablekit/tests/quote_grid_test.cpp
  tablekit/tests/scriptgrid_test.cpp
  terminal/tests/accounts/accounts_exchange_test.cpp
  terminal/tests/accounts/login_password_change_test.cpp
  terminal/tests/app/document_manager_test.cpp
  terminal/tests/connection/poll_exchange_test.cpp
  terminal/tests/connection/poll_routing_test.cpp
  terminal/tests/connection/server_time_data_server_test.cpp
  terminal/tests/connection/trade_notices_test.cpp
  terminal/tests/mainframe/log_and_broadcasts_test.cpp
  terminal/tests/notices/notification_popups_test.cpp
  terminal/tests/notices/tray_icons_test.cpp
  terminal/tests/notices/web_notices_test.cpp
)

# Precompiled headers (-DTERMINAL_PCH=ON; the test preset turns them on). Measured cold, one
# unit at a time beside the same unit without: a library source on the framework takes half
# the time (its own code is a small part of the 70,000 lines it reads), a test source alone
# 40 % less, a batch of tests a tenth to a third less; loading the header (90 to 120 MB)
# costs less system time than the parsing it saves. Each set is compiled once, by a target of its own, and every target
# whose flags agree with it reuses the result:
#   pch_lib_std   standard headers, for any library or program;
#   pch_lib_afx   those and the framework headers, for code built on platform_afx (not for the
#                 platform libraries, whose headers read their own *_BUILDING switch);
#   pch_test_std  the standard headers and GoogleTest, for test programs;
#   pch_test_win  those and the window, drawing and headless-display headers;
#   pch_test_afx  those and the framework headers.
# A precompiled header is only valid with the flags it was compiled with: the compiler refuses
# one built without a macro the unit defines (NDEBUG, a sanitizer's, _REENTRANT from
# -pthread, _OPENMP) and crashes on one built at another optimisation level, and a refused
# one still costs the parsing of every header in it. So a target with compile options of its
# own other than warnings (greeks' -O3), with options from a package it links (-pthread,
# -fopenmp, -D) or with C sources compiles its headers itself. The headers are
# force-included, so a source missing an #include still compiles with them.
option(TERMINAL_PCH "Compile the widely shared headers once and reuse them" OFF)

set(PCH_STD_HEADERS
  <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstdio> <cstdlib> <cstring>
  <filesystem> <fstream> <functional> <map> <memory> <mutex> <optional> <set> <sstream>
  <string> <string_view> <thread> <unordered_map> <utility> <vector>)
set(PCH_WIN_HEADERS
  <platform/winuser.h> <platform/wingdi.h> <platform/winkernel.h>
  <platform/testing/display.h> <platform/testing/capture.h>)
set(PCH_AFX_HEADERS <platform/afxext.h> <platform/commctrl.h>)

function(_pch_target name)
  cmake_parse_arguments(P "" "" "HEADERS;LINKS;FLAGS" ${ARGN})
  set(stub ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
  if(NOT EXISTS ${stub})
    file(WRITE ${stub} "// Compiles the precompiled header of ${name}.\n")
  endif()
  add_library(${name} OBJECT ${stub})
  target_link_libraries(${name} PRIVATE ${P_LINKS})
  target_compile_options(${name} PRIVATE ${P_FLAGS})
  target_precompile_headers(${name} PRIVATE ${P_HEADERS})
endfunction()

# Every target that the link of ${ARGN} pulls in, through wrappers such as
# $<LINK_LIBRARY:WHOLE_ARCHIVE,...> and $<LINK_ONLY:...>.
function(_pch_link_closure out)
  set(seen "")
  set(todo ${ARGN})
  while(todo)
    list(POP_FRONT todo item)
    if(item MATCHES "^\\$<LINK_LIBRARY:[^,]*,(.*)>$" OR item MATCHES "^\\$<LINK_ONLY:(.*)>$")
      string(REPLACE "," ";" inner "${CMAKE_MATCH_1}")
      list(APPEND todo ${inner})
      continue()
    endif()
    if(NOT TARGET ${item} OR item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(imported ${item} IMPORTED)
    if(NOT imported)
      get_target_property(links ${item} LINK_LIBRARIES)
      if(links)
        list(APPEND todo ${links})
      endif()
    endif()
    get_target_property(links ${item} INTERFACE_LINK_LIBRARIES)
    if(links)
      list(APPEND todo ${links})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The compile options and definitions that the packages ${target} links directly hand it
# (an imported target's interface: pkg-config's -pthread and -D flags, OpenMP's -fopenmp).
# The packages are found GLOBAL, so that their targets are seen from here.
function(_pch_package_options out target)
  set(found "")
  get_target_property(links ${target} LINK_LIBRARIES)
  if(NOT links)
    set(links "")
  endif()
  foreach(item ${links})
    if(NOT TARGET ${item})
      continue()
    endif()
    get_target_property(imported ${item} IMPORTED)
    if(NOT imported)
      continue()
    endif()
    get_target_property(options ${item} INTERFACE_COMPILE_OPTIONS)
    get_target_property(definitions ${item} INTERFACE_COMPILE_DEFINITIONS)
    if(options)
      list(FILTER options INCLUDE REGEX "-pthread|-fopenmp|-D|-U")
      list(APPEND found ${options})
    endif()
    if(definitions)
      list(APPEND found ${definitions})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(_pch_all_targets out dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    _pch_all_targets(more ${sub})
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Called once all targets exist: batches the test programs and gives each target the
# precompiled header that fits it.
function(terminal_build_cost_settings)
  if(TERMINAL_PCH)
    _pch_target(pch_lib_std HEADERS ${PCH_STD_HEADERS})
    _pch_target(pch_lib_afx HEADERS ${PCH_STD_HEADERS} ${PCH_WIN_HEADERS} ${PCH_AFX_HEADERS}
      LINKS platform_afx)
    set(test_headers ${PCH_STD_HEADERS} <gtest/gtest.h>)
    _pch_target(pch_test_std FLAGS ${TERMINAL_TEST_FLAGS} HEADERS ${test_headers}
      LINKS GTest::gtest)
    _pch_target(pch_test_win FLAGS ${TERMINAL_TEST_FLAGS} HEADERS ${test_headers}
      ${PCH_WIN_HEADERS} LINKS GTest::gtest platform_gdi)
    _pch_target(pch_test_afx FLAGS ${TERMINAL_TEST_FLAGS} HEADERS ${test_headers}
      ${PCH_WIN_HEADERS} ${PCH_AFX_HEADERS} LINKS GTest::gtest platform_afx)
  endif()

  get_property(common_options DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY COMPILE_OPTIONS)
  _pch_all_targets(targets ${CMAKE_SOURCE_DIR})
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|STATIC_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$"
       OR target MATCHES "^pch_")
      continue()
    endif()
    _pch_link_closure(closure ${target})
    set(test FALSE)
    if(GTest::gtest IN_LIST closure)
      set(test TRUE)
    endif()
    if(test AND TERMINAL_TEST_FLAGS)
      target_compile_options(${target} PRIVATE ${TERMINAL_TEST_FLAGS})
    endif()
    if((test AND TERMINAL_UNITY) OR (NOT test AND TERMINAL_LIBRARY_UNITY))
      set_target_properties(${target} PROPERTIES
        UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TERMINAL_UNITY_BATCH})
      get_target_property(sources ${target} SOURCES)
      get_target_property(source_dir ${target} SOURCE_DIR)
      foreach(src ${sources})
        cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE path)
        cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE name)
        # Generated sources (the parsers) share the generator's macro and table names.
        cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${path}" NORMALIZE generated)
        if(generated OR name IN_LIST UNITY_APART OR name IN_LIST LIBRARY_UNITY_APART)
          set_source_files_properties(${path} TARGET_DIRECTORY ${target}
            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        endif()
      endforeach()
    endif()
    if(NOT TERMINAL_PCH)
      continue()
    endif()

    get_target_property(own_headers ${target} PRECOMPILE_HEADERS)
    get_target_property(options ${target} COMPILE_OPTIONS)
    get_target_property(flags ${target} COMPILE_FLAGS)
    get_target_property(sources ${target} SOURCES)
    # Warning switches and repeats of the common options leave the header valid.
    if(options)
      list(REMOVE_ITEM options ${common_options} ${TERMINAL_TEST_FLAGS})
      list(FILTER options EXCLUDE REGEX "^-W")
    endif()
    if(own_headers OR flags OR options)
      continue()
    endif()
    _pch_package_options(package_options ${target})
    if(package_options)
      continue()
    endif()
    set(cxx FALSE)
    set(c FALSE)
    foreach(src ${sources})
      if(src MATCHES "\\.c$")
        set(c TRUE)
      elseif(src MATCHES "\\.(cpp|cc|cxx)$")
        set(cxx TRUE)
      endif()
    endforeach()
    if(c OR NOT cxx)
      continue()
    endif()

    if(test)
      if(platform_afx IN_LIST closure)
        set(pch pch_test_afx)
      elseif(platform_gdi IN_LIST closure)
        set(pch pch_test_win)
      else()
        set(pch pch_test_std)
      endif()
    elseif(platform_afx IN_LIST closure AND NOT target MATCHES "^platform_")
      set(pch pch_lib_afx)
    else()
      set(pch pch_lib_std)
    endif()
    target_precompile_headers(${target} REUSE_FROM ${pch})
  endforeach()
endfunction()
