// The menu-bar entry page over a small main menu: the tree from the menu and the files,
// ticks that follow the tree on real clicks, the presets, the save with its write flag, and
// the main frame's menu bar after Apply.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "bars/settings/pages/pages_fixture.h"
#include "bars/settings/pages/user_menu_page.h"
#include "basekit/datasecurity.h"
#include "core/commands/commands.h"
#include "core/protocol/window_messages.h"
#include "platform/testing/display.h"

namespace user_menu_page_test {

// Makes one menu record. Text fields are padded with blanks and not terminated, and longer texts
// are cut at the size of the field. The stock and futures marks are blank unless given, which the
// presets read as not marked.
MAINMENU Record(char kind, const char* number = "", const char* title = "", char view = '0', char stock = ' ',
                char futures = ' ') {
  MAINMENU m;
  std::memset(&m, ' ', sizeof(m));
  m.kind = kind;
  m.division = 'N';
  m.viewMode = view;
  m.image = 0;
  m.optionScreen = stock;
  m.futureScreen = futures;
  std::memcpy(m.screenNo, number, std::min(sizeof(m.screenNo), std::strlen(number)));
  std::memcpy(m.title, title, std::min(sizeof(m.title), std::strlen(title)));
  std::memcpy(m.level, "fff", 3);
  return m;
}

// Lays out the table file as a four-byte header followed by the records, and transforms only the
// records. The key check is an EXPECT because a fatal assertion cannot be used in a function that
// returns a value.
std::string TableBytes(const std::vector<MAINMENU>& records) {
  LONG key = 0;
  EXPECT_TRUE(GetDataSecurityKey(DATASECURITY_MENU_FILE_KEY, key));
  const int32_t header = 1;
  std::string bytes(reinterpret_cast<const char*>(&header), sizeof(header));
  bytes.append(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(MAINMENU));
  DataSecurity(bytes.data() + sizeof(header), static_cast<int>(bytes.size() - sizeof(header)), key, 1);
  return bytes;
}

class UserMenuPageTest : public pagetest::PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    if (HasFatalFailure()) return;
    // An 'X' record closes the popup opened last: the first of the two in a row ends 期权, which
    // lies inside 行情, and the second ends 行情. The view mode '1' of 1199 makes it the hidden
    // record.
    folder_->Write("Table/menu_china.tbl",
                   TableBytes({Record('P', "", "行情"), Record('N', "1101", "自选合约", '0', '1'),
                               Record('N', "1102", "报价表"), Record('S'), Record('N', "1199", "隐藏", '1'),
                               Record('P', "", "期权"), Record('N', "1103", "T型报价", '0', '1', '1'), Record('X'),
                               Record('X'), Record('P', "", "交易"), Record('N', "2201", "下单", '0', ' ', '1'),
                               Record('X')}));
    // The user copy below has no key for 2201, so its 0 here decides; 1102 is off in both files.
    folder_->Write("SysFiles/Default/Usermenulist.ini", "[Screen]\r\n2201=0\r\n1102=0\r\n");
    folder_->Write("SysFiles/User/Usermenulist.ini", "[Screen]\r\n1102=0\r\n");
    // The user level and the use option are set before the menu is loaded; TearDown clears the
    // menu and the level again, as both outlive the fixture.
    CMainMenuMan::ConvUserLevel("C3tester");
    CMainMenuMan::ConvUseOption('1');
    ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);
  }
  void TearDown() override {
    // A page with its write flag set saves its ticks when it is destroyed, so it has to go while
    // the test's folder and the host window still exist.
    page_.reset();
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("");
    PageTest::TearDown();
  }
  void Open() {
    page_ = std::make_unique<CSetupMenuList>();
    ASSERT_TRUE(page_->Create(PageRect(), host_.get(), 457));
    // Items inside a collapsed popup have no rectangle, and ClickBox could not find them.
    Tree().ExpandAll();
    platform::test::PumpMessages();
  }
  CMenuListTree& Tree() { return page_->Tree(); }
  HTREEITEM Item(const char* text) {
    HTREEITEM h = Tree().FindItem(text);
    EXPECT_NE(h, nullptr) << text;
    return h;
  }
  // The ticks in tree order as "name=1" terms.
  std::string Ticks() {
    std::string out;
    for (HTREEITEM h = Tree().GetRootItem(); h != nullptr; h = Tree().GetNextItemDepthFirst(h)) {
      if (!out.empty()) out += " ";
      out += std::string(Tree().GetItemText(h)) + "=" + (Tree().IsShown(h) ? "1" : "0");
    }
    return out;
  }
  // A real click on the state image of an item.
  void ClickBox(const char* text) {
    HTREEITEM h = Item(text);
    CRect rc;
    // TRUE asks for the rectangle of the text alone, so the state image lies somewhere to the left
    // of it.
    ASSERT_TRUE(Tree().GetItemRect(h, &rc, TRUE));
    const int y = rc.CenterPoint().y;
    int first = -1, last = -1;
    // Walks left from the text one pixel at a time and keeps the range that the tree itself
    // reports as the state image, so no image sizes are assumed. Going leftwards, the first hit is
    // the right edge and the latest hit the left one. A range from 20 to 35, for example, gives a
    // click at 27.
    for (int x = rc.left - 1; x >= 0; --x) {
      UINT flags = 0;
      if (Tree().HitTest(CPoint(x, y), &flags) == h && (flags & TVHT_ONITEMSTATEICON)) {
        if (last < 0) last = x;
        first = x;
      }
    }
    ASSERT_GE(first, 0) << "no state image left of " << text;
    ClickAt(&Tree(), CPoint((first + last) / 2, y));
  }
  std::unique_ptr<CSetupMenuList> page_;
};

