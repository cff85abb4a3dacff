// The main toolbar: its layout by window width, the buttons built from the lines of
// Toolbar.ini, the overflow menu, putting and moving screens, the buttons' drawing, clicks
// and drags, and the group tabs.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bars/toolbar/main_toolbar.h"
#include "bars/toolbar/toolbar_lists.h"
#include "bars/toolbar/workgroup_combo.h"
#include "basekit/datasecurity.h"
#include "basekit/kitdata.h"
#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "support/mainframe_fixture.h"
#include "platform/testing/display.h"
#include "symboltable/symboltable.h"

namespace main_toolbar_test {

namespace fs = std::filesystem;

// ---- Layout -------------------------------------------------------------------------------

std::vector<int> Block(int rows, std::vector<int> order, std::vector<int> shown) {
  std::vector<int> b(kLayoutBlockInts, 0);
  DefaultLayoutBlock(b.data());
  b[1] = rows == 2 ? 1 : 0;
  for (size_t k = 0; k < order.size(); ++k) b[3 + k] = order[k];
  for (size_t k = 0; k < shown.size(); ++k) b[9 + k] = shown[k];
  return b;
}

TEST(MainToolbarLayout, RightGroupByWidthAndState) {
  const auto allHidden = Block(1, {0, 1, 2, 3, 4, 5}, {0, 0, 0, 0, 0, 0});
  const auto allShown = Block(1, {0, 1, 2, 3, 4, 5}, {1, 1, 1, 1, 1, 1});
  struct Case {
    const char* name;
    const std::vector<int>* block;
    BOOL collapsed;
    int width;
    int x0;
  } const cases[] = {
      {"expanded, all hidden", &allHidden, FALSE, 1000, 1000 - 99},
      {"expanded, all shown", &allShown, FALSE, 1000, 1000 - (53 + 31 * 6) - 46},
      {"collapsed", &allShown, TRUE, 1000, 1000 - 88},
      {"collapsed, narrow", &allShown, TRUE, 700, 700 - 88},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MAIN_TB_LAYOUT o;
    CalcMainToolbarLayout(c.block->data(), c.collapsed, c.width, 30, 0, &o);
    EXPECT_EQ(o.nLeft, 225);
    EXPECT_EQ(o.nX0, c.x0);
    EXPECT_EQ(o.rcOverflow, CRect(CPoint(c.x0, 3), CSize(11, 23)));
    EXPECT_EQ(o.rcSep2.left, c.x0 + 14);
    EXPECT_EQ(o.rcToggle.left, c.x0 + 18);
    EXPECT_EQ(o.nToggleStrip, c.collapsed ? 702u : 703u);
    EXPECT_FALSE(o.bOverflowShown) << "no screen buttons, no overflow";
  }
  // Expanded with all shown: 0 at X0 + 32, then +29 after the first, +31 after the rest.
  MAIN_TB_LAYOUT o;
  CalcMainToolbarLayout(allShown.data(), FALSE, 1000, 30, 0, &o);
  const int x0 = o.nX0;
  const int expect[6] = {x0 + 32, x0 + 61, x0 + 92, x0 + 123, x0 + 154, x0 + 185};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(o.rcOptional[i], CRect(CPoint(expect[i], 3), CSize(24, 23))) << i;
    EXPECT_TRUE(o.bOptionalShown[i]);
  }
  EXPECT_EQ(o.rcSep3.left, x0 + 185 + 31 + 5);
  EXPECT_TRUE(o.bTabsShown);
  const int s = x0 + 185 + 31 + 7 + 6;
  EXPECT_EQ(o.rcTabs[0], CRect(CPoint(s, 3), CSize(15, 11)));
  EXPECT_EQ(o.rcTabs[5], CRect(CPoint(s + 32, 16), CSize(15, 11)));
}

TEST(MainToolbarLayout, OrderIdsOutsideTheSetPlaceNothingButCount) {
  // Position 0 names id 7: nothing is placed for it, yet its show flag widens P.
  const auto block = Block(1, {7, 1, 2, 3, 4, 5}, {1, 0, 0, 0, 0, 0});
  MAIN_TB_LAYOUT o;
  CalcMainToolbarLayout(block.data(), FALSE, 1000, 30, 0, &o);
  EXPECT_EQ(o.nX0, 1000 - (53 + 31) - 46);
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(o.bOptionalShown[i]) << i;
  // An id at two positions ends at the later one.
  const auto twice = Block(1, {3, 3, 0, 1, 2, 4}, {1, 1, 0, 0, 0, 0});
  CalcMainToolbarLayout(twice.data(), FALSE, 1000, 30, 0, &o);
  EXPECT_EQ(o.rcOptional[3].left, o.nX0 + 32 + 24 + 5);
}

