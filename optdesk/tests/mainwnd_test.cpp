// The analysis main window with test panes: the grid row's height, the selection of the
// underlying, the chart items of the checked legs, the condition and the archive.
#include <algorithm>
#include <cmath>
#include <vector>

#include "basekit/profile.h"
#include "odtest.h"

namespace mainwndtest {

using odtest::OptdeskTest;

// What the test panes were asked, in order.
struct Calls {
  // Each entry is a method's name, followed by its argument where one matters, such as "SetDraw
  // 1", so a test can compare plain strings or look at the last entry.
  std::vector<std::string> log;
  std::vector<std::pair<void*, double>> items;
  CODE_TABLE* underlying = nullptr;
  COptionBaseGrid* grid = nullptr;
  // Starting volatilityOnly at -1 keeps "never told" apart from a passed 0 or 1.
  int conditionUpdates = 0, volatilityOnly = -1;
};
// The panes are built from their runtime classes without constructor arguments, so they find the
// recorder through this pointer. It is set in SetUp and cleared in TearDown.
Calls* g_calls = nullptr;

class CTestGridWnd : public COptionGridWnd {
  DECLARE_DYNCREATE(CTestGridWnd)
 public:
  // This getter copes with a missing recorder; the overrides that record use g_calls unchecked, so
  // a pane must not be called outside the fixture's SetUp and TearDown.
  COptionBaseGrid* GetLegGrid() const override { return g_calls != nullptr ? g_calls->grid : nullptr; }
  CODE_TABLE* GetUnderlyingCode() const override { return g_calls->underlying; }
  OPT_UNDERLYING_INFO* SetUnderlying(CODE_TABLE* u, CODE_TABLE*) override {
    g_calls->underlying = u;
    g_calls->log.push_back("SetUnderlying");
    return nullptr;
  }
  // The recorded underlying is dropped here, so a test that finds one after a reset knows that
  // SetUnderlying came later. The override removes no leg itself, which is why the base call has
  // to stay.
  void DeleteAllLegs() override {
    g_calls->log.push_back("DeleteAllLegs");
    g_calls->underlying = nullptr;
    COptionGridWnd::DeleteAllLegs();
  }
  void Refresh() override { g_calls->log.push_back("Refresh"); }
  void InitialLoad(int bRequest) override { g_calls->log.push_back("InitialLoad " + std::to_string(bRequest)); }
  void RecalcHistoricalVolatility() override { g_calls->log.push_back("RecalcHistoricalVolatility"); }
  // The grid's part of an archive is the single number 77. Loading logs the number it really read,
  // so a part skipped or read out of order shows up as another value.
  void Serialize(CArchive& ar) override {
    int marker = 77;
    if (ar.IsStoring()) {
      ar << marker;
    } else {
      ar >> marker;
      g_calls->log.push_back("grid archive " + std::to_string(marker));
    }
  }
};
IMPLEMENT_DYNCREATE(CTestGridWnd, COptionGridWnd)

class CTestChartWnd : public COptionChartWnd {
  DECLARE_DYNCREATE(CTestChartWnd)
 public:
  int RemoveAllItem() override {
    g_calls->items.clear();
    g_calls->log.push_back("RemoveAllItem");
    return 0;
  }
  int SetDraw(int bDraw) override {
    g_calls->log.push_back("SetDraw " + std::to_string(bDraw));
    return 1;
  }
  int AddItem(void* leg, double price) override {
    g_calls->items.emplace_back(leg, price);
    return 1;
  }
  void Initialize(int bNew) override { g_calls->log.push_back("Initialize " + std::to_string(bNew)); }
  // Counted instead of logged, so the condition test can expect RecalcHistoricalVolatility as the
  // last log entry whichever of the two calls comes first.
  void OnUpdateCondition(OPT_PROPERTY*, int bVolatilityOnly) override {
    ++g_calls->conditionUpdates;
    g_calls->volatilityOnly = bVolatilityOnly;
  }
  void Serialize(CArchive& ar) override {
    int marker = 88;
    if (ar.IsStoring()) {
      ar << marker;
    } else {
      ar >> marker;
      g_calls->log.push_back("chart archive " + std::to_string(marker));
    }
  }
};
IMPLEMENT_DYNCREATE(CTestChartWnd, COptionChartWnd)

class CTestMainWnd : public COptionMainWnd {
 public:
  CTestMainWnd() {
    m_pGridClass = RUNTIME_CLASS(CTestGridWnd);
    m_pChartClass = RUNTIME_CLASS(CTestChartWnd);
  }
  std::function<INT_PTR(COptConditionSettingDlg&)> dialog;

