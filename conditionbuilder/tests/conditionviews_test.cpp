// The condition list view (search, history, the item kept between runs, folder pictures)
// and the condition control view (the item's typed windows, the reference bar, Add, Modify
// and Reset), with screenshots of the delivered list and items.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "conditionbuilder/conditionbuilder.h"
#include "conditionbuilder/itemwindows.h"
#include "conditionbuilder/labelledinputs.h"
#include "conditionbuilder/panes.h"
#include "conditionbuilder/window.h"
#include "legacykit.h"
#include "platform/afxdisp.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"

namespace condition_views_tests {

// A final merge view that keeps what Add and Modify hand it.
class RecordingMergeView : public CFinalMergeView {
 public:
  void AddItemToCurrentTab(CONDITION_ITEM* item) override {
    received_.reset(item);
    index_ = -1;
    SetChanged(TRUE);
  }
  void ReplaceItemInCurrentTab(CONDITION_ITEM* item, HTREEITEM node) override {
    received_.reset(item);
    index_ = reinterpret_cast<INT_PTR>(node);
    SetChanged(TRUE);
  }
  CONDITION_ITEM* GetReceivedItem() const { return received_.get(); }
  INT_PTR GetReceivedIndex() const { return index_; }

 private:
  std::unique_ptr<CONDITION_ITEM> received_;
  INT_PTR index_ = -1;
};

namespace fs = std::filesystem;

std::vector<std::string> g_boxes;

int RecordBox(HWND, LPCSTR text, LPCSTR, UINT) {
  g_boxes.emplace_back(text ? text : "");
  return IDOK;
}

// A control view that only notes which items it is told to show.
class RecordingCtrlView : public CConditionCtrlView {
 public:
  void ShowItem(LPCSTR name) override { shown.emplace_back(name); }
  std::vector<std::string> shown;
};

constexpr char kLoneChecked[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Formula Name="LoneOn" CandleKind="0" PrevCandle="0">
  <Condition Check="1" Name="Up" Rect="10,10,16,16" Type="1" Expression="C &gt; O">
    <Control Type="1" Title="rising" Name="" Value="" Rect="30,10,60,20"/>
  </Condition>
</Formula>)";
constexpr char kLoneUnchecked[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Formula Name="LoneOff" CandleKind="0" PrevCandle="0">
  <Condition Check="0" Name="Up" Rect="10,10,16,16" Type="1" Expression="C &gt; O"/>
</Formula>)";
constexpr char kTwin[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Formula Name="Twin" CandleKind="0" PrevCandle="0">
  <Condition Check="0" Name="Up" Rect="10,10,16,16" Type="1" Expression="C &gt; O"/>
  <Condition Check="0" Name="Down" Rect="10,40,16,16" Type="1" Expression="C &lt; O"/>
</Formula>)";
constexpr char kNoEntries[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Formula Name="Bare" CandleKind="0" PrevCandle="0"/>)";
// Every control type, an unknown one, and a list whose value two choices carry.
constexpr char kKinds[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Formula Name="Kinds" CandleKind="1" PrevCandle="4">
  <Input>
    <Control Type="1" Title="label" Name="" Value="" Rect="10,0,60,20"/>
    <Control Type="2" Title="word" Name="W" Value="" Rect="75,0,60,20"/>
    <Control Type="3" Title="5" Name="N" Value="5" Rect="140,0,40,20"/>
    <Control Type="4" Title="" Name="S" Value="1" Rect="185,0,70,20">
      <Item List="one" Value="1"/><Item List="two" Value="2"/><Item List="uno" Value="1"/>
    </Control>
    <Control Type="6" Title="" Name="D" Value="0" Rect="260,0,50,20">
      <Item List="Up" Value="1"/><Item List="Down" Value="0"/>
    </Control>
    <Control Type="7" Title="Length" Name="L" Value="20" Rect="10,30,120,20"/>
    <Control Type="8" Title="" Name="" Value="pic.bmp" Rect="140,30,32,32"/>
    <Control Type="9" Title="Price" Name="P" Value="H" Rect="180,30,130,20">
      <Item List="close" Value="C"/><Item List="high" Value="H"/>
    </Control>
    <Control Type="12" Title="later" Name="X" Value="kept" Rect="0,0,10,10"/>
  </Input>
  <Condition Check="1" Name="A" Rect="10,70,16,16" Type="1" Expression="C &gt; ##2##"/>
  <Condition Check="0" Name="B" Rect="10,95,16,16" Type="1" Expression="C &lt; ##2##"/>
</Formula>)";

// A bottom-up 24-bit bitmap of one colour.
std::string BitmapFile(int width, int height, COLORREF c) {
  const int stride = (width * 3 + 3) / 4 * 4;
  std::string b(54 + size_t(stride) * height, '\0');
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = char(v >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, uint32_t(b.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, uint32_t(width));
  put32(22, uint32_t(height));
  b[26] = 1;
  b[28] = 24;
  for (int row = 0; row < height; ++row)
    for (int x = 0; x < width; ++x) {
      const size_t at = 54 + size_t(row) * stride + size_t(x) * 3;
      b[at] = char(GetBValue(c));
      b[at + 1] = char(GetGValue(c));
      b[at + 2] = char(GetRValue(c));
    }
  return b;
}

class ConditionViews : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
    start_ = fs::current_path();
    fs::current_path(PROGRAM_FOLDER);
    ASSERT_TRUE(InitConditionbuilder());
    std::string warm = "x";
    ASSERT_TRUE(CCBXMLManager::EncodeFileText(warm, kConditionItemFile));
    folder_ = start_ / ("condition_views_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    // The delivered list and items, in a folder of the test's own.
    fs::create_directories(folder_ / "TivLang");
    fs::copy(fs::path(PROGRAM_FOLDER) / "TivLang" / "Conditionbuilder", folder_ / "TivLang" / "Conditionbuilder",
             fs::copy_options::recursive);
    fs::current_path(folder_);
    ASSERT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 800,
                                 600, nullptr, nullptr));
    g_boxes.clear();
    oldHook_ = AfxSetMessageBoxHook(RecordBox);
  }
  void TearDown() override {
    AfxSetMessageBoxHook(oldHook_);
    if (::IsWindow(parent_.GetSafeHwnd())) parent_.DestroyWindow();
    platform::test::PumpMessages();
    fs::current_path(start_);
    std::error_code ec;
    fs::remove_all(folder_, ec);
    ::CoUninitialize();
  }

  void Store(const fs::path& path, std::string xml) {
    ASSERT_TRUE(CCBXMLManager::EncodeFileText(xml, kConditionItemFile));
    std::ofstream(path, std::ios::binary) << xml;
  }
  void StoreItem(const std::string& name, const char* xml) {
    Store(folder_ / "TivLang" / "Conditionbuilder" / "Wizard" / (name + ".qfw"), xml);
  }
  void StoreList(const char* xml) { Store(folder_ / "TivLang" / "Conditionbuilder" / "ConditionbuilderList.qwl", xml); }
  void WriteLastItem(const char* name) {
    std::ofstream(folder_ / "Conditionbuilder.ini") << "[Config]\nLast_CB=" << name << "\n";
  }
  std::string LastItem() {
    legacykit::CProfile profile(".\\Conditionbuilder.ini", "Config");
    return std::string(profile.GetProfileStringA("Last_CB", "(none)"));
  }

  // Views are CViews: they delete themselves when their window goes.
  CConditionListView* MakeListView(int width = 200, int height = 300) {
    auto* view = new CConditionListView;
    view->SetConditionCtrlView(&recorder_);
    EXPECT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height), &parent_, 1, nullptr));
    return view;
  }
  CConditionCtrlView* MakeCtrlView() {
    auto* view = new CConditionCtrlView;
    view->SetFinalMergeView(&merge_);
    EXPECT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 480, 320), &parent_, 2, nullptr));
    return view;
  }
  static void Command(CWnd* window, UINT id) { window->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  // Each click a few pixels from the one before, so that no two make a double click.
  void Click(CWnd& window) {
    CRect r;
    window.GetWindowRect(&r);
    clickSide_ = -clickSide_;
    platform::test::InjectClick(platform::test::Button::Left, r.CenterPoint().x + 4 * clickSide_, r.CenterPoint().y);
    platform::test::PumpMessages();
  }
  int clickSide_ = 1;
  static CString Text(CWnd& window) {
    CString text;
    window.GetWindowText(text);
    return text;
  }
  static CString Selected(CConditionListView* view) {
    HTREEITEM item = view->GetTree().GetSelectedItem();
    return item ? view->GetTree().GetItemText(item) : CString("(none)");
  }
  void Search(CConditionListView* view, const char* text, UINT command) {
    view->GetSearchBox().SetWindowText(text);
    Command(view, command);
  }

  CWnd parent_;
  RecordingCtrlView recorder_;
  RecordingMergeView merge_;
  fs::path start_, folder_;
  AFX_MESSAGEBOX_HOOK oldHook_ = nullptr;
};