TEST(MainToolbarLayout, ScreenButtonsHideFromTheRight) {
  const auto one = Block(1, {0, 1, 2, 3, 4, 5}, {0, 0, 0, 0, 0, 0});
  const auto two = Block(2, {0, 1, 2, 3, 4, 5}, {0, 0, 0, 0, 0, 0});
  MAIN_TB_LAYOUT o;
  CalcMainToolbarLayout(one.data(), FALSE, 2000, 30, 3, &o);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(o.rcButtons[i], CRect(CPoint(230 + i * 60, 5), CSize(58, 20))) << i;
  EXPECT_EQ(o.nLastRight, 230 + 2 * 60 + 58);
  CalcMainToolbarLayout(two.data(), FALSE, 2000, 40, 3, &o);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(o.rcButtons[i], CRect(CPoint(230 + i * 37, 4), CSize(35, 33))) << i;
  EXPECT_EQ(o.rcOverflow.top, 8) << "m = 8 in two rows";

  // X0 = W - 99; with W = 99 + 230 + 60 + 58 two buttons fit exactly, the third does not.
  const int w = 99 + 230 + 60 + 58;
  CalcMainToolbarLayout(one.data(), FALSE, w, 30, 4, &o);
  EXPECT_TRUE(o.bButtonShown[0]);
  EXPECT_TRUE(o.bButtonShown[1]);
  EXPECT_FALSE(o.bButtonShown[2]);
  EXPECT_FALSE(o.bButtonShown[3]);
  EXPECT_TRUE(o.bOverflowShown);
  EXPECT_EQ(o.nLastRight, 230 + 60 + 58);

  // A very narrow window: X0 left of L hides the overflow button, separator 2, the toggle
  // and the tabs, and sets no overflow mark.
  CalcMainToolbarLayout(one.data(), TRUE, 250, 30, 2, &o);
  EXPECT_LT(o.nX0, o.nLeft);
  EXPECT_FALSE(o.bOverflowShown);
  EXPECT_FALSE(o.bSep2Shown);
  EXPECT_FALSE(o.bToggleShown);
  EXPECT_FALSE(o.bTabsShown);
  EXPECT_FALSE(o.bButtonShown[0]);
  EXPECT_EQ(o.nLastRight, o.nLeft);
  // Tabs start at X0 + 33 when collapsed: hidden exactly while that is left of L.
  CalcMainToolbarLayout(one.data(), TRUE, 225 + 88 - 33, 30, 0, &o);
  EXPECT_TRUE(o.bTabsShown);
  CalcMainToolbarLayout(one.data(), TRUE, 225 + 88 - 34, 30, 0, &o);
  EXPECT_FALSE(o.bTabsShown);
  EXPECT_TRUE(o.rcTabs[0].IsRectEmpty());
}

TEST(MainToolbarButtons, TwoRowCaptionsAndDragDistance) {
  struct Case {
    const char* caption;
    const char* line1;
    const char* line2;
  } const cases[] = {
      {"abcd", "abcd", ""},
      {"\xD0\xD0\xC7\xE9", "\xD0\xD0\xC7\xE9", ""},                       // two characters
      {"\xD0\xD0\xC7\xE9\xCD\xBC", "\xD0\xD0\xC7\xE9", "\xCD\xBC"},       // three: two and one
      {"abc\xD0\xD0xy", "abc", "\xD0\xD0xy"},                             // no split character
      {"abcdefghijk", "abcd", "efgh"},
      {"ab\xA1\xA1" "cdef", "ab", "cdef"},                                // full-width space goes
  };
  for (const Case& c : cases) {
    CString l1, l2;
    SplitTwoRowCaption(c.caption, l1, l2);
    EXPECT_EQ(std::string(l1), c.line1) << c.caption;
    EXPECT_EQ(std::string(l2), c.line2) << c.caption;
  }
  EXPECT_FALSE(CMainToolBarCustomButton::IsDragMove(CPoint(10, 10), CPoint(12, 8)));
  EXPECT_TRUE(CMainToolBarCustomButton::IsDragMove(CPoint(10, 10), CPoint(13, 10)));
  EXPECT_TRUE(CMainToolBarCustomButton::IsDragMove(CPoint(10, 10), CPoint(10, 7)));
}

// ---- With windows, menu tables and Toolbar.ini ----------------------------------------------

