// The frame-part tests' test frame, profile and fixture.
#include "frame_fixture.h"

#include <stdlib.h>

#include <cstring>
#include <filesystem>

#if TOOLKITPRO_FRAME_PARTS

namespace framekit {

// Supplies the frame, message and profile handling that the command bar tests stand on. SetUp
// creates a visible frame, whose OnCreate installs the command bars, and BuildBars then fills
// them; TearDown destroys the window through its saved handle and empties the queue, so that
// nothing reaches the next test. Click and BuildBars end with Drain, which lets a test read the
// settled layout at once.
void Drain() {
  MSG m;
  // Ends the loop after 10000 messages, since a window that keeps posting or never validates its
  // paint area would otherwise hang the test. WM_QUIT is taken out of the queue but not acted on.
  int guard = 0;
  while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE) && ++guard < 10000)
    if (m.message != WM_QUIT) ::DispatchMessage(&m);
}

std::string ScreenshotPath(const char* name) {
  ::CreateDirectoryA("screenshots", nullptr);
  ::CreateDirectoryA("screenshots/framekit", nullptr);
  return std::string("screenshots/framekit/") + name;
}

// The command range 40001 to 40021 covers the ids from kCmdOpen to kCmdBold. kCmdNoHandler (40022)
// lies outside it and has no update entry, which is what gets its button disabled.
IMPLEMENT_DYNCREATE(FrameKitTestFrame, CXTPMDIFrameWnd)

BEGIN_MESSAGE_MAP(FrameKitTestFrame, CXTPMDIFrameWnd)
  ON_WM_CREATE()
  ON_COMMAND_RANGE(40001, 40021, &FrameKitTestFrame::OnCommandRange)
  ON_UPDATE_COMMAND_UI(kCmdBold, &FrameKitTestFrame::OnUpdateBold)
  ON_UPDATE_COMMAND_UI(kCmdDisabled, &FrameKitTestFrame::OnUpdateDisabled)
END_MESSAGE_MAP()

int FrameKitTestFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CXTPMDIFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
  if (!InitCommandBars()) return -1;
  return 0;
}

TempProfile::TempProfile() {
  char dir[] = "/tmp/framekitXXXXXX";
  // mkdtemp replaces the X characters in place, so the name must be a writable array. If it fails,
  // dir_ stays empty and the destructor removes nothing.
  if (mkdtemp(dir)) dir_ = dir;
  CWinApp* app = AfxGetApp();
  savedProfile_ = app->m_pszProfileName;
  savedKey_ = app->m_pszRegistryKey;
  // The application keeps only the pointer, so the path needs a copy that outlives this statement;
  // the destructor frees it. With a null registry key, MFC's profile calls use this file instead
  // of the registry.
  app->m_pszProfileName = ::strdup((dir_ + "/profile.ini").c_str());
  app->m_pszRegistryKey = nullptr;
}

TempProfile::~TempProfile() {
  CWinApp* app = AfxGetApp();
  ::free(const_cast<char*>(app->m_pszProfileName));
  app->m_pszProfileName = savedProfile_;
  app->m_pszRegistryKey = savedKey_;
  if (!dir_.empty()) std::filesystem::remove_all(dir_);
}

void FrameKitTest::SetUp() {
  protest::ProTest::SetUp();
  Drain();
  frame_ = new FrameKitTestFrame;
  ASSERT_TRUE(frame_->Create(nullptr, "frame test", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN,
                             CRect(40, 30, 940, 680)));
  // MFC frames delete themselves with their window, so TearDown relies on this handle and not on
  // frame_.
  hFrame_ = frame_->m_hWnd;
  AfxGetApp()->m_pMainWnd = frame_;
  bars_ = frame_->GetCommandBars();
  ASSERT_NE(bars_, nullptr);
}

void FrameKitTest::TearDown() {
  bars_ = nullptr;
  if (::IsWindow(hFrame_)) ::DestroyWindow(hFrame_);
  AfxGetApp()->m_pMainWnd = nullptr;
  Drain();
  protest::ProTest::TearDown();
}

void FrameKitTest::BuildBars() {
  menu_ = bars_->SetMenu("Menu Bar", 0);
  ASSERT_NE(menu_, nullptr);
  // The second argument lists the flags to clear: every alignment except the top one, which keeps
  // the menu bar at the top.
  menu_->SetFlags(xtpFlagAlignTop | xtpFlagStretched, xtpFlagAlignAny & ~xtpFlagAlignTop);
  menu_->EnableCustomization(FALSE);
  CXTPControls* mc = menu_->GetControls();
  file_ = static_cast<CXTPControlPopup*>(mc->Add(xtpControlPopup, 0, "&File"));
  CXTPControls* fc = file_->GetCommandBar()->GetControls();
  fc->Add(xtpControlButton, kCmdOpen, "&Open\tCtrl+O");
  fc->Add(xtpControlButton, kCmdSave, "&Save");
  edit_ = static_cast<CXTPControlPopup*>(mc->Add(xtpControlPopup, 0, "&Edit"));
  CXTPControls* ec = edit_->GetCommandBar()->GetControls();
  ec->Add(xtpControlButton, kCmdCut, "Cu&t");
  ec->Add(xtpControlButton, kCmdCopy, "&Copy")->SetBeginGroup(TRUE);

  standard_ = bars_->Add("Standard", xtpBarTop);
  ASSERT_NE(standard_, nullptr);
  // The 0 starts a new group and makes no control, so five entries give the four buttons captioned
  // below.
  const UINT standard[] = {kCmdOpen, kCmdSave, 0, kCmdCut, kCmdCopy};
  standard_->SetButtons(standard, 5);
  const char* captions[] = {"Open", "Save", "Cut", "Copy"};
  for (int i = 0; i < standard_->GetControlCount() && i < 4; ++i) {
    standard_->GetControl(i)->SetStyle(xtpButtonCaption);
    standard_->GetControl(i)->SetCaption(captions[i]);
  }
  standard_->SetBarID(101);
  format_ = bars_->Add("Format", xtpBarTop);
  ASSERT_NE(format_, nullptr);
  const UINT format[] = {kCmdBold, kCmdNoHandler, kCmdDisabled};
  format_->SetButtons(format, 3);
  const char* formats[] = {"Bold", "Loose", "Grey"};
  for (int i = 0; i < format_->GetControlCount() && i < 3; ++i) {
    format_->GetControl(i)->SetStyle(xtpButtonCaption);
    format_->GetControl(i)->SetCaption(formats[i]);
  }
  format_->SetBarID(102);
  Drain();
}

void FrameKitTest::Click(CPoint pt) {
  // The move is pumped first, so that the target already has the mouse when the button goes down.
  platform::test::InjectMouseMove(pt.x, pt.y);
  platform::test::PumpMessages();
  platform::test::InjectClick(platform::test::Button::Left, pt.x, pt.y);
  platform::test::PumpMessages();
  Drain();
}

}  // namespace framekit

#endif  // TOOLKITPRO_FRAME_PARTS
