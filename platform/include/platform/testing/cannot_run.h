#pragma once
// For GoogleTest cases that need a tool or a server of the machine (Xvfb, xdotool, a PDF
// reader): where it is missing the case is skipped, and with TEST_REQUIRE_ROADS set
// (.ci/run: CI's machine, set up by scripts/setup, has every one) it fails. Called in
// SetUp or the test body, followed by a return.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace platform::test {

inline void CannotRunHere(const std::string& why) {
  if (std::getenv("TEST_REQUIRE_ROADS") != nullptr) GTEST_FAIL() << why << " (TEST_REQUIRE_ROADS is set)";
  GTEST_SKIP() << why;
}

}  // namespace platform::test