// ---- The condition list ----

constexpr char kSearchList[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<FormulaList>
  <FormulaGroup Name="Alpha" Kind="0">
    <Formula Name="abc1" Kind="1"/>
    <Formula Name="Abc2" Kind="2"/>
  </FormulaGroup>
  <FormulaGroup Name="Beta" Kind="0">
    <Formula Name="zeta" Kind="1"/>
    <FormulaGroup Name="Gamma" Kind="0">
      <Formula Name="xabc" Kind="3"/>
    </FormulaGroup>
  </FormulaGroup>
</FormulaList>)";

TEST_F(ConditionViews, SearchIsCaseSensitiveWalksOnWithNextAndKeepsAHistory) {
  StoreList(kSearchList);
  CConditionListView* view = MakeListView();
  // Sub-groups come before the items of their group.
  std::vector<std::string> order;
  for (HTREEITEM i = view->GetTree().GetRootItem(); i; i = view->GetTree().GetNextItemDepthFirst(i))
    order.emplace_back(view->GetTree().GetItemText(i));
  EXPECT_EQ(order, (std::vector<std::string>{"Alpha", "abc1", "Abc2", "Beta", "Gamma", "xabc", "zeta"}));

  struct Step {
    const char* text;
    UINT command;
    const char* selected;
    int history;
  } steps[] = {
      {"abc", CConditionListView::IDC_FIND, "abc1", 1},
      {"abc", CConditionListView::IDC_NEXT, "xabc", 1},   // Abc2 differs in case
      {"abc", CConditionListView::IDC_NEXT, "xabc", 1},   // no match after the last one
      {"abc", CConditionListView::IDC_FIND, "abc1", 1},   // Find starts at the top again
      {"ABC", CConditionListView::IDC_FIND, "abc1", 1},   // no match; the history has it in another case
      {"none", CConditionListView::IDC_FIND, "abc1", 2},  // no match, but remembered
      {"Gam", CConditionListView::IDC_FIND, "Gamma", 3},  // folders are found too
  };
  for (const Step& step : steps) {
    Search(view, step.text, step.command);
    EXPECT_EQ(Selected(view), step.selected) << step.text << " " << step.command;
    EXPECT_EQ(view->GetSearchBox().GetCount(), step.history) << step.text;
  }
  // Choosing an item shows it; choosing a folder shows nothing.
  EXPECT_EQ(recorder_.shown, (std::vector<std::string>{"abc1", "xabc", "abc1"}));

  // A choice from the history searches with it, once the posted command arrives.
  const int entry = view->GetSearchBox().FindStringExact(-1, "abc");
  ASSERT_GE(entry, 0);
  view->GetSearchBox().SetCurSel(entry);
  view->SendMessage(WM_COMMAND, MAKEWPARAM(CConditionListView::IDC_SEARCH, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(view->GetSearchBox().GetSafeHwnd()));
  EXPECT_EQ(Selected(view), "Gamma");
  platform::test::PumpMessages();
  EXPECT_EQ(Selected(view), "abc1");
}

TEST_F(ConditionViews, TheLastItemIsKeptBetweenRunsIgnoringCase) {
  StoreList(kSearchList);
  struct Case {
    const char* stored;      // nullptr: no settings file
    const char* startsWith;  // the item chosen at the start
    const char* choose;      // chosen before closing (a folder or an item)
    const char* kept;        // Last_CB afterwards
  } cases[] = {
      {nullptr, "abc1", nullptr, "abc1"},
      {"ABC2", "Abc2", "Beta", "ABC2"},   // a folder leaves the setting alone
      {"unknown", "abc1", "zeta", "zeta"},
      {"XABC", "xabc", nullptr, "xabc"},
  };
  for (const Case& c : cases) {
    fs::remove(folder_ / "Conditionbuilder.ini");
    if (c.stored) WriteLastItem(c.stored);
    recorder_.shown.clear();
    CConditionListView* view = MakeListView();
    view->SelectFirstItem();
    EXPECT_EQ(Selected(view), c.startsWith) << c.startsWith;
    EXPECT_EQ(recorder_.shown, std::vector<std::string>{c.startsWith});
    CRect row, client;
    view->GetTree().GetClientRect(&client);
    ASSERT_TRUE(view->GetTree().GetItemRect(view->GetTree().GetSelectedItem(), &row, FALSE));
    EXPECT_TRUE(row.top >= 0 && row.bottom <= client.bottom) << "scrolled into view";
    if (c.choose) Search(view, c.choose, CConditionListView::IDC_FIND);
    view->DestroyWindow();
    EXPECT_EQ(LastItem(), c.kept) << c.startsWith;
  }
}

TEST_F(ConditionViews, AMissingListLeavesTheTreeEmptyAndSelectsNothing) {
  fs::remove(folder_ / "TivLang" / "Conditionbuilder" / "ConditionbuilderList.qwl");
  CConditionListView* view = MakeListView();
  view->SelectFirstItem();
  Search(view, "a", CConditionListView::IDC_FIND);
  Search(view, "a", CConditionListView::IDC_NEXT);
  EXPECT_EQ(view->GetTree().GetCount(), 0u);
  EXPECT_TRUE(recorder_.shown.empty());
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(ConditionViews, TheDeliveredListShowsFolderAndItemPictures) {
  CConditionListView* view = MakeListView(200, 260);
  CXTTreeCtrl& tree = view->GetTree();
  HTREEITEM first = tree.GetRootItem();
  ASSERT_NE(first, nullptr);
  auto image = [&](HTREEITEM item) {
    int normal = -1, selected = -1;
    tree.GetItemImage(item, normal, selected);
    return std::pair<int, int>(normal, selected);
  };
  EXPECT_EQ(image(first), std::make_pair(0, 0));
  // The user opens and closes folders with the keyboard.
  tree.SelectItem(first);
  tree.SetFocus();
  platform::test::InjectKeyPress(VK_ADD);
  platform::test::PumpMessages();
  EXPECT_EQ(image(first), std::make_pair(4, 4));
  platform::test::InjectKeyPress(VK_SUBTRACT);
  platform::test::PumpMessages();
  EXPECT_EQ(image(first), std::make_pair(0, 0));
  // Every folder but the last open, for the picture; an item of each kind shows its own.
  std::vector<HTREEITEM> folders;
  for (HTREEITEM i = first; i; i = tree.GetNextSiblingItem(i)) folders.push_back(i);
  ASSERT_GE(folders.size(), 2u);
  for (size_t i = 0; i + 1 < folders.size(); ++i) {
    tree.SelectItem(folders[i]);
    platform::test::InjectKeyPress(VK_ADD);
    platform::test::PumpMessages();
  }
  std::vector<int> kinds;
  for (HTREEITEM i = first; i; i = tree.GetNextItemDepthFirst(i))
    if (tree.GetItemData(i) != 0) kinds.push_back(image(i).first);
  EXPECT_EQ(kinds, (std::vector<int>{1, 1, 2, 3, 3}));
  tree.SelectItem(tree.GetChildItem(first));
  platform::test::PumpMessages();
  const fs::path dir = SCREENSHOT_DIR;
  fs::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(view->GetSafeHwnd(), (dir / "condition_list_view.png").string()));
}

// ---- The condition controls ----

TEST_F(ConditionViews, EveryControlTypeGetsItsWindowAndGivesItsValueBack) {
  StoreItem("Kinds", kKinds);
  fs::create_directories(folder_ / "TivLang" / "Conditionbuilder" / "Wizard" / "Image");
  std::ofstream(folder_ / "TivLang" / "Conditionbuilder" / "Wizard" / "Image" / "pic.bmp", std::ios::binary)
      << BitmapFile(8, 8, RGB(0, 128, 0));
  CConditionCtrlView* view = MakeCtrlView();
  EXPECT_FALSE(view->m_btnAdd.IsWindowEnabled());
  view->ShowItem("Kinds");
  EXPECT_EQ(Text(view->m_wndTitle), "Kinds");
  CONDITION_ITEM* item = view->GetForm().GetItem();
  ASSERT_NE(item, nullptr);
  ASSERT_EQ(item->Input.GetSize(), 9);
  auto window = [&](int i) { return item->Input[i]->Window; };
  EXPECT_NE(dynamic_cast<widgetlegacy::CColorStatic*>(window(0)), nullptr);
  EXPECT_NE(dynamic_cast<widgetlegacy::CColorStatic*>(window(1)), nullptr);
  EXPECT_NE(dynamic_cast<CEdit*>(window(2)), nullptr);
  auto* list = dynamic_cast<CComboBox*>(window(3));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetCurSel(), 2) << "the later of two equal values";
  auto* toggle = dynamic_cast<CToggleButton*>(window(4));
  ASSERT_NE(toggle, nullptr);
  EXPECT_EQ(Text(*toggle), "Down");
  auto* input = dynamic_cast<CInputCtrl*>(window(5));
  ASSERT_NE(input, nullptr);
  auto* picture = dynamic_cast<CBitmapCtrl*>(window(6));
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(picture->IsLoaded());
  auto* choice = dynamic_cast<CInputCombo*>(window(7));
  ASSERT_NE(choice, nullptr);
  EXPECT_EQ(window(8), nullptr) << "an unknown type shows nothing";
  EXPECT_NE(dynamic_cast<widgetlegacy::CColorButton*>(item->Condition[0]->CheckBox.Window), nullptr);
  CRect placed;
  window(2)->GetWindowRect(&placed);
  view->GetForm().ScreenToClient(&placed);
  EXPECT_EQ(placed.TopLeft(), CPoint(140, 35)) << "below the reference-bar row";
  // The item looks at the bar 4 bars back.
  EXPECT_TRUE(view->GetForm().m_btnRadio[1].GetCheck());
  EXPECT_EQ(Text(view->GetForm().m_editBack), "4");

  window(2)->SetWindowText("42");
  list->SetCurSel(1);
  Click(*toggle);
  input->m_wndEdit.SetWindowText("9");
  choice->m_wndList.SetCurSel(0);
  std::unique_ptr<CONDITION_ITEM> copy(view->GetForm().GetItemCopy());
  ASSERT_NE(copy, nullptr);
  struct Expect {
    int index;
    const char* title;
    const char* value;
  } expected[] = {{0, "label", ""},  {1, "word", "word"}, {2, "42", "42"},   {3, "two", "2"},         {4, "Up", "1"},
                  {5, "Length", "9"}, {6, "", "pic.bmp"}, {7, "Price", "C"}, {8, "later", "kept"}};
  for (const Expect& e : expected) {
    EXPECT_EQ(copy->Input[e.index]->Title, e.title) << e.index;
    EXPECT_EQ(copy->Input[e.index]->Value, e.value) << e.index;
    EXPECT_EQ(copy->Input[e.index]->Window, nullptr);
  }
  EXPECT_EQ(copy->Input[8]->Type, 12);
  // The unknown control is written back with the item.
  IXMLDOMDocument2Ptr doc = view->GetForm().m_manager.NewDocument();
  IXMLDOMElementPtr root = doc->createElement(_bstr_t("Signal"));
  doc->appendChild(root);
  view->GetForm().m_manager.WriteItem(copy.get(), doc, root);
  const std::string xml = static_cast<const char*>(doc->Getxml());
  EXPECT_NE(xml.find("Type=\"12\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("Value=\"kept\""), std::string::npos);
}

