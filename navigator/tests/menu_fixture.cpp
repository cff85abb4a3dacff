// The menu tests' folder, files, host windows and pixel reads.
#include "menu_fixture.h"

#include <filesystem>

#include "basekit/datasecurity.h"
#include "basekit/kitdata.h"
#include "basekit/window_messages.h"

namespace menutest {

namespace {

// Records WM_TIV_OPEN_SCREEN; answers 10224 for the numbers listed.
class CRecordingWnd : public CWnd {
 public:
  // Both vectors belong to the fixture and are used through plain pointers, so they must outlive
  // the window.
  CRecordingWnd(std::vector<WPARAM>* opened, const std::vector<std::string>* inMenu)
      : opened_(opened), inMenu_(inMenu) {}

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_OPEN_SCREEN) {
      opened_->push_back(wParam);
      // Answered here without reaching CWnd, so a test sees the request and no screen is opened by
      // this window.
      return 1;
    }
    if (message == WM_TIV_IS_SCREEN_IN_MENU) {
      const auto* m = reinterpret_cast<const MAINMENU*>(wParam);
      // The number field is four characters without a terminator, hence the explicit length.
      const std::string number(m->screenNo, 4);
      for (const std::string& n : *inMenu_)
        if (n == number) return 1;
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  // Runs as the last step of the window's destruction. Objects of this class must therefore come
  // from new and be ended with DestroyWindow, not with delete.
  void PostNcDestroy() override { delete this; }

 private:
  std::vector<WPARAM>* opened_;
  const std::vector<std::string>* inMenu_;
};

}  // namespace

std::string MenuBytes(const std::vector<MAINMENU>& records) {
  LONG key = 0;
  EXPECT_TRUE(GetDataSecurityKey(DATASECURITY_MENU_FILE_KEY, key));
  const int32_t header = 1;
  std::string bytes(reinterpret_cast<const char*>(&header), sizeof(header));
  bytes.append(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(MAINMENU));
  // The four header bytes stay readable; scrambling starts behind them and covers the records
  // alone.
  DataSecurity(bytes.data() + sizeof(header), static_cast<int>(bytes.size() - sizeof(header)), key, 1);
  return bytes;
}

void MenuFixture::SetUp() {
  NavTest::SetUp();
  // Must be written before the version check below, which expects the Chinese installation.
  WriteFile("SysFiles/User/launcher.ini", "[CUSTOM]\r\nLANGUAGE=CHINA\r\n");
  ASSERT_EQ(IsKoreanVersion(), 'C');
  CMainMenuMan::SetUseTotalMenu(0);
  // The total menu is static state shared between tests, so one left by an earlier test is dropped
  // before this one starts.
  CMainMenuMan::ReSetTotMenuOnMemory();
}

void MenuFixture::TearDown() {
  // Destroying the outer window takes the host and the view's window with it. Both recording
  // windows delete themselves, which is why their pointers are merely cleared afterwards.
  if (outer_ != nullptr && ::IsWindow(outer_->GetSafeHwnd())) outer_->DestroyWindow();  // deletes itself
  outer_ = hostWnd_ = nullptr;
  // The view does not delete itself, so it goes here, after its window. A test that stores its own
  // view in this member hands over ownership.
  delete view_;
  view_ = nullptr;
  CMainMenuMan::SetUseTotalMenu(0);
  CMainMenuMan::ReSetTotMenuOnMemory();
  NavTest::TearDown();
}

void MenuFixture::WriteMaster(const std::vector<MAINMENU>& records) {
  WriteFile("Table/menu_china.tbl", MenuBytes(records));
  // Releases the menu already in memory, so that the new file is what gets read next.
  CMainMenuMan::SetUseTotalMenu(0);
  CMainMenuMan::ReSetTotMenuOnMemory();
}

void MenuFixture::WriteUserMenu(const std::string& name, const std::vector<MAINMENU>& records) {
  WriteFile("sysfiles/User/menu/" + name + ".tbl", MenuBytes(records));
}

// The size counts on the first call only; later calls return the same window whatever size they
// name.
CWnd& MenuFixture::Host(int w, int h) {
  if (hostWnd_ == nullptr) {
    outer_ = new CRecordingWnd(&outerOpened_, &inMenu_);
    const CString cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                            reinterpret_cast<HBRUSH>(::GetStockObject(LTGRAY_BRUSH)));
    // Enlarged by the border so that the client area, not the window, measures w by h.
    CRect frame(0, 0, w, h);
    ::AdjustWindowRectEx(&frame, WS_POPUP | WS_BORDER, FALSE, 0);
    outer_->CreateEx(0, cls, "outer", WS_POPUP | WS_BORDER | WS_VISIBLE | WS_CLIPCHILDREN, 100, 100, frame.Width(),
                     frame.Height(), nullptr, nullptr);
    hostWnd_ = new CRecordingWnd(&hostOpened_, &inMenu_);
    hostWnd_->Create(cls, "host", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, w, h), outer_, 1);
    outer_->SetActiveWindow();
    Pump();
  }
  return *hostWnd_;
}

// Size and mode matter only when the view is first made. If a test has already stored a view, that
// one is returned.
CMenuView& MenuFixture::View(int w, int h, int nMode) {
  if (view_ == nullptr) {
    CWnd& host = Host(w, h);
    view_ = new CMenuView(nMode);
    EXPECT_TRUE(view_->Create(CRect(0, 0, w, h), &host, 100));
    Pump();
  }
  return *view_;
}

COLORREF MenuFixture::Pixel(CMenuView& view, int x, int y) {
  CClientDC window(&view);
  CDC mem;
  mem.CreateCompatibleDC(&window);
  CBitmap* old = mem.SelectObject(&view.m_bmpOffscreen);
  const COLORREF c = mem.GetPixel(x, y);
  // The view's bitmap must leave the memory DC before the DC is destroyed, since a bitmap can be
  // selected into one DC at a time.
  mem.SelectObject(old);
  return c;
}

// Measured rather than written as a constant, because the width depends on the font the machine
// supplies.
int MenuFixture::Width(CMenuView& view, const CString& caption) {
  CClientDC dc(&view);
  dc.SelectObject(&TIV_AFX_DATA::GetData().fontNormal);
  return dc.GetTextExtent(caption).cx;
}

int MenuFixture::Find(CMenuView& view, char kind, const char* title) {
  CString wanted(title);
  for (int i = 0; i < view.GetEntryCount(); ++i) {
    const MAINMENU* m = view.Entry(i)->record;
    CString t(m->title, sizeof(m->title));
    // Titles are padded with blanks to the field's width and would not equal the wanted text
    // untrimmed.
    t.TrimRight();
    if (m->kind == kind && t == wanted) return i;
  }
  return -1;
}

}  // namespace menutest
