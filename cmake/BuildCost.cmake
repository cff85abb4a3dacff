# What a cold build costs, and the settings that cut it. Measured cold with ccache off: a
# test source spends about a quarter of its time on the headers every test shares (GoogleTest,
# the standard library, the platform) and most of the rest instantiating and compiling
# GoogleTest's assertion and printing templates, again in every file.
#
# Test programs are therefore compiled in batches (CMake's unity build): sixteen test sources
# form one translation unit, so the headers are read and the templates instantiated once per
# batch, which more than halves the tests' compile time. The test preset batches library and
# program sources the same way (-DTERMINAL_LIBRARY_UNITY=ON); the other presets keep them one
# unit each, so that an edit recompiles only its file. Batches of sixteen rather than eight
# cost a tenth to a fifth less a batch of tests and save a loading of the precompiled header
# in every second unit. A source whose file-local names clash with another's is batched with
# the others kept apart (cmake/UnityApart.txt), and generated sources are compiled alone.
# -DTERMINAL_UNITY=OFF compiles each test source alone (to check that each one includes what
# it uses).
#
# The test preset also compiles the test programs' own sources without optimisation instead
# of its -O1 (TERMINAL_TEST_FLAGS=-O0): a third less compile time for test bodies that run
# once (-Og saves a quarter, -O0 a tenth more); the libraries under test keep the preset's
# level.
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
set(TERMINAL_UNITY_BATCH 16 CACHE STRING "Sources per batch")
option(TERMINAL_LIBRARY_UNITY "Compile library and program sources in batches too" OFF)
# Sources kept out of the main batches (cmake/UnityApart.txt, one path a line): each defines a
# file-local name (a helper, a constant, a window procedure, a message number) that another
# source of its target defines too. They are batched among themselves, in set 1, or in the set
# the number after the path names where they clash with one of a lower set as well; those
# marked "alone" are compiled one unit each. Renaming the clashing names lets a file rejoin.
file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/UnityApart.txt _apart_lines REGEX "^[^#]")
foreach(line ${_apart_lines})
  if(line MATCHES "^([^ ]+) +alone$")
    set(_unity_set_${CMAKE_MATCH_1} alone)
  elseif(line MATCHES "^([^ ]+) +([0-9]+)$")
    set(_unity_set_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
  else()
    set(_unity_set_${line} 1)
  endif()
endforeach()

# Sources are batched in groups of TERMINAL_UNITY_BATCH in the order the target lists them.
# Each set of the sources kept apart is spread over batches of its own: the n-th source of a
# set goes to batch n modulo the set's number of batches. Generated sources (the parsers
# share the generator's macro and table names), those marked alone and those a folder keeps
# out itself are compiled one unit each.
function(_unity_groups target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(sets)
  set(main)
  foreach(src ${sources})
    if(NOT src MATCHES "\\.(c|cc|cpp|cxx)$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE path)
    cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE name)
    cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${path}" NORMALIZE generated)
    get_source_file_property(skip ${path} TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
    if(generated OR skip OR "${_unity_set_${name}}" STREQUAL "alone")
      continue()
    elseif(DEFINED _unity_set_${name})
      set(set ${_unity_set_${name}})
      list(APPEND sets ${set})
      list(APPEND set_${set} ${path})
    else()
      list(APPEND main ${path})
    endif()
  endforeach()
  set(i 0)
  foreach(path ${main})
    math(EXPR group "${i} / ${TERMINAL_UNITY_BATCH}")
    set_source_files_properties(${path} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP batch_${group})
    math(EXPR i "${i} + 1")
  endforeach()
  list(REMOVE_DUPLICATES sets)
  foreach(set ${sets})
    list(LENGTH set_${set} count)
    math(EXPR groups "(${count} + ${TERMINAL_UNITY_BATCH} - 1) / ${TERMINAL_UNITY_BATCH}")
    set(i 0)
    foreach(path ${set_${set}})
      math(EXPR group "${i} % ${groups}")
      set_source_files_properties(${path} TARGET_DIRECTORY ${target}
        PROPERTIES UNITY_GROUP apart${set}_${group})
      math(EXPR i "${i} + 1")
    endforeach()
  endforeach()
endfunction()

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
      _unity_groups(${target})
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
