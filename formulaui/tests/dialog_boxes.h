#pragma once
// Message boxes recorded and answered by script, texts of the language library and pictures
// of windows, for the dialog tests.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "formulaui/manager.h"
#include "platform/afxwin.h"
#include "platform/testing/capture.h"

namespace formulaui_test {

struct Box {
  std::string text, caption;
  UINT type;
};
inline std::vector<Box> g_boxes;
inline std::vector<int> g_answers;  // answers of the next boxes; OK when none is left
inline const std::filesystem::path g_startFolder = std::filesystem::current_path();  // pictures go below

inline int RecordBox(HWND, LPCSTR text, LPCSTR caption, UINT type) {
  g_boxes.push_back({text ? text : "", caption ? caption : "", type});
  if (g_answers.empty()) return IDOK;
  const int answer = g_answers.front();
  g_answers.erase(g_answers.begin());
  return answer;
}

class ProfileApp : public CWinApp {
 public:
  ProfileApp() : CWinApp("FormulaDialogTest") {}
};

// The dialogs keep settings in the host program's profile: one application for the process.
inline void EnsureApp() {
  static const bool done = [] {
    if (AfxGetApp() == nullptr) {
      auto* app = new ProfileApp;  // lives as long as the process
      AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
      app->InitApplication();
    }
    return true;
  }();
  (void)done;
}

inline std::string Res(UINT id) {
  CResrcSwitcher switcher;
  return switcher.LoadString(id).GetString();
}

inline void Shot(CWnd& w, const char* name) {
  w.ShowWindow(SW_SHOW);
  w.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  const std::filesystem::path dir = g_startFolder / "screenshots" / "formulaui";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(w.GetSafeHwnd(), (dir / name).string())) << name;
}

}  // namespace formulaui_test