TEST_F(ConditionViews, NewColoursReachTheRowLabelsAndTheItemsWindows) {
  StoreItem("Kinds", kKinds);
  CConditionCtrlView* view = MakeCtrlView();
  view->ShowItem("Kinds");
  legacykit::TIV_AFX_DATA& data = legacykit::TIV_AFX_DATA::GetData();
  const COLORREF saved = data.clrBtnFace;
  data.clrBtnFace = RGB(10, 20, 30);
  view->OnColorChanged();
  CConditionCtrlWnd& form = view->GetForm();
  CONDITION_ITEM* item = form.GetItem();
  EXPECT_EQ(view->m_wndTitle.GetBkColor(), RGB(10, 20, 30));
  EXPECT_EQ(form.m_wndLabel.GetBkColor(), RGB(10, 20, 30));
  EXPECT_EQ(form.m_btnRadio[2].GetBackColor(), RGB(10, 20, 30));
  for (int i : {0, 1, 5, 7})
    EXPECT_EQ(static_cast<widgetlegacy::CColorStatic*>(item->Input[i]->Window)->GetBkColor(), RGB(10, 20, 30)) << i;
  EXPECT_EQ(static_cast<widgetlegacy::CColorButton*>(item->Condition[1]->CheckBox.Window)->GetBackColor(), RGB(10, 20, 30));
  CRect client;
  form.GetClientRect(&client);
  CPoint corner(client.right - 2, client.bottom - 2);
  form.ClientToScreen(&corner);
  EXPECT_EQ(platform::test::ReadPixel(corner.x, corner.y), RGB(10, 20, 30));
  data.clrBtnFace = saved;
}

