#pragma once
// The library's parts started once in the test program (language library from the program
// folder), and a control object per test with the process-wide settings cleared.
#include <gtest/gtest.h>

#include "control/chartcontrol.h"
#include "platform/winmodule.h"
#include "server/module.h"

class LabctlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(LabctlServer().Start(::GetModuleHandle(nullptr), PROGRAM_FOLDER)); }
  void SetUp() override {
    ProcessSettings() = LabctlSettings{};
    control_ = new CTivATLChart;
  }
  void TearDown() override {
    control_->Release();
    ProcessSettings() = LabctlSettings{};
  }

  CTivATLChart* control_ = nullptr;
};