// The main window of the tests: keeps the messages and requests it is sent.
class RecorderWnd : public CWnd {
 public:
  struct Seen {
    UINT message;
    WPARAM wParam;
    int code = 0, kind = 0, screen = 0;
  };
  std::vector<Seen> seen;
  RecorderWnd() { CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr); }
  ~RecorderWnd() override { DestroyWindow(); }
  int Count(UINT message) const {
    int n = 0;
    for (const Seen& s : seen) n += s.message == message;
    return n;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_OPEN_SCREEN || message == WM_COMMAND || message == WM_TIV_OPEN_SETTINGS) {
      seen.push_back({message, wParam});
      return 0;
    }
    if (message == WM_TIV_MAINFRAME_REQUEST) {
      auto* p = reinterpret_cast<MAINFRAME_REQUEST*>(lParam);
      if (p->nRequestCode != 18) return 0;  // no shared combo lists here
      const int* d = static_cast<const int*>(p->pData);
      seen.push_back({message, wParam, p->nRequestCode, d[0], d[1]});
      return 1;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

MAINMENU Record(const char* number, const char* title, char division = 'N') {
  MAINMENU m;
  std::memset(&m, ' ', sizeof(m));
  m.kind = 'N';
  m.division = division;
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

std::string ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class MainToolbarWndTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    if (HasFatalFailure()) return;
    records_ = {Record("0007", "Quotes"), Record("0012", "Chart"), Record("0034", "List"),
                Record("0120", "Account"), Record("0150", "Other", 'U')};
    LONG key = 0;
    ASSERT_TRUE(GetDataSecurityKey(DATASECURITY_MENU_FILE_KEY, key));
    int32_t header = 1;
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof(header));
    bytes.append(reinterpret_cast<const char*>(records_.data()), records_.size() * sizeof(MAINMENU));
    DataSecurity(reinterpret_cast<unsigned char*>(bytes.data()) + sizeof(header),
                 static_cast<int>(bytes.size() - sizeof(header)), key, 1);
    fs::create_directories("Table");
    std::ofstream("Table/menu_china.tbl", std::ios::binary) << bytes;
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("S1");
    ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);
    main_ = std::make_unique<RecorderWnd>();
    AfxGetApp()->m_pMainWnd = main_.get();
    host_ = std::make_unique<CWnd>();
    ASSERT_TRUE(host_->CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, 0, 0, 1200, 60, nullptr,
                                nullptr));
  }
  void TearDown() override {
    wnd_.reset();
    if (host_) host_->DestroyWindow();
    host_.reset();
    AfxGetApp()->m_pMainWnd = nullptr;
    main_.reset();
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("");
    MainFrameTest::TearDown();
  }

  // Toolbar.ini with lists of lines; the current list by name.
  static void WriteLists(const std::vector<std::pair<std::string, std::vector<std::string>>>& lists,
                         const std::string& current) {
    fs::create_directories("SysFiles/User");
    std::ofstream f("SysFiles/User/Toolbar.ini", std::ios::binary);
    f << "[TOOLBAR INFO]\r\nlist_count=" << lists.size() << "\r\nlist_current=" << current << "\r\nToolbarMode=0\r\n";
    for (size_t i = 0; i < lists.size(); ++i) {
      char sec[32];
      snprintf(sec, sizeof(sec), "list_%03zu", i);
      f << "[" << sec << "]\r\nbutton_count=" << lists[i].second.size() << "\r\nlist_name=" << lists[i].first
        << "\r\nlist_version=1\r\n";
      for (size_t k = 0; k < lists[i].second.size(); ++k) {
        char keyName[24];
        snprintf(keyName, sizeof(keyName), "%03zu", k);
        f << keyName << "=" << lists[i].second[k] << "\r\n";
      }
    }
  }
  static std::vector<std::string> CurrentLines() {
    TOOLBAR_INFO info;
    LoadToolbarInfo(&info);
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < info.arLists.GetSize(); ++i)
      if (info.arLists[i]->strListName.CompareNoCase(info.strCurrentList) == 0)
        for (INT_PTR k = 0; k < info.arLists[i]->arLines.GetSize(); ++k) out.emplace_back(info.arLists[i]->arLines[k]);
    DeleteToolbarLists(&info);
    FreeToolbarListInfo(&info);
    return out;
  }

  void Make(int width = 1200) {
    wnd_ = std::make_unique<CMainToolbarWnd>();
    ASSERT_TRUE(wnd_->Create(host_.get(), CRect(0, 0, width, 30)));
    platform::test::PumpMessages();
  }
  std::vector<std::string> Captions() {
    std::vector<std::string> out;
    for (int i = 0; i < wnd_->GetButtonCount(); ++i) {
      CString text;
      wnd_->GetButton(i)->GetWindowText(text);
      out.emplace_back(std::string(wnd_->GetButton(i)->IsFolder() ? "F:" : "") + (LPCSTR)text);
    }
    return out;
  }

  std::vector<MAINMENU> records_;
  std::unique_ptr<RecorderWnd> main_;
  std::unique_ptr<CWnd> host_;
  std::unique_ptr<CMainToolbarWnd> wnd_;
};