TEST_F(ConditionViews, AddNeedsACheckedConditionAndALoneOneIsCheckedByItsFile) {
  StoreItem("LoneOn", kLoneChecked);
  StoreItem("LoneOff", kLoneUnchecked);
  StoreItem("Twin", kTwin);
  StoreItem("Bare", kNoEntries);
  const std::string noCheck = std::string(legacykit::LoadResString(62712));
  EXPECT_EQ(noCheck, "请核对一个以上个别条件.");
  CConditionCtrlView* view = MakeCtrlView();
  struct Case {
    const char* item;
    bool added;
  } cases[] = {{"LoneOn", true}, {"LoneOff", false}, {"Twin", false}, {"Bare", false}};
  for (const Case& c : cases) {
    g_boxes.clear();
    merge_.SetChanged(FALSE);
    merge_.AddItemToCurrentTab(nullptr);
    merge_.SetChanged(FALSE);
    view->ShowItem(c.item);
    CONDITION_ITEM* item = view->GetForm().GetItem();
    ASSERT_NE(item, nullptr) << c.item;
    if (item->Condition.GetSize() == 1)
      EXPECT_FALSE(item->Condition[0]->CheckBox.Window->IsWindowVisible()) << "the user cannot change a lone entry";
    Command(view, CConditionCtrlView::IDC_ADD);
    EXPECT_EQ(merge_.GetReceivedItem() != nullptr, c.added) << c.item;
    EXPECT_EQ(merge_.IsChanged(), c.added);
    EXPECT_EQ(g_boxes, c.added ? std::vector<std::string>{} : std::vector<std::string>{noCheck}) << c.item;
  }
  // A click on one of two check boxes makes the item one to add, with that entry checked.
  CONDITION_ITEM* twin = view->GetForm().GetItem();
  view->ShowItem("Twin");
  twin = view->GetForm().GetItem();
  ASSERT_TRUE(twin->Condition[1]->CheckBox.Window->IsWindowVisible());
  Click(*twin->Condition[1]->CheckBox.Window);
  g_boxes.clear();
  Command(view, CConditionCtrlView::IDC_ADD);
  ASSERT_NE(merge_.GetReceivedItem(), nullptr);
  EXPECT_EQ(merge_.GetReceivedIndex(), -1);
  EXPECT_EQ(merge_.GetReceivedItem()->Condition[0]->Check, 0);
  EXPECT_EQ(merge_.GetReceivedItem()->Condition[1]->Check, 1);
  EXPECT_TRUE(g_boxes.empty());

  // An entry being edited shows even a lone check box, with the entry's own state.
  view->ShowItem("LoneOn");
  std::unique_ptr<CONDITION_ITEM> lone(view->GetForm().GetItemCopy());
  lone->Condition[0]->Check = 0;
  view->EditEntry(lone.get(), 1);
  CONDITION_CONTROL& box = view->GetForm().GetItem()->Condition[0]->CheckBox;
  EXPECT_TRUE(box.Window->IsWindowVisible());
  EXPECT_EQ(box.Window->SendMessage(BM_GETCHECK), BST_UNCHECKED);
}

