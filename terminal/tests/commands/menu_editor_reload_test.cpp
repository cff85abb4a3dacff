// The menu editor against the main frame: a screen dragged from the editor's search into
// its menu view and applied is in the frame's menu bar after the reload of 1632.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "basekit/datasecurity.h"
#include "core/commands/commands.h"
#include "navigator/navigator.h"
#include "platform/afxole.h"
#include "platform/testing/display.h"
#include "support/mainframe_fixture.h"

namespace menu_editor_reload {
namespace {

MAINMENU Record(char kind, const char* number = "", const char* title = "") {
  MAINMENU m;
  std::memset(&m, ' ', sizeof(m));
  m.kind = kind;
  m.division = 'N';
  m.viewMode = '0';
  m.image = 0;
  std::memcpy(m.screenNo, number, std::min(sizeof(m.screenNo), std::strlen(number)));
  std::memcpy(m.title, title, std::min(sizeof(m.title), std::strlen(title)));
  std::memcpy(m.level, "fff", 3);
  return m;
}

std::string TableBytes(const std::vector<MAINMENU>& records) {
  LONG key = 0;
  EXPECT_TRUE(GetDataSecurityKey(DATASECURITY_MENU_FILE_KEY, key));
  const int32_t header = 1;
  std::string bytes(reinterpret_cast<const char*>(&header), sizeof(header));
  bytes.append(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(MAINMENU));
  DataSecurity(bytes.data() + sizeof(header), static_cast<int>(bytes.size() - sizeof(header)), key, 1);
  return bytes;
}

// The screen numbers of the menu bar's first table pop-up.
std::vector<int> FirstPopupScreens(CMainFrame* pFrame) {
  std::vector<int> numbers;
  CXTPControls* pBar = pFrame->GetCommandBars()->GetMenuBar()->GetControls();
  for (int i = 0; i < pBar->GetCount(); ++i) {
    auto* pPopup = DYNAMIC_DOWNCAST(CXTPControlPopup, pBar->GetAt(i));
    if (pPopup == nullptr || pPopup->GetID() != kMenuEntryControlID) continue;
    CXTPControls* pItems = pPopup->GetCommandBar()->GetControls();
    for (int j = 0; j < pItems->GetCount(); ++j)
      if (auto* pButton = DYNAMIC_DOWNCAST(CMenuButton, pItems->GetAt(j))) numbers.push_back(pButton->GetCommandID());
    break;
  }
  return numbers;
}

CPoint OnScreen(CWnd& wnd, CPoint client) {
  wnd.ClientToScreen(&client);
  return client;
}

class MenuEditorReloadTest : public termtest::MainFrameTest {
 protected:
  void TearDown() override {
    if (host_.GetSafeHwnd()) host_.DestroyWindow();
    CMainMenuMan::SetUseTotalMenu(0);
    CMainMenuMan::ReSetTotMenuOnMemory();
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("");
    MainFrameTest::TearDown();
  }
  CWnd host_;
};

TEST_F(MenuEditorReloadTest, AScreenDraggedIntoTheEditorAndAppliedReachesTheMenuBar) {
  ASSERT_TRUE(AfxOleInit());
  folder_->Write("Table/menu_china.tbl",
                 TableBytes({Record('P', "", "行情"), Record('N', "1101", "自选合约"), Record('N', "1102", "报价表"),
                             Record('X'), Record('P', "", "交易"), Record('N', "2201", "下单"), Record('X')}));
  CMainMenuMan::ConvUserLevel("C3tester");
  CMainMenuMan::ConvUseOption('1');
  ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);
  auto* pFrame = new termtest::NoGreeksFrame;
  Load(pFrame);
  AfxGetApp()->m_pMainWnd = pFrame;  // the editor's 1632 goes to the main window
  pFrame->RebuildMenuBar();
  ASSERT_EQ(FirstPopupScreens(pFrame), (std::vector<int>{1101, 1102}));

  host_.CreateEx(0, AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW)), "menu editor",
                 WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 60, 60, 640, 420, nullptr, nullptr);
  CMenuMakeWnd make;
  ASSERT_TRUE(make.Create(AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 640, 420), &host_, 1));
  platform::test::PumpMessages();
  CMenuView& view = *make.m_pView;
  view.OnSelPopUp(0, 0, 0);  // the first sub-menu open
  CScreenSearch& search = *make.m_pSearch;
  search.m_edit.SetWindowText("2201");
  platform::test::PumpMessages();
  ASSERT_EQ(search.m_list.GetItemCount(), 1);

  // Press on the result, move past the drag distance and over the upper edge of the
  // second entry, release there.
  CRect row;
  search.m_list.GetItemRect(0, &row, LVIR_BOUNDS);
  const CPoint from = OnScreen(search.m_list, CPoint(row.left + 30, row.CenterPoint().y));
  const CRect second = view.Entry(2)->rect;
  const CPoint to = OnScreen(view, CPoint(second.CenterPoint().x, second.top + 2));
  using platform::test::Button;
  platform::test::InjectMouseButton(Button::Left, true, from.x, from.y);
  platform::test::InjectMouseMove(from.x + 6, from.y + 3);
  platform::test::InjectMouseMove((from.x + to.x) / 2, (from.y + to.y) / 2);
  platform::test::InjectMouseMove(to.x, to.y);
  platform::test::InjectMouseMove(to.x + 1, to.y);
  platform::test::InjectMouseButton(Button::Left, false, to.x + 1, to.y);
  platform::test::PumpMessages();
  ASSERT_EQ(view.GetEntryCount(), 8);
  EXPECT_EQ(std::string(view.Entry(2)->record->screenNo, 4), "2201");

  make.SendMessage(WM_COMMAND, CMenuMakeWnd::kApplyId, 0);
  EXPECT_EQ(view.GetModify(), 0);
  EXPECT_EQ(FirstPopupScreens(pFrame), (std::vector<int>{1101, 2201, 1102})) << "rebuilt from the saved table";
  EXPECT_EQ(CMenuSelectDlg::LoadSelectMenu(), CString(""));
  make.DestroyWindow();
}

}  // namespace
}  // namespace menu_editor_reload
