// The screen search window of the main toolbar and the screen picker of the settings
// pages, over the navigator's search control and a small menu table.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bars/toolbar/screen_search_dialogs.h"
#include "basekit/datasecurity.h"
#include "core/protocol/window_messages.h"
#include "navigator/screensearch.h"
#include "support/mainframe_fixture.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "symboltable/symboltable.h"

namespace screen_search_test {

namespace fs = std::filesystem;

const fs::path g_distDir = fs::current_path();

// A top-level window that records what it is sent; at 444 it notes whether the window in
// watch was still there.
class RecorderWnd : public CWnd {
 public:
  struct Seen {
    UINT message;
    WPARAM wParam;
  };
  std::vector<Seen> seen;
  HWND watch = nullptr;
  int watchAliveAt444 = -1;

  RecorderWnd() {
    CreateEx(0, AfxRegisterWndClass(0), "recorder", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
  }
  ~RecorderWnd() override { DestroyWindow(); }
  int Count(UINT message) const {
    int n = 0;
    for (const Seen& s : seen) n += s.message == message;
    return n;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_OPEN_SCREEN || message == WM_COPY || message == WM_TIV_FULLSCREEN_OFF) {
      seen.push_back({message, wParam});
      if (message == WM_TIV_FULLSCREEN_OFF) watchAliveAt444 = ::IsWindow(watch) ? 1 : 0;
      return message == WM_TIV_FULLSCREEN_OFF ? 1 : 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

MAINMENU Record(const char* number, const char* title) {
  MAINMENU m;
  std::memset(&m, ' ', sizeof(m));
  m.kind = 'N';
  std::memcpy(m.screenNo, number, std::strlen(number));
  std::memcpy(m.title, title, std::strlen(title));
  m.viewMode = '0';
  std::memcpy(m.level, "fff", 3);
  std::memcpy(m.width, " 320", 4);
  std::memcpy(m.height, " 200", 4);
  std::memcpy(m.screenDefID, "1001", 4);
  m.image = 0;
  return m;
}

class ScreenSearchDialogsTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    if (HasFatalFailure()) return;
    const std::vector<MAINMENU> records = {Record("0007", "行情报价"), Record("0012", "行情图表"),
                                           Record("0034", "行情列表"), Record("0120", "账户")};
    LONG key = 0;
    ASSERT_TRUE(GetDataSecurityKey(DATASECURITY_MENU_FILE_KEY, key));
    int32_t header = 1;
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof(header));
    bytes.append(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(MAINMENU));
    DataSecurity(reinterpret_cast<unsigned char*>(bytes.data()) + sizeof(header),
                 static_cast<int>(bytes.size() - sizeof(header)), key, 1);
    fs::create_directories("Table");
    std::ofstream("Table/menu_china.tbl", std::ios::binary) << bytes;
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("S1");
    ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);
    main_ = std::make_unique<RecorderWnd>();
    owner_ = std::make_unique<RecorderWnd>();
    AfxGetApp()->m_pMainWnd = main_.get();
  }
  void TearDown() override {
    AfxGetApp()->m_pMainWnd = nullptr;
    owner_.reset();
    main_.reset();
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("");
    MainFrameTest::TearDown();
  }

  std::unique_ptr<RecorderWnd> main_;
  std::unique_ptr<RecorderWnd> owner_;
};