TEST_F(ConditionViews, AReferenceCountBelowOneIsRefusedAndBecomesOne) {
  StoreItem("LoneOn", kLoneChecked);
  const std::string atLeastOne = std::string(legacykit::LoadResString(62715));
  EXPECT_EQ(atLeastOne, "没有以当前K线设置时，需输入1以上的值 .");
  CConditionCtrlView* view = MakeCtrlView();
  CConditionCtrlWnd& form = view->GetForm();
  struct Case {
    int radio;
    CEdit* edit;
    const char* typed;
  } cases[] = {{1, &form.m_editBack, ""}, {1, &form.m_editBack, "0"}, {2, &form.m_editRange, "-3"}, {2, &form.m_editRange, "x"}};
  for (const Case& c : cases) {
    view->ShowItem("LoneOn");
    merge_.AddItemToCurrentTab(nullptr);
    Click(form.m_btnRadio[c.radio]);
    ASSERT_TRUE(c.edit->IsWindowEnabled());
    c.edit->SetWindowText(c.typed);
    g_boxes.clear();
    Command(view, CConditionCtrlView::IDC_ADD);
    EXPECT_EQ(g_boxes, std::vector<std::string>{atLeastOne}) << c.typed;
    EXPECT_EQ(Text(*c.edit), "1");
    EXPECT_EQ(merge_.GetReceivedItem(), nullptr);
    Command(view, CConditionCtrlView::IDC_ADD);
    ASSERT_NE(merge_.GetReceivedItem(), nullptr) << c.typed;
    EXPECT_EQ(merge_.GetReceivedItem()->CandleKind, c.radio);
    EXPECT_EQ(merge_.GetReceivedItem()->PrevCandle, "1");
  }
  // The current bar needs no count.
  Click(form.m_btnRadio[0]);
  EXPECT_FALSE(form.m_editBack.IsWindowEnabled());
  EXPECT_FALSE(form.m_editRange.IsWindowEnabled());
  Command(view, CConditionCtrlView::IDC_ADD);
  EXPECT_EQ(merge_.GetReceivedItem()->CandleKind, 0);
  EXPECT_EQ(merge_.GetReceivedItem()->PrevCandle, "0");
}

