// The option position book's screen and main window with test panes: drops refused, the
// quote lists and their frees, the start message, pane widths of new and restored screens,
// resizing and splitter drags, the chart pane's width, the conditions, the item queries, the
// forwarders to the chart and the layout through the dock's work-group records.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "basekit/profile.h"
#include "basekit/window_messages.h"
#include "bookfixture.h"
#include "platform/afxole.h"
#include "platform/winglobal.h"
#include "positionbook/expirationchart.h"
#include "positionbook/gridwnd.h"
#include "symboltable/symboltable.h"
#include "symboltable/optionsise.h"

namespace positionbooktest {

using autopanel::COPBBaseGrid;
using autopanel::COPBExpirationPnLChart;
using autopanel::COPBGridWnd;
using autopanel::COPBMainWnd;
using autopanel::COPBRightWnd;
using autopanel::COptPosBook;
using autopanel::OPB_ITEM;
using autopanel::OPB_SISE_DATA;
using autopanel::OPB_UNDERLYING;
using bookfixture::BookTest;
using bookfixture::Pump;
using bookfixture::WatchedFrees;
using bookfixture::WatchFrees;

// What the test panes were asked, in order, and what the grid pane answers.
struct Panes {
  std::vector<std::string> log;
  std::vector<std::pair<OPB_ITEM*, double>> added;
  OPB_UNDERLYING* current = nullptr;
  COPBBaseGrid* grid = nullptr;
  bool noChart = false;
  int noDraw = 0;
};
// The panes are created through their runtime classes, without arguments, so a test reaches them
// through this pointer. It is set only between the fixture's SetUp and TearDown.
Panes* g_panes = nullptr;

// Does nothing when no test has set its pane record, so panes may be asked at any time.
void Log(const std::string& line) {
  if (g_panes != nullptr) g_panes->log.push_back(line);
}

// Answers the grid and the current underlying from the test's record, so a test can change both
// while the screen is open. Without a record both are null.
class CTestGridWnd : public COPBGridWnd {
  DECLARE_DYNCREATE(CTestGridWnd)
 public:
  COPBBaseGrid* GetPositionGrid() const override { return g_panes != nullptr ? g_panes->grid : nullptr; }
  OPB_UNDERLYING* GetUnderlyingRecord() const override { return g_panes != nullptr ? g_panes->current : nullptr; }
  // Logged before the real start runs, so this entry comes ahead of whatever the start itself
  // causes. The argument is 0 for a new screen and 1 for a restored one.
  void StartScreen(int bRestored) override {
    Log("StartScreen " + std::to_string(bRestored));
    COPBGridWnd::StartScreen(bRestored);
  }
};
IMPLEMENT_DYNCREATE(CTestGridWnd, COPBGridWnd)

class CTestChart : public COPBExpirationPnLChart {
 public:
  int SetItems(CPtrArray* p) override {
    Log("SetItems " + std::to_string(p->GetSize()));
    return 1;
  }
  // Keeps the item pointer and the price beside the log, since the log line names neither. Unlike
  // Log, it needs the test's record to be set.
  int AddItem(OPB_ITEM* item, double price) override {
    g_panes->added.emplace_back(item, price);
    Log("AddItem");
    return 1;
  }
  // Answers 0 on purpose of the test's checks: CheckedRemveItem is expected to answer 1, so the
  // main window does not hand this result on. ModifyItem works the same way.
  int RemoveItem(OPB_ITEM*) override {
    Log("RemoveItem");
    return 0;
  }
  int ModifyItem(OPB_ITEM*, double price) override {
    // The price is cut to a whole number, which keeps the expected log text simple: 9 gives
    // "ModifyItem 9".
    Log("ModifyItem " + std::to_string(static_cast<int>(price)));
    return 0;
  }
  int ClearItems() override {
    Log("ClearItems");
    return 1;
  }
  void CheckUnderlying(OPB_ITEM*, int flag) override { Log("CheckUnderlying " + std::to_string(flag)); }
  int SetFocusedItem(OPB_ITEM*) override {
    Log("SetFocusedItem");
    return 1;
  }
  void ApplyQuotes(CPtrArray* list, int kind) override {
    Log("ApplyQuotes " + std::to_string(kind) + " " + std::to_string(list->GetSize()));
  }
  void SetActive(int active) override { Log("SetActive " + std::to_string(active)); }
  void UpdateVolatilityValue() override { Log("UpdateVolatilityValue"); }
  int GetNoDrawFlag() const override { return g_panes->noDraw; }
};

class CTestRightWnd : public COPBRightWnd {
  DECLARE_DYNCREATE(CTestRightWnd)
 public:
  BOOL CreateChildPage() override {
    // Fails before m_pChart is set, so the right window exists while its GetChart() answers null.
    // ForwardersWithoutAChartDoNothing depends on this.
    if (g_panes != nullptr && g_panes->noChart) return FALSE;
    m_pChart = new CTestChart;
    return m_pChart->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kChartId);
  }
};
IMPLEMENT_DYNCREATE(CTestRightWnd, COPBRightWnd)

class CTestMainWnd : public COPBMainWnd {
 public:
  // The classes are exchanged in the constructor, so they are in place before the window creates
  // its panes.
  CTestMainWnd() {
    m_pGridClass = RUNTIME_CLASS(CTestGridWnd);
    m_pRightClass = RUNTIME_CLASS(CTestRightWnd);
  }
  int startMessages = 0;
  bool reenter = false;
  // Counts the call and does not run the base handling. With reenter set it sends the same message
  // to the screen from inside the handler. SendMessage returns only when that is handled, so a
  // screen that let it through would come back here without end.
  void InitScreenMsg(void*) override {
    ++startMessages;
    if (reenter) GetParent()->SendMessage(WM_TIV_INIT_SCREEN, 0, 0);
  }
};

