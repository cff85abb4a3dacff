// The extended chart: its categories and slots, the rules by which slots switch on, the
// summary of its system, its requests to the terminal and the exchange file they share with
// the chart library (compared with the library's own encoders).
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "app/settings.h"
#include "app/studioapp.h"
#include "app/studioids.h"
#include "autoengine/config.h"
#include "document/strategydocument.h"
#include "frame/mainframe.h"
#include "objects/chartexchange.h"
#include "properties/scriptitems.h"
#include "stratlab/shell/propertyexchange.h"
#include "support.h"

namespace chartex_test {

using autoshared::CBaseChartEx;
using autoshared::INDICATOR_INFO;
using autoshared::REFERENCE_INFO;
using autoshared::VAR_INFO;
using autostudio::CAutostudioDoc;
using autostudio::CChildFrame;
using autostudio::CMainFrame;
using studio_test::Boxes;
using studio_test::ReadBytes;
using studio_test::WriteBytes;
namespace ex = autostudio::exchange;
namespace lib = stratlab::exchange;

// Drives an extended chart through a real property grid and checks what the items show, what
// reaches the chart's data and which bytes go to the terminal. The fixture builds frame, document
// and child window, then Show fills the grid from chart_; tests change items with OnValueChanged
// or press their buttons and read the result back through Slots, Item and Data. TestChart replaces
// the two sending methods, so a test's terminal function can read and write the exchange file in
// the middle of a request. The last test sends to a real window instead.
CWinApp& App() {
  static CWinApp* app = AfxGetApp() != nullptr ? AfxGetApp() : new CWinApp("autostudio_tests");
  return *app;
}

const std::string kCode = "au2506                         SHFE     ";  // code in 31, exchange in 9

// A record of message 2000: name, code, short code, exchange in fields of 256 bytes.
std::string Record(const std::string& name, const std::string& code) {
  // The lengths given to replace equal those of the texts, so the record keeps its 1024 bytes and
  // the zeros left behind end the texts. A name must stay under 256 bytes, or the code is written
  // over its tail.
  std::string record(1024, '\0');
  record.replace(0, name.size(), name);
  record.replace(256, code.size(), code);
  return record;
}

// The four bytes of the integer as the machine stores them, which is the form the exchange file
// uses.
std::string Int(int32_t n) { return std::string(reinterpret_cast<const char*>(&n), 4); }
// The length goes in front and no zero follows: Text("12") is six bytes, the integer 2 and the two
// characters.
std::string Text(const std::string& s) { return Int(static_cast<int32_t>(s.size())) + s; }

// An extended chart whose requests go to the test: the symbol request answers 1, the chart
// property request runs the test's stand-in of the terminal.
class TestChart : public autostudio::CSpotChartEx {
 public:
  TestChart() : CSpotChartEx(autoshared::CBaseObject::CreateObject(autoshared::SPOT_OBJECT_CHARTEX)) {}
  CBaseChartEx* Data() { return dynamic_cast<CBaseChartEx*>(GetData()); }
  // A terminal answering 0 has refused, so a test that expects a result must set its own function.
  std::function<int(const std::string&)> terminal = [](const std::string&) { return 0; };
  int itemRequests = 0;
  std::vector<std::string> records;