TEST_F(ConditionViews, AnItemSetsTheRadioButtonsButOnlyAClickEnablesTheEdits) {
  StoreItem("Kinds", kKinds);
  CConditionCtrlView* view = MakeCtrlView();
  CConditionCtrlWnd& form = view->GetForm();
  view->ShowItem("Kinds");
  Click(form.m_btnRadio[0]);
  view->ShowItem("Kinds");  // CandleKind 1, PrevCandle 4
  EXPECT_FALSE(form.m_btnRadio[0].GetCheck());
  EXPECT_TRUE(form.m_btnRadio[1].GetCheck());
  EXPECT_FALSE(form.m_btnRadio[2].GetCheck());
  EXPECT_EQ(Text(form.m_editBack), "4");
  EXPECT_FALSE(form.m_editBack.IsWindowEnabled());
  EXPECT_FALSE(form.m_wndLabelBack.IsWindowEnabled());
  Click(form.m_btnRadio[1]);
  EXPECT_TRUE(form.m_editBack.IsWindowEnabled());
  EXPECT_TRUE(form.m_wndLabelBack.IsWindowEnabled());
  EXPECT_FALSE(form.m_editRange.IsWindowEnabled());
}

TEST_F(ConditionViews, ResetWhileEditingAnEntryReloadsTheFileAndKeepsModify) {
  StoreItem("Kinds", kKinds);
  CConditionCtrlView* view = MakeCtrlView();
  view->ShowItem("Kinds");
  std::unique_ptr<CONDITION_ITEM> entry(view->GetForm().GetItemCopy());
  entry->Input[2]->Value = "77";
  entry->CandleKind = 2;
  entry->PrevCandle = "6";
  entry->Condition[1]->Check = 1;
  view->EditEntry(entry.get(), 3);
  CONDITION_ITEM* shown = view->GetForm().GetItem();
  EXPECT_NE(shown, entry.get()) << "a copy is shown";
  EXPECT_EQ(Text(*shown->Input[2]->Window), "77");
  EXPECT_TRUE(view->GetForm().m_btnRadio[2].GetCheck());
  EXPECT_EQ(Text(view->GetForm().m_editRange), "6");
  EXPECT_EQ(shown->Condition[1]->CheckBox.Window->SendMessage(BM_GETCHECK), BST_CHECKED);
  EXPECT_TRUE(view->m_btnModify.IsWindowEnabled());

  Command(view, CConditionCtrlView::IDC_RESET);
  shown = view->GetForm().GetItem();
  EXPECT_EQ(Text(*shown->Input[2]->Window), "5") << "the file's value again";
  EXPECT_TRUE(view->GetForm().m_btnRadio[1].GetCheck());
  EXPECT_TRUE(view->m_btnModify.IsWindowEnabled());
  EXPECT_EQ(view->GetForm().GetEntryIndex(), 3);
  Click(view->GetForm().m_btnRadio[1]);
  Command(view, CConditionCtrlView::IDC_MODIFY);
  ASSERT_NE(merge_.GetReceivedItem(), nullptr);
  EXPECT_EQ(merge_.GetReceivedIndex(), 3);
  EXPECT_EQ(merge_.GetReceivedItem()->Input[2]->Value, "5");
  EXPECT_TRUE(merge_.IsChanged());

  view->EndEntryEdit();
  EXPECT_FALSE(view->m_btnModify.IsWindowEnabled());
  EXPECT_EQ(view->GetForm().GetEntryIndex(), 0);
}

