#pragma once
// Shared fixture of the extended controls' tests: the application object, the stand-in
// main frame answering the account questions the controls ask, a host window.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/testing/display.h"
#include "standin_frame.h"
#include "widgetplus/widgetplus.h"
#include "widgetplus/accounts.h"

namespace wptest {

// The stand-in main frame's answers to the account questions the controls ask.
struct MainFrameRecords {
  std::vector<KEJA_DETAIL> accounts;  // the account table
  bool noTable = false;               // answer 0 to the account-table question
  std::vector<std::pair<WPARAM, HWND>> orderWindows;  // order-window list requests seen

  // A listed account: kind, number, holder name, password, broker.
  static KEJA_DETAIL Account(char kind, const char* number, const char* name, const char* password,
                             const char* broker = "");

  void AnswerOn(testframe::CStandInMainFrame& frame);

 private:
  LRESULT AccountInfo(WPARAM wParam, LPARAM lParam) const;
  KEJA_TABLE table_{};
};

using CTestMainFrame = testframe::CStandInMainFrameWith<MainFrameRecords>;

// Host window of the controls; records the commands its children send.
class CHostWnd : public CWnd {
 public:
  std::vector<std::pair<WPARAM, LPARAM>> commands;
  std::vector<std::pair<WPARAM, LPARAM>> userMessages;  // WM_USER

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND) commands.emplace_back(wParam, lParam);
    if (message == WM_USER) userMessages.emplace_back(wParam, lParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class WpTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  CHostWnd* Host(int cx = 480, int cy = 240);
  CTestMainFrame& MainFrame();
  static void Pump() { platform::test::PumpMessages(); }
  // Focus to the window, then the characters as typed.
  static void Type(CWnd* w, const char* text);
  // Writes a picture of the window to screenshots/widgetplus/<name>.png.
  static void Shot(CWnd* w, const char* name);

  CHostWnd* host_ = nullptr;
  CTestMainFrame* frame_ = nullptr;
};

}  // namespace wptest