 protected:
  INT_PTR RunConditionDialog(COptConditionSettingDlg& dlg) override {
    return dialog ? dialog(dlg) : IDCANCEL;
  }
};

class MainWndTest : public OptdeskTest {
 protected:
  void SetUp() override {
    OptdeskTest::SetUp();
    g_calls = &calls_;
  }
  // The window goes while g_calls still points to calls_, because its panes may record on the way
  // out, and before the base class destroys the host that is its parent. A test that has already
  // deleted its window must have set main_ to null.
  void TearDown() override {
    if (main_ != nullptr) {
      main_->DestroyWindow();
      delete main_;
      main_ = nullptr;
    }
    g_calls = nullptr;
    OptdeskTest::TearDown();
  }
  // Creates the window without starting it; a test calls InitialScreen itself when it needs that.
  // Each call overwrites main_, so a test that makes several must delete the former first.
  CTestMainWnd& Make(int cx, int cy, int mode = 0) {
    main_ = new CTestMainWnd;
    main_->SetOptScreenMode(mode);
    EXPECT_TRUE(main_->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, cx, cy), &Host(), 2000));
    return *main_;
  }
  int Row(int row) {
    int cur = 0, min = 0;
    main_->GetSplitter().GetRowInfo(row, cur, min);
    return cur;
  }
  // Puts a leg straight into the list, past the grid. The price is the raw one, before the
  // division by the record's decimals.
  OPT_JONGINFO* Leg(const char* code, int check, double price) {
    auto* leg = new OPT_JONGINFO;
    leg->pCode = code != nullptr ? Code(code) : nullptr;
    leg->bCheck = static_cast<BYTE>(check);
    leg->dPrice = price;
    main_->GetLegList().Add(leg);
    return leg;
  }

  Calls calls_;
  CTestMainWnd* main_ = nullptr;
};

TEST_F(MainWndTest, NewScreenGivesTheGridRowAtMostTwoThirds) {
  struct Case {
    int height, row;
  };
  // The row is 160 high unless two thirds of the window is less: 240 gives just 160, 150 gives
  // 100.
  for (const Case& c : {Case{240, 160}, Case{150, 100}}) {
    Make(600, c.height).InitialScreen(1);
    EXPECT_EQ(Row(0), c.row) << c.height;
    EXPECT_EQ(main_->IsInitialised(), 1);
    main_->DestroyWindow();
    delete main_;
    main_ = nullptr;
  }
  EXPECT_NE(std::find(calls_.log.begin(), calls_.log.end(), "InitialLoad 1"), calls_.log.end());
  EXPECT_NE(std::find(calls_.log.begin(), calls_.log.end(), "Initialize 1"), calls_.log.end());
}

TEST_F(MainWndTest, ResizingSplitsTheChangeAndKeepsTheGridRowInBounds) {
  Make(600, 400).InitialScreen(1);
  ASSERT_EQ(Row(0), 160);
  main_->MoveWindow(0, 0, 600, 500);
  EXPECT_EQ(Row(0), 210) << "half of 100 pixels";
  // The window shrinks by 300, half of which would take the row from 210 to 60, so the lower bound
  // of 160 applies.
  main_->MoveWindow(0, 0, 600, 200);
  EXPECT_EQ(Row(0), 160) << "never below 160";
  // Both bounds cannot hold in a window of 120, and its height wins over the 160.
  main_->MoveWindow(0, 0, 600, 120);
  EXPECT_EQ(Row(0), 120) << "never above the height";
}

TEST_F(MainWndTest, RestoredScreenTakesThePaneHeightClampedToTheScreen) {
  auto* screen = new COptStgAnalysisScreen;
  screen->m_nScreenNo = 5501;
  ASSERT_TRUE(screen->CreateScreen(&Host(), CRect(0, 0, 1000, 600)));
  screen->m_nWidth = 1000;
  screen->m_nHeight = 600;
  // The section is the screen's number as text, so it must match m_nScreenNo. The stored 900 is
  // more than the screen's 600, which forces the clamping.
  CProfile(".\\SysFiles\\User\\launcher.ini", "5501").WriteProfileInt("nPaneHeight", 900);
  main_ = new CTestMainWnd;
  // Not placed yet: the screen's recorded size less the left pane.
  ASSERT_TRUE(main_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), screen, 2001));
  main_->InitialScreen(0);
  EXPECT_EQ(Row(0), 600);
  EXPECT_EQ(Row(1), 0);
  CRect split;
  main_->GetSplitter().GetWindowRect(&split);
  EXPECT_EQ(split.Width(), 1000 - 366) << "the screen less its left pane";
  EXPECT_NE(std::find(calls_.log.begin(), calls_.log.end(), "InitialLoad 0"), calls_.log.end());
  // A docked screen (not floating) leaves the key as it was when it closes.
  main_->MoveWindow(0, 0, 600, 400);
  // Closed here and not in TearDown, because the key is checked after closing. The row can no
  // longer be 900 in a window 400 high, so a write on closing would change the stored text.
  main_->DestroyWindow();
  delete main_;
  main_ = nullptr;
  EXPECT_EQ(Key(".\\SysFiles\\User\\launcher.ini", "5501", "nPaneHeight"), "900");
  screen->DestroyWindow();
}

