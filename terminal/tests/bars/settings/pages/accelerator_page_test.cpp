// The accelerator page: which keys may carry a shortcut, binding and unbinding keys, the
// switch between the Ctrl and the Shift list, and what a store writes to AccelFile.ini,
// which the main frame then reads.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bars/settings/pages/accel_keys.h"
#include "bars/settings/pages/accelerator_page.h"
#include "basekit/profile.h"
#include "list_pages_fixture.h"
#include "platform/testing/display.h"

namespace accelerator_page_test {

namespace fs = std::filesystem;

TEST(AccelKeyTests, CtrlRefusesTheEditingKeysShiftOnlyNonKeys) {
  struct Case {
    const char* key;
    BOOL ctrl, shift;
  } const cases[] = {
      {"C", 0, 1},   {"F4", 0, 1},  {"F", 0, 1},   {"ESC", 0, 0}, {"TAB", 0, 0},  {"", 0, 0},
      {"B", 1, 1},   {"7", 1, 1},   {"F11", 1, 1}, {"0", 1, 1},   {"Z", 0, 1},    {"l", 0, 0},
      {"b", 0, 0},   {"AB", 0, 0},  {"f1", 0, 0},  {"F12", 1, 1}, {"Shift", 0, 0}, {"\\", 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsCtrlAccelKeyAllowed(c.key), c.ctrl) << "ctrl " << c.key;
    EXPECT_EQ(IsShiftAccelKeyAllowed(c.key), c.shift) << "shift " << c.key;
  }
  EXPECT_FALSE(IsCtrlAccelKeyAllowed(nullptr));
  EXPECT_FALSE(IsShiftAccelKeyAllowed(nullptr));
}

class AcceleratorPageTest : public listpages::ListPagesTest {
 protected:
  void SetUp() override {
    ListPagesTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(page_.Create(CRect(0, 0, 480, 420), host_.get(), 457));
    Pump();
  }
  void TearDown() override {
    page_.ClearAssignments(1);
    if (page_.GetSafeHwnd()) page_.DestroyWindow();
    ListPagesTest::TearDown();
  }
  void WriteUserFile(const std::string& text) {
    fs::create_directories("SysFiles/User");
    std::ofstream("SysFiles/User/AccelFile.ini", std::ios::binary) << text;
  }
  static std::string Value(const char* section, const char* key) {
    CProfile profile(CSetupAccel::UserFilePath(), section);
    return std::string(profile.GetProfileStringA(key, "<none>"));
  }
  // The row of a key: its three columns joined by "/".
  std::string Row(const char* key) {
    const int n = page_.FindRow(key);
    if (n < 0) return "<no row>";
    return std::string(page_.m_list.GetItemText(n, 0) + "/" + page_.m_list.GetItemText(n, 1) + "/" +
                       page_.m_list.GetItemText(n, 2));
  }
  void SelectInTree(const char* text) { ASSERT_NE(page_.m_search.m_tree.MoveSelectItem(CString(text)), nullptr); }
  void ClickKey(const char* key) {
    CWnd* pKey = page_.KeyButton(key);
    ASSERT_NE(pKey, nullptr) << key;
    page_.SendMessage(WM_COMMAND, MAKEWPARAM(pKey->GetDlgCtrlID(), BN_CLICKED), (LPARAM)pKey->GetSafeHwnd());
  }
  void DoubleClickRow(const char* key) {
    const int n = page_.FindRow(key);
    ASSERT_GE(n, 0) << key;
    page_.m_list.SetItemState(-1, 0, LVIS_SELECTED);
    page_.m_list.SetItemState(n, LVIS_SELECTED, LVIS_SELECTED);
    page_.m_list.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
  }
  BOOL KeyEnabled(const char* key) { return page_.KeyButton(key)->IsWindowEnabled(); }