TEST_F(MainToolbarWndTest, ButtonsFromTheLinesOfTheCurrentList) {
  WriteLists({{"first", {"B|0120|Account|Account|00"}},
              {"mine",
               {"X|0150|Other|Other|00",            // before any button: ignored
                "B|0007|Quotes|Quotes|00",
                "F|01|01|Folder|03", "B|0012|Chart|Chart|00", "B|0034|List|List|00", "X|0120|Account|Account|00",
                "F|02|02|Closed|00", "B|0150|Other|Other|00"}}},
             "MINE");
  Make();
  ASSERT_EQ(Captions(), (std::vector<std::string>{"Quotes", "F:Folder", "F:Closed", "Other"}));
  CMainToolBarCustomButton* pFolder = wnd_->GetButton(1);
  ASSERT_EQ(pFolder->GetEntryCount(), 3) << "the X line closes the folder as its last entry";
  EXPECT_EQ(std::string(pFolder->GetEntry(2)), "X|0120|Account|Account|00");
  EXPECT_EQ(pFolder->GetFolderNumber(), 1);
  EXPECT_EQ(wnd_->GetButton(2)->GetEntryCount(), 0) << "a folder counting 00 opens no folder";
  EXPECT_EQ(wnd_->GetButton(3)->GetEntryCount(), 1);
  // Placed as the layout says, and the window starts expanded.
  EXPECT_FALSE(wnd_->IsCollapsed());
  CRect rc;
  wnd_->GetButton(2)->GetWindowRect(rc);
  wnd_->ScreenToClient(rc);
  EXPECT_EQ(rc, CRect(CPoint(225 + 5 + 2 * 60, 5), CSize(58, 20)));

  // A name that matches no list shows the last list.
  WriteLists({{"a", {"B|0120|Account|Account|00"}}, {"b", {"B|0034|List|List|00"}}}, "zzz");
  wnd_->BuildButtons();
  EXPECT_EQ(Captions(), (std::vector<std::string>{"List"}));
}

// Four-character captions in the shared fonts the main frame makes (15 and 12 pixels): every
// line a button draws, measured in the font it draws it with, fits inside the button.
TEST_F(MainToolbarWndTest, CaptionsFitTheirButtonsInTheFontTheyAreDrawnWith) {
  TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
  if (!data.fontNormal.GetSafeHandle()) data.fontNormal.CreateFont(-15, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
  if (!data.fontSmall.GetSafeHandle()) data.fontSmall.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
  WriteLists({{"mine", {"B|0007|Quotes|Quotes|00", "F|01|01|期权报价|00", "F|02|02|成交明细|00", "F|03|03|AB|00"}}},
             "mine");
  Make();
  ASSERT_EQ(wnd_->GetButtonCount(), 4);
  auto fits = [](CMainToolBarCustomButton& button) {
    CRect rc;
    button.GetClientRect(rc);
    CClientDC dc(&button);
    CFont* pOld = dc.SelectObject(button.CaptionFont(&dc));
    CStringArray lines;
    button.CaptionLines(lines);
    int height = -1;  // one pixel between lines
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
      const CSize size = dc.GetTextExtent(lines[i]);
      EXPECT_LE(size.cx, rc.Width() - 2) << (LPCSTR)lines[i] << " in " << rc.Width();
      height += size.cy + 1;
    }
    EXPECT_LE(height, rc.Height());
    dc.SelectObject(pOld);
  };
  {
    CClientDC dc(wnd_->GetButton(1));
    EXPECT_EQ(wnd_->GetButton(1)->CaptionFont(&dc), &data.fontSmall) << "four 15-pixel characters overrun 58";
  }
  for (int i = 0; i < wnd_->GetButtonCount(); ++i) {
    CMainToolBarCustomButton& button = *wnd_->GetButton(i);
    SCOPED_TRACE(i);
    fits(button);
    // The same captions on a two-row button (35 x 33, two lines of up to four bytes).
    button.SetRowMode(2);
    button.MoveWindow(0, 3, 35, 33);
    fits(button);
  }
  // A short caption keeps the normal font.
  CClientDC dc(wnd_->GetButton(3));
  EXPECT_EQ(wnd_->GetButton(3)->CaptionFont(&dc), &data.fontNormal);
}

