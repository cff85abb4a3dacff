#pragma once
// Shared pieces of the frame-part tests: a test MDI frame with command bars that records
// its commands, a fixture around it, and the folder the screenshots go to.
#include <string>
#include <vector>

#include "protest.h"
#include "toolkitpro_frame.h"

#if TOOLKITPRO_FRAME_PARTS

namespace framekit {

void Drain();
// Creates "screenshots/framekit" under the program folder; answers the file's path.
std::string ScreenshotPath(const char* name);

constexpr UINT kCmdOpen = 40001;
constexpr UINT kCmdSave = 40002;
constexpr UINT kCmdCut = 40011;
constexpr UINT kCmdCopy = 40012;
constexpr UINT kCmdBold = 40021;       // enabled and checked by its update handler
constexpr UINT kCmdNoHandler = 40022;  // no handler at all
constexpr UINT kCmdDisabled = 40023;   // disabled by its update handler

class FrameKitTestFrame : public CXTPMDIFrameWnd {
  DECLARE_DYNCREATE(FrameKitTestFrame)
 public:
  std::vector<UINT> commands;
  BOOL boldChecked = TRUE;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnCommandRange(UINT nID) { commands.push_back(nID); }
  afx_msg void OnUpdateBold(CCmdUI* pCmdUI) {
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(boldChecked);
  }
  afx_msg void OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
  DECLARE_MESSAGE_MAP()
};

// The application's profile in a file of a temporary folder while it lives.
class TempProfile {
 public:
  TempProfile();
  ~TempProfile();

 private:
  std::string dir_;
  LPCSTR savedProfile_;
  LPCSTR savedKey_;
};

class FrameKitTest : public protest::ProTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The frame's menu bar built at run time (File, Edit) and two toolbars.
  void BuildBars();
  static CRect ScreenRectOf(CWnd* w) {
    CRect r;
    w->GetWindowRect(&r);
    return r;
  }
  // A control's rectangle on the screen.
  static CRect ScreenRectOf(CXTPControl* c) {
    CRect r = c->GetRect();
    c->GetParent()->ClientToScreen(&r);
    return r;
  }
  static void Click(CPoint pt);

  FrameKitTestFrame* frame_ = nullptr;
  HWND hFrame_ = nullptr;
  CXTPCommandBars* bars_ = nullptr;
  CXTPMenuBar* menu_ = nullptr;
  CXTPToolBar* standard_ = nullptr;
  CXTPToolBar* format_ = nullptr;
  CXTPControlPopup* file_ = nullptr;
  CXTPControlPopup* edit_ = nullptr;
};

}  // namespace framekit

#endif  // TOOLKITPRO_FRAME_PARTS
