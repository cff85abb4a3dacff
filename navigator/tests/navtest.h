#pragma once
// Shared fixture of the navigator's tests: the application with the terminal's language
// resources, a temporary program folder per test with a menu table written into it, the
// stand-in main frame answering the combo's questions too (4144 with an 888-byte file,
// request 20 with the two shared lists) and recording every screen opening, and a host
// window for combos.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "navigator/navigator.h"
#include "platform/testing/display.h"
#include "standin_frame.h"

namespace navtest {

// A menu record; everything not set is blank.
MAINMENU Rec(char kind, const char* number, const char* title, char division = 'N');

using testframe::ShownBox;

// The stand-in main frame's answers to the combo's questions; of the main-frame requests
// it answers request 20 only.
struct MainFrameRecords {
  RECENT_SCREEN_FILE file{};           // answered to 4144
  CScreenComboList* recent = nullptr;  // request 20, selector 1
  CScreenComboList* search = nullptr;  // selector 0
  std::vector<WPARAM> opened;          // every 1577, in order, answered 1
  int reloads = 0;                     // 1632 received

  void AnswerOn(testframe::CStandInMainFrame& frame);
};

using CTestMainFrame = testframe::CStandInMainFrameWith<MainFrameRecords>;

class NavTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the main menu table and loads it.
  void LoadMenu(const std::vector<MAINMENU>& records);
  // Screens 1001 .. 1000 + n, titled "Screen n".
  static std::vector<MAINMENU> NumberedScreens(int n);
  // Fills the recent entries with these numbers (the rest blank), names from the menu.
  void SetRecent(const std::vector<int>& numbers);
  std::vector<std::string> RecentNumbers() const;

  // The main window with its two lists made as the terminal makes them.
  CTestMainFrame& Frame();
  // A combo 84 x 20 at (200, 100) of a visible host window.
  CScreenComboWnd& Combo();

  // Runs the loop as the application does: pre-translation first.
  static void Pump();
  static void Type(const char* text) {
    platform::test::InjectText(text);
    Pump();
  }
  static void Press(UINT vk) {
    platform::test::InjectKeyPress(vk);
    Pump();
  }
  static std::string Text(CWnd& w);
  // Writes a picture of the screen region to the screenshot folder.
  static void Shot(const RECT& rc, const char* name);

  void WriteFile(const std::string& relative, const std::string& bytes);
  std::string ReadFile(const std::string& relative) const;

  std::string temp_;
  std::string dist_;
  CTestMainFrame* frame_ = nullptr;
  CWnd* host_ = nullptr;
  std::unique_ptr<CScreenComboWnd> combo_;
  std::unique_ptr<CScreenComboList> recentList_;
  std::unique_ptr<CScreenComboList> searchList_;
};

}  // namespace navtest