 protected:
  int SendChartProperty(void* pRecord, int cbRecord) override {
    // Kept as a copy, because the tests look at the records after the request has returned.
    records.emplace_back(static_cast<const char*>(pRecord), static_cast<size_t>(cbRecord));
    return terminal(records.back());
  }
  // The answer 1 counts as sent; the symbol itself arrives later, through OnSelectItem.
  int SendItemRequest() override {
    ++itemRequests;
    return 1;
  }
};

class ChartExTest : public studio_test::StudioTest {
 protected:
  void SetUp() override {
    StudioTest::SetUp();
    UseStudioResources();
    CopyDeliveredObjectInfo();
    auto& globals = autostudio::Globals();
    // The process id keeps the class names of test programs running side by side apart.
    globals.strEditorClass = ("StudioChartExTest" + std::to_string(getpid())).c_str();
    globals.strProgramFolder = Folder().c_str();
    autostudio::SetLayoutStore(std::make_unique<CXTPPropExchangeXMLNode>(TRUE, nullptr, "Config"));
    WriteBytes(Path("autostudio.ipc"), "[IPC]\r\nParentClass=\r\n");
    Config("[Config]\r\nReference=0\r\n");
    frame_ = new CMainFrame;
    ASSERT_TRUE(frame_->LoadFrame(autostudio::IDR_MAINFRAME, WS_OVERLAPPEDWINDOW));
    App().m_pMainWnd = frame_;
    template_ = new CMultiDocTemplate(autostudio::IDR_STRATEGY, RUNTIME_CLASS(CAutostudioDoc), RUNTIME_CLASS(CChildFrame),
                                      RUNTIME_CLASS(autostudio::CAutostudioView));
    doc_ = static_cast<CAutostudioDoc*>(template_->OpenDocumentFile(nullptr));
    ASSERT_NE(doc_, nullptr);
    // OpenDocumentFile hands back the document; its first view leads to the child frame whose grid
    // the helpers below use.
    POSITION pos = doc_->GetFirstViewPosition();
    child_ = static_cast<CChildFrame*>(doc_->GetNextView(pos)->GetParentFrame());
    chart_.m_pOwner = child_;
  }
  void TearDown() override {
    // Grid goes through child_, so the grid is emptied while the child window still exists;
    // closing the documents takes that window away.
    Grid().ResetContent();
    if (template_ != nullptr) template_->CloseAllDocuments(TRUE);
    // The template was not registered with the application, so the fixture deletes it, and does so
    // after its documents are closed.
    delete template_;
    // Destroying an MFC frame window also deletes the frame object, so no delete follows.
    if (frame_ != nullptr && ::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();
    App().m_pMainWnd = nullptr;
    autostudio::SetLayoutStore(nullptr);
    // Replaces what Config loaded from the test's folder, so that one test's Reference switch does
    // not carry over to the next.
    autoengine::LoadSpotConfig(autoengine::kEngineSettingsFile);
    StudioTest::TearDown();
  }
  // A test that changes a setting calls Show again before it looks at the grid.
  void Config(const std::string& text) {
    WriteBytes(Path("autoengine.ini"), text);
    autoengine::LoadSpotConfig(Path("autoengine.ini").string().c_str());
  }
  CXTPPropertyGrid& Grid() { return child_->GetPropertyPane().GetGrid(); }
  // Null when the grid has no such category. Slot and Slots use the answer directly, so Show has
  // to come first.
  CXTPPropertyGridItem* Category(UINT id) {
    for (int i = 0; i < Grid().GetCategoryCount(); ++i)
      if (Grid().GetCategory(i)->GetID() == id) return Grid().GetCategory(i);
    return nullptr;
  }
  CXTPPropertyGridItem* Slot(UINT category, int i) { return Category(category)->GetChild(i); }
  // Ids repeat: 2202 is the base chart's symbol and also a child of a Data slot. The tests use
  // Item for the base chart's and go through Slot for the others.
  CXTPPropertyGridItem* Item(UINT id) { return Grid().FindItem(id); }
  // Builds new items, so pointers taken from the grid earlier are not to be used after it.
  void Show() { chart_.BuildProperties(&Grid()); }
  // Each slot of a category: '-' locked, 'o' off and switchable, 'O' on; children editable
  // after a '+'.
  std::string Slots(UINT category) {
    // A locked slot shows '-' whatever its state. "O+o--------" is therefore ten slots: the first
    // on with editable children, the second free to switch on, and eight locked.
    std::string text;
    for (int i = 0; i < Category(category)->GetChildCount(); ++i) {
      CXTPPropertyGridItem* slot = Slot(category, i);
      auto* onOff = static_cast<CXTPPropertyGridItemBool*>(slot);
      text += slot->GetReadOnly() ? '-' : onOff->GetBool() ? 'O' : 'o';
      // The first child stands for its siblings here; they are not looked at one by one.
      if (slot->GetChildCount() > 0 && !slot->GetChild(0)->GetReadOnly()) text += '+';
    }
    return text;
  }
  // Index 0 is Data2, since the base chart is Data1 and has no entry in the array.
  REFERENCE_INFO* Reference(int i) { return static_cast<REFERENCE_INFO*>(chart_.Data()->GetRefDataArray()->GetAt(i)); }
  INDICATOR_INFO* Indicator(int i) { return static_cast<INDICATOR_INFO*>(chart_.Data()->GetIndicatorArray()->GetAt(i)); }
  // One file serves both directions: the studio's settings on the way out and the terminal's
  // answer on the way back.
  std::string Exchange() const { return (folder_ / "PropertMan.dat").string(); }
  bool ExchangeExists() const { return std::filesystem::exists(Exchange()); }

  CMainFrame* frame_ = nullptr;
  CMultiDocTemplate* template_ = nullptr;
  CAutostudioDoc* doc_ = nullptr;
  CChildFrame* child_ = nullptr;
  TestChart chart_;
};

TEST_F(ChartExTest, ANewChartShowsItsCategoriesWithOnlyTheFirstSlotsSwitchable) {
  Show();
  std::string categories;
  for (int i = 0; i < Grid().GetCategoryCount(); ++i) categories += std::to_string(Grid().GetCategory(i)->GetID()) + " ";
  EXPECT_EQ(categories, "2000 2501 2508 2523 2525 ");
  // An r after the id marks a read-only item, so one string checks order and locking together.
  const auto ids = [](CXTPPropertyGridItem* parent) {
    std::string text;
    for (int i = 0; i < parent->GetChildCount(); ++i)
      text += std::to_string(parent->GetChild(i)->GetID()) + (parent->GetChild(i)->GetReadOnly() ? "r " : " ");
    return text;
  };
  EXPECT_EQ(ids(Category(2501)), "2202 2504 2505 2503 2502 2506 2507 ");
  EXPECT_EQ(ids(Category(2508)), "2526 2509r 2510r 2500r 2511r 2527r 2512r 2516r ") << "the system is off";
  EXPECT_EQ(ids(Item(2512)), "2513r 2514r 2515r ");
  EXPECT_EQ(ids(Item(2516)), "2517r 2518r 2519r 2520r 2521r 2522r ");
  EXPECT_EQ(std::string(Category(2501)->GetCaption()), "基本图表(Data1)");
  EXPECT_EQ(std::string(Slot(2523, 0)->GetCaption()), "Data2");
  EXPECT_EQ(std::string(Slot(2523, 9)->GetCaption()), "Data11");
  EXPECT_EQ(std::string(Slot(2525, 4)->GetCaption()), "指标5");
  EXPECT_EQ(Slots(2523), "o---------");
  EXPECT_EQ(Slots(2525), "o----");
  EXPECT_EQ(ids(Slot(2523, 0)), "2202r 2504r 2505r 2503r 2502r 2506r 2507r ");
  EXPECT_EQ(ids(Slot(2525, 0)), "2524r ");
  // After Show the arrays hold one entry per slot, used or not, which is what lets Reference and
  // Indicator take any slot's index.
  EXPECT_EQ(chart_.Data()->GetRefDataArray()->GetSize(), 10);
  EXPECT_EQ(chart_.Data()->GetIndicatorArray()->GetSize(), 5);
  // New entries and their shown values; an on/off item's default is its state's text.
  const REFERENCE_INFO* entry = Reference(3);
  EXPECT_EQ(std::make_tuple(entry->nReqCount, entry->nPeriod, entry->nKind, entry->nMarketKind), std::make_tuple(300, 5, 2, -1));
  // Compared over two characters alone, so nothing is assumed about a closing zero.
  EXPECT_EQ(std::string(entry->szMarketCode, 2), "11");
  EXPECT_EQ(std::string(Slot(2523, 0)->GetDefaultValue()), "不使用");
  EXPECT_EQ(std::string(Item(2504)->GetValue()), "300");
  EXPECT_EQ(std::string(Item(2505)->GetValue()), "k线");
  EXPECT_EQ(std::string(Item(2502)->GetValue()), "分");
  // A used system with a name makes both its items editable.
  chart_.Data()->SetUseSystem(1);
  chart_.Data()->SetSystemName("Breakout");
  Show();
  // Three ids with their blanks are 15 characters, and 17 ends inside the fourth id. A lock mark
  // on one of the first three would shift the text and fail the comparison; the fourth item's own
  // mark is left out.
  EXPECT_EQ(ids(Category(2508)).substr(0, 17), "2526 2509 2510 25");
  EXPECT_EQ(std::string(Item(2526)->GetDefaultValue()), "使用");
  chart_.Data()->SetSystemName("");
  Show();
  EXPECT_FALSE(Item(2509)->GetReadOnly());
  EXPECT_TRUE(Item(2510)->GetReadOnly()) << "no name to set up";
  // OnValueChanged stands for the user's choice in the grid: it changes the chart's data and the
  // locks of the dependent items without another Show.
  Item(2526)->OnValueChanged("不使用");
  EXPECT_TRUE(Item(2509)->GetReadOnly());
  EXPECT_EQ(chart_.Data()->IsUseSystem(), 0);
  // Switched on through the item, 2510 opens as well, though the last Show had left it locked. The
  // request itself still checks that there is a system.
  Item(2526)->OnValueChanged("使用");
  EXPECT_FALSE(Item(2510)->GetReadOnly());
}

TEST_F(ChartExTest, SlotsSwitchOnInOrderAndOffAllTheWayDown) {
  Show();
  Slot(2523, 0)->OnValueChanged("使用");
  EXPECT_EQ(Slots(2523), "O+o--------");
  EXPECT_EQ(Reference(0)->bUse, 1);
  EXPECT_TRUE(Slot(2523, 0)->IsExpanded());
  // Data3 while Data2 has no symbol: refused with Data2's caption.
  Slot(2523, 1)->OnValueChanged("使用");
  ASSERT_EQ(Boxes::Shown().size(), 1u);
  EXPECT_EQ(Boxes::Shown()[0], "请设置Data2.");
  EXPECT_EQ(Slots(2523), "O+o--------");
  EXPECT_EQ(Reference(1)->bUse, 0);
  // A reference symbol needs the base symbol first.
  Boxes::Shown().clear();
  auto* refSymbol = static_cast<autostudio::CCheckScriptChartPropItem*>(Slot(2523, 0)->GetChild(0));
  // Called directly rather than through the button so that the answer can be checked: 0, a message
  // box and no request sent.
  EXPECT_EQ(chart_.RequestChartItem(refSymbol), 0);
  ASSERT_EQ(Boxes::Shown().size(), 1u);
  EXPECT_EQ(Boxes::Shown()[0], "没有基本图表的品种.");
  EXPECT_EQ(chart_.itemRequests, 0);
  // The base symbol, then Data2's, each from a record of the terminal.
  Item(2202)->OnInplaceButtonDown();
  EXPECT_EQ(chart_.itemRequests, 1);
  EXPECT_TRUE(doc_->IsModified());
  // The code comes from the record's second field and goes to the item whose button was pressed.
  EXPECT_EQ(chart_.OnSelectItem(Record("沪金2506", kCode).data()), 1);
  EXPECT_EQ(std::string(chart_.Data()->GetItemCode()), kCode);
  EXPECT_EQ(std::string(Item(2202)->GetValue()), kCode);
  // The first record used up the pending request, so this one is accepted with 1 yet changes
  // nothing.
  EXPECT_EQ(chart_.OnSelectItem(Record("x", "ag").data()), 1) << "nothing pending";
  EXPECT_EQ(std::string(chart_.Data()->GetItemCode()), kCode);
  refSymbol->OnInplaceButtonDown();
  const std::string silver = "ag2506                         SHFE     ";
  chart_.OnSelectItem(Record("沪银", silver).data());
  EXPECT_EQ(std::string(Reference(0)->strItemCode), silver);
  EXPECT_EQ(std::string(refSymbol->GetValue()), silver);
  EXPECT_EQ(std::string(chart_.GetReferenceCodes()[0]), silver);
  Boxes::Shown().clear();
  // Data3 passes now that Data2 has its symbol and brings up no box; the single box checked below
  // comes from Data4.
  Slot(2523, 1)->OnValueChanged("使用");
  Slot(2523, 2)->OnValueChanged("使用");
  EXPECT_EQ(Slots(2523), "O+O+o-------") << "Data4 stays off: Data3 has no symbol yet";
  EXPECT_EQ(Boxes::Shown(), std::vector<std::string>{"请设置Data3."});
  // Data2 off switches off and locks every later slot.
  Slot(2523, 0)->OnValueChanged("不使用");
  EXPECT_EQ(Slots(2523), "o---------");
  // Switching off has to reach the data too, so that no later entry stays in use behind one that
  // is off.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Reference(i)->bUse, 0) << i;
  EXPECT_FALSE(Slot(2523, 1)->IsExpanded());
  // The indicators follow the same rules.
  Boxes::Shown().clear();
  Slot(2525, 0)->OnValueChanged("使用");
  // Where a Data slot needs its predecessor's symbol, an indicator slot needs its predecessor's
  // name.
  Slot(2525, 1)->OnValueChanged("使用");
  ASSERT_EQ(Boxes::Shown().size(), 1u);
  EXPECT_EQ(Boxes::Shown()[0], "请设置指标1.");
  EXPECT_EQ(Slots(2525), "O+o---");
}

TEST_F(ChartExTest, UsedSlotsOfASavedChartStartOnWithTheirSuccessorSwitchable) {
  // The entries go straight into the arrays, as a loaded chart would have them. The arrays keep
  // the pointers, so the test does not delete the entries.
  for (int i = 0; i < 2; ++i) {
    auto* entry = new REFERENCE_INFO;
    entry->bUse = 1;
    entry->strItemCode = entry->strItemName = i == 0 ? "ag" : "cu";
    chart_.Data()->GetRefDataArray()->Add(entry);
  }
  auto* indicator = new INDICATOR_INFO;
  indicator->bUse = 1;
  indicator->strName = "MACD";
  indicator->arVars.Add(new VAR_INFO{"Short", "12"});
  indicator->arVars.Add(new VAR_INFO{"Long", "26"});
  chart_.Data()->GetIndicatorArray()->Add(indicator);
  Show();
  // Two entries were added, yet ten slots show: two on, one switchable and seven locked.
  EXPECT_EQ(Slots(2523), "O+O+o-------");
  EXPECT_EQ(Slots(2525), "O+o---");
  // An indicator slot has one child, the name; the variables hang below that name in their stored
  // order.
  CXTPPropertyGridItem* name = Slot(2525, 0)->GetChild(0);
  EXPECT_EQ(std::string(name->GetValue()), "MACD");
  ASSERT_EQ(name->GetChildCount(), 2);
  EXPECT_EQ(std::string(name->GetChild(1)->GetCaption()) + "=" + std::string(name->GetChild(1)->GetValue()), "Long=26");
  EXPECT_TRUE(name->GetChild(1)->GetReadOnly());
  EXPECT_TRUE(name->IsExpanded());
}

TEST_F(ChartExTest, ThePeriodKindsFollowTheReferenceSwitch) {
  const auto choices = [](CXTPPropertyGridItem* item) {
    std::string text;
    for (int i = 0; i < item->GetConstraints()->GetCount(); ++i)
      text += (i > 0 ? "|" : "") + std::string(item->GetConstraints()->GetAt(i));
    return text;
  };
  Show();
  EXPECT_EQ(choices(Item(2502)), "tick|分|日|周|月");
  EXPECT_EQ(std::string(Item(2502)->GetValue()), "分") << "stored 2 is the second choice";
  // The stored kind counts seconds even while they are not offered: 日 is the third of five
  // choices, position 2, yet is stored as 3. Storing the bare list position would be off by one
  // from 分 onwards.
  Item(2502)->OnValueChanged("日");
  EXPECT_EQ(chart_.Data()->GetKind(), 3);
  chart_.Data()->SetKind(1);
  Show();
  EXPECT_EQ(std::string(Item(2502)->GetValue()), "") << "seconds have no choice here";
  // With Reference=1 seconds join the list and the same stored 1 finds its text, so showing the
  // chart with the shorter list did not alter the value.
  Config("[Config]\r\nReference=1\r\n");
  Show();
  EXPECT_EQ(choices(Item(2502)), "tick|秒|分|日|周|月");
  EXPECT_EQ(std::string(Item(2502)->GetValue()), "秒");
  EXPECT_EQ(choices(Item(2505)), "k线|日|周|月|年");
}

TEST_F(ChartExTest, TheSummaryTexts) {
  using namespace autostudio::chartsummary;
  struct NumberCase {
    double value;
    const char* text;
  };
  // Six decimals at most, rounded, after which trailing zeros and a bare point go: 0.1234567
  // becomes 0.123457 and 2.0 becomes 2. The zeros of 10 and 100000000 stand before the point and
  // must stay, and neither large nor small values may turn to exponent form.
  for (const NumberCase& c : std::initializer_list<NumberCase>{
           {1.5, "1.5"}, {2.0, "2"}, {0.000001, "0.000001"}, {0.1234567, "0.123457"}, {100000000.0, "100000000"},
           {-3.25, "-3.25"}, {0.0, "0"}, {10.0, "10"}})
    EXPECT_EQ(std::string(Number(c.value)), c.text) << c.value;
  struct StopCase {
    CString text;
    const char* expected;
  };
  // The first member is the rule's on/off flag. In StopLoss the second picks percent for 0 and
  // points for 1. EndOfDayExit reads its time as digits of hours, minutes and seconds: 130005 is
  // 13, 00 and 05, shown as 01:00:05 PM, while a time of 0 selects the text for the day's last
  // bar.
  const StopCase cases[] = {
      {StopLoss({1, 0, 2.5, 0}), "2.5 %"},
      {StopLoss({1, 1, 30, 0}), "30 pt"},
      {StopLoss({0, 0, 2.5, 0}), ""},
      {TrailingStop({1, 0, 1, 5, 2.25, 0}), "最高价对比 5%, 2.25% 收益以后"},
      {TrailingStop({1, 1, 0, 10, 20, 0}), "收益对比 10pt, 20pt 收益以后"},
      {TrailingStop({0, 1, 0, 10, 20, 0}), ""},
      {ProfitTarget({1, 0, 12.5, 0}), "12.5%"},
      {ProfitTarget({1, 2, 8, 0}), "8pt"},
      {InactivityStop({1, 1, 15, 0.5, 0}), "0.5pt, 15k线内"},
      {InactivityStop({0, 1, 15, 0.5, 0}), ""},
      {EndOfDayExit({1, 143000, 0}), "02:30:00 PM"},
      {EndOfDayExit({1, 93000, 0}), "09:30:00 AM"},
      {EndOfDayExit({1, 123000, 0}), "12:30:00 AM"},
      {EndOfDayExit({1, 130005, 0}), "01:00:05 PM"},
      {EndOfDayExit({1, 0, 0}), "当天最后K线"},
      {EndOfDayExit({0, 143000, 0}), ""},
      {ExitTiming(0), "满足条件及时"},
      {ExitTiming(1), "k线完成时"},
      {ExitTiming(2), ""},
  };
  for (const StopCase& c : cases) EXPECT_EQ(std::string(c.text), c.expected);
}

TEST_F(ChartExTest, TheSummaryShowsTheSystemInTheGrid) {
  CBaseChartEx* data = chart_.Data();
  // The chart is filled before Show, since the grid takes its texts from the data when it is
  // built.
  data->SetSystemName("Breakout");
  data->GetSystemVarArray()->Add(new VAR_INFO{"Len", "20"});
  data->SetPyamiding(2);
  data->GetStopLoss()->nFlag = 1;
  data->GetStopLoss()->dMaxLoss = 3;
  data->GetStopEndOfDay()->nFlag = 1;
  data->GetStopEndOfDay()->nTime = 143000;
  data->SetStopTiming(1);
  Show();
  EXPECT_EQ(std::string(Item(2509)->GetValue()), "Breakout");
  ASSERT_EQ(Item(2500)->GetChildCount(), 1);
  EXPECT_EQ(std::string(Item(2500)->GetChild(0)->GetCaption()), "Len");
  EXPECT_EQ(std::string(Item(2511)->GetValue()), "允许所有开仓信号");
  // Neither limit was set in this test, so 100000 and 20 are the values a new chart starts with.
  EXPECT_EQ(std::string(Item(2527)->GetValue()), "下单数量 100000, 开仓次数 20");
  EXPECT_EQ(std::string(Item(2512)->GetValue()), "同一数量(合约)开仓");
  EXPECT_EQ(std::string(Item(2513)->GetValue()), "1");
  // 2513 and the pair 2514 and 2515 exclude each other: contracts flag 0 shows the first, 1 the
  // other two. Hidden items stay in the grid's tree, which is why Item still finds them.
  EXPECT_FALSE(Item(2513)->GetHidden());
  EXPECT_TRUE(Item(2514)->GetHidden());
  EXPECT_TRUE(Item(2515)->GetHidden());
  EXPECT_EQ(std::string(Item(2517)->GetValue()), "3 %");
  EXPECT_EQ(std::string(Item(2518)->GetValue()), "");
  EXPECT_EQ(std::string(Item(2521)->GetValue()), "02:30:00 PM");
  EXPECT_EQ(std::string(Item(2522)->GetValue()), "k线完成时");
  // Hidden items take no rows.
  const auto shown = [this](CXTPPropertyGridItem* item) {
    for (int i = 0; i < Grid().GetRowCount(); ++i)
      if (Grid().GetRow(i) == item) return true;
    return false;
  };
  EXPECT_TRUE(shown(Item(2513)));
  EXPECT_FALSE(shown(Item(2514)));
  data->SetContractsFlag(1);
  // Half a unit on a seven-digit amount shows that no digit is lost to rounding or exponent form.
  data->SetCapital(2500000.5);
  data->SetUnitcontracts(3);
  Show();
  EXPECT_EQ(std::string(Item(2512)->GetValue()), "固定资产基准开仓");
  EXPECT_TRUE(Item(2513)->GetHidden());
  EXPECT_EQ(std::string(Item(2514)->GetValue()), "2500000.5");
  EXPECT_EQ(std::string(Item(2515)->GetValue()), "3");
  EXPECT_TRUE(shown(Item(2514)) && shown(Item(2515)) && !shown(Item(2513)));
}

TEST_F(ChartExTest, RequestsWithoutTheirSymbolOrSystemAreRefusedBeforeAnythingIsWritten) {
  chart_.Data()->SetUseSystem(1);
  Show();
  // The three items are fetched once; Show is not called again in this test, so the pointers stay
  // good.
  auto* settings = static_cast<autostudio::CCheckScriptChartPropItem*>(Item(2510));
  auto* name = static_cast<autostudio::CCheckScriptChartPropItem*>(Item(2509));
  auto* indicator = static_cast<autostudio::CCheckScriptChartPropItem*>(Slot(2525, 0)->GetChild(0));
  // With a symbol in place, the missing system is the one reason left to refuse.
  chart_.Data()->SetItemCode(kCode.c_str());
  EXPECT_EQ(chart_.RequestChartItem(settings), 0);
  ASSERT_EQ(Boxes::Shown().size(), 1u);
  EXPECT_EQ(Boxes::Shown()[0], "没有设置的系统.");
  EXPECT_FALSE(ExchangeExists());
  chart_.Data()->SetItemCode("");
  chart_.Data()->SetSystemName("Breakout");
  // System and indicator requests alike need the base symbol, so the three items must give the
  // same message.
  for (auto* item : {settings, name, indicator}) {
    Boxes::Shown().clear();
    EXPECT_EQ(chart_.RequestChartItem(item), 0);
    ASSERT_EQ(Boxes::Shown().size(), 1u);
    EXPECT_EQ(Boxes::Shown()[0], "没有基本图表的品种.");
  }
  EXPECT_FALSE(ExchangeExists());
  EXPECT_TRUE(chart_.records.empty());
  // A refusal of the terminal changes nothing, and reads no file left from before.
  chart_.Data()->SetItemCode(kCode.c_str());
  // A readable answer with a name of its own: were the file opened after the refusal, MA would
  // appear in the item. The default terminal answers 0 but does receive the record, hence the
  // count of one.
  WriteBytes(Exchange(), ex::EncodeIndicator({0, "MA", {}}));
  EXPECT_EQ(chart_.RequestChartItem(indicator), 0);
  EXPECT_EQ(chart_.records.size(), 1u);
  EXPECT_EQ(std::string(indicator->GetValue()), "");
}

TEST_F(ChartExTest, TheSystemGoesToTheTerminalAndItsAnswerFillsTheChart) {
  CBaseChartEx* data = chart_.Data();
  data->SetUseSystem(1);
  data->SetItemCode(kCode.c_str());
  data->SetSystemName("Breakout");
  // Kind 2 goes out in the request and 1 comes back in the answer, so the two cannot be mistaken
  // for each other.
  data->SetSystemKind(2);
  data->GetSystemVarArray()->Add(new VAR_INFO{"Len", "20"});
  data->SetCapital(5e6);
  data->GetCostInfo()->dEnterCommission = 0.25;
  data->GetStopInactivity()->nPeriod = 7;
  Show();
  // Declared outside the terminal function so that what it received can be checked after the
  // request.
  lib::StrategyVariant handed;
  chart_.terminal = [&](const std::string& record) {
    // The terminal's library takes the studio's system file, then writes its answer.
    std::string bytes = ReadBytes(Exchange());
    EXPECT_TRUE(lib::DecodeStrategy(bytes, handed));
    // Removed first, so that a file found afterwards can only be the answer.
    std::filesystem::remove(Exchange());
    lib::StrategyVariant answer;
    answer.name = "Channel";
    answer.inputs = {{"Up", "30"}, {"Down", "10"}};
    answer.origin = 1;
    // The answer starts from the settings received, so fields not overwritten below must come back
    // as they were, the commission of 0.25 among them.
    std::memcpy(answer.trade, handed.trade, sizeof answer.trade);
    const int32_t flag = 1, entries = 3;
    const double capital = 7.5e6;
    // Fields are placed by their offset in the record: the contracts flag at 0, the capital at 8,
    // the open entries at 24 and the trailing stop from 116.
    std::memcpy(answer.trade + 0, &flag, 4);
    std::memcpy(answer.trade + 8, &capital, 8);
    std::memcpy(answer.trade + 24, &entries, 4);
    const autoshared::STOP_TRAILING trailing{1, 1, 0, 4, 8, 0};
    std::memcpy(answer.trade + 116, &trailing, sizeof trailing);
    std::memset(answer.trade + 204, 0x5a, 20);  // not the studio's
    WriteBytes(Exchange(), lib::EncodeStrategy(answer));
    // Three integers make 12 bytes and two text blocks of 256 make 512, together 524.
    EXPECT_EQ(record.size(), 524u);
    return 1;
  };
  // Cleared so that the flag checked below comes from this request and not from the preparation.
  doc_->SetModifiedFlag(FALSE);
  Item(2510)->OnInplaceButtonDown();
  ASSERT_EQ(chart_.records.size(), 1u);
  EXPECT_TRUE(doc_->IsModified());
  // The request record, as the terminal reads it: three ints, the code in 31 characters at
  // 12, the exchange in 9 at 43, the name from 268 with its zero inside the block.
  const std::string& record = chart_.records[0];
  int32_t ints[3];
  std::memcpy(ints, record.data(), sizeof ints);
  // The first integer is 1 for a system and 0 for an indicator, the second 1 for the settings
  // button and 0 for the name button, and the third is the system's kind.
  EXPECT_EQ(std::vector<int32_t>(ints, ints + 3), (std::vector<int32_t>{1, 1, 2}));
  EXPECT_EQ(record.substr(12, 31), kCode.substr(0, 31));
  EXPECT_EQ(record.substr(43, 9), kCode.substr(31, 9));
  // The length 9 is given because the string would otherwise stop before the zero. The next check
  // starts at 277, which is 268 plus 9, and wants zeros to the end of the record.
  EXPECT_EQ(record.substr(268, 9), std::string("Breakout\0", 9));
  EXPECT_EQ(record.find_first_not_of('\0', 277), std::string::npos);
  // The system file the studio handed over: name, variables, kind 0, the record.
  EXPECT_EQ(std::string(handed.name), "Breakout");
  ASSERT_EQ(handed.inputs.size(), 1u);
  EXPECT_EQ(std::string(handed.inputs[0].value), "20");
  // The chart's kind is 2, yet the file carries 0: on the way out the kind travels in the request
  // record alone.
  EXPECT_EQ(handed.origin, 0);
  double capital = 0, commission = 0;
  int32_t period = 0, maxContracts = 0;
  // Copied out with memcpy, since a double at 36 does not lie on an eight-byte boundary. The
  // inactivity stop starts at 168 and has its period 8 bytes in.
  std::memcpy(&capital, handed.trade + 8, 8);
  std::memcpy(&maxContracts, handed.trade + 28, 4);
  std::memcpy(&commission, handed.trade + 36, 8);
  std::memcpy(&period, handed.trade + 168 + 8, 4);
  EXPECT_EQ(std::make_tuple(capital, maxContracts, commission, period), std::make_tuple(5e6, 100000, 0.25, 7));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(handed.trade + 204), 20), std::string(20, '\0'));
  // The answer: the system, its variables, its settings and the summary; the file is gone.
  EXPECT_FALSE(ExchangeExists());
  EXPECT_EQ(std::string(data->GetSystemName()), "Channel");
  EXPECT_EQ(data->GetSystemKind(), 1);
  // Two variables and not three: the answer's list replaces Len rather than joining it.
  ASSERT_EQ(data->GetSystemVarArray()->GetSize(), 2);
  EXPECT_EQ(std::string(static_cast<VAR_INFO*>(data->GetSystemVarArray()->GetAt(1))->strName), "Down");
  EXPECT_EQ(std::make_tuple(data->GetContractsFlag(), data->GetCapital(), data->GetMaxOpenEntries()),
            std::make_tuple(1, 7.5e6, 3));
  EXPECT_EQ(data->GetCostInfo()->dEnterCommission, 0.25) << "copied back unchanged";
  EXPECT_EQ(std::string(Item(2509)->GetValue()), "Channel");
  ASSERT_EQ(Item(2500)->GetChildCount(), 2);
  EXPECT_EQ(std::string(Item(2500)->GetChild(0)->GetValue()), "30");
  EXPECT_EQ(std::string(Item(2514)->GetValue()), "7500000");
  // The answer's contracts flag of 1 also changes which of the size items is visible, without a
  // new Show by the test.
  EXPECT_FALSE(Item(2514)->GetHidden());
  EXPECT_EQ(std::string(Item(2518)->GetValue()), "收益对比 4pt, 8pt 收益以后");
  EXPECT_EQ(std::string(Item(2527)->GetValue()), "下单数量 100000, 开仓次数 3");
  // The system name's button sends sub-kind 0 and writes nothing for the terminal.
  chart_.terminal = [&](const std::string&) {
    EXPECT_FALSE(ExchangeExists());
    return 0;
  };
  Item(2509)->OnInplaceButtonDown();
  ASSERT_EQ(chart_.records.size(), 2u);
  std::memcpy(ints, chart_.records[1].data(), sizeof ints);
  // The last integer is now 1, the kind taken over from the answer, where the first request sent
  // 2.
  EXPECT_EQ(std::vector<int32_t>(ints, ints + 3), (std::vector<int32_t>{1, 0, 1}));
}