// Differs from the real screen only in the main window it makes. All else a test sees is the real
// screen's own code.
class CTestBook : public COptPosBook {
  DECLARE_DYNCREATE(CTestBook)
 protected:
  COPBMainWnd* NewMainWnd() override { return new CTestMainWnd; }
};
IMPLEMENT_DYNCREATE(CTestBook, COptPosBook)

class PositionBookTest : public BookTest {
 protected:
  void SetUp() override {
    BookTest::SetUp();
    g_panes = &panes_;
  }
  // The pane record stays set until the base teardown is over, because panes asked during it write
  // to the log. The underlyings go last, since items hold plain pointers to them.
  void TearDown() override {
    BookTest::TearDown();
    g_panes = nullptr;
    for (OPB_UNDERLYING* u : underlyings_) delete u;
  }
  // A book with the test panes.
  COptPosBook* OpenTest(int w, int h) { return Open(w, h, RUNTIME_CLASS(CTestBook)); }
  // The cast is unchecked, so it holds only for a book from OpenTest. A book from Open has no
  // CTestMainWnd.
  static CTestMainWnd* Main(COptPosBook* book) { return static_cast<CTestMainWnd*>(book->GetMainWnd()); }
  // The fixture owns the record and deletes it in TearDown. Each call makes a new one, so two
  // records can carry the same code, as the item query test needs.
  OPB_UNDERLYING* Underlying(CODE_TABLE* code) {
    underlyings_.push_back(new OPB_UNDERLYING);
    underlyings_.back()->pCode = code;
    return underlyings_.back();
  }
  // Puts a new item at the end of the main window's array, which holds it from then on; the tests
  // never delete it. The code and the underlying are kept as pointers and must outlive the item's
  // use.
  static OPB_ITEM* Item(COPBMainWnd* main, CODE_TABLE* code, OPB_UNDERLYING* underlying, int yesterday = 0,
                        BYTE checked = 1) {
    auto* item = new OPB_ITEM{};
    item->bChecked = checked;
    item->pCode = code;
    item->nYesterdayQty = yesterday;
    item->nQty = 2;
    // The price tells items apart by their yesterday quantity: 2 gives 102, which the profit chart
    // test looks for.
    item->dAvgPrice = 100 + yesterday;
    item->pUnderlying = underlying;
    main->GetOPBItemArray().Add(item);
    return item;
  }
  static CODE_TABLE Code(const char* code, char kind) {
    CODE_TABLE c{};
    // Copies one character less than the field holds. As the structure was zeroed, even a code
    // that is too long ends in a zero.
    std::strncpy(c.szCode, code, sizeof c.szCode - 1);
    c.cInstKind = kind;
    return c;
  }
  // A mouse drag of the splitter bar from x0 to x1, as the system delivers it.
  static void Drag(CWnd& splitter, int x0, int x1) {
    // The press is at the old place, the move and the release at the new one. The release carries
    // no button flag, because the button is up by then. The height of 100 only has to lie on the
    // bar.
    splitter.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x0, 100));
    splitter.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x1, 100));
    splitter.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x1, 100));
  }
  Panes panes_;
  std::vector<OPB_UNDERLYING*> underlyings_;
};

// ---- Screen ----------------------------------------------------------------------------------

TEST_F(PositionBookTest, DraggedSymbolsShowNoDropEffectAndDropsDoNothing) {
  COptPosBook* book = Open(1000, 640);
  ASSERT_NE(book->GetMainWnd(), nullptr);
  ASSERT_NE(book->GetMainWnd()->GetSafeHwnd(), nullptr);
  // The system's drag record of a symbol dragged from another screen, and data without one.
  const int record[4] = {1, static_cast<int>(reinterpret_cast<intptr_t>(frame_->GetSafeHwnd())), 7, 0};
  // A movable block has no fixed address, so the record is copied in between GlobalLock and
  // GlobalUnlock.
  HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, sizeof record);
  std::memcpy(::GlobalLock(h), record, sizeof record);
  ::GlobalUnlock(h);
  COleDataSource source;
  source.CacheGlobalData(CTivOleDragDropTarget::GetClipFormat(), h);
  COleDataObject dragged, empty;
  // FALSE leaves the release of the interface to the source; the data object only borrows it, so
  // the source must outlive it.
  dragged.Attach(source.GetDataObject(), FALSE);
  int info[4] = {};
  // Shows that the record is a readable symbol drag. Otherwise the refusals below would only prove
  // that bad data is refused.
  ASSERT_TRUE(CTivOleDragDropTarget::ReadTivDragDropInfo(&dragged, info));
  for (COleDataObject* data : {&dragged, &empty}) {
    EXPECT_EQ(book->OnDragEnter(data, 0, CPoint(50, 50)), DROPEFFECT_NONE);
    EXPECT_EQ(book->OnDragOver(data, MK_CONTROL, CPoint(60, 50)), DROPEFFECT_NONE);
    EXPECT_FALSE(book->OnDrop(data, DROPEFFECT_COPY, CPoint(60, 50)));
  }
  // No drop left a quote record behind, neither the readable one nor the empty one.
  EXPECT_EQ(book->GetSiseDataArray()->GetSize(), 0);
}