  int block_[5] = {1, 1, 0, 1, 1};
  CSetupAccel page_;
};

TEST_F(AcceleratorPageTest, ListHoldsTheAllowedKeysAndDisablesTheOthers) {
  WriteUserFile("[Accel_Ctrl]\r\nQ=Quotes|0007\r\n7=Chart|0012|x\r\nB=NoBar\r\n");
  page_.ApplyRecord(block_);
  EXPECT_EQ(page_.m_list.GetItemCount(), 10 + 26 - 11 + 11) << "digits, letters but eleven, F1-F12 but F4";
  EXPECT_EQ(Row("Q"), "CTRL+Q/0007/Quotes");
  EXPECT_EQ(Row("7"), "CTRL+7/0012/Chart");
  EXPECT_EQ(Row("B"), "CTRL+B//NoBar") << "a value without '|' is a name without a number";
  EXPECT_EQ(Row("C"), "<no row>");
  EXPECT_FALSE(KeyEnabled("Q")) << "a bound key's button is taken";
  EXPECT_TRUE(KeyEnabled("W"));
  EXPECT_FALSE(KeyEnabled("C"));
  EXPECT_FALSE(KeyEnabled("F4"));
  EXPECT_FALSE(KeyEnabled("ENTER"));
  Shot(page_.GetSafeHwnd(), "setup_accelerator_page");

  // The Shift list shows every letter and function key.
  const int shift[5] = {1, 0, 1, 1, 1};
  page_.ApplyRecord(shift);
  EXPECT_EQ(page_.m_list.GetItemCount(), 10 + 26 + 12);
  EXPECT_EQ(Row("C"), "SHIFT+C//");
  EXPECT_TRUE(KeyEnabled("F4"));
}

TEST_F(AcceleratorPageTest, StoringWritesEveryKeyOfTheShownListAndKeepsTheSwitches) {
  WriteUserFile("[Accel_Setting]\r\nCheck_Accel=1\r\nCheck_AccelEscKeyUse=0\r\n");
  page_.ApplyRecord(block_);
  SelectInTree("0034 List");
  ClickKey("B");
  EXPECT_EQ(Row("B"), "CTRL+B/0034/List");
  EXPECT_FALSE(KeyEnabled("B"));

  int stored[5] = {-1, -1, -1, -1, -1};
  page_.m_btnEscKey.SetCheck(BST_UNCHECKED);
  ASSERT_TRUE(page_.StoreSettings(stored));
  EXPECT_EQ(std::vector<int>(stored, stored + 5), (std::vector<int>{1, 1, 0, 0, 1}));
  EXPECT_EQ(Value("Accel_Ctrl", "B"), "List|0034");
  EXPECT_EQ(Value("Accel_Ctrl", "D"), "|");
  EXPECT_EQ(Value("Accel_Ctrl", "F11"), "|");
  EXPECT_EQ(Value("Accel_Ctrl", "EnableCount"), "1");
  EXPECT_EQ(Value("Accel_Ctrl", "C"), "<none>");
  EXPECT_EQ(Value("Accel_Shift", "EnableCount"), "<none>") << "no kept rows, no Shift section";
  EXPECT_EQ(Value("Accel_Setting", "Check_AccelEscKeyUse"), "0") << "the switches belong to the setting record";
}

TEST_F(AcceleratorPageTest, SwitchingKeepsTheFileRowsOfTheListLeft) {
  WriteUserFile("[Accel_Ctrl]\r\nB=List|0034\r\nEnableCount=1\r\n[Accel_Shift]\r\nQ=Quotes|0007\r\n");
  page_.ApplyRecord(block_);
  // Clicking the list already shown changes nothing.
  page_.SendMessage(WM_COMMAND, MAKEWPARAM(kSetupAccelCtrl, BN_CLICKED), (LPARAM)page_.m_btnCtrl.GetSafeHwnd());
  EXPECT_EQ(Row("B"), "CTRL+B/0034/List");
  int stored[5] = {};
  ASSERT_TRUE(page_.StoreSettings(stored));
  EXPECT_EQ(Value("Accel_Shift", "B"), "<none>") << "the Ctrl rows never reach the Shift section";

  // An edit made in the Ctrl list is dropped by the switch.
  SelectInTree("0120 Account");
  ClickKey("D");
  page_.m_btnCtrl.SetCheck(BST_UNCHECKED);
  page_.m_btnShift.SetCheck(BST_CHECKED);
  page_.SendMessage(WM_COMMAND, MAKEWPARAM(kSetupAccelShift, BN_CLICKED), (LPARAM)page_.m_btnShift.GetSafeHwnd());
  EXPECT_EQ(Row("Q"), "SHIFT+Q/0007/Quotes");
  EXPECT_EQ(Row("C"), "SHIFT+C//");

  ASSERT_TRUE(page_.StoreSettings(stored));
  EXPECT_EQ(stored[1], 0);
  EXPECT_EQ(stored[2], 1);
  EXPECT_EQ(Value("Accel_Shift", "Q"), "Quotes|0007");
  EXPECT_EQ(Value("Accel_Shift", "C"), "|");
  EXPECT_EQ(Value("Accel_Shift", "EnableCount"), "1");
  EXPECT_EQ(Value("Accel_Ctrl", "B"), "List|0034");
  EXPECT_EQ(Value("Accel_Ctrl", "D"), "|") << "the edit before the switch is not stored";
  EXPECT_EQ(Value("Accel_Ctrl", "EnableCount"), "0");

  // The kept rows are used once: a second store writes only the shown list.
  WriteUserFile("[Accel_Ctrl]\r\nB=Other|0012\r\n");
  ASSERT_TRUE(page_.StoreSettings(stored));
  EXPECT_EQ(Value("Accel_Ctrl", "B"), "Other|0012");
}

TEST_F(AcceleratorPageTest, KeyButtonsBindOnlyWhenShortcutsAreUsed) {
  page_.ApplyRecord(block_);
  SelectInTree("0034 List");
  page_.m_btnUse.SetCheck(BST_UNCHECKED);
  ClickKey("B");
  EXPECT_EQ(Row("B"), "CTRL+B//");
  EXPECT_TRUE(KeyEnabled("B"));
  page_.m_btnUse.SetCheck(BST_CHECKED);

  // The first search result wins over the tree while no result is selected.
  page_.m_search.m_list.SearchScreen("0012");
  ASSERT_GT(page_.m_search.m_list.GetItemCount(), 0);
  page_.m_search.m_list.SetItemState(-1, 0, LVIS_SELECTED);
  SelectInTree("0034 List");
  EXPECT_EQ(std::string(page_.SelectedScreen(FALSE)), "0012");
  EXPECT_EQ(std::string(page_.SelectedScreen(TRUE)), "0034") << "a double click takes the tree's screen";
  ClickKey("B");
  EXPECT_EQ(Row("B"), "CTRL+B/0012/Chart");
}

TEST_F(AcceleratorPageTest, DoubleClickUnbindsAndBindsAgain) {
  WriteUserFile("[Accel_Ctrl]\r\nB=List|0034\r\n");
  page_.ApplyRecord(block_);
  SelectInTree("0007 Quotes");
  page_.m_btnUse.SetCheck(BST_UNCHECKED);  // not consulted by a double click
  DoubleClickRow("B");
  EXPECT_EQ(Row("B"), "CTRL+B//");
  EXPECT_TRUE(KeyEnabled("B"));
  DoubleClickRow("B");
  EXPECT_EQ(Row("B"), "CTRL+B/0007/Quotes");
  EXPECT_FALSE(KeyEnabled("B"));

  // A folder of the tree is no screen: nothing is bound.
  DoubleClickRow("B");
  ASSERT_NE(page_.m_search.m_tree.MoveSelectItem(CString("Futures")), nullptr);
  DoubleClickRow("B");
  EXPECT_EQ(Row("B"), "CTRL+B//");
}

TEST_F(AcceleratorPageTest, ResetShowsTheFactoryBindingsAndClearEmptiesTheList) {
  WriteUserFile("[Accel_Ctrl]\r\nB=List|0034\r\n");
  fs::create_directories("SysFiles/Default");
  std::ofstream("SysFiles/Default/AccelFile.ini", std::ios::binary) << "[Accel_Ctrl]\r\nQ=Quotes|0007\r\n";
  page_.ApplyRecord(block_);
  const int defaults[5] = {1, 1, 0, 1, 1};
  page_.ResetToDefaultList(defaults);
  EXPECT_EQ(Row("Q"), "CTRL+Q/0007/Quotes");
  EXPECT_EQ(Row("B"), "CTRL+B//");
  EXPECT_TRUE(KeyEnabled("B"));
  EXPECT_EQ(Value("Accel_Ctrl", "B"), "List|0034") << "nothing is written before a store";
  page_.ClearAssignments(0);
  EXPECT_EQ(Row("Q"), "CTRL+Q//");
  page_.ClearAssignments(1);
  EXPECT_EQ(page_.m_list.GetItemCount(), 0);
}

// The order lists' cancel keys: the user's, else the factory's, shown in their inputs; a
// typed key is stored in the file's form, one that names no key is not stored.
TEST_F(AcceleratorPageTest, TheOrderListKeysAreShownAndStored) {
  fs::create_directories("SysFiles/Default");
  std::ofstream("SysFiles/Default/AccelFile.ini", std::ios::binary)
      << "[Accel_Order]\r\nCancel=F3\r\nCancelAll=SHIFT+F3\r\n";
  WriteUserFile("[Accel_Order]\r\nCancel=f5\r\n");
  page_.ApplyRecord(block_);
  auto text = [](CEdit& edit) {
    CString s;
    edit.GetWindowText(s);
    return std::string(s);
  };
  EXPECT_EQ(text(page_.m_editCancel), "F5");
  EXPECT_EQ(text(page_.m_editCancelAll), "SHIFT+F3") << "the factory's where the user's has none";
  Shot(page_.GetSafeHwnd(), "setup_accelerator_order_keys");

  page_.m_editCancel.SetWindowText("shift + f9");
  page_.m_editCancelAll.SetWindowText("F13");
  int stored[5] = {};
  ASSERT_TRUE(page_.StoreSettings(stored));
  EXPECT_EQ(Value("Accel_Order", "Cancel"), "SHIFT+F9");
  EXPECT_EQ(Value("Accel_Order", "CancelAll"), "<none>") << "F13 names no key";

  page_.ResetToDefaultList(block_);
  EXPECT_EQ(text(page_.m_editCancel), "F3");

  const struct {
    const char* typed;
    const char* stored;
  } keys[] = {{"F3", "F3"}, {" shift+f3 ", "SHIFT+F3"}, {"q", "Q"}, {"7", "7"}, {"F12", "F12"},
              {"F0", ""},   {"F01", ""},               {"SHIFT+", ""}, {"DEL", ""}, {"", ""}};
  for (const auto& k : keys) EXPECT_EQ(std::string(CSetupAccel::OrderKeyText(k.typed)), k.stored) << k.typed;
}

// What the page stores, the main frame opens: Ctrl+B while shortcuts are on.
class AcceleratorFrameTest : public AcceleratorPageTest {};

TEST_F(AcceleratorFrameTest, TheMainFrameOpensTheStoredShortcut) {
  page_.ApplyRecord(block_);
  SelectInTree("0034 List");
  ClickKey("B");
  int stored[5] = {};
  ASSERT_TRUE(page_.StoreSettings(stored));

  auto* frame = new termtest::NoGreeksFrame;
  Load(frame);
  frame->ShowWindow(SW_SHOW);
  Pump();
  for (int check : {1, 0}) {
    frame->m_SetupInfo.Check_Accel = check;
    platform::test::InjectKey(VK_CONTROL, true);
    MSG m{frame->GetSafeHwnd(), WM_KEYDOWN, 'B', 0};
    EXPECT_EQ(frame->PreTranslateMessage(&m), check == 1) << "Check_Accel " << check;
    MSG d{frame->GetSafeHwnd(), WM_KEYDOWN, 'D', 0};
    EXPECT_FALSE(frame->PreTranslateMessage(&d)) << "an unbound key opens nothing";
    platform::test::InjectKey(VK_CONTROL, false);
    Pump();
  }
}

}  // namespace accelerator_page_test