TEST_F(ChartExTest, AnIndicatorSlotTakesTheIndicatorsNameAndParameters) {
  chart_.Data()->SetItemCode(kCode.c_str());
  Show();
  // The children of a slot that is off are locked, so the slot is switched on before its button is
  // used.
  Slot(2525, 0)->OnValueChanged("使用");
  auto* name = static_cast<autostudio::CCheckScriptChartPropItem*>(Slot(2525, 0)->GetChild(0));
  chart_.terminal = [&](const std::string&) {
    lib::FormulaVariant answer;
    answer.exportFlag = 1;
    answer.name = "MACD";
    answer.inputs = {{"Short", "12"}, {"Long", "26"}, {"Signal", "9"}};
    WriteBytes(Exchange(), lib::EncodeFormula(answer));
    return 1;
  };
  Grid().SetTopIndex(2);
  // Read back rather than assumed to be 2, as the grid may limit the position to the rows it has.
  // The answer adds three child rows, and the view must not jump because of them.
  const int top = Grid().GetTopIndex();
  name->OnInplaceButtonDown();
  ASSERT_EQ(chart_.records.size(), 1u);
  int32_t ints[3];
  std::memcpy(ints, chart_.records[0].data(), sizeof ints);
  EXPECT_EQ(std::vector<int32_t>(ints, ints + 2), (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(std::string(name->GetValue()), "MACD");
  ASSERT_EQ(name->GetChildCount(), 3);
  EXPECT_EQ(std::string(name->GetChild(2)->GetCaption()) + "=" + std::string(name->GetChild(2)->GetValue()), "Signal=9");
  EXPECT_TRUE(name->GetChild(2)->GetReadOnly());
  EXPECT_EQ(std::string(chart_.GetIndicatorNames()[0]), "MACD");
  EXPECT_EQ(Indicator(0)->bUse, 1);
  // The kind is the answer's export flag, the first integer of the indicator file.
  EXPECT_EQ(Indicator(0)->nKind, 1);
  EXPECT_EQ(Indicator(0)->arVars.GetSize(), 3);
  EXPECT_EQ(Grid().GetTopIndex(), top);
  EXPECT_FALSE(ExchangeExists());
  // The next slot now switches on.
  Slot(2525, 1)->OnValueChanged("使用");
  EXPECT_EQ(Slots(2525), "O+O+o--");
  // An answer for a grid filled anew while the terminal had the request reaches the new items.
  chart_.terminal = [&](const std::string&) {
    // Show runs while the request is still open and replaces the item whose button was pressed.
    // The answer must therefore find its slot in the new grid and not through the old pointer; the
    // checks below also fetch the item anew through Slot.
    Show();
    WriteBytes(Exchange(), lib::EncodeFormula(lib::FormulaVariant{0, "KDJ", {{"N", "9"}}}));
    return 1;
  };
  Slot(2525, 1)->GetChild(0)->OnInplaceButtonDown();
  EXPECT_EQ(std::string(Indicator(1)->strName), "KDJ");
  EXPECT_EQ(std::string(Slot(2525, 1)->GetChild(0)->GetValue()), "KDJ");
  EXPECT_TRUE(doc_->IsModified());
}

TEST_F(ChartExTest, DamagedAnswersAreRefusedAndChangeNothing) {
  CBaseChartEx* data = chart_.Data();
  data->SetItemCode(kCode.c_str());
  data->SetUseSystem(1);
  data->SetSystemName("Breakout");
  Show();
  Slot(2525, 0)->OnValueChanged("使用");
  // Two whole answers for the cases to damage in one place each, so that a refusal of a cut or
  // lengthened one is due to that damage alone.
  const std::string system = lib::EncodeStrategy(lib::StrategyVariant{"Channel", {{"Up", "30"}}, 0, {}});
  const std::string indicator = lib::EncodeFormula(lib::FormulaVariant{0, "MACD", {{"Short", "12"}}});
  struct Case {
    const char* what;
    UINT item;  // 2509 the system, 2524 the indicator
    std::string bytes;
  };
  // A length of 1000 stands before 7 bytes, and 0x7fffffff pairs before none, so sizes have to be
  // held against what is left of the file. The cut of 3 bytes takes the value 12 and the last byte
  // of its length. A byte left over makes a file as invalid as a missing one.
  const Case cases[] = {
      {"a system one byte short", 2509, system.substr(0, system.size() - 1)},
      {"a system with a byte left over", 2509, system + "x"},
      {"a system name longer than the file", 2509, Int(1000) + "Channel"},
      {"a system with more pairs than bytes", 2509, Text("Channel") + Int(0x7fffffff)},
      {"a negative length", 2509, Int(-1) + std::string(300, '\0')},
      {"the library's error text", 2509, "无法找到Channel."},
      {"an empty file", 2509, ""},
      {"an indicator cut in its pairs", 2524, indicator.substr(0, indicator.size() - 3)},
      {"an indicator with a byte left over", 2524, indicator + '\0'},
      {"an indicator with a negative count", 2524, Int(0) + Text("MACD") + Int(-2)},
  };
  auto* indicatorItem = static_cast<autostudio::CCheckScriptChartPropItem*>(Slot(2525, 0)->GetChild(0));
  for (const Case& c : cases) {
    chart_.terminal = [&](const std::string&) {
      WriteBytes(Exchange(), c.bytes);
      return 1;
    };
    // Cleared in every pass, so that a change made by one case is not put down to another.
    doc_->SetModifiedFlag(FALSE);
    if (c.item == 2509) Item(2509)->OnInplaceButtonDown();
    else indicatorItem->OnInplaceButtonDown();
    EXPECT_FALSE(doc_->IsModified()) << c.what;
    EXPECT_EQ(std::string(data->GetSystemName()), "Breakout") << c.what;
    EXPECT_EQ(data->GetSystemVarArray()->GetSize(), 0) << c.what;
    EXPECT_EQ(std::string(Indicator(0)->strName), "") << c.what;
    EXPECT_EQ(indicatorItem->GetChildCount(), 0) << c.what;
    EXPECT_FALSE(ExchangeExists()) << c.what << ": read once and removed";
  }
  // No file at all: nothing changes either.
  chart_.terminal = [](const std::string&) { return 1; };
  EXPECT_EQ(chart_.RequestChartItem(indicatorItem), 0);
}

// The exchange file against hand-built bytes of the chart library's layouts and against the
// library's own encoders and decoders, both ways.
TEST(ChartExchangeFile, MatchesTheChartLibraryByteForByteBothWays) {
  // Built by hand, so that the two encoders are not merely compared with each other: the kind, the
  // name, the number of pairs, then the name and value of each pair.
  const std::string indicatorBytes = Int(3) + Text("MACD") + Int(2) + Text("Short") + Text("12") + Text("Long") + Text("");
  ex::IndicatorSettings indicator{3, "MACD", {{"Short", "12"}, {"Long", ""}}};
  EXPECT_EQ(ex::EncodeIndicator(indicator), indicatorBytes);
  lib::FormulaVariant formula{3, "MACD", {{"Short", "12"}, {"Long", ""}}};
  EXPECT_EQ(lib::EncodeFormula(formula), indicatorBytes);
  ex::IndicatorSettings readIndicator;
  // The studio reads what the library wrote here, and further down the library reads what the
  // studio wrote.
  ASSERT_TRUE(ex::DecodeIndicator(lib::EncodeFormula(formula), readIndicator));
  EXPECT_EQ(std::string(readIndicator.strName), "MACD");
  EXPECT_EQ(readIndicator.nKind, 3);
  ASSERT_EQ(readIndicator.params.size(), 2u);
  EXPECT_EQ(std::string(readIndicator.params[0].strValue), "12");
  lib::FormulaVariant readFormula;
  ASSERT_TRUE(lib::DecodeFormula(ex::EncodeIndicator(indicator), readFormula));
  EXPECT_EQ(std::string(readFormula.inputs[1].name), "Long");

  ex::SystemSettings system;
  // A name outside ASCII shows that lengths count bytes and not characters, as Text takes them
  // from size().
  system.strName = "通道突破";
  system.vars = {{"Len", "20"}};
  // Multiples of 7 modulo 256 do not repeat within 256 bytes, so a record shifted by even one byte
  // compares unequal.
  for (size_t i = 0; i < ex::kSystemRecordSize; ++i) system.record[i] = static_cast<unsigned char>(i * 7);
  const std::string systemBytes = Text("通道突破") + Int(1) + Text("Len") + Text("20") + Int(0) +
                                  std::string(reinterpret_cast<const char*>(system.record), ex::kSystemRecordSize);
  EXPECT_EQ(ex::EncodeSystem(system), systemBytes);
  lib::StrategyVariant strategy;
  strategy.name = system.strName;
  strategy.inputs = {{"Len", "20"}};
  std::memcpy(strategy.trade, system.record, sizeof strategy.trade);
  EXPECT_EQ(lib::EncodeStrategy(strategy), systemBytes);
  // The bytes compared above carry kind 0; with 3 the test can tell that the studio reads the
  // field and does not just leave a zero.
  strategy.origin = 3;
  ex::SystemSettings readSystem;
  ASSERT_TRUE(ex::DecodeSystem(lib::EncodeStrategy(strategy), readSystem));
  EXPECT_EQ(readSystem.nSystemKind, 3);
  EXPECT_EQ(std::memcmp(readSystem.record, system.record, ex::kSystemRecordSize), 0);
  lib::StrategyVariant readStrategy;
  ASSERT_TRUE(lib::DecodeStrategy(ex::EncodeSystem(system), readStrategy));
  EXPECT_EQ(std::string(readStrategy.name), "通道突破");
  // What the library refuses, the studio refuses, and the other way round.
  for (size_t cut = 0; cut < systemBytes.size(); cut += 13) {
    const std::string damaged = systemBytes.substr(0, cut);
    EXPECT_EQ(ex::DecodeSystem(damaged, readSystem), lib::DecodeStrategy(damaged, readStrategy)) << cut;
    EXPECT_FALSE(ex::DecodeSystem(damaged, readSystem)) << cut;
  }
  EXPECT_EQ(std::string(readSystem.strName), "通道突破") << "a refused file leaves the settings as they were";

  // The system record from a chart and back: every field at its place, the rest zero.
  CBaseChartEx chart("ChartEx");
  // The values differ between neighbouring fields where they can, so that two fields exchanged in
  // the record would show.
  chart.SetContractsFlag(1);
  chart.SetContracts(4);
  chart.SetCapital(1.25e6);
  chart.SetPyamiding(2);
  chart.SetMaxOpenEntries(6);
  chart.SetMaxOpenContracts(40);
  chart.SetUnitcontracts(5);
  chart.GetCostInfo()->dMinCommission = 1.5;
  chart.SetStopTiming(1);
  chart.SetStopTimingEndOfDay(1);
  *chart.GetStopLoss() = {1, 1, 9.5, 255};
  *chart.GetStopEndOfDay() = {1, 145500, 7};
  unsigned char record[ex::kSystemRecordSize];
  ex::BuildSystemRecord(chart, record);
  const auto at = [&record](size_t offset) {
    int32_t n = 0;
    std::memcpy(&n, record + offset, 4);
    return n;
  };
  double capital = 0, maxLoss = 0, minCommission = 0;
  // The capital fills bytes 8 to 15. The maximum loss sits at 104, behind the stop loss's flag at
  // 96 and unit at 100, which puts its last integer at 112. The cost block starts at 36 with the
  // minimum commission 44 bytes in, at 80.
  std::memcpy(&capital, record + 8, 8);
  std::memcpy(&maxLoss, record + 104, 8);
  std::memcpy(&minCommission, record + 36 + 44, 8);
  EXPECT_EQ(std::vector<int32_t>({at(0), at(4), at(16), at(20), at(24), at(28), at(32), at(88), at(92), at(96), at(100),
                                  at(112), at(192), at(196), at(200)}),
            std::vector<int32_t>({1, 4, 0, 2, 6, 40, 5, 1, 1, 1, 1, 255, 1, 145500, 7}));
  EXPECT_EQ(std::make_tuple(capital, maxLoss, minCommission), std::make_tuple(1.25e6, 9.5, 1.5));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(record + 204), 20), std::string(20, '\0'));
  CBaseChartEx back("ChartEx");
  // Record to chart and back to record: a field that TakeSystemRecord missed would come out with a
  // new chart's own value and differ wherever that is another one.
  ex::TakeSystemRecord(record, back);
  unsigned char again[ex::kSystemRecordSize];
  ex::BuildSystemRecord(back, again);
  EXPECT_EQ(std::memcmp(record, again, sizeof record), 0);

  // The request record: texts cut to 255 characters with their zero inside the block.
  const ex::CHART_PROPERTY_REQUEST request = ex::MakeRequest(1, 1, 2, CString('x', 300), "S");
  EXPECT_EQ(std::string(request.szItemCode), std::string(255, 'x'));
  EXPECT_EQ(std::string(request.szSystemName), "S");
}

