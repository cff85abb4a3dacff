#pragma once
// Shared pieces of the docking tests: the process's application object, a main window
// that records what the library tells it, a screen class with state of its own, and a
// fixture with one visible station.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dock.h"
#include "platform/testing/display.h"

namespace docktest {

CWinApp& App();

// Removes every queued message.
void Drain();

// The main window: a plain frame that keeps the screen-button notices.
class MainFrame : public CFrameWnd {
 public:
  std::vector<std::pair<UINT, CWnd*>> notices;  // 4184, 4187, 4145 with the screen
  std::vector<UINT> opened;                     // numbers of WM_TIV_OPEN_SCREEN
  std::function<LRESULT(WPARAM, LPARAM)> onPlacement;  // WM_TIV_GET_SCREEN_PLACEMENT
  int Count(UINT message) const {
    int n = 0;
    for (auto& e : notices) n += e.first == message;
    return n;
  }

 protected:
  afx_msg LRESULT OnAddButton(WPARAM w, LPARAM) { notices.push_back({WM_TIV_ADD_SCREEN_BUTTON, (CWnd*)w}); return 1; }
  afx_msg LRESULT OnRemoveButton(WPARAM w, LPARAM) { notices.push_back({WM_TIV_REMOVE_SCREEN_BUTTON, (CWnd*)w}); return 0; }
  afx_msg LRESULT OnTitle(WPARAM w, LPARAM) { notices.push_back({WM_TIV_UPDATE_SCREEN_BUTTON, (CWnd*)w}); return 1; }
  afx_msg LRESULT OnOpen(WPARAM w, LPARAM) { opened.push_back((UINT)w); return 0; }
  afx_msg LRESULT OnPlacement(WPARAM w, LPARAM l) { return onPlacement ? onPlacement(w, l) : 0; }
  DECLARE_MESSAGE_MAP()
};

// A screen with a value of its own in its record, that counts what the library asks.
class TestScreen : public CScreenBase {
  DECLARE_DYNCREATE(TestScreen)
 public:
  TestScreen() : CScreenBase(4242) {}
  int value = 0;
  int links = 0;
  void* lastLink = nullptr;
  int activations = 0, deactivations = 0;
  int refuseClose = 0;  // 1: IsCloseScreenBase answers 0
  LRESULT OnInterLocking(WPARAM wParam, LPARAM) override {
    ++links;
    lastLink = (void*)wParam;
    return 1;
  }
  void OnScreenActivate(int bActive) override { (bActive ? activations : deactivations)++; }
  int IsCloseScreenBase(int& nFlag, int, int) override {
    if (refuseClose) nFlag = 1;
    return refuseClose ? 0 : 1;
  }
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring())
      ar << value;
    else
      ar >> value;
    CScreenBase::Serialize(ar);
  }

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};

// A screen whose record reads past its own data (a damaged screen).
class GreedyScreen : public CScreenBase {
  DECLARE_DYNCREATE(GreedyScreen)
 public:
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      ar << 1;
    } else {
      int a = 0, b = 0;
      ar >> a >> b;  // the second read fails: the record has only one int
    }
  }
};

class DockTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A screen made by the station, docked into the station's empty layout or beside.
  TestScreen* Docked(int number, int side = DOCK_DIRECT_TOP);
  CRect ScreenRectOf(CWnd* w) {
    CRect r;
    w->GetWindowRect(&r);
    return r;
  }

  MainFrame* main_ = nullptr;
  CDockStation* station_ = nullptr;
};

}  // namespace docktest