TEST_F(MainToolbarWndTest, NarrowWindowListsTheHiddenButtonsInTheOverflowMenu) {
  WriteLists({{"l",
               {"B|0007|Quotes|Quotes|00", "B|0012|Chart|Chart|00", "F|01|01|Folder|02", "B|0034|List|List|00",
                "X|0120|Account|Account|00", "B|0150|Other|Other|00"}}},
             "l");
  // Room for two buttons when expanded with all optional buttons shown.
  const int width = 53 + 31 * 6 + 46 + 230 + 60 + 58;
  Make(width);
  ASSERT_EQ(wnd_->GetButtonCount(), 4);
  EXPECT_TRUE(wnd_->GetButton(1)->IsWindowVisible());
  EXPECT_FALSE(wnd_->GetButton(2)->IsWindowVisible());
  EXPECT_TRUE(wnd_->GetOverflowButton()->IsWindowVisible());
  CStringArray texts;
  CUIntArray commands;
  wnd_->GetOverflowItems(texts, commands);
  ASSERT_EQ(texts.GetSize(), 3);
  EXPECT_EQ(std::string(texts[0]), "List");
  EXPECT_EQ(std::string(texts[1]), "Account");
  EXPECT_EQ(std::string(texts[2]), "Other");
  EXPECT_EQ(commands[0], 8003u);
  EXPECT_EQ(commands[2], 8005u);

  wnd_->SendMessage(WM_COMMAND, 8004, 0);  // the folder's second entry
  wnd_->SendMessage(WM_COMMAND, 8005, 0);  // the hidden screen button
  platform::test::PumpMessages();
  ASSERT_EQ(main_->Count(WM_TIV_OPEN_SCREEN), 2);
  EXPECT_EQ(main_->seen[0].wParam, 120u);
  EXPECT_EQ(main_->seen[1].wParam, 150u);

  // Widening shows them all and hides the overflow button.
  wnd_->MoveWindow(0, 0, 1400, 30);
  EXPECT_FALSE(wnd_->GetOverflowButton()->IsWindowVisible());
  wnd_->GetOverflowItems(texts, commands);
  EXPECT_EQ(texts.GetSize(), 0);
}

TEST_F(MainToolbarWndTest, PuttingAScreenOnTheToolbarAndMovingButtons) {
  WriteLists({{"l", {"B|0007|Quotes|Quotes|00", "B|0012|Chart|Chart|00", "B|0034|List|List|00"}}}, "l");
  Make();
  MAINMENU* pList = CMainMenuMan::GetMenuRecordbyID("0034");
  ASSERT_NE(pList, nullptr);
  wnd_->AddMenuToToolbar(pList);
  auto lines = CurrentLines();
  ASSERT_EQ(lines.size(), 3u) << "a listed screen moves, it is not added twice";
  EXPECT_EQ(lines[0].substr(0, 7), "B|0034|");
  EXPECT_EQ(Captions().front(), "List");
  wnd_->AddMenuToToolbar(CMainMenuMan::GetMenuRecordbyID("0120"));
  lines = CurrentLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].substr(0, 7), "B|0120|");

  // Drops: (x - L) / 58 inside the area; everywhere else nothing changes and nothing is
  // written.
  const std::string before = ReadFile("SysFiles/User/Toolbar.ini");
  const int right = wnd_->GetLayout().nLastRight;
  struct Miss {
    CPoint pt;
    const char* why;
  } const misses[] = {{CPoint(300, 24), "24 below the top"}, {CPoint(300, 2), "less than 3 below"},
                      {CPoint(224, 10), "left of L"},        {CPoint(right + 1, 10), "right of the last"}};
  for (const Miss& m : misses) {
    EXPECT_TRUE(wnd_->DropButtonAt("0007", TRUE, m.pt)) << m.why;
    EXPECT_EQ(ReadFile("SysFiles/User/Toolbar.ini"), before) << m.why;
  }
  // The last pixels of the last button name position 4 of four: the move fails.
  EXPECT_FALSE(wnd_->DropButtonAt("0007", TRUE, CPoint(right, 10)));
  EXPECT_EQ(ReadFile("SysFiles/User/Toolbar.ini"), before) << "a failed move writes nothing";
  ASSERT_TRUE(wnd_->DropButtonAt("0007", TRUE, CPoint(225 + 58 * 1 + 3, 10)));
  lines = CurrentLines();
  EXPECT_EQ(lines[1].substr(0, 7), "B|0007|");
  EXPECT_EQ(Captions()[1], "Quotes");
}

