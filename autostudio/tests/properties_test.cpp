// The script objects' properties in a strategy window's property pane: what each kind shows,
// the rules between items, the checks of the studio's own items, and the symbols the
// terminal sends for the selected object.
#include <unistd.h>

#include <filesystem>
#include <map>

#include "app/settings.h"
#include "app/studioapp.h"
#include "app/studioids.h"
#include "autoengine/config.h"
#include "document/strategydocument.h"
#include "frame/mainframe.h"
#include "properties/scriptitems.h"
#include "support.h"
#include "tables/referencetables.h"

namespace properties_test {

using autostudio::CAutostudioDoc;
using autostudio::CChildFrame;
using autostudio::CMainFrame;
using autostudio::CSpotObject;
using studio_test::Boxes;
using studio_test::WriteBytes;

// MFC allows one application object per process, so an existing one is used and a new one is made
// only if there is none. It is kept for the rest of the process and never deleted, which is why
// TearDown has to clear its main window pointer.
CWinApp& App() {
  static CWinApp* app = AfxGetApp() != nullptr ? AfxGetApp() : new CWinApp("autostudio_tests");
  return *app;
}

// The grid as text: "category[item item ...]" per category, an item by its id ('r' when read
// only; a caption for items without an id).
std::string Outline(CXTPPropertyGrid& grid) {
  // An account object gives "2000[2001] 2300[2301]": categories are separated by a blank, with
  // their items in brackets. One string comparison thus checks the set, the order and the
  // read-only state of the items at once.
  std::string text;
  for (int c = 0; c < grid.GetCategoryCount(); ++c) {
    CXTPPropertyGridItem* category = grid.GetCategory(c);
    if (!text.empty()) text += " ";
    text += std::to_string(category->GetID()) + "[";
    for (int i = 0; i < category->GetChildCount(); ++i) {
      CXTPPropertyGridItem* item = category->GetChild(i);
      if (i > 0) text += " ";
      text += item->GetID() != 0 ? std::to_string(item->GetID()) : std::string(item->GetCaption());
      if (item->GetReadOnly()) text += "r";
    }
    text += "]";
  }
  return text;
}

std::string Choices(CXTPPropertyGridItem* item) {
  // Joins the entries with "|" in list order, so the comparison also fixes the order in which the
  // choices are offered.
  std::string text;
  for (int i = 0; i < item->GetConstraints()->GetCount(); ++i)
    text += (i > 0 ? "|" : "") + std::string(item->GetConstraints()->GetAt(i));
  return text;
}

// A record of message 2000: name, code, short code, exchange in fields of 256 bytes.
std::string Record(const std::string& name, const std::string& code, const std::string& shortCode,
                   const std::string& exchange) {
  // The record starts as 1024 zero bytes, and each replace puts in as many bytes as it takes out,
  // so the size and the field offsets 0, 256, 512 and 768 stay. A value shorter than 256 bytes is
  // ended by the zeros left behind it.
  std::string record(1024, '\0');
  record.replace(0, name.size(), name);
  record.replace(256, code.size(), code);
  record.replace(512, shortCode.size(), shortCode);
  record.replace(768, exchange.size(), exchange);
  return record;
}

// An extended chart that records its requests and slot switches.
class RecordingChart : public autostudio::CSpotChartEx {
 public:
  // The base class needs a data object of the extended chart's kind, so a fresh one is created for
  // it.
  RecordingChart() : CSpotChartEx(autoshared::CBaseObject::CreateObject(autoshared::SPOT_OBJECT_CHARTEX)) {}
  int RequestChartItem(autostudio::CCheckScriptChartPropItem* pItem) override {
    // The three tags are packed into one decimal number: kind 2, sub-kind 2 and slot 0 give 220.
    // The chart does not go on to ask for anything; the caller just gets the preset answer.
    requests.push_back(pItem->GetRequestKind() * 100 + pItem->GetRequestSubKind() * 10 + pItem->GetSlotIndex());
    return answer;
  }
  // Group 1, index 3, switched on gives 131, and switched off 130. The number is clear as long as
  // the index is below 10.
  void OnSlotSwitched(int nGroup, int nIndex, BOOL bState) override { switches.push_back(nGroup * 100 + nIndex * 10 + bState); }
  std::vector<int> requests, switches;
  int answer = 1;
};

// Adds to the main frame one open strategy window and two small reference tables, since the
// property pane fills its choices from them. Tests add objects with Add, select them with Show and
// reach a property with Item by its id.
class PropertiesTest : public studio_test::StudioTest {
 protected:
  void SetUp() override {
    StudioTest::SetUp();
    UseStudioResources();
    CopyDeliveredObjectInfo();
    auto& globals = autostudio::Globals();
    globals.strEditorClass = ("StudioPropertiesTest" + std::to_string(getpid())).c_str();
    globals.strProgramFolder = Folder().c_str();
    autostudio::SetLayoutStore(std::make_unique<CXTPPropExchangeXMLNode>(TRUE, nullptr, "Config"));
    WriteBytes(Path("autostudio.ipc"), "[IPC]\r\nParentClass=\r\nParentName=TivTrader\r\n");
    // The engine settings are loaded before the frame and the strategy window are created, because
    // they decide which buttons and categories there are.
    Config("[Config]\r\nReference=1\r\nOptionMonthly=3\r\n");
    frame_ = new CMainFrame;
    ASSERT_TRUE(frame_->LoadFrame(autostudio::IDR_MAINFRAME, WS_OVERLAPPEDWINDOW));
    // MFC code finds the main window through the application object, so the pointer must be set
    // before a document window is opened.
    App().m_pMainWnd = frame_;
    // The template is not handed to the application, so it stays the fixture's own: TearDown
    // closes its documents and deletes it.
    template_ = new CMultiDocTemplate(autostudio::IDR_STRATEGY, RUNTIME_CLASS(CAutostudioDoc),
                                                   RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(autostudio::CAutostudioView));
    // A null path makes a new, empty strategy. The window is then reached through the document's
    // first view, whose parent frame is the child frame the tests work with.
    doc_ = static_cast<CAutostudioDoc*>(template_->OpenDocumentFile(nullptr));
    ASSERT_NE(doc_, nullptr);
    POSITION pos = doc_->GetFirstViewPosition();
    child_ = static_cast<CChildFrame*>(doc_->GetNextView(pos)->GetParentFrame());
    // Two products: gold with two months, silver with three.
    WriteBytes(Path("options.tbl"),
               "[Option]\r\nCount=2\r\nCode0=AU;Gold;au\r\nMonthly0=2|202501|202502\r\n"
               "Code1=AG;Silver;ag\r\nMonthly1=3|202503|202504|202505\r\n");
    options_.Load(Path("options.tbl").string().c_str());
    // The list starts with its count as four digits, here 0002, followed by that many records of
    // 1024 bytes each.
    std::string accounts = "0002";
    accounts += Record("Zhang", "1001", "10-01", "B1") + Record("Li", "2002", "20-02", "B2");
    accounts_.Update(accounts.data(), accounts.size());
    // The property items now read these two members instead of the studio's own tables. The
    // override holds plain pointers, so it must be cleared before the fixture is destroyed;
    // TearDown does this first.
    autostudio::PropertyTablesOverride() = {&accounts_, &options_};
  }
  void TearDown() override {
    autostudio::PropertyTablesOverride() = {};
    // The documents are closed while the main frame still exists, because the strategy windows are
    // its children. The template can be deleted only after that, as its documents refer to it.
    if (template_ != nullptr) template_->CloseAllDocuments(TRUE);
    delete template_;
    if (frame_ != nullptr && ::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();
    App().m_pMainWnd = nullptr;
    autostudio::SetLayoutStore(nullptr);
    // The settings loaded by Config belong to the whole process. Loading the regular settings file
    // again keeps this test's switches from reaching the next one.
    autoengine::LoadSpotConfig(autoengine::kEngineSettingsFile);
    StudioTest::TearDown();
  }
  // Tests call this again to change a switch in mid-course. A grid already shown is not asked to
  // change; the tests select an object afterwards to see the effect.
  void Config(const std::string& text) {
    WriteBytes(Path("autoengine.ini"), text);
    autoengine::LoadSpotConfig(Path("autoengine.ini").string().c_str());
  }
  CSpotObject* Add(int nKind, const char* name = nullptr) { return child_->GetObjectPane().AddObject(nKind, name); }
  // Selecting goes through the object pane, as a click would, and the property pane follows. Item
  // then searches the grid as it is now, so an item pointer should be fetched again after each
  // Show.
  CXTPPropertyGrid& Show(CSpotObject* object) {
    child_->GetObjectPane().SelectObject(object);
    return Grid();
  }
  CXTPPropertyGrid& Grid() { return child_->GetPropertyPane().GetGrid(); }
  // Gives null when the shown object has no such item. The outline test relies on this to tell an
  // input parameter, whose name item is 2101, from the other kinds.
  CXTPPropertyGridItem* Item(UINT id) { return Grid().FindItem(id); }

  CMainFrame* frame_ = nullptr;
  CMultiDocTemplate* template_ = nullptr;
  CAutostudioDoc* doc_ = nullptr;
  CChildFrame* child_ = nullptr;
  autostudio::COptionTable options_;
  autostudio::CAccountList accounts_;
};

TEST_F(PropertiesTest, EachKindShowsItsCategoriesItemsAndReadOnlyRules) {
  struct Case {
    int kind;
    std::string outline;
  };
  // Reading the table: in "2200[2202 2201r 2203r]" the name of the symbol can be chosen while code
  // and short code are read-only. A count such as 2205r is read-only because its switch 2204
  // starts as not used.
  const Case cases[] = {
      {0, "2000[2001r]"},
      {9, "2000[2001r]"},
      {1, "2000[2001] 3400[3401 3402 3403 3404]"},
      {2, "2100[2101 2102 2103 2104]"},
      {3, "2000[2001] 2200[2202 2201r 2203r] 2204[2204 2205r] 2600[2601 2602r]"},
      {4, "2000[2001] 2300[2301]"},
      {7, "2000[2001] 2400[2401]"},
      {8, "2000[2001] 2501[2202 2504 2505 2503 2502 2506 2507] 2508[2526 2509r 2510r 2500r 2511r 2527r 2512r 2516r] "
          "2523[Data2 Data3r Data4r Data5r Data6r Data7r Data8r Data9r Data10r Data11r] 2525[指标1 指标2r 指标3r 指标4r 指标5r]"},
      {10, "2000[2001] 2700[2701]"},
      {11, "2000[2001] 2800[2801]"},
      {12, "2000[2001] 2900[2901 2902]"},
      {13, "2000[2001] 2802[2803 2804] 2805[Item1 Item2 Item3 Item4 Item5 Item6 Item7 Item8 Item9 Item10]"},
      {14, "2000[2001] 3500[3501 3502 3503 3504]"},
      {15, "2000[2001] 2200[2202 2201r 2206r] 2204[2204 2205r]"},
  };
  // Reference=1 gives market data the category 2600, and OptionMonthly=3 gives the option object
  // its three monthly items 3402 to 3404. Other values would change the outlines of kinds 3 and 1.
  Config("[Config]\r\nReference=1\r\nOptionMonthly=3\r\n");
  for (const Case& c : cases) {
    // Main, kind 0, exists from the start and is taken from the object list. Kinds 1 and 9 can
    // occur once in a strategy and go through AddSingleObject; the rest are added like any other
    // object.
    CSpotObject* object = c.kind == 0 ? child_->GetObjects()[0].get()
                          : c.kind == 1 || c.kind == 9 ? child_->GetObjectPane().AddSingleObject(c.kind)
                                                        : Add(c.kind);
    ASSERT_NE(object, nullptr) << c.kind;
    EXPECT_EQ(Outline(Show(object)), c.outline) << "kind " << c.kind;
    EXPECT_EQ(std::string(Item(2001) != nullptr ? Item(2001)->GetValue() : Item(2101)->GetValue()),
              std::string(object->GetName()));
  }
  // Captions and descriptions from the string table, choices with their defaults, ranges.
  Show(child_->ObjectsOfKind(3)[0]);
  EXPECT_EQ(std::string(Item(2202)->GetCaption()), "品种名");
  EXPECT_FALSE(std::string(Item(2202)->GetDescription()).empty());
  EXPECT_EQ(Item(2202)->GetFlags(), static_cast<UINT>(xtpGridItemHasExpandButton));
  EXPECT_EQ(Choices(Item(2204)), "使用|不使用");
  EXPECT_EQ(std::string(Item(2204)->GetValue()), "不使用");
  EXPECT_EQ(std::string(Item(2204)->GetDefaultValue()), "不使用");
  // The cast gives null if the item is of another class, so the assertion also checks that the
  // count is a number item with a range.
  auto* count = dynamic_cast<autostudio::CXTPPropertyGridNumberItem*>(Item(2205));
  ASSERT_NE(count, nullptr);
  // The file holds only an [IPC] section at this point, so the limits are the defaults 1 and 100.
  // The end of the test writes 5 and 50 and expects those.
  EXPECT_EQ(count->GetMin(), 1) << "no [MarketData] in autostudio.ipc";
  EXPECT_EQ(count->GetMax(), 100);
  Show(child_->ObjectsOfKind(2)[0]);
  EXPECT_EQ(Choices(Item(2103)), "字符串|数字");
  EXPECT_EQ(std::string(Item(2103)->GetValue()), "字符串");
  Show(child_->ObjectsOfKind(12)[0]);
  EXPECT_EQ(Choices(Item(2902)), "是|不是");
  EXPECT_EQ(std::string(Item(2902)->GetDefaultValue()), "不是");
  Show(child_->ObjectsOfKind(14)[0]);
  const std::map<UINT, std::pair<int, int>> ranges = {{3501, {1, 256}}, {3502, {1, 512}}, {3503, {1, 2}}, {3504, {5, 30}}};
  for (const auto& [id, range] : ranges) {
    auto* number = dynamic_cast<autostudio::CXTPPropertyGridNumberItem*>(Item(id));
    ASSERT_NE(number, nullptr) << id;
    EXPECT_EQ(std::make_pair(number->GetMin(), number->GetMax()), range) << id;
  }
  // The account: its choices from the account list, drop-down only.
  Show(child_->ObjectsOfKind(4)[0]);
  // A choice is the account's short code, a blank and its name, built from the third and first
  // fields of the record. The full number 1001 does not appear in it.
  EXPECT_EQ(Choices(Item(2301)), "10-01 Zhang|20-02 Li");
  EXPECT_EQ(Item(2301)->GetFlags(), static_cast<UINT>(xtpGridItemHasComboButton));
  // Without the reference switch the market data has no supply-demand category; the range
  // comes from autostudio.ipc.
  Config("[Config]\r\nReference=0\r\n");
  WriteBytes(Path("autostudio.ipc"), "[MarketData]\r\nHistoricalMinCount=5\r\nHistoricalMaxCount=50\r\n");
  // The object is selected anew after both files have changed, and category 2600 is gone. The
  // count item is looked up again too, since the pointer from above belongs to the earlier
  // display.
  EXPECT_EQ(Outline(Show(child_->ObjectsOfKind(3)[0])), "2000[2001] 2200[2202 2201r 2203r] 2204[2204 2205r]");
  count = dynamic_cast<autostudio::CXTPPropertyGridNumberItem*>(Item(2205));
  EXPECT_EQ(std::make_pair(count->GetMin(), count->GetMax()), std::make_pair(5, 50));
}

TEST_F(PropertiesTest, AnOptionObjectWithAnEmptyTableShowsOnlyItsNameReadOnly) {
  // The override points to this very table, so clearing it takes the products away from the pane
  // as well. With no product to choose, category 3400 is left out, and the name, which can be
  // edited otherwise, becomes read-only.
  options_.Clear();
  CSpotObject* option = child_->GetObjectPane().AddSingleObject(1);
  EXPECT_EQ(Outline(Show(option)), "2000[2001r]");
}

TEST_F(PropertiesTest, TheDaySwitchesSetTheirCountsWhateverTheRangeAndMarkTheStrategy) {
  // The maximum is 50 on purpose: it lies below the 100 that the switch sets, so a count limited
  // to the range would show up as 50.
  WriteBytes(Path("autostudio.ipc"), "[MarketData]\r\nHistoricalMinCount=1\r\nHistoricalMaxCount=50\r\n");
  CSpotObject* stock = Add(3, "Px");
  auto* data = dynamic_cast<autoshared::CBaseStock*>(stock->GetData());
  Show(stock);
  // The flag is cleared before each step whose effect on it is checked; otherwise adding the
  // object would already have marked the strategy.
  doc_->SetModifiedFlag(FALSE);
  // Turning 2204 on does three things: it opens item 2205 for editing, shows 100 in it, and stores
  // the switch and the count in the data object. Turning it off makes the item read-only again and
  // stores a count of 0.
  Item(2204)->OnValueChanged("使用");
  EXPECT_FALSE(Item(2205)->GetReadOnly());
  EXPECT_EQ(std::string(Item(2205)->GetValue()), "100") << "100 even above the range";
  EXPECT_EQ(data->IsPrevDay(), 1);
  EXPECT_EQ(data->GetPrevDayCount(), 100);
  EXPECT_TRUE(doc_->IsModified());
  Item(2601)->OnValueChanged("使用");
  // 2601 and 2602 are a second pair beside 2204 and 2205. After the first pair is switched off,
  // this count must still be 100, which shows that the two do not share a value.
  EXPECT_EQ(data->GetInvestorDayCount(), 100);
  Item(2204)->OnValueChanged("不使用");
  EXPECT_TRUE(Item(2205)->GetReadOnly());
  EXPECT_EQ(data->GetPrevDayCount(), 0);
  EXPECT_EQ(data->GetInvestorDayCount(), 100) << "each switch has its own count";
  Item(2601)->OnValueChanged("不使用");
  EXPECT_TRUE(Item(2602)->GetReadOnly());
  EXPECT_EQ(data->GetInvestorDayCount(), 0);
  // A rename reaches the data object and marks the strategy.
  doc_->SetModifiedFlag(FALSE);
  Item(2001)->OnValueChanged("Quotes");
  EXPECT_EQ(std::string(stock->GetName()), "Quotes");
  EXPECT_TRUE(doc_->IsModified());
  // The same name again changes nothing and tells nothing to the pane.
  doc_->SetModifiedFlag(FALSE);
  // "quotes" differs from "Quotes" in letter case only and counts as the same name, so the
  // strategy is not marked as changed.
  Item(2001)->OnValueChanged("quotes");
  EXPECT_FALSE(doc_->IsModified());
}

TEST_F(PropertiesTest, TheOptionProductResetsTheMonthsAndEachMonthIsStoredWithoutItsSlash) {
  CSpotObject* object = child_->GetObjectPane().AddSingleObject(1);
  auto* data = dynamic_cast<autoshared::CBaseOptionData*>(object->GetData());
  data->SetCode("AG");
  data->SetName("Silver");
  // The text is the number of monthly items followed by one field for each, ended by "|". Here the
  // third field is empty. The data is set before Show because the items take their values from it
  // when they are built.
  data->SetMonthly("3|202503|202505||");
  Show(object);
  EXPECT_EQ(std::string(Item(3401)->GetValue()), "Silver");
  EXPECT_EQ(Choices(Item(3401)), "Gold|Silver");
  // The choices come from the product's line in the table, not from the stored months: 202504 is
  // offered although the object does not use it. The slash is added for display, so 202503 is
  // shown as 2025/03.
  EXPECT_EQ(Choices(Item(3402)), "2025/03|2025/04|2025/05");
  EXPECT_EQ(std::string(Item(3402)->GetValue()), "2025/03");
  EXPECT_EQ(std::string(Item(3403)->GetValue()), "2025/05");
  EXPECT_EQ(std::string(Item(3404)->GetValue()), "");
  // Gold has two months for three monthly items: the third item and month stay empty.
  Item(3401)->OnValueChanged("Gold");
  EXPECT_EQ(std::string(data->GetCode()), "AU");
  EXPECT_EQ(std::string(data->GetGoods()), "au");
  // Choosing Gold replaces the stored months with the product's own, in order: 202501, 202502 and,
  // as there is no third, an empty field. The leading 3 stays because it counts the items and not
  // the months.
  EXPECT_EQ(std::string(data->GetMonthly()), "3|202501|202502||");
  EXPECT_EQ(std::string(Item(3402)->GetValue()), "2025/01");
  EXPECT_EQ(std::string(Item(3403)->GetValue()), "2025/02");
  EXPECT_EQ(std::string(Item(3404)->GetValue()), "");
  EXPECT_EQ(Choices(Item(3404)), "2025/01|2025/02");
  Item(3404)->OnValueChanged("2025/01");
  // The index starts at 0, so item 3404 is month 2. The same month may stand in two items: 202501
  // is already in the first one.
  EXPECT_EQ(std::string(data->GetMonthly(2)), "202501");
  // A product the table does not have changes nothing.
  Item(3401)->OnValueChanged("Copper");
  // Both sides are checked, since the refused text must neither reach the data object nor stay
  // visible in the grid.
  EXPECT_EQ(std::string(data->GetName()), "Gold");
  EXPECT_EQ(std::string(Item(3401)->GetValue()), "Gold");
}

// Here the items are driven with SetValue, which runs their checks, whereas other tests call
// OnValueChanged to get at the effect. A refusal leaves the old value in place; most come with one
// message box, and Boxes keeps the texts for comparison.
TEST_F(PropertiesTest, TheStudiosItemsRefuseWhatTheirChecksDoNotAllow) {
  CSpotObject* first = Add(3, "Px");
  Add(11, "Db1");
  CSpotObject* second = Add(11, "Db2");
  // The DSN is set on the data object of Db1, not through its property item, so the check made
  // later for Db2 has to look at the objects' data.
  dynamic_cast<autoshared::CBaseDataBase*>(child_->ObjectsOfKind(11)[0]->GetData())->SetDSN("Quotes");
  // Names: another object's in other letter case, and the object's own, are refused.
  Show(first);
  for (const char* name : {"db1", "Px"}) {
    // The list of boxes is emptied first, so that a size of 1 and the text at index 0 belong to
    // this attempt alone.
    Boxes::Shown().clear();
    Item(2001)->SetValue(name);
    ASSERT_EQ(Boxes::Shown().size(), 1u) << name;
    EXPECT_EQ(Boxes::Shown()[0], "已存在相同名称的对象.\n");
    EXPECT_EQ(std::string(first->GetName()), "Px");
  }
  // A count one above its maximum: 60007 with the range, the old count kept.
  Item(2204)->OnValueChanged("使用");
  Boxes::Shown().clear();
  Item(2205)->SetValue("101");
  ASSERT_EQ(Boxes::Shown().size(), 1u);
  EXPECT_EQ(Boxes::Shown()[0], "超过了可输入的范围. 请输入1 ~ 100之间的值.");
  EXPECT_EQ(std::string(Item(2205)->GetValue()), "100");
  // Reading stops at the x, so the text counts as -5, which is below the minimum of 1. Leading
  // blanks are skipped, as " 42" shows, which is stored as 42.
  Item(2205)->SetValue("  -5x");
  EXPECT_EQ(std::string(Item(2205)->GetValue()), "100") << "read as -5";
  Item(2205)->SetValue(" 42");
  EXPECT_EQ(std::string(Item(2205)->GetValue()), "42");
  // A DSN another database object uses.
  Show(second);
  Boxes::Shown().clear();
  // Db1 uses "Quotes", so the comparison ignores letter case. Db2 keeps its empty DSN.
  Item(2801)->SetValue("QUOTES");
  ASSERT_EQ(Boxes::Shown().size(), 1u);
  EXPECT_EQ(Boxes::Shown()[0], "已设置的项目.");
  EXPECT_EQ(std::string(dynamic_cast<autoshared::CBaseDataBase*>(second->GetData())->GetDSN()), "");
  // Libraries: one from Spot\Import\ by its name, one from elsewhere by its path; a used one.
  CSpotObject* library = Add(10, "Lib1");
  Show(library);
  auto* file = dynamic_cast<autostudio::CScriptFileDlgGridItem*>(Item(2701));
  ASSERT_NE(file, nullptr);
  // The folder is recognised although it is written IMPORT, and just the file name is stored. A
  // library from any other folder keeps its full path, as otherwise it could not be found again.
  file->TakeChosenFile(CString(Folder().c_str()) + "Spot\\IMPORT\\calc.dll");
  EXPECT_EQ(std::string(dynamic_cast<autoshared::CBaseLibrary*>(library->GetData())->GetFilePath()), "calc.dll");
  file->TakeChosenFile("/opt/tools/calc.dll");
  EXPECT_EQ(std::string(file->GetValue()), "/opt/tools/calc.dll");
  EXPECT_EQ(std::string(autostudio::CScriptFileDlgGridItem::DrawnText("C:\\tools\\calc.dll")), "calc.dll");
  EXPECT_EQ(std::string(autostudio::CScriptFileDlgGridItem::DrawnText("calc.dll")), "calc.dll");
  Show(Add(10, "Lib2"));
  Boxes::Shown().clear();
  // Lib1 already has this path in other letter case, so the choice is refused with one box and the
  // item stays empty.
  Item(2701)->SetValue("/OPT/tools/calc.dll");
  EXPECT_EQ(Boxes::Shown().size(), 1u);
  EXPECT_EQ(std::string(Item(2701)->GetValue()), "");
  // Account and option texts matching no choice are refused without a word.
  CSpotObject* account = Add(4, "Acc");
  Show(account);
  Boxes::Shown().clear();
  Item(2301)->SetValue("30-03 Wang");
  EXPECT_EQ(std::string(Item(2301)->GetValue()), "");
  // The text must equal a whole choice. From the matching record the data object gets the full
  // number 2002 and the broker B2, neither of which is part of the text "20-02 Li".
  Item(2301)->SetValue("20-02 Li");
  auto* accountData = dynamic_cast<autoshared::CBaseAccount*>(account->GetData());
  EXPECT_EQ(std::string(accountData->GetAccountNumber()), "2002");
  EXPECT_EQ(std::string(accountData->GetBrokerID()), "B2");
  EXPECT_TRUE(Boxes::Shown().empty());
  Show(account);
  EXPECT_EQ(std::string(Item(2301)->GetValue()), "20-02 Li") << "shown from the data object";
  // A combo whose stored values skip one shows the second choice for 2 and takes it as default.
  autostudio::CXTPPropertyGridComboItem combo(2103);
  // The last argument gives the stored value for each choice in turn: the first choice stands for
  // 0 and the second for 2. The start value 2 is therefore found at position 1, not taken as
  // position 2.
  autostudio::FillComboFromString(&combo, 60013, 2, {0, 2, 3, 4, 5});
  EXPECT_EQ(std::string(combo.GetValue()), "数字");
  EXPECT_EQ(std::string(combo.GetDefaultValue()), "数字");
  combo.SetValue("字符串");
  EXPECT_EQ(combo.GetIndexValue(), 0);
}

TEST_F(PropertiesTest, ASymbolFromTheTerminalReachesTheSelectedObjectUnlessAnotherUsesIt) {
  CSpotObject* first = Add(3, "Px1");
  CSpotObject* second = Add(3, "Px2");
  CSpotObject* fx = Add(15, "Fx1");
  // The code is padded with blanks in the middle and at the end. It must arrive unchanged,
  // trailing blanks included, because the comparisons below use the whole text.
  const std::string code = "au2506                         SHFE     ";
  const std::string record = Record("沪金2506", code, "AU06", "SHFE");
  Show(first);
  doc_->SetModifiedFlag(FALSE);
  // 1 means that the selected object took the record and 0 that it was refused. On success one
  // record fills the data object's fields and the three read-only or chosen items of the grid.
  EXPECT_EQ(child_->GetObjectPane().OnSelectItem(record.data()), 1);
  EXPECT_TRUE(doc_->IsModified());
  auto* data = dynamic_cast<autoshared::CBaseStock*>(first->GetData());
  EXPECT_EQ(std::string(data->GetItemName()), "沪金2506");
  EXPECT_EQ(std::string(data->GetItemCode()), code);
  EXPECT_EQ(std::string(data->GetShortCode()), "AU06");
  EXPECT_EQ(std::string(data->GetExchagneCode()), "SHFE");
  EXPECT_EQ(std::string(Item(2202)->GetValue()), "沪金2506");
  EXPECT_EQ(std::string(Item(2201)->GetValue()), code);
  EXPECT_EQ(std::string(Item(2203)->GetValue()), "AU06");
  // The same code for a second market-data object: 60035, nothing changes.
  Show(second);
  doc_->SetModifiedFlag(FALSE);
  Boxes::Shown().clear();
  // The refusal comes before anything is stored: the data object, the grid and the modified flag
  // are all checked to be as they were.
  EXPECT_EQ(child_->GetObjectPane().OnSelectItem(record.data()), 0);
  ASSERT_EQ(Boxes::Shown().size(), 1u);
  EXPECT_EQ(Boxes::Shown()[0], "已设置的品种.");
  EXPECT_EQ(std::string(dynamic_cast<autoshared::CBaseStock*>(second->GetData())->GetItemCode()), "");
  EXPECT_EQ(std::string(Item(2202)->GetValue()), "");
  EXPECT_FALSE(doc_->IsModified());
  // The same code for an FX object is accepted; its third item is the exchange.
  Show(fx);
  // First already uses this code, but it is a market-data object. The rule against using a code
  // twice compares objects of the same kind, so the FX object may have it.
  EXPECT_EQ(child_->GetObjectPane().OnSelectItem(record.data()), 1);
  auto* fxData = dynamic_cast<autoshared::CBaseFX*>(fx->GetData());
  EXPECT_EQ(std::string(fxData->GetItemCode()), code);
  EXPECT_EQ(std::string(fxData->GetFDM()), "SHFE");
  EXPECT_EQ(std::string(Item(2206)->GetValue()), "SHFE");
  // An object whose properties are not shown takes the record into its data object alone.
  Show(first);
  // This call goes to the object itself and not to the pane, while first is the one on display.
  // The grid must keep showing first, or it would present one object's values under another's
  // name.
  EXPECT_EQ(second->OnSelectItem(Record("沪银", "ag2506", "AG06", "SHFE").data()), 1);
  EXPECT_EQ(std::string(dynamic_cast<autoshared::CBaseStock*>(second->GetData())->GetItemName()), "沪银");
  EXPECT_EQ(std::string(Item(2202)->GetValue()), "沪金2506");
}

// The object pane's tree and commands, and what selecting an entry shows.
TEST_F(PropertiesTest, TheObjectTreeListsTheObjectsInOrderAndSelectingAnEntryShowsIt) {
  CTreeGridCtrl& tree = child_->GetObjectPane().GetTree();
  // Walks the top level of the tree only, so the member entries below an object do not appear in
  // the text.
  const auto roots = [&tree]() {
    std::string text;
    for (CTreeGridItem* item = tree.GetRootItem(); item != nullptr; item = tree.GetNextSiblingItem(item))
      text += (text.empty() ? "" : ",") + std::string(tree.GetItemText(item));
    return text;
  };
  EXPECT_EQ(roots(), "Main") << "a new strategy window shows Main only";
  // Without [Config] FX=1 the FX object has no button and is not added.
  EXPECT_EQ(child_->GetObjectPane().GetToolBar().CommandToIndex(303), -1);
  EXPECT_GE(child_->GetObjectPane().GetToolBar().CommandToIndex(302), 0);
  // The command is sent even though its button is missing, because it could also arrive from
  // elsewhere. The handler has to check the setting itself.
  child_->SendMessage(WM_COMMAND, 303);
  EXPECT_EQ(roots(), "Main");
  EXPECT_EQ(Outline(Grid()), "2000[2001r]") << "and its properties";
  child_->SendMessage(WM_COMMAND, 301);
  child_->SendMessage(WM_COMMAND, 302);
  child_->SendMessage(WM_COMMAND, 302);
  // The input parameter was added first but stands last: the tree orders by kind, and within a
  // kind by the order of adding. The names are numbered for each kind separately.
  EXPECT_EQ(roots(), "Main,MarketData1,MarketData2,InputVar1") << "market data before the input parameter";
  EXPECT_TRUE(doc_->IsModified());
  // Main cannot be deleted; the selected market data can.
  child_->SendMessage(WM_COMMAND, 314);
  EXPECT_EQ(child_->GetObjects().size(), 4u);
  tree.SelectItem(child_->GetObjectPane().FindObjectItem(child_->ObjectsOfKind(3)[1]), FALSE, TRUE);
  EXPECT_EQ(std::string(Item(2001)->GetValue()), "MarketData2") << "the selection shows its properties";
  child_->SendMessage(WM_COMMAND, 314);
  EXPECT_EQ(roots(), "Main,MarketData1,InputVar1");
  // The reference switch adds and removes its object after Main; a rename reaches the tree.
  child_->SendMessage(WM_COMMAND, 313);
  EXPECT_EQ(roots(), "Main,Reference,MarketData1,InputVar1");
  child_->SendMessage(WM_COMMAND, 313);
  EXPECT_EQ(roots(), "Main,MarketData1,InputVar1");
  child_->GetObjectPane().SelectObject(child_->ObjectsOfKind(3)[0]);
  Item(2001)->OnValueChanged("Gold");
  EXPECT_EQ(roots(), "Main,Gold,InputVar1");
  // The property pane's sort orders, each checked while in force.
  CToolBarCtrl& sorts = child_->GetPropertyPane().GetToolBar().GetToolBarCtrl();
  child_->SendMessage(WM_COMMAND, 316);
  EXPECT_EQ(Grid().GetPropertySort(), xtpGridSortAlphabetical);
  // The selected market data has 1 + 3 + 2 + 2 items in its four categories, which makes 8. With
  // category rows the count would be 12.
  ASSERT_EQ(Grid().GetRowCount(), 8) << "no categories";
  for (int i = 1; i < Grid().GetRowCount(); ++i)
    EXPECT_LE(Grid().GetRow(i - 1)->GetCaption().CompareNoCase(Grid().GetRow(i)->GetCaption()), 0) << i;
  EXPECT_TRUE(sorts.IsButtonChecked(316));
  EXPECT_FALSE(sorts.IsButtonChecked(315));
  child_->SendMessage(WM_COMMAND, 315);
  EXPECT_EQ(Grid().GetPropertySort(), xtpGridSortCategorized);
  EXPECT_TRUE(sorts.IsButtonChecked(315));
  // A member entry shows its description, read-only.
  CTreeGridItem* gold = child_->GetObjectPane().FindObjectItem(child_->ObjectsOfKind(3)[0]);
  // An object's entry in the tree has its members as children. They come from the object
  // information that SetUp copied, so this assertion fails first if that file was not found.
  CTreeGridItem* member = tree.GetChildItem(gold);
  ASSERT_NE(member, nullptr) << "the object information gives MarketData members";
  tree.SelectItem(member, FALSE, TRUE);
  ASSERT_GE(Grid().GetCategoryCount(), 1);
  const UINT category = Grid().GetCategory(0)->GetID();
  EXPECT_TRUE(category == 3000 || category == 3100 || category == 3200) << category;
  EXPECT_TRUE(Grid().GetCategory(0)->GetChild(0)->GetReadOnly());
  EXPECT_EQ(Grid().GetSelectedItem(), Grid().GetCategory(0)->GetChild(0));
  // A member entry shows properties but is not an object, so the pane must report none. Otherwise
  // a symbol sent by the terminal would be given to the wrong target.
  EXPECT_EQ(child_->GetObjectPane().GetSelectedObject(), nullptr) << "a member is no object for the terminal's records";
}

// The object pane's limits: 100 extended charts, 1000 objects besides Main, input
// parameters, the reference object and extended charts; Reference cannot be deleted.
TEST_F(PropertiesTest, TheObjectPaneRefusesObjectsBeyondItsLimits) {
  // The charts are added directly through the pane, which still takes the hundredth. The next one
  // is asked for by command, the way a user would, and is refused with a box.
  for (int i = 0; i < 100; ++i) child_->GetObjectPane().AddObject(8, nullptr);
  Boxes::Shown().clear();
  child_->SendMessage(WM_COMMAND, 306);
  ASSERT_EQ(Boxes::Shown().size(), 1u);
  EXPECT_EQ(Boxes::Shown()[0], "扩大图表对象的总个数不能超过100个.");
  EXPECT_EQ(child_->ObjectsOfKind(8).size(), 100u);
  // 999 database objects are one short of the limit. Main, the 100 charts, the input parameter and
  // the reference object exist as well but are not counted, so exactly one more object fits: the
  // one added by 308. The market data after it is refused.
  for (int i = 0; i < 999; ++i) child_->GetObjectPane().AddObject(11, nullptr);
  child_->SendMessage(WM_COMMAND, 301);
  child_->SendMessage(WM_COMMAND, 313);
  EXPECT_EQ(child_->ObjectsOfKind(2).size(), 1u) << "input parameters do not count";
  Boxes::Shown().clear();
  child_->SendMessage(WM_COMMAND, 308);
  EXPECT_EQ(child_->ObjectsOfKind(11).size(), 1000u) << "the thousandth is still taken";
  child_->SendMessage(WM_COMMAND, 302);
  ASSERT_EQ(Boxes::Shown().size(), 1u);
  EXPECT_EQ(Boxes::Shown()[0], "除了Main,期权,扩大图表对象以外, 对象的总个数不能超过1000个.");
  EXPECT_TRUE(child_->ObjectsOfKind(3).empty());
  // Reference, like Main, stays.
  child_->GetObjectPane().SelectObject(child_->ObjectsOfKind(9)[0]);
  child_->SendMessage(WM_COMMAND, 314);
  EXPECT_EQ(child_->ObjectsOfKind(9).size(), 1u);
}

// The extended chart's items hand their button to the chart's request and their switches to
// the chart; an obtained answer marks the strategy.
TEST_F(PropertiesTest, TheChartItemsTellTheirChart) {
  // The chart lives on the test's stack while the grid lives until TearDown. The items keep a
  // pointer to it, so ResetContent at the end must remove them before the chart goes out of scope.
  RecordingChart chart;
  auto* category = Grid().AddCategory(2501);
  auto* symbol = new autostudio::CCheckScriptChartPropItem(2202, "Gold", &chart, child_);
  EXPECT_EQ(symbol->GetRequestKind(), -1);
  symbol->SetRequestTags(2, 2, 0);
  // The grid takes over the item made with new, so the test does not delete it. The pointer stays
  // usable until ResetContent.
  category->AddChildItem(symbol);
  auto* slot = new autostudio::CXTPPropertyGridItemNotifyBool(2506, FALSE);
  slot->SetNotifyTags(&chart, 1, 3);
  category->AddChildItem(slot);
  category->Expand();
  EXPECT_EQ(std::string(symbol->GetDefaultValue()), "Gold");
  EXPECT_EQ(symbol->GetFlags(), static_cast<UINT>(xtpGridItemHasExpandButton));
  doc_->SetModifiedFlag(FALSE);
  symbol->OnInplaceButtonDown();
  EXPECT_EQ(chart.requests, std::vector<int>{220});
  EXPECT_TRUE(doc_->IsModified());
  doc_->SetModifiedFlag(FALSE);
  chart.answer = 0;
  symbol->OnInplaceButtonDown();
  EXPECT_FALSE(doc_->IsModified()) << "nothing obtained";
  symbol->SetReadOnly();
  symbol->OnInplaceButtonDown();
  // The two presses before gave two requests, the second of them with nothing obtained. The third
  // press, on the read-only item, must not add another.
  EXPECT_EQ(chart.requests.size(), 2u) << "a read-only item asks nothing";
  slot->SetBool(TRUE);
  // Switching by SetBool and by the text for false are two ways in, and both must tell the chart.
  // The tags 1 and 3 give 131 for on and 130 for off.
  slot->SetValue(slot->GetFalseText());
  EXPECT_EQ(chart.switches, (std::vector<int>{131, 130}));
  Grid().ResetContent();
}

}  // namespace properties_test