TEST_F(PositionBookTest, QuoteListsKeepOneSnapshotPerCodeAndClosingFreesThem) {
  COptPosBook* book = Open(1000, 640);
  OPB_SISE_DATA* a = Sise("cu2701", 70000);
  OPB_SISE_DATA* b = Sise("cu2702", 70100);
  OPB_SISE_DATA* a2 = Sise("cu2701", 70010);
  OPB_SISE_DATA* r1 = Sise("cu2701C70000", 120);
  OPB_SISE_DATA* r2 = Sise("cu2701C70000", 121);
  // The watch starts before the records are handed over, so that a free during AddSiseData is
  // counted too.
  WatchFrees({a, b, a2, r1, r2});
  // a goes to place 0 and b to place 1. Then a2, with a's code, takes place 0 and a is freed,
  // which is the one free counted below.
  for (OPB_SISE_DATA* d : {a, b, a2}) EXPECT_EQ(book->AddSiseData(d), 1);
  // The newer snapshot of a code takes the older one's place.
  ASSERT_EQ(book->GetSiseDataArray()->GetSize(), 2);
  EXPECT_EQ(book->GetSiseDataArray()->GetAt(0), a2);
  EXPECT_EQ(book->GetSiseDataArray()->GetAt(1), b);
  EXPECT_EQ(WatchedFrees(), 1);
  // Real-time records are all kept until the chart has taken them.
  EXPECT_EQ(book->AddAutoSiseData(r1), 1);
  EXPECT_EQ(book->AddAutoSiseData(r2), 1);
  EXPECT_EQ(book->GetAutoSiseArray()->GetSize(), 2);
  book->RemoveAutoSiseItemAll();
  EXPECT_EQ(book->GetAutoSiseArray()->GetSize(), 0);
  // One free from the replaced snapshot and two from r1 and r2.
  EXPECT_EQ(WatchedFrees(), 3);
  // A null record is refused with 0, where an accepted one gives 1.
  EXPECT_EQ(book->AddSiseData(nullptr), 0);

  // Closing with an empty real-time list frees the snapshot records.
  Close(book);
  // The book object is still there after Close; only its window and its records are gone, so its
  // lists can be asked.
  EXPECT_EQ(book->GetSiseDataArray()->GetSize(), 0);
  // The three frees so far plus a2 and b.
  EXPECT_EQ(WatchedFrees(), 5);
  EXPECT_EQ(book->GetMainWnd(), nullptr);
}

TEST_F(PositionBookTest, StartMessageReachesTheMainWindowOnceAndNotWhileBusy) {
  COptPosBook* book = OpenTest(1000, 640);
  CTestMainWnd* main = Main(book);
  // TRUE marks a start message as being handled. One that arrives meanwhile answers 0 without
  // reaching the main window, and leaves the flag to whoever set it.
  book->m_bOnInitScreenMsg = TRUE;
  EXPECT_EQ(book->SendMessage(WM_TIV_INIT_SCREEN, 0, 0), 0);
  EXPECT_EQ(main->startMessages, 0);
  EXPECT_TRUE(book->m_bOnInitScreenMsg) << "left as it was";
  book->m_bOnInitScreenMsg = FALSE;
  // A start message sent again while the first is handled returns at once.
  main->reenter = true;
  EXPECT_EQ(book->SendMessage(WM_TIV_INIT_SCREEN, 0, 0), 0);
  // The first message reaches the handler, and the second, sent from inside it, is turned away by
  // the flag. The count therefore stays at 1, and the flag is clear once the first is done.
  EXPECT_EQ(main->startMessages, 1);
  EXPECT_FALSE(book->m_bOnInitScreenMsg);
}

// ---- Pane widths -------------------------------------------------------------------------------

// The chart pane keeps its least width where the window holds it beside the bar's margin.
TEST_F(PositionBookTest, NewScreenGivesTheGridAtMost934PixelsAndTheChartItsLeastWidth) {
  struct Case {
    int width, left, right;
  };
  const int least = autopanel::kMinChartPaneWidth;
  // The bar takes 4 pixels. At 500 the chart gets nothing and the grid the whole width. At 800 and
  // 1000 the chart has its least width and the grid the rest. At 1400 the grid stops at 934 and
  // the chart gets 1400 - 934 - 4 = 462.
  for (const Case& c : {Case{500, 500, 0}, Case{800, 800 - 4 - least, least}, Case{1000, 1000 - 4 - least, least},
                        Case{1400, 934, 1400 - 934 - 4}}) {
    panes_.log.clear();
    // The bar left nowhere yet (each case's close keeps its own).
    CProfile(".\\SysFiles\\User\\launcher.ini", "5503").WriteProfileInt("LeftWidth", 0);
    COptPosBook* book = OpenTest(c.width, 640);
    book->OnInitialScreenBase(0);
    EXPECT_EQ(Width(book->GetMainWnd(), 0), c.left) << c.width;
    EXPECT_EQ(Width(book->GetMainWnd(), 1), c.right) << c.width;
    // The whole log is compared, so the grid window must be started exactly once, with the flag of
    // a new screen.
    EXPECT_EQ(panes_.log, std::vector<std::string>{"StartScreen 0"});
    Close(book);
  }
}

// Where the trader left the bar, kept in the screen's settings when it closes.
TEST_F(PositionBookTest, ANewScreenTakesTheWidthTheBarWasLeftAt) {
  struct Case {
    int saved, left;
  };
  // 600 fits and is taken as it is. 1200 would leave 1400 - 1200 - 4 = 196 pixels for the chart,
  // so the grid is cut back to give the chart its least width.
  for (const Case& c : {Case{600, 600}, Case{1200, 1400 - 4 - autopanel::kMinChartPaneWidth}}) {
    CProfile(".\\SysFiles\\User\\launcher.ini", "5503").WriteProfileInt("LeftWidth", c.saved);
    COptPosBook* book = OpenTest(1400, 640);
    book->OnInitialScreenBase(0);
    EXPECT_EQ(Width(book->GetMainWnd(), 0), c.left) << c.saved;
    // The bar's left edge lies where the grid ends, so the grid's width is also the place to grab
    // it.
    Drag(book->GetMainWnd()->GetSplitter(), c.left, 700);
    ASSERT_EQ(Width(book->GetMainWnd(), 0), 700);
    Close(book);
    // Read only after Close, since closing is what writes the width.
    EXPECT_EQ(CProfile(".\\SysFiles\\User\\launcher.ini", "5503").GetProfileIntA("LeftWidth", 0), 700);
  }
}

