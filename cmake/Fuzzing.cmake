# Fuzz targets of the parsers of outside input. Each is one source defining the libFuzzer
# entry point, LLVMFuzzerTestOneInput, beside its seed corpus in corpus/<target>/.
#
# In the normal presets a target is linked with a small replay main (tests/fuzz/replay.cpp)
# that calls the entry once for each file of the corpus, and the run is a CTest test
# labelled fuzz-replay, so that an input that once crashed keeps being tried. In the fuzz
# preset (TERMINAL_FUZZ, built and run by scripts/fuzz) every target is compiled by
# AFL++'s GCC plugin compiler with AddressSanitizer and UndefinedBehaviorSanitizer and
# linked with AFL++'s libFuzzer driver; the targets are listed in fuzz_targets.txt of the
# build folder (name, program, corpus folder, one target a line) for the script.
option(TERMINAL_FUZZ "Build the fuzz targets for AFL++ instead of the corpus replay" OFF)

set(FUZZ_BIN_DIR ${CMAKE_BINARY_DIR}/fuzzbin)
set(FUZZ_LIST ${CMAKE_BINARY_DIR}/fuzz_targets.txt)
file(WRITE ${FUZZ_LIST} "")
# The targets read the settings the program folder's programs read beside themselves (the
# file scrambler's, for one).
file(MAKE_DIRECTORY ${FUZZ_BIN_DIR})
file(CREATE_LINK ${CMAKE_BINARY_DIR}/dist/SysFiles ${FUZZ_BIN_DIR}/SysFiles SYMBOLIC)
if(TERMINAL_FUZZ)
  add_custom_target(fuzz_targets)
else()
  # The replay main, compiled once for every target.
  add_library(fuzz_replay OBJECT ${CMAKE_SOURCE_DIR}/tests/fuzz/replay.cpp)
endif()

# add_fuzz_target(<name> SOURCES ... [LINKS ...] [INCLUDES ...] [DEFINES ...] [RESOURCES ...])
# <name> is also the name of the corpus folder, corpus/<name>/ beside the calling list file.
# RESOURCES names the resource bundles of the program folder that the linked libraries bind
# when they are loaded (kitres, termres): they are built with the target and linked into
# the targets' folder, where those libraries look for them.
function(add_fuzz_target name)
  cmake_parse_arguments(F "" "" "SOURCES;LINKS;INCLUDES;DEFINES;RESOURCES" ${ARGN})
  set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
  if(NOT IS_DIRECTORY ${corpus})
    message(FATAL_ERROR "add_fuzz_target(${name}): no seed corpus in ${corpus}")
  endif()
  add_executable(${name} ${F_SOURCES})
  add_dependencies(${name} dist_files)
  foreach(bundle ${F_RESOURCES})
    add_dependencies(${name} ${bundle}_resources)
    file(CREATE_LINK ${DIST_DIR}/${bundle}.res ${FUZZ_BIN_DIR}/${bundle}.res SYMBOLIC)
  endforeach()
  target_link_libraries(${name} PRIVATE ${F_LINKS})
  target_include_directories(${name} PRIVATE ${F_INCLUDES})
  target_compile_definitions(${name} PRIVATE ${F_DEFINES})
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${FUZZ_BIN_DIR}
    BUILD_RPATH "${DIST_DIR}"
    INSTALL_RPATH "${DIST_DIR}")
  if(TERMINAL_FUZZ)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzz_targets ${name})
  else()
    target_link_libraries(${name} PRIVATE fuzz_replay)
    if(TEST_LAUNCHER)
      set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${TEST_LAUNCHER}")
    endif()
    add_test(NAME ${name}.replay COMMAND ${name} ${corpus})
    set_tests_properties(${name}.replay PROPERTIES
      LABELS fuzz-replay
      WORKING_DIRECTORY ${FUZZ_BIN_DIR}
      ENVIRONMENT "PLATFORM_DISPLAY=headless"
      ENVIRONMENT_MODIFICATION "PLATFORM_REGISTRY=set:${TEST_RUN_DIR}/registry/${name}.ini")
  endif()
  file(APPEND ${FUZZ_LIST} "${name} ${FUZZ_BIN_DIR}/${name} ${corpus}\n")
endfunction()
