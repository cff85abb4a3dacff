/*
 * Gives tests a clean start and a parent window that records the commands, notifications and
 * user-range messages it receives. A test derives from ProTest, creates a Host, drives controls
 * with Click or Pump, then filters the record through Of.
 */
#pragma once
// Shared fixture of the current edition's tests.
#include <gtest/gtest.h>

#include <vector>

#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "toolkitpro.h"

namespace protest {

struct Received {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

class Host : public CWnd {
 public:
  explicit Host(int x = 100, int y = 100, int width = 600, int height = 400);
  ~Host() override;
  std::vector<Received> received;
  std::vector<Received> Of(UINT message) const;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

void Pump();
void Click(CWnd* wnd, int x, int y);

class ProTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace protest