TEST_F(UserMenuPageTest, TheTreeShowsTheVisibleMenuWithTheFileTicks) {
  Open();
  // No separator, no hidden record; 交易 is off as its only screen is off by the factory copy.
  EXPECT_EQ(Ticks(), "行情=1 自选合约=1 报价表=0 期权=1 T型报价=1 交易=0 下单=0");
  const MENU_LIST_ITEM* pEntry = Tree().GetEntry(Item("自选合约"));
  ASSERT_NE(pEntry, nullptr);
  EXPECT_EQ(pEntry->strScreenNo, CString("1101"));
  EXPECT_EQ(pEntry->cKind, 'N');
  EXPECT_EQ(Tree().GetEntry(Item("期权"))->cKind, 'P');
  EXPECT_EQ(Tree().GetParentItem(Item("T型报价")), Item("期权"));
  Shot(host_->GetSafeHwnd(), "user_menu_page");
}

TEST_F(UserMenuPageTest, ClicksCarryTicksDownAndUpTheTree) {
  Open();
  // The steps build on each other: each click starts from the ticks the step before it left, so
  // the order of the rows matters.
  struct Step {
    const char* click;
    const char* ticks;
    const char* rule;
  } const steps[] = {
      {"自选合约", "行情=1 自选合约=0 报价表=0 期权=1 T型报价=1 交易=0 下单=0", "another child still ticked"},
      {"T型报价", "行情=0 自选合约=0 报价表=0 期权=0 T型报价=0 交易=0 下单=0",
       "the last ticked screen unticks its popups"},
      {"T型报价", "行情=1 自选合约=0 报价表=0 期权=1 T型报价=1 交易=0 下单=0", "ticking one ticks every popup above"},
      {"行情", "行情=0 自选合约=0 报价表=0 期权=0 T型报价=0 交易=0 下单=0", "a popup unticks everything below"},
      {"交易", "行情=0 自选合约=0 报价表=0 期权=0 T型报价=0 交易=1 下单=1", "and ticks everything below"},
  };
  for (const Step& s : steps) {
    ClickBox(s.click);
    EXPECT_EQ(Ticks(), s.ticks) << s.rule;
    EXPECT_EQ(Tree().GetSelectedItem(), Item(s.click));
  }
}