TEST_F(ConditionViews, PictureNamesThatLeaveTheImageFolderShowNothing) {
  const fs::path images = folder_ / "TivLang" / "Conditionbuilder" / "Wizard" / "Image";
  fs::create_directories(images / "sub");
  for (const fs::path& p : {images / "pic.bmp", images / "sub" / "pic.bmp", folder_ / "TivLang" / "pic.bmp",
                            folder_ / "TivLang" / "Conditionbuilder" / "Wizard" / "pic.bmp"})
    std::ofstream(p, std::ios::binary) << BitmapFile(4, 4, RGB(1, 2, 3));
  struct Case {
    const char* value;
    bool shown;
  } cases[] = {{"pic.bmp", true},          {"sub\\pic.bmp", false}, {"sub/pic.bmp", false}, {"..\\pic.bmp", false},
               {"..\\..\\pic.bmp", false}, {"..", false},           {"C:pic.bmp", false},   {"", false}};
  CCBXMLManager manager;
  for (const Case& c : cases) {
    CONDITION_CONTROL control;
    control.Type = 8;
    control.Value = c.value;
    control.Rect = CRect(0, 0, 20, 20);
    manager.CreateItemControl(&control, &parent_);
    auto* picture = dynamic_cast<CBitmapCtrl*>(control.Window);
    ASSERT_NE(picture, nullptr) << c.value;
    EXPECT_EQ(picture->IsLoaded(), c.shown) << c.value;
  }
}