// The studio's own link: a window of the terminal's class takes request 2005 with the record
// and answers through the program folder's exchange file; a reference symbol asks with 2000's
// request and takes the record that comes back.
TEST_F(ChartExTest, TheRequestsReachTheTerminalWindow) {
  // A window procedure is a plain function pointer and cannot capture the test's variables, and a
  // local class may have no static data members. The state therefore sits in static locals behind
  // functions.
  struct Terminal {
    static std::vector<std::pair<ULONG_PTR, DWORD>>& Got() {
      static std::vector<std::pair<ULONG_PTR, DWORD>> got;
      return got;
    }
    static std::string& Answer() {
      static std::string path;
      return path;
    }
    static LRESULT CALLBACK Proc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
      if (msg != WM_COPYDATA) return ::DefWindowProc(hWnd, msg, wParam, lParam);
      const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      // The structure is valid during the call alone, so its two numbers are copied.
      Got().emplace_back(cds->dwData, cds->cbData);
      // The file is written before the procedure returns, so it is there when the studio's send
      // comes back. A symbol request leaves no file; the test hands over its record itself.
      if (cds->dwData == 2005)
        WriteBytes(Answer(), lib::EncodeFormula(lib::FormulaVariant{0, "KDJ", {{"N", "9"}}}));
      return 1;
    }
  };
  const std::string cls = "StudioChartExTerminal" + std::to_string(getpid());
  WNDCLASS wc{};
  wc.lpfnWndProc = &Terminal::Proc;
  wc.lpszClassName = cls.c_str();
  ::RegisterClass(&wc);
  HWND window = ::CreateWindow(cls.c_str(), "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  Terminal::Answer() = Exchange();
  // Static state outlives a test, so it is emptied for a repeated run in the same process.
  Terminal::Got().clear();
  // Replaces the file written by SetUp and names this window's class together with the two request
  // numbers, which the procedure then receives as dwData.
  WriteBytes(Path("autostudio.ipc"), "[IPC]\r\nParentClass=" + cls + "\r\nReqItemForChart=2000\r\nReqChartProperty=2005\r\n");
  autostudio::CSpotObject* object = child_->GetObjectPane().AddObject(8, nullptr);
  ASSERT_NE(object, nullptr);
  // From here on the pane's grid shows this object; chart_ and its replaced sending methods take
  // no part.
  child_->GetObjectPane().SelectObject(object);
  auto* data = dynamic_cast<CBaseChartEx*>(object->GetData());
  Item(2202)->OnInplaceButtonDown();
  EXPECT_EQ(child_->GetObjectPane().OnSelectItem(Record("沪金2506", kCode).data()), 1);
  EXPECT_EQ(std::string(data->GetItemCode()), kCode);
  Slot(2525, 0)->OnValueChanged("使用");
  Slot(2525, 0)->GetChild(0)->OnInplaceButtonDown();
  // The symbol request carries no data and the property request the 524-byte record. The
  // comparison covers the whole list, so an additional message would fail it.
  EXPECT_EQ(Terminal::Got(), (std::vector<std::pair<ULONG_PTR, DWORD>>{{2000, 0}, {2005, 524}}));
  EXPECT_EQ(std::string(Slot(2525, 0)->GetChild(0)->GetValue()), "KDJ");
  EXPECT_EQ(std::string(static_cast<INDICATOR_INFO*>(data->GetIndicatorArray()->GetAt(0))->strName), "KDJ");
  EXPECT_FALSE(ExchangeExists());
  ::DestroyWindow(window);
}

}  // namespace chartex_test
