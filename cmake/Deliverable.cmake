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
    gtest_discover_tests(${test_target}
      WORKING_DIRECTORY ${DIST_DIR}
      DISCOVERY_MODE PRE_TEST
      PROPERTIES LABELS ${D_LABEL} ENVIRONMENT "PLATFORM_DISPLAY=headless")
  endif()
endfunction()