TEST_F(ConditionViews, TheDeliveredItemsShowEveryControlTypeAndReferenceBar) {
  CConditionListView* list = MakeListView();
  std::vector<CString> names;
  for (HTREEITEM i = list->GetTree().GetRootItem(); i; i = list->GetTree().GetNextItemDepthFirst(i))
    if (list->GetTree().GetItemData(i) != 0) names.push_back(list->GetTree().GetItemText(i));
  ASSERT_EQ(names.size(), 5u);
  list->DestroyWindow();
  CConditionCtrlView* view = MakeCtrlView();
  std::set<int> types, kinds;
  const fs::path dir = SCREENSHOT_DIR;
  fs::create_directories(dir);
  for (size_t n = 0; n < names.size(); ++n) {
    view->ShowItem(names[n]);
    CONDITION_ITEM* item = view->GetForm().GetItem();
    ASSERT_NE(item, nullptr) << names[n].GetString();
    kinds.insert(item->CandleKind);
    auto note = [&](CONDITION_CONTROL* c) {
      if (c->Window != nullptr && c->Window->IsWindowVisible()) types.insert(c->Type);
    };
    for (INT_PTR i = 0; i < item->Input.GetSize(); ++i) note(item->Input[i]);
    for (INT_PTR i = 0; i < item->Condition.GetSize(); ++i) {
      note(&item->Condition[i]->CheckBox);
      for (INT_PTR j = 0; j < item->Condition[i]->Controls.GetSize(); ++j) note(item->Condition[i]->Controls[j]);
    }
    view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    platform::test::PumpMessages();
    EXPECT_TRUE(platform::test::CaptureWindowToPng(
        view->GetSafeHwnd(), (dir / ("condition_item_" + std::to_string(n + 1) + ".png")).string()));
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
  }
  EXPECT_EQ(types, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(kinds, (std::set<int>{0, 1, 2}));
}

TEST_F(ConditionViews, TheWizardStartsWithTheLastItemAndKeepsTheOneChosenAtClosing) {
  WriteLastItem("missing item");
  _IConditionbuilder host;
  CConditionbuilder wizard;
  CRect where(0, 0, 760, 560);
  ASSERT_EQ(wizard.Create(&host, &where, &parent_, nullptr), 1);
  CConditionbuilderWnd* wnd = wizard.GetWindow();
  ASSERT_NE(wnd, nullptr);
  platform::test::PumpMessages();
  // The first item of the tree is shown, with the wizard's font.
  CXTTreeCtrl& tree = wnd->m_pConditionListView->GetTree();
  const CString first = tree.GetItemText(wnd->m_pConditionListView->GetFirstItem());
  EXPECT_EQ(wnd->m_pConditionCtrlView->GetItemName(), first);
  ASSERT_NE(wnd->m_pConditionCtrlView->GetForm().GetItem(), nullptr);
  EXPECT_TRUE(wnd->m_pConditionCtrlView->m_btnAdd.IsWindowEnabled());
  EXPECT_FALSE(wnd->m_pConditionCtrlView->m_btnModify.IsWindowEnabled());
  EXPECT_EQ(CFont::FromHandle(reinterpret_cast<HFONT>(
                wnd->m_pConditionCtrlView->GetForm().m_wndLabel.SendMessage(WM_GETFONT))),
            GetConditionbuilderFont());
  // The user finds the candle pattern and adds it to the signal.
  CConditionListView* list = wnd->m_pConditionListView;
  Search(list, "波峰", CConditionListView::IDC_FIND);
  EXPECT_EQ(wnd->m_pConditionCtrlView->GetItemName(), "波峰波谷");
  Command(wnd->m_pConditionCtrlView, CConditionCtrlView::IDC_ADD);
  EXPECT_TRUE(wnd->m_pFinalMergeView->IsChanged());
  // It went to the long-entry tab as item A.
  CSignalMergeWnd& longEntry = wnd->m_pFinalMergeView->GetSignalWnd(CFinalMergeView::kLongEntry);
  ASSERT_EQ(longEntry.GetItemCount(), 1);
  EXPECT_EQ(longEntry.GetItem(0)->CandleKind, 2);
  EXPECT_EQ(longEntry.GetItem(0)->PrevCandle, "3");
  CString expression;
  longEntry.GetEditor()->GetText(expression);
  EXPECT_EQ(std::string(expression), "A");
  platform::test::PumpMessages();
  const fs::path dir = SCREENSHOT_DIR;
  fs::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(wnd->GetSafeHwnd(), (dir / "condition_wizard_items.png").string()));
  wnd->m_pFinalMergeView->SetChanged(FALSE);
  wizard.DestroyWindow();
  platform::test::PumpMessages();
  EXPECT_EQ(LastItem(), "波峰波谷");
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(ConditionViews, AnItemFileThatCannotBeReadShowsNoItemAndAddsNothing) {
  CConditionCtrlView* view = MakeCtrlView();
  view->ShowItem("no such item");
  EXPECT_EQ(view->GetForm().GetItem(), nullptr);
  ASSERT_EQ(g_boxes.size(), 1u) << "the user is told which file";
  EXPECT_NE(g_boxes[0].find("no such item"), std::string::npos);
  g_boxes.clear();
  Command(view, CConditionCtrlView::IDC_ADD);
  Command(view, CConditionCtrlView::IDC_RESET);
  EXPECT_EQ(merge_.GetReceivedItem(), nullptr);
  EXPECT_EQ(g_boxes.size(), 1u) << "Reset reads the file again";
}

}  // namespace condition_views_tests