TEST_F(MainToolbarWndTest, RenameAndDeleteThroughTheButtonCommands) {
  WriteLists({{"l", {"B|0007|Quotes|Quotes|00", "F|01|01|Folder|01", "X|0012|Chart|Chart|00"}}}, "l");
  Make();
  CString text = "Fold2";
  CString key = "01|Fold2";
  wnd_->SendMessage(kTBButtonRenameCmd, 0, (LPARAM)&key);
  EXPECT_EQ(Captions()[1], "F:Fold2");
  text = "Q";
  wnd_->SendMessage(kTBButtonRenameCmd, (WPARAM)CMainMenuMan::GetMenuRecordbyID("0007"), (LPARAM)&text);
  EXPECT_EQ(CurrentLines()[0], "B|0007|Quotes|Q|00");
  CString none;
  wnd_->SendMessage(kTBButtonDeleteCmd, (WPARAM)CMainMenuMan::GetMenuRecordbyID("0007"), (LPARAM)&none);
  CString folder = "01";
  wnd_->SendMessage(kTBButtonDeleteCmd, 0, (LPARAM)&folder);
  EXPECT_TRUE(CurrentLines().empty()) << "the folder goes with its member";
  EXPECT_EQ(wnd_->GetButtonCount(), 0);
  // A drag that ends off the toolbar removes nothing.
  WriteLists({{"l", {"B|0007|Quotes|Quotes|00"}}}, "l");
  wnd_->BuildButtons();
  wnd_->SendMessage(WM_TIV_TBDRAG_OUTSIDE, 1, 0);
  CString id = "0007";
  wnd_->SendMessage(WM_TIV_TBDRAG_DONE, (WPARAM)CMainMenuMan::GetMenuRecordbyID("0007"), (LPARAM)&id);
  EXPECT_EQ(CurrentLines().size(), 1u);
}

TEST_F(MainToolbarWndTest, ClickOpensTheScreenAndReleaseOutsideDoesNothing) {
  WriteLists({{"l", {"B|0012|Chart|Chart|00", "B|0999|Gone|Gone|00"}}}, "l");
  Make();
  CMainToolBarCustomButton* pButton = wnd_->GetButton(0);
  pButton->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  pButton->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(100, 5));  // outside
  EXPECT_TRUE(main_->seen.empty());
  pButton->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  pButton->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(6, 6));
  ASSERT_EQ(main_->seen.size(), 2u);
  EXPECT_EQ(main_->seen[0].message, (UINT)WM_TIV_OPEN_SCREEN);
  EXPECT_EQ(main_->seen[0].wParam, 12u);
  EXPECT_EQ(main_->seen[1].message, (UINT)WM_TIV_MAINFRAME_REQUEST);
  EXPECT_EQ(main_->seen[1].code, 18);
  EXPECT_EQ(main_->seen[1].kind, 2);
  EXPECT_EQ(main_->seen[1].screen, 12);
  main_->seen.clear();
  CMainToolBarCustomButton* pGone = wnd_->GetButton(1);
  pGone->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  pGone->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(6, 6));
  EXPECT_TRUE(main_->seen.empty()) << "a number without a menu entry opens nothing";
}

// A button that records the dock drags it would start.
class DockProbeButton : public CMainToolBarCustomButton {
 public:
  std::vector<int> started;

 protected:
  BOOL StartDockDrag(CPoint, int nScreen) override {
    started.push_back(nScreen);
    return TRUE;
  }
};

TEST_F(MainToolbarWndTest, OnlyScreensOfKindNOrBDragIntoTheDock) {
  struct Case {
    const char* line;
    int dx;
    bool starts;
  } const cases[] = {
      {"B|0012|Chart|Chart|00", 3, true},
      {"B|0012|Chart|Chart|00", 2, false},  // within the click distance
      {"B|0150|Other|Other|00", 5, false},  // kind 'U'
      {"B|0999|Gone|Gone|00", 5, false},    // no menu entry
  };
  for (const Case& c : cases) {
    DockProbeButton button;
    ASSERT_TRUE(button.Create("x", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 58, 20), host_.get(), 6000));
    button.AddEntry(c.line);
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    button.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10 + c.dx, 10));
    EXPECT_EQ(!button.started.empty(), c.starts) << c.line << " by " << c.dx;
    button.DestroyWindow();
  }
}

