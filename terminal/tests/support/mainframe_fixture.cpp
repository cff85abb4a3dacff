/*
 * Surrounds a main-frame test with a temporary program folder and the terminal's resources, and
 * puts the former resource handle back afterwards. Load keeps the window handle, so TearDown can
 * ask whether the frame's window still exists before destroying it.
 */
#include <gtest/gtest.h>

#include "support/mainframe_fixture.h"

#include "basekit/kitdata.h"
#include "platform/testing/display.h"

namespace termtest {

void MainFrameTest::SetUp() {
  folder_ = std::make_unique<TempProgramFolder>();
  EnsureApp();
  oldResource_ = AfxGetResourceHandle();
  resource_ = LoadResourceDll();
  ASSERT_NE(resource_, nullptr) << "the terminal's resource bundle";
  AfxSetResourceHandle(resource_);
  CMainFrame::s_bFirstShow = 1;
}

void MainFrameTest::TearDown() {
  // Not the main window any more: its end must not quit the test's message loop.
  if (CWinApp* app = AfxGetApp()) app->m_pMainWnd = nullptr;
  if (::IsWindow(frameWnd_)) ::DestroyWindow(frameWnd_);
  platform::test::PumpMessages();
  MSG msg;
  // A WM_QUIT left in the queue would end a later test's message loop.
  while (::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  AfxSetResourceHandle(oldResource_);
  folder_.reset();
}

void MainFrameTest::Load(CMainFrame* pFrame) {
  ASSERT_TRUE(pFrame->LoadFrame(IDR_TERMINAL_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
  frameWnd_ = pFrame->GetSafeHwnd();
}

}  // namespace termtest
