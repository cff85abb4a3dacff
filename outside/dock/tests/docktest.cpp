// The docking tests' application object, main window, screens and fixture.
#include "docktest.h"

namespace docktest {

// The object is made on the first call and shared by all later ones, so the library is initialised
// once per process however many tests run.
CWinApp& App() {
  static CWinApp* app = [] {
    auto* a = new CWinApp("DockTest");  // lives as long as the process
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
    a->InitApplication();
    return a;
  }();
  return *app;
}

void Drain() {
  MSG m;
  // The limit ends the loop even when handling messages keeps producing new ones, such as a window
  // that never validates its paint area.
  int guard = 0;
  while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE) && ++guard < 10000) {
    // A quit message is taken out and dropped, so one left by a closing main window cannot reach
    // the next test.
    if (m.message != WM_QUIT) ::DispatchMessage(&m);
  }
}

BEGIN_MESSAGE_MAP(MainFrame, CFrameWnd)
  ON_MESSAGE(WM_TIV_ADD_SCREEN_BUTTON, &MainFrame::OnAddButton)
  ON_MESSAGE(WM_TIV_REMOVE_SCREEN_BUTTON, &MainFrame::OnRemoveButton)
  ON_MESSAGE(WM_TIV_UPDATE_SCREEN_BUTTON, &MainFrame::OnTitle)
  ON_MESSAGE(WM_TIV_OPEN_SCREEN, &MainFrame::OnOpen)
  ON_MESSAGE(WM_TIV_GET_SCREEN_PLACEMENT, &MainFrame::OnPlacement)
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(TestScreen, CScreenBase)
BEGIN_MESSAGE_MAP(TestScreen, CScreenBase)
  ON_WM_PAINT()
END_MESSAGE_MAP()

void TestScreen::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, RGB(250, 250, 244));
  dc.SetBkMode(TRANSPARENT);
  CString text;
  text.Format("%s  (%d x %d)", (LPCSTR)GetTitle(), rc.Width(), rc.Height());
  dc.DrawText(text, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

IMPLEMENT_DYNCREATE(GreedyScreen, CScreenBase)

void DockTest::SetUp() {
  App();
  // Set before any window exists, so each test starts from the default display.
  platform::test::ConfigureDisplay(platform::test::DisplayLayout{});
  Drain();
  main_ = new MainFrame;
  ASSERT_TRUE(main_->Create(nullptr, "dock test", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN,
                            CRect(0, 0, 900, 700)));
  App().m_pMainWnd = main_;
  station_ = new CDockStation;
  CRect rc;
  main_->GetClientRect(&rc);
  ASSERT_TRUE(station_->Create(rc, main_, DOCK_STATION_FIRST_ID));
  station_->ShowDockStation(SW_SHOW);
  station_->OnRecalcLayout();
  Drain();
}

void DockTest::TearDown() {
  // The station goes before its parent, whose destruction would take the station's window along.
  if (station_ && station_->m_hWnd) station_->DestroyWindow();
  delete station_;
  station_ = nullptr;
  // Not deleted here: a frame window deletes itself once its window is destroyed.
  if (main_ && ::IsWindow(main_->m_hWnd)) main_->DestroyWindow();
  App().m_pMainWnd = nullptr;
  Drain();
  // Temporary window objects are normally cleared in the idle loop, which these tests do not run.
  CWnd::DeleteTempMap();
}

TestScreen* DockTest::Docked(int number, int side) {
  auto* p = static_cast<TestScreen*>(station_->CreateScreen(RUNTIME_CLASS(TestScreen), number));
  if (!p) return nullptr;
  CString title;
  title.Format("[%04d] screen", number);
  p->SetTitle(title);
  // The side is that of the whole layout, not of the screen docked last.
  station_->GetRootCraft()->DockScreen(p, side);
  return p;
}

}  // namespace docktest