TEST_F(PositionBookTest, RestoredScreenTakesTheSavedWidthOrTwoThirdsBesideTheChartsLeastWidth) {
  struct Case {
    int saved, left;
  };
  // 500 is used as saved and 100 is raised to 200. 1500 is wider than the whole window of 900, so
  // the chart is given its least width first.
  for (const Case& c : {Case{500, 500}, Case{100, 200}, Case{1500, 900 - 4 - autopanel::kMinChartPaneWidth}}) {
    COptPosBook* book = OpenTest(900, 600);
    CMemFile file;
    {
      // The inner block ends the storing archive, which writes out its buffer. Without that the
      // file could still be empty when it is read from the start.
      CArchive ar(&file, CArchive::store);
      ar << 1 << c.saved;  // a layout of version 1: no grid state
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    book->GetMainWnd()->Serialize(ar);
    // Cleared after the layout is read, so that the log holds only what the start of the screen
    // asks.
    panes_.log.clear();
    // Reading the layout only remembers the width; the start with 1 applies it to the panes.
    book->OnInitialScreenBase(1);
    EXPECT_EQ(Width(book->GetMainWnd(), 0), c.left) << c.saved;
    EXPECT_EQ(Width(book->GetMainWnd(), 1), 900 - c.left - 4) << c.saved;
    EXPECT_EQ(panes_.log, std::vector<std::string>{"StartScreen 1"});
  }
}

TEST_F(PositionBookTest, ASavedWidthOutOfRangeIsRefusedAsADamagedRecord) {
  COptPosBook* book = OpenTest(900, 600);
  // The values lie just outside 0 to 1 << 20 (1048576) and at both ends of the 32-bit range, where
  // adding or subtracting a bar width could overflow.
  for (const int32_t saved : {INT32_MIN, -1, (1 << 20) + 1, INT32_MAX}) {
    CMemFile file;
    {
      CArchive ar(&file, CArchive::store);
      ar << 1 << saved;
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    // Taken anew for each value, because a refused record must leave the remembered width as it
    // was.
    const int before = book->GetMainWnd()->GetSavedLeftWidth();
    bool refused = false;
    try {
      book->GetMainWnd()->Serialize(ar);
    } catch (CArchiveException* e) {
      refused = true;
      // An archive exception is thrown as a pointer, and whoever catches it has to delete it.
      e->Delete();
    }
    EXPECT_TRUE(refused) << saved;
    EXPECT_EQ(book->GetMainWnd()->GetSavedLeftWidth(), before) << saved;
    // After a refused record the screen must still start, with no negative width and with both
    // panes inside the 900 pixels.
    book->OnInitialScreenBase(1);
    const int left = Width(book->GetMainWnd(), 0), right = Width(book->GetMainWnd(), 1);
    EXPECT_GE(left, 0) << saved;
    EXPECT_GE(right, 0) << saved;
    EXPECT_LE(left + right, 900) << saved;
  }
}

TEST_F(PositionBookTest, WideningWidensTheGridAndTheBarStays200PixelsFromEitherSide) {
  COptPosBook* book = OpenTest(1000, 640);
  book->OnInitialScreenBase(0);
  COPBMainWnd* main = book->GetMainWnd();
  const int left = 1000 - 4 - autopanel::kMinChartPaneWidth;
  ASSERT_EQ(Width(main, 0), left);
  book->MoveWindow(0, 0, 1100, 640);
  // The extra 100 pixels all go to the grid, and narrowing back to 1000 takes them from the grid
  // again.
  EXPECT_EQ(Width(main, 0), left + 100);
  EXPECT_EQ(Width(main, 1), autopanel::kMinChartPaneWidth) << "the chart pane keeps its width";
  book->MoveWindow(0, 0, 1000, 640);
  EXPECT_EQ(Width(main, 0), left);

  CWnd& splitter = main->GetSplitter();
  // Grabbed at the bar's left edge, the bar's new left edge is the mouse's.
  Drag(splitter, left, 50);
  EXPECT_EQ(Width(main, 0), 200) << "held 200 pixels from the left";
  Drag(splitter, 200, 990);
  // The 200 pixels are counted from the bar's left edge, so the chart itself keeps 1000 - 800 - 4
  // = 196. The next drag starts at 800, where this one was stopped.
  EXPECT_EQ(Width(main, 0), 800) << "held 200 pixels from the right";
  Drag(splitter, 800, 500);
  EXPECT_EQ(Width(main, 0), 500);
  EXPECT_EQ(Width(main, 1), 496);
  EXPECT_EQ(main->GetSplitter().m_cxSplitterGap, 4);
}

TEST_F(PositionBookTest, ChartPaneHidesAndComesBackSizedByTheWindow) {
  struct Case {
    int width, right;
  };
  // 440 pixels, half of a window wider than 880, 70 in a window of 150 to 300.
  for (const Case& c : {Case{800, 440}, Case{880, 440}, Case{1000, 500}, Case{1200, 600}, Case{200, 70}, Case{600, 440}}) {
    COptPosBook* book = OpenTest(c.width, 640);
    book->OnInitialScreenBase(0);
    COPBMainWnd* main = book->GetMainWnd();
    // A narrow window can open without its chart pane. The hiding step is skipped then, as
    // ChangeStatusMode would show the pane instead.
    if (Width(main, 1) > 0) {
      EXPECT_EQ(main->ChangeStatusMode(), 0) << c.width;
      EXPECT_EQ(Width(main, 1), 0) << "hidden " << c.width;
      // With the chart hidden the bar's 4 pixels go to the grid as well.
      EXPECT_EQ(Width(main, 0), c.width);
    }
    EXPECT_EQ(main->ChangeStatusMode(), 1) << c.width;
    // At 1000 the chart gets half, 500; at 880 half is just 440, so both rules agree. At 600 it
    // gets 440 and the grid only 600 - 4 - 440 = 156, less than a drag of the bar would leave it.
    EXPECT_EQ(Width(main, 1), c.right) << c.width;
    EXPECT_EQ(Width(main, 0) + 4 + Width(main, 1), c.width);
    Close(book);
  }
}

// ---- Conditions --------------------------------------------------------------------------------

TEST_F(PositionBookTest, ConditionsComeFromTheFileOrTheOptionWindow) {
  WriteConfig("[ConditionSetting]\nConChange=1\nConDay=4\nConPer=1234.9\nSurDay=7\nExpire=2\nRefresh=1\n");
  COptPosBook* book = Open(1000, 640);
  // A copy, because the first book's conditions are changed further down.
  const autopanel::OPB_PROPERTY fromFile = *book->GetMainWnd()->GetConditionProperty();
  EXPECT_EQ(frame_->optionSiseAsks, 1);
  EXPECT_EQ(fromFile.ConChange, 1);
  EXPECT_EQ(fromFile.ConDay, 4);
  EXPECT_EQ(fromFile.ConPer, 1234.0f) << "read as a whole number";
  EXPECT_EQ(fromFile.SurDay, 7);
  EXPECT_EQ(fromFile.Expire, 2);
  EXPECT_EQ(fromFile.Refresh, 1);

  COptionSiseWnd option;
  OPTION_SETTINGS_BLOCK* settings = option.GetOpSettings();
  // Neither this 9 nor the 999 below turns up in any condition, which shows that the two fields
  // are not read. The other three give ConChange, ConDay and ConPer.
  settings->nMode = 9;
  settings->nValue = 2;
  settings->nPeriodSelector = 3;
  settings->dValue = 25.5;
  settings->nPeriodDays = 999;
  // Has to be set before the second book opens, since the main window asks the frame for the
  // option window while it opens.
  frame_->optionSiseWnd = &option;
  autopanel::OPB_PROPERTY* p = Open(1000, 640)->GetMainWnd()->GetConditionProperty();
  EXPECT_EQ(p->ConChange, 2);
  EXPECT_EQ(p->ConDay, 3);
  EXPECT_EQ(p->ConPer, 25.5f);
  // With an option window this is 0, although the file says 7.
  EXPECT_EQ(p->SurDay, 0);
  EXPECT_EQ(p->Expire, 2) << "kept from the file";
  EXPECT_EQ(p->Refresh, 1);

  // An option-settings record, then the file again.
  COPBMainWnd* main = book->GetMainWnd();
  OP_MAIN_SETTING setting{7, 0, 5, 12.5};
  main->UpdateProperties(&setting);
  EXPECT_EQ(main->GetConditionProperty()->ConChange, 0);
  EXPECT_EQ(main->GetConditionProperty()->ConDay, 5);
  EXPECT_EQ(main->GetConditionProperty()->ConPer, 12.5f);
  EXPECT_EQ(main->GetConditionProperty()->SurDay, 0);
  // Neither the file's 7 nor the 0 set before, so that a change by the next call would show.
  main->GetConditionProperty()->SurDay = 3;
  // Null means no settings record: the conditions are read from the file again.
  main->UpdateProperties(nullptr);
  EXPECT_EQ(main->GetConditionProperty()->ConChange, 1);
  EXPECT_EQ(main->GetConditionProperty()->ConDay, 4);
  EXPECT_EQ(main->GetConditionProperty()->ConPer, 1234.0f);
  EXPECT_EQ(main->GetConditionProperty()->SurDay, 3) << "only the volatility conditions are read";
  // The option window is a local of this test and the frame outlives it, so the frame must not
  // keep its address.
  frame_->optionSiseWnd = nullptr;
}

TEST(PositionBookConditions, DefaultsAndPeriods) {
  const autopanel::OPB_PROPERTY property;
  EXPECT_EQ(property.ConChange, 0);
  EXPECT_EQ(property.ConDay, 1);
  // Pairs of selector and days. Up to 2 each step adds 30 days; from 3 on the listed pairs follow
  // 90 days times one less than the selector, so 7 gives 6 * 90 = 540.
  const int days[][2] = {{0, 30}, {1, 60}, {2, 90}, {3, 180}, {4, 270}, {5, 360}, {7, 540}};
  for (const auto& d : days) EXPECT_EQ(autopanel::HistoricalPeriodDays(d[0]), d[1]) << d[0];
}

// ---- Items and the chart -----------------------------------------------------------------------

TEST_F(PositionBookTest, ItemQueriesWalkFromTheLastAndRepointTheUnderlying) {
  COptPosBook* book = OpenTest(1000, 640);
  COPBMainWnd* main = book->GetMainWnd();
  CODE_TABLE u = Code("cu2701", '4'), v = Code("cu2702", '4');
  CODE_TABLE call = Code("cu2701C70000", '6'), put = Code("cu2701P70000", '6'), other = Code("cu2702C70000", '6');
  EXPECT_EQ(main->GetCurrentSelectedUICode(), nullptr);
  CPtrArray list;
  main->GetCodeTableArrayByCurrentUnderlying(list);
  EXPECT_EQ(list.GetSize(), 0) << "no underlying selected";

  // Two records with the same code: the query must match by code, not by record, or i0 would be
  // missed.
  OPB_UNDERLYING* older = Underlying(&u);
  panes_.current = Underlying(&u);
  OPB_UNDERLYING* elsewhere = Underlying(&v);
  OPB_ITEM* i0 = Item(main, &call, older, 0);
  OPB_ITEM* i1 = Item(main, &put, panes_.current);
  // One code and direction with another yesterday quantity: an item of its own.
  OPB_ITEM* i2 = Item(main, &call, panes_.current, 3);
  OPB_ITEM* i3 = Item(main, &other, elsewhere);
  // An item without a code belongs to the current underlying but must appear in neither list.
  Item(main, nullptr, panes_.current);
  EXPECT_EQ(main->GetCurrentSelectedUICode(), &u);

  list.Add(nullptr);  // emptied first
  main->GetOPBItemArrayByCurrentUnderlying(list);
  // From the end, the item without a code and i3, of another underlying, are passed over. That
  // leaves i2, i1 and i0 in this order.
  ASSERT_EQ(list.GetSize(), 3);
  EXPECT_EQ(list[0], i2);
  EXPECT_EQ(list[1], i1);
  EXPECT_EQ(list[2], i0);
  EXPECT_EQ(i0->pUnderlying, panes_.current) << "re-pointed to the current record";
  EXPECT_EQ(i3->pUnderlying, elsewhere);

  main->GetCodeTableArrayByCurrentUnderlying(list);
  // The list held three items and is emptied first. i2 gives call, i1 gives put, and i0 has call
  // again, which is not added twice.
  ASSERT_EQ(list.GetSize(), 2);
  EXPECT_EQ(list[0], &call);
  EXPECT_EQ(list[1], &put);

  // Appended to what the list holds.
  main->GetItemArrayByUnderlying(list, &v);
  ASSERT_EQ(list.GetSize(), 3);
  EXPECT_EQ(list[2], i3);
  // The item is found by v but still gets the grid's current record, so this query changes the
  // items it returns.
  EXPECT_EQ(i3->pUnderlying, panes_.current);

  main->RemoveOPBItems();
  EXPECT_EQ(main->GetOPBItemArray().GetSize(), 0);
  // The chart is cleared along with the array, so it is not left with pointers to removed items.
  EXPECT_EQ(panes_.log.back(), "ClearItems");
}

TEST_F(PositionBookTest, QuotesGoToTheChartAndTheRealTimeListIsEmptiedAfterwards) {
  COptPosBook* book = OpenTest(1000, 640);
  COPBMainWnd* main = book->GetMainWnd();
  OPB_SISE_DATA* snapshot = Sise("cu2701", 70000);
  book->AddSiseData(snapshot);
  main->AddSiseData(book->GetSiseDataArray(), 0);
  EXPECT_EQ(panes_.log, std::vector<std::string>{"ApplyQuotes 0 1"});
  EXPECT_EQ(book->GetSiseDataArray()->GetSize(), 1) << "the snapshot list stays";

  for (int kind : {1, 2}) {
    OPB_SISE_DATA* r1 = Sise("cu2701", 70010);
    OPB_SISE_DATA* r2 = Sise("cu2701C70000", 120);
    // Watched records add up over the two rounds, which gives the 4 frees after the loop.
    WatchFrees({r1, r2});
    book->AddAutoSiseData(r1);
    book->AddAutoSiseData(r2);
    panes_.log.clear();
    // Kinds 1 and 2 both carry the real-time list. The chart sees its two records first, and only
    // then is the list emptied and the records freed.
    main->AddSiseData(book->GetAutoSiseArray(), kind);
    EXPECT_EQ(panes_.log, std::vector<std::string>{"ApplyQuotes " + std::to_string(kind) + " 2"});
    EXPECT_EQ(book->GetAutoSiseArray()->GetSize(), 0) << kind;
  }
  EXPECT_EQ(WatchedFrees(), 4);
  // Another kind, an empty or a missing list: nothing.
  panes_.log.clear();
  book->AddAutoSiseData(Sise("cu2701", 1));
  main->AddSiseData(book->GetAutoSiseArray(), 3);
  main->AddSiseData(book->GetAutoSiseArray(), -1);
  CPtrArray empty;
  main->AddSiseData(&empty, 1);
  main->AddSiseData(nullptr, 0);
  EXPECT_TRUE(panes_.log.empty());
  // A kind outside 0 to 2 must not empty the list either: the record added above is still waiting.
  EXPECT_EQ(book->GetAutoSiseArray()->GetSize(), 1);
}

TEST_F(PositionBookTest, ProfitChartTakesTheCheckedItemsAndAnswersZero) {
  COptPosBook* book = OpenTest(1000, 640);
  COPBMainWnd* main = book->GetMainWnd();
  CODE_TABLE u = Code("cu2701", '4'), v = Code("cu2702", '4');
  CODE_TABLE call = Code("cu2701C70000", '6'), put = Code("cu2701P70000", '6'), fut = Code("cu2701", '4');
  // Checked and under the current underlying, so only its kind keeps this item out of the chart.
  CODE_TABLE kind5 = Code("cu2701&cu2702", '5');
  panes_.current = Underlying(&u);
  OPB_ITEM* checkedCall = Item(main, &call, panes_.current, 0, 1);
  Item(main, &put, panes_.current, 0, 0);
  Item(main, &kind5, panes_.current, 0, 1);
  OPB_ITEM* future = Item(main, &fut, panes_.current, 2, 1);
  // Checked and with a code already in use, but under another underlying, so it must be left out.
  Item(main, &call, Underlying(&v), 0, 1);

  // Without the position grid nothing is asked.
  EXPECT_EQ(main->AddProfitChartItem(), 0);
  EXPECT_TRUE(panes_.log.empty());

  // The grid pointer only has to differ from null. There is no grid object behind the address, so
  // code run by this test must not call through it.
  int grid = 0;
  panes_.grid = reinterpret_cast<COPBBaseGrid*>(&grid);
  EXPECT_EQ(main->AddProfitChartItem(), 0) << "also when it added items";
  // The chart is emptied first, then set inactive while the items go in, and set active once at
  // the end.
  EXPECT_EQ(panes_.log, (std::vector<std::string>{"ClearItems", "SetActive 0", "AddItem", "AddItem", "SetActive 1"}));
  // Of the five items the unchecked put, the kind '5' item and the one of the other underlying
  // drop out. The walk from the last puts the future before the call.
  ASSERT_EQ(panes_.added.size(), 2u);
  EXPECT_EQ(panes_.added[0].first, future);
  EXPECT_EQ(panes_.added[0].second, 102.0);
  EXPECT_EQ(panes_.added[1].first, checkedCall);

  // The other forwarders.
  panes_.log.clear();
  CPtrArray items;
  items.Add(checkedCall);
  EXPECT_EQ(main->CheckedCheckAddItem(&items), 1);
  EXPECT_EQ(main->CheckedAddItem(checkedCall, 5), 1);
  // 1 although the chart answered 0; the same holds for the change of an item below.
  EXPECT_EQ(main->CheckedRemveItem(checkedCall), 1);
  EXPECT_EQ(main->CheckedModifyItem(checkedCall, 9), 1);
  EXPECT_EQ(main->DrawFocusedChart(checkedCall), 1);
  main->CheckJong(checkedCall, 1);
  panes_.noDraw = 1;
  EXPECT_EQ(main->GetNoDrawChart(), 1);
  main->UpdateVolatilityValue();
  EXPECT_EQ(main->RemoveProfitChartItem(), 1);
  EXPECT_EQ(panes_.log, (std::vector<std::string>{"SetItems 1", "AddItem", "RemoveItem", "ModifyItem 9", "SetFocusedItem",
                                                  "CheckUnderlying 1", "UpdateVolatilityValue", "ClearItems"}));

  // No items of the current underlying: cleared, nothing added.
  main->RemoveOPBItems();
  panes_.log.clear();
  EXPECT_EQ(main->AddProfitChartItem(), 0);
  // SetActive is not asked when there is nothing to add.
  EXPECT_EQ(panes_.log, std::vector<std::string>{"ClearItems"});
}

TEST_F(PositionBookTest, ForwardersWithoutAChartDoNothing) {
  panes_.noChart = true;
  COptPosBook* book = OpenTest(1000, 640);
  COPBMainWnd* main = book->GetMainWnd();
  ASSERT_NE(main->GetRightWnd(), nullptr);
  EXPECT_EQ(main->GetRightWnd()->GetChart(), nullptr);
  int grid = 0;
  panes_.grid = reinterpret_cast<COPBBaseGrid*>(&grid);
  OPB_ITEM item{};
  EXPECT_EQ(main->RemoveProfitChartItem(), 0);
  EXPECT_EQ(main->GetNoDrawChart(), 0);
  EXPECT_EQ(main->AddProfitChartItem(), 0);
  // Answers 1 even without a chart, whereas DrawFocusedChart answers 0. Callers cannot tell from
  // this 1 that an item was added.
  EXPECT_EQ(main->CheckedAddItem(&item, 1), 1);
  EXPECT_EQ(main->DrawFocusedChart(&item), 0);
  book->AddSiseData(Sise("cu2701", 1));
  main->AddSiseData(book->GetSiseDataArray(), 0);
  EXPECT_TRUE(panes_.log.empty());
}

// ---- Layout through the dock -------------------------------------------------------------------

class PositionBookLayoutTest : public BookTest {
 protected:
  void SetUp() override {
    BookTest::SetUp();
    station_ = new CDockStation;
    CRect rc(0, 0, 1200, 800);
    // The frame gets its size first, because the dock station is created over the frame's client
    // area.
    frame_->MoveWindow(&rc);
    frame_->GetClientRect(&rc);
    ASSERT_TRUE(station_->Create(rc, frame_, DOCK_STATION_FIRST_ID));
    station_->ShowDockStation(SW_SHOW);
    station_->OnRecalcLayout();
    Pump();
  }
  void TearDown() override {
    // The station's window is destroyed before the object is deleted, and both before the base
    // teardown, as the station is a child of the frame.
    if (station_->GetSafeHwnd() != nullptr) station_->DestroyWindow();
    delete station_;
    station_ = nullptr;
    BookTest::TearDown();
  }
  COptPosBook* Docked() {
    auto* book = dynamic_cast<COptPosBook*>(station_->CreateScreen(RUNTIME_CLASS(COptPosBook), 5503));
    EXPECT_NE(book, nullptr);
    // A function that returns a value cannot use ASSERT_NE, so the null case is left by hand after
    // the failure is recorded.
    if (book == nullptr) return nullptr;
    station_->GetRootCraft()->DockScreen(book, DOCK_DIRECT_TOP);
    station_->OnRecalcLayout();
    Pump();
    return book;
  }
  COptPosBook* OnlyScreen() {
    CPtrArray all;
    station_->GetScreenList(all, 0);
    // Null unless there is exactly one screen, so a caller's null check also catches a load that
    // made none or two. The list holds untyped pointers, so the cast to CScreenBase has to come
    // before the dynamic_cast.
    return all.GetSize() == 1 ? dynamic_cast<COptPosBook*>(static_cast<CScreenBase*>(all[0])) : nullptr;
  }
  struct Records {
    std::vector<BYTE> layout, data;
  };
  static std::vector<BYTE> Bytes(CMemFile& file) {
    // The length is read before Detach, which hands the buffer over and leaves the file empty. The
    // caller then owns the buffer and frees it.
    const UINT n = static_cast<UINT>(file.GetLength());
    BYTE* p = file.Detach();
    std::vector<BYTE> bytes(p, p + n);
    free(p);
    return bytes;
  }
  Records Save() {
    CMemFile layoutFile, dataFile;
    {
      CArchive layout(&layoutFile, CArchive::store), data(&dataFile, CArchive::store);
      station_->DockTabSerialize(layout, data);
      // Closing writes out what the archives still buffer. Only after that do the files hold the
      // whole records.
      layout.Close();
      data.Close();
    }
    return {Bytes(layoutFile), Bytes(dataFile)};
  }
  void Load(Records& r) {
    // The open screens go first, so that OnlyScreen finds just what the records bring back.
    station_->TerminateAllScreen();
    Pump();
    // The files read straight from the vectors without owning them, so the records must stay
    // unchanged until the load is done.
    CMemFile layoutFile(r.layout.data(), static_cast<UINT>(r.layout.size()));
    CMemFile dataFile(r.data.data(), static_cast<UINT>(r.data.size()));
    CArchive layout(&layoutFile, CArchive::load), data(&dataFile, CArchive::load);
    station_->DockTabSerialize(layout, data);
    Pump();
  }
  // The data archive of one screen whose own record is the given bytes.
  static std::vector<BYTE> ScreenData(const std::vector<BYTE>& record) {
    CMemFile file;
    {
      CArchive ar(&file, CArchive::store);
      ar << CString("[5503] book") << CString();
      // The length goes ahead of the bytes, in the order in which the work-group test reads a
      // saved screen: title, second text, length, record.
      ar << static_cast<UINT>(record.size());
      ar.Write(record.data(), static_cast<UINT>(record.size()));
    }
    return Bytes(file);
  }
  // The screen base's record with a title and a design size of its own.
  static void StoreBase(CArchive& ar) {
    // 980 and 620 come back as m_nWidth and m_nHeight, and the title as GetTitle(). They show that
    // this record was read from its proper start.
    ar << 1 << CString("[5503] restored") << 980 << 620 << 0 << CString() << 3;
  }
  CDockStation* station_ = nullptr;
};

TEST_F(PositionBookLayoutTest, WorkGroupRecordsCarryTheLeftWidthAndTheGridState) {
  COptPosBook* book = Docked();
  ASSERT_NE(book, nullptr);
  COPBMainWnd* main = book->GetMainWnd();
  // Sets the width without a mouse; the layout has to be calculated before saving.
  main->GetSplitter().SetColumnInfo(0, 300, 0);
  main->GetSplitter().RecalcLayout();
  Records saved = Save();

  // The screen's record: its version 1, the main window's version 2 and left width, then
  // the grid window's version 1, four empty texts and the quote-alert state.
  CMemFile dataFile(saved.data.data(), static_cast<UINT>(saved.data.size()));
  CArchive data(&dataFile, CArchive::load);
  CString title, ext;
  UINT length = 0;
  data >> title >> ext >> length;
  std::vector<BYTE> record(length);
  data.EnsureRead(record.data(), length);
  // Only the beginning is compared, as raw 32-bit values, because the record goes on after it.
  // That is why the size check asks for at least this much.
  const int32_t head[] = {1, 2, 300, 1, 0, 0, 0, 0, 0};
  ASSERT_GE(record.size(), sizeof head);
  EXPECT_EQ(std::memcmp(record.data(), head, sizeof head), 0);
  data.Close();

  Load(saved);
  COptPosBook* restored = OnlyScreen();
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->GetMainWnd()->GetSavedLeftWidth(), 300);
  restored->OnInitialScreenBase(1);
  EXPECT_EQ(Width(restored->GetMainWnd(), 0), 300);

  // A main window of version 1 carries no grid state; the screen base's record follows.
  CMemFile v1;
  {
    CArchive ar(&v1, CArchive::store);
    // Screen version 1, main window version 1, width 250, and then directly the base's record.
    ar << 1 << 1 << 250;
    StoreBase(ar);
  }
  // Only the data is replaced; the dock layout saved above is used again, since it describes the
  // same single screen.
  saved.data = ScreenData(Bytes(v1));
  Load(saved);
  restored = OnlyScreen();
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->GetMainWnd()->GetSavedLeftWidth(), 250);
  // The title comes out right only if no grid state was read before it; otherwise part of the
  // base's record would have been used up.
  EXPECT_EQ(restored->GetTitle(), "[5503] restored");
  EXPECT_EQ(restored->m_nWidth, 980);

  // A screen of version 0: only the screen base's record.
  CMemFile v0;
  {
    CArchive ar(&v0, CArchive::store);
    ar << 0;
    StoreBase(ar);
  }
  saved.data = ScreenData(Bytes(v0));
  Load(saved);
  restored = OnlyScreen();
  ASSERT_NE(restored, nullptr);
  // Nothing of the main window was stored, so no width is remembered and it stays 0.
  EXPECT_EQ(restored->GetMainWnd()->GetSavedLeftWidth(), 0);
  EXPECT_EQ(restored->GetTitle(), "[5503] restored");
  EXPECT_EQ(restored->m_nHeight, 620);
}

}  // namespace positionbooktest