TEST_F(MainToolbarWndTest, FolderMarkIsFourGreyLines) {
  WriteLists({{"l", {"F|01|01|F|01", "X|0012|Chart|Chart|00"}}}, "l");
  Make();
  CMainToolBarCustomButton* pFolder = wnd_->GetButton(0);
  ASSERT_TRUE(pFolder->IsFolder());
  CClientDC screen(pFolder);
  CDC mem;
  ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
  CBitmap bmp;
  ASSERT_TRUE(bmp.CreateCompatibleBitmap(&screen, 58, 20));
  CBitmap* pOld = mem.SelectObject(&bmp);
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_BUTTON;
  dis.itemAction = ODA_DRAWENTIRE;
  dis.hwndItem = pFolder->GetSafeHwnd();
  dis.hDC = mem.GetSafeHdc();
  dis.rcItem = CRect(0, 0, 58, 20);
  pFolder->DrawItem(&dis);
  const COLORREF grey = RGB(71, 71, 71);
  for (int k = 0; k < 4; ++k) {
    const int x = 58 - 3 - k, len = 4 - k;
    for (int y = 16 - len + 1; y <= 16; ++y) EXPECT_EQ(mem.GetPixel(x, y), grey) << x << "," << y;
    EXPECT_NE(mem.GetPixel(x, 16 - len), grey) << "column " << x << " is " << len << " long";
    EXPECT_NE(mem.GetPixel(x, 17), grey);
  }
  EXPECT_NE(mem.GetPixel(58 - 7, 16), grey);
  mem.SelectObject(pOld);
}

TEST_F(MainToolbarWndTest, DragPayloadAndImage) {
  CSize size;
  CImageList list;
  ASSERT_TRUE(CTBOleDragDropTarget::MakeDragImage("Chart", list, &size));
  EXPECT_EQ(size, CSize(45, 15));
  EXPECT_EQ(list.GetImageCount(), 1);
  EXPECT_FALSE(CTBOleDragDropTarget::MakeDragImage("", list));
  EXPECT_FALSE(CTBOleDragDropTarget::MakeDragImage("   ", list));

  TB_DRAG_RECORD record;
  record.strID = "0012";
  record.strTitle = "Chart";
  auto offer = [&](HGLOBAL hGlobal) {
    auto* pSource = new COleDataSource;
    pSource->CacheGlobalData(TBDragDropFormat(), hGlobal);
    COleDataObject data;
    data.Attach(pSource->GetDataObject(), FALSE);
    CString id, title;
    const BOOL bOK = ReadTBDragTexts(&data, id, title);
    data.Release();
    pSource->InternalRelease();
    return std::make_pair(bOK, std::string(id));
  };
  EXPECT_EQ(offer(MakeTBDragPayload(host_.get(), kTBDragKindButton, &record)), std::make_pair(TRUE, std::string("0012")));
  EXPECT_EQ(offer(MakeTBDragPayload(host_.get(), 2, &record)).first, FALSE) << "another kind";
  HGLOBAL hForeign = MakeTBDragPayload(host_.get(), kTBDragKindButton, &record);
  static_cast<TB_DRAGDROP_INFO*>(::GlobalLock(hForeign))->hMainWnd ^= 0x10;
  ::GlobalUnlock(hForeign);
  EXPECT_EQ(offer(hForeign).first, FALSE) << "another main window";
}

TEST_F(MainToolbarWndTest, DropTargetAnswersByPayload) {
  WriteLists({{"l", {"B|0007|Quotes|Quotes|00", "B|0012|Chart|Chart|00", "B|0034|List|List|00"}}}, "l");
  Make();
  TB_DRAG_RECORD record;
  record.strID = "0034";
  record.strTitle = "List";
  record.pMenu = CMainMenuMan::GetMenuRecordbyID("0034");
  auto run = [&](CWnd* pSource, uint32_t flip, auto&& body) {
    HGLOBAL hGlobal = MakeTBDragPayload(pSource, kTBDragKindButton, &record);
    static_cast<TB_DRAGDROP_INFO*>(::GlobalLock(hGlobal))->hMainWnd ^= flip;
    ::GlobalUnlock(hGlobal);
    auto* pSourceData = new COleDataSource;
    pSourceData->CacheGlobalData(TBDragDropFormat(), hGlobal);
    COleDataObject data;
    data.Attach(pSourceData->GetDataObject(), FALSE);
    body(&data);
    data.Release();
    pSourceData->InternalRelease();
  };
  run(wnd_.get(), 0x10, [&](COleDataObject* p) {
    EXPECT_EQ(wnd_->OnTBDragOver(p, 0, CPoint(300, 10)), DROPEFFECT_NONE) << "foreign";
    EXPECT_FALSE(wnd_->OnTBDrop(p, DROPEFFECT_MOVE, CPoint(300, 10)));
  });
  run(host_.get(), 0, [&](COleDataObject* p) {
    EXPECT_EQ(wnd_->OnTBDragOver(p, 0, CPoint(300, 10)), DROPEFFECT_MOVE) << "another window: no-drop cursor";
  });
  run(wnd_.get(), 0, [&](COleDataObject* p) {
    EXPECT_EQ(wnd_->OnTBDragOver(p, 0, CPoint(300, 10)), DROPEFFECT_MOVE);
    EXPECT_TRUE(wnd_->OnTBDrop(p, DROPEFFECT_MOVE, CPoint(230, 10)));
  });
  EXPECT_EQ(CurrentLines()[0].substr(0, 7), "B|0034|") << "dropped at position 0";
  EXPECT_EQ(Captions().front(), "List");
}

