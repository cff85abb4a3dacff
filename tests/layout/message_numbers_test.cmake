# One file per window-message number: reads the code's sources in the source tree.
add_executable(message_numbers_test ${CMAKE_CURRENT_LIST_DIR}/message_numbers_test.cpp)
target_link_libraries(message_numbers_test PRIVATE GTest::gtest_main)
target_compile_definitions(message_numbers_test PRIVATE TREE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
set_target_properties(message_numbers_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TEST_BIN_DIR})
if(TEST_LAUNCHER)
  set_target_properties(message_numbers_test PROPERTIES CROSSCOMPILING_EMULATOR "${TEST_LAUNCHER}")
endif()
gtest_discover_tests(message_numbers_test DISCOVERY_MODE PRE_TEST PROPERTIES LABELS layout)