TEST_F(ScreenSearchDialogsTest, SearchWindowOpensKnownScreensAndStays) {
  auto* pDlg = new CScreenSearchDlg;
  ASSERT_TRUE(pDlg->Create(owner_.get()));
  const HWND hDlg = pDlg->GetSafeHwnd();
  ASSERT_NE(pDlg->Search().GetSafeHwnd(), nullptr) << "the search control over 521";
  EXPECT_EQ(pDlg->Search().GetDlgCtrlID(), (int)kScreenSearchPlaceholder);
  CRect rcSearch;
  pDlg->Search().GetWindowRect(&rcSearch);
  EXPECT_GT(rcSearch.Width(), 100);
  EXPECT_EQ(CScreenSearchHostDlg::KnownScreenNumber(7), CString("0007"));
  EXPECT_EQ(CScreenSearchHostDlg::KnownScreenNumber(9876), CString());

  ::SendMessage(hDlg, WM_TIV_OPEN_SCREEN, 7, 0);
  ::SendMessage(hDlg, WM_TIV_OPEN_SCREEN, 9876, 0);  // not in the menu: nothing
  platform::test::PumpMessages();
  ASSERT_EQ(main_->Count(WM_TIV_OPEN_SCREEN), 1);
  EXPECT_EQ(main_->seen[0].wParam, 7u);
  EXPECT_TRUE(::IsWindow(hDlg)) << "the window stays";
  EXPECT_EQ(owner_->seen.size(), 0u);

  // A picture of the window after a search.
  pDlg->Search().m_edit.SetWindowText("行情");
  pDlg->ShowWindow(SW_SHOW);
  platform::test::PumpMessages();
  const fs::path dir = g_distDir / "screenshots/terminal/bars";
  fs::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(hDlg, (dir / "screen_search.png").string()));

  // Escape: the owner hears of it while the window still exists, then it goes.
  owner_->watch = hDlg;
  MSG msg{};
  msg.hwnd = pDlg->Search().m_edit.GetSafeHwnd();
  msg.message = WM_KEYDOWN;
  msg.wParam = VK_ESCAPE;
  EXPECT_TRUE(pDlg->PreTranslateMessage(&msg)) << "the dialog takes Escape";
  platform::test::PumpMessages();
  EXPECT_EQ(owner_->Count(WM_TIV_FULLSCREEN_OFF), 1);
  EXPECT_EQ(owner_->watchAliveAt444, 1);
  EXPECT_FALSE(::IsWindow(hDlg));
}

TEST_F(ScreenSearchDialogsTest, PickerHandsOverOneNumber) {
  CScreenSearchButtonDlg dlg(owner_.get());
  ASSERT_TRUE(dlg.Create(kScreenSearchButtonDlg, owner_.get()));
  CListCtrl& list = dlg.Search().m_list;
  CTreeCtrl& tree = dlg.Search().m_tree;

  // No result and no tree selection: OK sends nothing.
  list.DeleteAllItems();
  tree.SelectItem(nullptr);
  dlg.SendMessage(WM_COMMAND, IDOK, 0);
  EXPECT_EQ(owner_->Count(WM_COPY), 0);

  // Three results, none selected: the first one's number.
  for (const char* number : {"0012", "0034", "0120"}) list.InsertItem(list.GetItemCount(), number);
  for (int i = 0; i < 3; ++i) list.SetItemState(i, 0, LVIS_SELECTED);
  dlg.SendMessage(WM_COMMAND, IDOK, 0);
  ASSERT_EQ(owner_->Count(WM_COPY), 1);
  EXPECT_EQ(owner_->seen.back().wParam, 12u);

  // The selected one when there is one.
  list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
  dlg.SendMessage(WM_COMMAND, IDOK, 0);
  EXPECT_EQ(owner_->seen.back().wParam, 120u);

  // Without results the tree's selected screen: its first 4 characters.
  list.DeleteAllItems();
  std::function<HTREEITEM(HTREEITEM)> find = [&](HTREEITEM h) -> HTREEITEM {
    for (; h != nullptr; h = tree.GetNextSiblingItem(h)) {
      if (tree.GetItemText(h).Left(4) == "0034") return h;
      if (HTREEITEM hChild = find(tree.GetChildItem(h))) return hChild;
    }
    return nullptr;
  };
  const HTREEITEM hFound = find(tree.GetRootItem());
  if (hFound != nullptr) {
    tree.SelectItem(hFound);
    dlg.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(owner_->seen.back().wParam, 34u);
  } else {
    ADD_FAILURE() << "the tree shows screen 0034";
  }

  // A pick: the number, then OK's own hand-over; an unknown number does nothing.
  const size_t before = owner_->seen.size();
  tree.SelectItem(nullptr);
  dlg.SendMessage(WM_TIV_OPEN_SCREEN, 9876, 0);
  EXPECT_EQ(owner_->seen.size(), before);
  dlg.SendMessage(WM_TIV_OPEN_SCREEN, 7, 0);
  ASSERT_EQ(owner_->seen.size(), before + 1);
  EXPECT_EQ(owner_->seen.back().message, (UINT)WM_COPY);
  EXPECT_EQ(owner_->seen.back().wParam, 7u);
  dlg.DestroyWindow();
}

}  // namespace screen_search_test