TEST_F(MainToolbarWndTest, FunctionButtonsPostToTheMainWindow) {
  WriteLists({{"l", {}}}, "l");
  Make();
  struct Case {
    int id;
    UINT message;
    WPARAM wParam;
  } const cases[] = {{3, WM_COMMAND, 34009}, {4, WM_COMMAND, 57607}, {5, WM_TIV_OPEN_SETTINGS, 0}};
  for (const Case& c : cases) {
    main_->seen.clear();
    CXTRollOverMainButton* pButton = wnd_->GetOptionalButton(c.id);
    wnd_->SendMessage(WM_COMMAND, MAKEWPARAM(pButton->GetDlgCtrlID(), BN_CLICKED), (LPARAM)pButton->GetSafeHwnd());
    platform::test::PumpMessages();
    ASSERT_EQ(main_->seen.size(), 1u) << c.id;
    EXPECT_EQ(main_->seen[0].message, c.message) << c.id;
    EXPECT_EQ(main_->seen[0].wParam, c.wParam) << c.id;
  }
  // The put-current-screen button posts 33105; the collapse toggle hides the six.
  main_->seen.clear();
  wnd_->SendMessage(WM_COMMAND, kPutCurrentCmd, 0);
  platform::test::PumpMessages();
  ASSERT_EQ(main_->seen.size(), 1u);
  EXPECT_EQ(main_->seen[0].wParam, (WPARAM)kPutCurrentCmd);
  EXPECT_TRUE(wnd_->GetOptionalButton(0)->IsWindowVisible());
  wnd_->SendMessage(WM_COMMAND, kCollapseCmd, 0);
  EXPECT_TRUE(wnd_->IsCollapsed());
  EXPECT_FALSE(wnd_->GetOptionalButton(0)->IsWindowVisible());
  CRect rc;
  wnd_->GetToggleButton()->GetWindowRect(rc);
  wnd_->ScreenToClient(rc);
  EXPECT_EQ(rc.left, 1200 - 88 + 18);
}

TEST_F(MainToolbarWndTest, WorkGroupHostStoresTheSelectionWhenItGoes) {
  fs::create_directories("Data/WorkGroup");
  std::ofstream("Data/WorkGroup/Morning.qwf") << "x";
  std::ofstream("Data/WorkGroup/Night.qwf") << "x";
  auto read = [] {
    char value[64] = "unset";
    ::GetPrivateProfileString("WorkGroup", "WorkGroup", "unset", value, sizeof(value), ".\\SysFiles\\User\\launcher.ini");
    return std::string(value);
  };
  {
    CWorkGroupComboWnd host;
    ASSERT_TRUE(host.Create(host_.get(), 10, 5, 94, 25, kWorkGroupHostID));
    ASSERT_NE(host.GetCombo(), nullptr);
    EXPECT_EQ(host.GetCombo()->GetDlgCtrlID(), (int)kWorkGroupComboID);
    host.GetCombo()->ScanWorkGroups();
    host.GetCombo()->FillWorkGroups("night");
    host.DestroyWindow();
  }
  EXPECT_EQ(read(), "Night");
  {
    CWorkGroupComboWnd host;
    ASSERT_TRUE(host.Create(host_.get(), 10, 5, 94, 25, kWorkGroupHostID));
    host.GetCombo()->FillWorkGroups("none of them");
    host.DestroyWindow();
  }
  EXPECT_EQ(read(), "") << "nothing selected stores an empty text";
}

TEST_F(MainToolbarWndTest, GroupTabTipsAreCapped) {
  std::vector<std::unique_ptr<CWnd>> windows;
  CPtrArray screens;
  for (int i = 0; i < 10; ++i) {
    auto w = std::make_unique<CWnd>();
    const std::string title(200, (char)('a' + i));
    ASSERT_TRUE(w->CreateEx(0, AfxRegisterWndClass(0), title.c_str(), WS_POPUP, 0, 0, 5, 5, nullptr, nullptr));
    screens.Add(w.get());
    windows.push_back(std::move(w));
  }
  const CString tip = CMainToolbarWnd::TabTipOf(screens);
  EXPECT_EQ(tip.GetLength(), 5 * 200 + 4) << "five titles fit in 1023, a sixth would pass it";
  EXPECT_EQ(tip.Find('\n'), 200);
  screens.SetSize(2);
  EXPECT_EQ(CMainToolbarWnd::TabTipOf(screens).GetLength(), 401);
  for (auto& w : windows) w->DestroyWindow();
}

}  // namespace main_toolbar_test