TEST_F(MainWndTest, SelectionKeepsTheLegsOfTheSameFuturesAndAsksForAnother) {
  LoadStandard();
  Make(600, 400);
  // Before the screen has started nothing is asked and nothing reset.
  Leg("cu2702C70000", 1, 0);
  EXPECT_EQ(main_->SelChangeMonthCombo("SHFE", "cu2702", "cu2702", "2702"), 1);
  EXPECT_TRUE(frame_->boxes.empty());
  EXPECT_EQ(main_->GetLegList().GetSize(), 1);
  EXPECT_EQ(calls_.underlying, Code("cu2702"));

  main_->InitialScreen(1);
  // Another month of the same futures keeps the legs.
  EXPECT_EQ(main_->SelChangeMonthCombo("SHFE", "cu2702", "cu2702", "2703"), 1);
  EXPECT_TRUE(frame_->boxes.empty());
  EXPECT_EQ(main_->GetLegList().GetSize(), 1);

  // Another futures with legs present asks; Cancel keeps everything.
  frame_->nAnswer = IDCANCEL;
  EXPECT_EQ(main_->SelChangeMonthCombo("SHFE", "cu2703", "cu2703", "2703"), 0);
  ASSERT_EQ(frame_->boxes.size(), 1u);
  EXPECT_EQ(frame_->boxes[0].text, "如变更标的物，对于已设置的项目进行初始化.\n继续进行操作吗？");
  EXPECT_EQ(frame_->boxes[0].caption, "标的物变更确认");
  EXPECT_EQ(frame_->boxes[0].style & (MB_OKCANCEL | MB_ICONINFORMATION), static_cast<UINT>(MB_OKCANCEL | MB_ICONINFORMATION));
  EXPECT_EQ(main_->GetLegList().GetSize(), 1);
  EXPECT_EQ(main_->GetCurrentULFullCode(), "cu2702");
  EXPECT_EQ(main_->GetOrgULFullCode(), "cu2702");
  EXPECT_EQ(main_->GetCurrentULMonth(), "2703");
  EXPECT_EQ(main_->GetCurrentULExchangeCode(), "SHFE");

  // OK resets the legs and takes the new underlying.
  frame_->nAnswer = IDOK;
  EXPECT_EQ(main_->SelChangeMonthCombo("SHFE", "cu2703", "cu2703", "2703"), 1);
  EXPECT_EQ(main_->GetLegList().GetSize(), 0);
  // DeleteAllLegs clears the recorded underlying, so finding cu2703 here proves that the reset
  // came before SetUnderlying.
  EXPECT_EQ(calls_.underlying, Code("cu2703"));
  EXPECT_EQ(main_->GetOrgULFullCode(), "cu2703");
}

TEST_F(MainWndTest, ChartGetsOnlyCheckedInstrumentLegsAtTheirPrice) {
  LoadStandard();
  Make(600, 400);
  int grid = 0;
  // The address serves only as a non-null pointer; nothing may use it as a grid.
  calls_.grid = reinterpret_cast<COptionBaseGrid*>(&grid);  // a leg grid is there
  OPT_JONGINFO* kept = Leg("cu2702C70000", 1, 1250000);  // decimals from the record
  Leg("cu2702P70000", 0, 10);
  Leg(nullptr, 1, 10);
  OPT_JONGINFO* spread = Leg("cu2703", 1, 10);
  CODE_TABLE five = *Code("cu2703");
  five.cInstKind = '5';
  spread->pCode = &five;
  OPT_JONGINFO* four = Leg("cu2702", 1, 1250000);
  CODE_TABLE scaled = *Code("cu2702");
  scaled.cTickDecimals = '4';
  four->pCode = &scaled;
  EXPECT_EQ(main_->AddProfitChartItem(), 0);
  const int digits = kept->pCode->cTickDecimals - '0';
  // Of the five legs the unchecked one, the one without a code and the one of kind '5' drop out;
  // the other two keep their list order.
  ASSERT_EQ(calls_.items.size(), 2u);
  EXPECT_EQ(calls_.items[0].first, kept);
  EXPECT_DOUBLE_EQ(calls_.items[0].second, 1250000 / std::pow(10.0, digits));
  EXPECT_EQ(calls_.items[1].first, four);
  // The digit character '4' means four decimals, so 1250000 is divided by 10000.
  EXPECT_DOUBLE_EQ(calls_.items[1].second, 125.0);
  EXPECT_EQ(calls_.log.back(), "SetDraw 1");
  // The reload message does the same.
  calls_.items.clear();
  EXPECT_EQ(main_->SendMessage(WM_OPT_RELOAD_CHART), 1);
  EXPECT_EQ(calls_.items.size(), 2u);
  // The records five and scaled end with this test, while the legs stay in the window's list until
  // TearDown, so their pointers must not be left behind.
  spread->pCode = nullptr;
  four->pCode = nullptr;
  // Without a leg grid nothing is asked.
  calls_.grid = nullptr;
  calls_.log.clear();
  main_->AddProfitChartItem();
  EXPECT_TRUE(calls_.log.empty());
}