TEST_F(UserMenuPageTest, PresetsTickTheirSets) {
  Open();
  // Preset 1 reads the stock marks, which 1101 and 1103 have; preset 2 reads the futures marks of
  // 1103 and 2201. Unlike a click, a preset does not carry ticks up to the popups.
  Tree().SetMenuListPreset(1);
  // Popups have records without marks; the screens follow their stock marks.
  EXPECT_EQ(Ticks(), "行情=0 自选合约=1 报价表=0 期权=0 T型报价=1 交易=0 下单=0");
  Tree().SetMenuListPreset(2);
  EXPECT_EQ(Ticks(), "行情=0 自选合约=0 报价表=0 期权=0 T型报价=1 交易=0 下单=1");
  // The reset ticks everything, even 1102 and 2201, which the factory copy turns off.
  page_->ResetToDefault();
  EXPECT_EQ(Ticks(), "行情=1 自选合约=1 报价表=1 期权=1 T型报价=1 交易=1 下单=1");
  EXPECT_EQ(folder_->Read("SysFiles/User/Usermenulist.ini"), "[Screen]\r\n1102=0\r\n") << "a reset writes nothing";
}

TEST_F(UserMenuPageTest, SaveWritesTheTicksAndTheMenuBarLeavesOutTheUnticked) {
  auto* pFrame = new termtest::NoGreeksFrame;
  Load(pFrame);
  AfxGetApp()->m_pMainWnd = pFrame;
  Open();
  // Turns off 1101 and, through its popup, turns on 2201. With 1102 already off, the screens still
  // ticked are 1103 and 2201, the two numbers expected in the menu bar.
  ClickBox("自选合约");
  ClickBox("交易");
  ASSERT_TRUE(page_->SaveSettings());
  // Saving leaves the flag set; it stays so until ClearWriteFlag, which the end of this test
  // depends on.
  EXPECT_EQ(Tree().GetWriteFlag(), 1);
  const std::string saved = folder_->Read("SysFiles/User/Usermenulist.ini");
  for (const char* line : {"1101=0", "1102=0", "1103=1", "2201=1", "[Popup]", "行情=1", "期权=1", "交易=1"})
    EXPECT_NE(saved.find(line), std::string::npos) << line << " in " << saved;
  EXPECT_EQ(saved.find("1199"), std::string::npos) << "the hidden screen is not in the tree";
  const size_t popup = saved.find("[Popup]");
  EXPECT_LT(saved.find("2201=1"), popup) << "screens go to [Screen]";

  // The apply step of the frame rebuilds the menu bar from the file.
  pFrame->SendMessage(WM_TIV_APPLY_SETTINGS, (WPARAM)&pFrame->m_SetupInfo, 0);
  std::vector<int> numbers;
  CXTPControls* pBar = pFrame->GetCommandBars()->GetMenuBar()->GetControls();
  std::vector<CXTPControls*> open{pBar};
  // Visits the nested popups with a list of open control sets instead of recursion, and collects
  // the command ids of the menu buttons.
  while (!open.empty()) {
    CXTPControls* pControls = open.back();
    open.pop_back();
    for (int i = 0; i < pControls->GetCount(); ++i) {
      CXTPControl* p = pControls->GetAt(i);
      if (auto* pPopup = DYNAMIC_DOWNCAST(CXTPControlPopup, p)) open.push_back(pPopup->GetCommandBar()->GetControls());
      if (auto* pButton = DYNAMIC_DOWNCAST(CMenuButton, p)) numbers.push_back(pButton->GetCommandID());
    }
  }
  // The set added last is visited first, so the ids do not come in menu order and are sorted
  // before the comparison.
  std::sort(numbers.begin(), numbers.end());
  EXPECT_EQ(numbers, (std::vector<int>{1103, 2201}));

  // While the write flag is set, the page's end writes the ticks once more; cleared, not.
  ClickBox("下单");
  page_.reset();
  EXPECT_NE(folder_->Read("SysFiles/User/Usermenulist.ini").find("2201=0"), std::string::npos);
  Open();
  // The new page has read the 2201=0 written when the old one ended, so this click ticks the
  // screen again and the save stores 1.
  ClickBox("下单");
  ASSERT_TRUE(page_->SaveSettings());
  page_->ClearWriteFlag();
  // Unticks 2201 after the flag is cleared. The file has to keep 2201=1, since the page now ends
  // without writing.
  ClickBox("下单");
  page_.reset();
  EXPECT_NE(folder_->Read("SysFiles/User/Usermenulist.ini").find("2201=1"), std::string::npos);
}

}  // namespace user_menu_page_test
