// The tests' application, main window and host window.
#include "wbtest.h"

#include "basekit/kitdata.h"

namespace wbtest {

IMPLEMENT_DYNAMIC(CTestScreen, CWnd)

LRESULT CTestScreen::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIV_GET_RESIZE_RATIO) {
    if (!bAnswerRate) return 0;
    *reinterpret_cast<double*>(wParam) = dRateX;
    *reinterpret_cast<double*>(lParam) = dRateY;
    return 1;
  }
  if (message == WM_TIV_GET_RESIZE_MODE) return nResizeMode;
  return CWnd::WindowProc(message, wParam, lParam);
}

void MainFrameRecords::AnswerOn(testframe::CStandInMainFrame& frame) {
  frame.ownerScreenClass = RUNTIME_CLASS(CTestScreen);
  frame.Answer(CTivCaption::GetFakeMaximizeMessage(), [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
    CWnd* pFrame = reinterpret_cast<CWnd*>(wParam);
    // The handle is recorded, not the CWnd pointer, because a temporary CWnd wrapper may be gone
    // when the test reads the record.
    fakeMaximize.emplace_back(pFrame ? pFrame->GetSafeHwnd() : nullptr, lParam);
    return 0;
  });
}

namespace {

class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp("WidgetbaseTest") {}
};

TestApp& App() {
  static TestApp* app = [] {
    auto* a = new TestApp;  // lives as long as the process
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
    a->InitApplication();
    ::InitCommonControls();
    TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
    auto make = [](CFont& font, int height, int weight) {
      if (font.GetSafeHandle() == nullptr)
        font.CreateFont(-height, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Sans");
    };
    make(data.fontNormal, 12, FW_NORMAL);
    make(data.fontBold, 12, FW_BOLD);
    make(data.fontSmallBoldAlt, 12, FW_BOLD);
    make(data.fontSmall, 11, FW_NORMAL);
    make(data.fontSmallBold, 11, FW_BOLD);
    if (data.hbrScreenBack == nullptr) data.hbrScreenBack = ::CreateSolidBrush(data.clrScreenBack);
    return a;
  }();
  return *app;
}

void Drain() {
  MSG m;
  // The guard bounds the loop in case handlers keep posting new messages; WM_QUIT is removed
  // without being dispatched.
  int guard = 0;
  while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE) && ++guard < 10000)
    if (m.message != WM_QUIT) ::DispatchMessage(&m);
}

}  // namespace

void WbTest::SetUp() {
  App();
  platform::test::ConfigureDisplay(platform::test::DisplayLayout{});
  TIV_AFX_DATA::GetData().nSkinIndex = 0;
  Drain();
}

void WbTest::TearDown() {
  if (host_) {
    if (::IsWindow(host_->GetSafeHwnd())) host_->DestroyWindow();
    delete host_;
    host_ = nullptr;
  }
  if (frame_) {
    // Cleared first, so the application holds no pointer to the frame once DestroyWindow has
    // deleted it.
    App().m_pMainWnd = nullptr;
    if (::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();  // deletes itself
    frame_ = nullptr;
  }
  Drain();
  CWnd::DeleteTempMap();
}

CWnd* WbTest::Host(int cx, int cy) {
  // Later calls return the same window, so cx and cy count only on a test's first call.
  if (!host_) {
    host_ = new CWnd;
    host_->CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, nullptr, TIV_AFX_DATA::GetData().hbrScreenBack), "host",
                    WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40, cx, cy, nullptr, nullptr);
  }
  return host_;
}

CTestMainFrame& WbTest::MainFrame() {
  if (!frame_) {
    frame_ = new CTestMainFrame;
    EXPECT_TRUE(frame_->Create(nullptr, "Terminal", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    App().m_pMainWnd = frame_;
  }
  return *frame_;
}

}  // namespace wbtest