TEST_F(MainWndTest, AcceptedChangedConditionIsStoredAndPassedOn) {
  Make(600, 400, 1);
  main_->dialog = [](COptConditionSettingDlg& dlg) {
    dlg.m_property.ConPer = 3000;
    return static_cast<INT_PTR>(IDOK);
  };
  main_->SetCondition();
  EXPECT_EQ(main_->GetCondition().ConPer, 3000.0f);
  EXPECT_EQ(Key(".\\SysFiles\\user\\OptSynth.cfg", "ConditionSetting", "ConPer"), "3000");
  EXPECT_EQ(calls_.conditionUpdates, 1);
  EXPECT_EQ(calls_.volatilityOnly, 1);
  EXPECT_EQ(calls_.log.back(), "RecalcHistoricalVolatility");
  // Unchanged or cancelled: nothing.
  main_->dialog = [](COptConditionSettingDlg&) { return static_cast<INT_PTR>(IDOK); };
  main_->SetCondition();
  main_->dialog = [](COptConditionSettingDlg& dlg) {
    dlg.m_property.ConDay = 5;
    return static_cast<INT_PTR>(IDCANCEL);
  };
  main_->SetCondition();
  EXPECT_EQ(calls_.conditionUpdates, 1);
  // The cancelled script set 5 in the dialog only, so the window still has 1.
  EXPECT_EQ(main_->GetCondition().ConDay, 1);
}

TEST_F(MainWndTest, ArchiveOfVersionOneLeavesTheChartAsCreated) {
  Make(600, 400).InitialScreen(1);
  for (int version : {1, 2}) {
    CMemFile file;
    {
      CArchive ar(&file, CArchive::store);
      // The layout is the version, the top pane's height, the grid's part and, from version 2 on,
      // the chart's. The storing archive must go out of scope before the file is read, since it
      // flushes its buffer on closing.
      ar << version << 190;
      int grid = 77, chart = 88;
      ar << grid;
      if (version >= 2) ar << chart;
    }
    file.SeekToBegin();
    calls_.log.clear();
    CArchive ar(&file, CArchive::load);
    main_->Serialize(ar);
    EXPECT_EQ(main_->GetTopPaneHeight(), 190);
    const std::vector<std::string> want =
        version == 1 ? std::vector<std::string>{"grid archive 77"}
                     : std::vector<std::string>{"grid archive 77", "chart archive 88"};
    EXPECT_EQ(calls_.log, want) << version;
  }
}

TEST_F(MainWndTest, SplitterHoldsItsBarsBackFromTheLimits) {
  COptSplitterWnd& s = Make(600, 400).GetSplitter();
  s.m_ptTrackOffset = CPoint(0, 0);
  // With 200 pixels kept at left and right and 160 at top and bottom, a 600 by 400 limit allows x
  // from 200 to 400 and y from 160 to 240; (50, 50) becomes (200, 160).
  s.m_rectLimit.SetRect(0, 0, 600, 400);
  struct Case {
    CPoint in, out;
  };
  for (const Case& c : {Case{{50, 50}, {200, 160}}, Case{{300, 200}, {300, 200}}, Case{{590, 390}, {400, 240}}})
    EXPECT_EQ(s.LimitTrackPoint(c.in), c.out) << c.in.x << "," << c.in.y;
  // A limit shorter than 320 pixels ends above 160.
  s.m_rectLimit.SetRect(0, 0, 600, 300);
  // 300 less 160 leaves 140, which is under the minimum of 160; the far limit wins, so 170 becomes
  // 140.
  EXPECT_EQ(s.LimitTrackPoint(CPoint(300, 170)).y, 140);
  EXPECT_EQ(s.m_cxSplitter, 4);
  EXPECT_EQ(s.m_cySplitterGap, 4);
}

}  // namespace mainwndtest
