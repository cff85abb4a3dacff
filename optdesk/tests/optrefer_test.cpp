// The option reference board: the six tabs' tables and registrations, rows per strike in
// either strike order, row colours, the quote alert, the at-the-money mark, the order dialog
// of a double click, the combined export's signs and the saved layouts of each version.
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "basekit/kitdata.h"
#include "basekit/rtreceiver.h"
#include "dealpad/orderwindow.h"
#include "dock.h"
#include "gateway/greeksregister.h"
#include "instruments.h"
#include "odtest.h"
#include "optdesk/optreferboard.h"
#include "platform/afxcoll.h"
#include "platform/testing/display.h"
#include "push_feed.h"

namespace optrefertest {

using odtest::OptdeskTest;

// Drives a real board window against a fake frame: the fixture writes and loads the code tables,
// then answers the frame's greeks and strike-order messages itself and records each registration.
// Quotes go in as fixed-width records, either through the board's receiver, whose result shows
// only after messages are pumped, or straight into a bare grid with DrawAutoData. Results are read
// back as cell texts, cell colours and row records. A board test opens the board, then chooses a
// month, and only then looks for rows or pushes quotes, since the rows come from that choice. The
// fixture's pointers own the board and a bare grid until TearDown or an earlier delete.
constexpr COLORREF kAlert = RGB(255, 255, 189);
constexpr COLORREF kAtmBack = RGB(255, 233, 208);

// Cuts first and fills afterwards, so the result has exactly n bytes: Pad("IO2701-C-4200", 31,
// '\0') is 13 characters and 18 zero bytes. Callers rely on this when they copy 31 bytes from it
// or pass its data as a code field.
std::string Pad(const std::string& s, size_t n, char fill = ' ') {
  std::string out = s.substr(0, n);
  out.resize(n, fill);
  return out;
}

// Right-aligns the number in n characters: Num(120, 16) is ten blanks and "120.00". The minimum
// width makes it safe to copy n bytes from the result, as long as n stays below the buffer's 64.
std::string Num(double v, size_t n, int decimals = 2) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%*.*f", static_cast<int>(n), decimals, v);
  return std::string(buf).substr(0, n);
}

// Dispatches messages before each check, then waits at most 5 ms for new ones, so 400 rounds
// without input give up after about two seconds. The check after the loop catches a condition that
// came true during the last wait.
bool PumpUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 400; ++i) {
    platform::test::PumpMessages();
    if (done()) return true;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
  return done();
}

// strnlen stops at the first zero or after n bytes, so an unterminated field is read within its
// bounds; trimming then gives the bare code for blank-padded fields as well.
std::string Trim(const char* p, size_t n) {
  CString s(p, static_cast<int>(::strnlen(p, n)));
  s.Trim();
  return s.GetString();
}

// A null text becomes "", because a std::string must not be built from null. A comparison with ""
// therefore accepts a cell without text too.
std::string Text(CBasicGridCtrl* g, int col, long row) {
  const char* t = g->QuickGetText(col, row);
  return t != nullptr ? t : "";
}

COLORREF Back(CBasicGridCtrl* g, int col, long row) {
  CUGCell cell;
  g->GetCell(col, row, &cell);
  return cell.GetBackColor();
}

// One greeks request copied out by value while its message is being handled. Entry i of codes and
// of flags comes from the same pSetInfo[i]; on is 1 for registering and 0 for unregistering.
struct Registration {
  int on;
  std::vector<std::string> codes;
  std::vector<int> flags;
};

// A combined quote table whose order dialog is answered by the test.
class CTestSiseGrid : public COptionReferExSiseGrid {
 public:
  // Filled in click order instead of a dialog opening, so a double click returns at once and a
  // click that orders nothing leaves the size as it was.
  std::vector<ORDERDLG_INFO> orders;
  void OpenOrderDialog(const ORDERDLG_INFO& info) override { orders.push_back(info); }
};

// A test that destroys its grid itself must also set grid_ to null, or TearDown deletes it a
// second time. Boards need no such care, as DropBoard clears the pointer.
class ReferFixture : public OptdeskTest {
 protected:
  // The tables are loaded and the answers installed before a board exists, so requests that a
  // board sends during its creation are already answered and recorded.
  void SetUp() override {
    OptdeskTest::SetUp();
    // The demo set with one put taken out: a strike with only a call.
    instruments::InstrumentSet set = instruments::LoadInstrumentSet(instruments::DefaultDataDir());
    // erase returns the element after the removed one, so the iterator is advanced only in the
    // other branch. The series is left with five calls and four puts, the 9, 5 and 4 options that
    // the tab cases count on.
    for (auto it = set.instruments.begin(); it != set.instruments.end();)
      it = it->code == "IO2701-P-4300" ? set.instruments.erase(it) : it + 1;
    instruments::WriteCodeTables(set, temp_);
    ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1) << CCodeTableMan::GetLoadProblems().GetString();
    Frame().Answer(WM_TIV_REQUEST_GREEKS, [this](WPARAM, LPARAM l) -> LRESULT {
      // A message without a record is acknowledged but not recorded, so registrations_ holds
      // nothing but requests that carry a mode.
      if (l == 0) return 1;
      const auto* r = reinterpret_cast<const GREEKS_REQ*>(l);
      Registration reg{r->nMode, {}, {}};
      for (int i = 0; i < r->nCount; ++i) {
        reg.codes.push_back(Trim(r->pSetInfo[i].szCode, 31));
        reg.flags.push_back(r->pSetInfo[i].nFieldMask);
      }
      registrations_.push_back(reg);
      return 1;
    });
    // order_ is read when the message arrives, not when the answer is installed, so a test can
    // change it before it makes the next grid.
    Frame().Answer(WM_TIV_GET_FRAME_VALUE_F, [this](WPARAM, LPARAM) -> LRESULT { return order_; });
    screen_ = new CScreenBase(7004);
    ASSERT_TRUE(screen_->CreateScreen(&Host(), CRect(0, 0, 1000, 600)));
    screen_->ShowWindow(SW_SHOW);
    Frame().ownerScreenClass = RUNTIME_CLASS(CScreenBase);
  }
  // The child windows go before the screen that holds the board, and the base's TearDown comes
  // last because the frame and the host window belong to it.
  void TearDown() override {
    DropBoard();
    if (grid_ != nullptr) {
      if (grid_->GetSafeHwnd() != nullptr) grid_->DestroyWindow();
      delete grid_;
    }
    if (screen_ != nullptr && ::IsWindow(screen_->GetSafeHwnd())) screen_->DestroyWindow();
    OptdeskTest::TearDown();
  }
  // The window is destroyed while the object is still whole, so its overridden handlers can run.
  // Clearing the pointer lets Open and TearDown both call this, whatever the test did before.
  void DropBoard() {
    if (board_ == nullptr) return;
    if (board_->GetSafeHwnd() != nullptr) board_->DestroyWindow();
    delete board_;
    board_ = nullptr;
  }
  // Replaces the board of an earlier call, so pointers to the old board or its grid are dead
  // afterwards. The tab, the alert and the height mode are set before the window is created. The
  // check of Create does not end the test, because a fatal assertion cannot be used in a function
  // that returns a value.
  OptionReferExWnd* Open(int tab, int special = 0) {
    DropBoard();
    board_ = new OptionReferExWnd;
    board_->SetTabIdx(tab);
    board_->SetSiseAlarmChk(1);
    board_->SetSpecialHeightCellMode(special);
    EXPECT_TRUE(board_->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 1000, 600), screen_, 10710));
    board_->InitWnd();
    return board_;
  }
  void Show(const char* month = "2701") { board_->SelChangeMonthCombo("CFFEX", "IF2701", "IF2701", month); }
  // The demo series' options of a month.
  static CPtrArray* Options(CPtrArray* out) {
    CPtrArray* list = CCodeTableMan::GetOptCodeArrayByUnderlying("IF2701", "CFFEX");
    for (INT_PTR i = 0; list != nullptr && i < list->GetSize(); ++i) out->Add(list->GetAt(i));
    return out;
  }
  // Returns once the board has drawn a batch, so the cells can be read right after it. The length
  // passed counts the push head and the body, although push holds only a pointer to the body. A
  // failed assertion here leaves Push but not the calling test.
  void Push(int kind, const std::string& body) {
    std::string copy = body;
    GREEKS_PUSH push{kind, reinterpret_cast<BYTE*>(copy.data()), 0};
    // Taken before the push; a count taken afterwards could already include the batch, and the
    // wait would then run to its end.
    const int before = board_->GetDrawnBatches();
    ASSERT_EQ(board_->GetReceiver()->RcvAutoUpdateData(basekit::kGreeksPushHeadLen + static_cast<LONG>(copy.size()),
                                                        reinterpret_cast<BYTE*>(&push)),
              1);
    ASSERT_TRUE(PumpUntil([&] { return board_->GetDrawnBatches() > before; }));
  }
  // The change is derived from the two prices, 120 against 100 giving 20.00, while the rate is
  // -1.50 whatever the direction. Only the sign character tells a rise ('2') from a fall ('5').
  static std::string TickBody(const char* code, double price, double prevClose, char sign = '2') {
    std::string body(sizeof(RT_TICK), ' ');
    auto* t = reinterpret_cast<RT_TICK*>(body.data());
    std::memcpy(t->szCode, Pad(code, 31, '\0').data(), 31);
    t->cSign = sign;
    std::memcpy(t->szPrice, Num(price, 16).data(), 16);
    std::memcpy(t->szPrevClose, Num(prevClose, 16).data(), 16);
    std::memcpy(t->szChange, Num(price - prevClose, 16).data(), 16);
    std::memcpy(t->szRate, Num(-1.5, 16).data(), 16);
    // The record was filled with blanks, so without this line the pointer would consist of blank
    // characters.
    t->pCodeTable = Code(code);
    return body;
  }
  // Filled with zeros rather than blanks, since these members are binary numbers and not text. The
  // option is named by its record pointer alone.
  static std::string GreeksBody(const char* code, double iv, double hv) {
    std::string body(sizeof(GREEKS_DATA), '\0');
    auto* g = reinterpret_cast<GREEKS_DATA*>(body.data());
    g->values.nLoaded = 1;
    g->values.dIV = iv;
    g->values.dDelta = 0.5;
    g->dHV = hv;
    g->pCodeTable = Code(code);
    return body;
  }
  template <class Grid>
  Grid* MakeGrid(Grid* g, int special = 0) {
    // The fixture takes the grid over but does not free an earlier one; a test that makes several
    // has to destroy, delete and clear each before the next.
    grid_ = g;
    g->SetSpecialHeightCellMode(special);
    EXPECT_TRUE(g->Create(&Host(), CRect(0, 0, 900, 500), 0));
    return g;
  }

  CScreenBase* screen_ = nullptr;
  OptionReferExWnd* board_ = nullptr;
  COptionReferExGrid* grid_ = nullptr;
  // In order of arrival; tests clear it just before the step they want to look at.
  std::vector<Registration> registrations_;
  // The frame's answer for the strike order: 0 puts the lowest strike on top, 1 the highest.
  LRESULT order_ = 0;
};

// Each tab: its table, the sides it registers and the request flags.
TEST_F(ReferFixture, EachTabShowsItsTableAndRegistersItsSides) {
  struct Case {
    int tab;
    const char* cls;
    int cols;
    int options;
    int flags;
    const char* lowerHeading;  // column 1
  } cases[] = {
      {0, "COptionReferExSiseGrid", 15, 9, 0x301, "总手"},
      {1, "COptionReferExSenseGrid", 15, 9, 0x101, "Theta"},
      {2, "COptionReferExCallSiseGrid", 14, 5, 0x301, "现价"},
      {3, "COptionReferExPutSiseGrid", 14, 4, 0x301, "现价"},
      {4, "COptionReferExCallSenseGrid", 13, 5, 0x301, "现价"},
      {5, "COptionReferExPutSenseGrid", 13, 4, 0x301, "现价"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    Open(c.tab);
    registrations_.clear();
    Show();
    COptionReferExGrid* grid = board_->GetGrid();
    ASSERT_NE(grid, nullptr);
    // Only the tail of the type name is compared, because what the compiler puts before the class
    // name varies.
    EXPECT_STREQ(typeid(*grid).name() + std::strlen(typeid(*grid).name()) - std::strlen(c.cls), c.cls);
    EXPECT_EQ(grid->GetNumberCols(), c.cols);
    EXPECT_EQ(Text(grid, 1, -1), c.lowerHeading);
    // The strikes run from 4100 to 4300 in steps of 50, five rows. The two put tables have four,
    // since the put at 4300 was taken out, and so end at 4250.
    EXPECT_EQ(grid->GetNumberRows(), c.options == 4 ? 4 : 5) << "one row per strike";
    ASSERT_EQ(board_->GetOptionList().GetSize(), c.options);
    ASSERT_FALSE(registrations_.empty());
    EXPECT_EQ(registrations_.back().on, 1);
    EXPECT_EQ(registrations_.back().codes.size(), static_cast<size_t>(c.options));
    for (int f : registrations_.back().flags) EXPECT_EQ(f, c.flags);
    EXPECT_EQ(board_->GetRequestFlags(), c.flags);
    const int s = grid->GetStrikeCol();
    EXPECT_EQ(Text(grid, s, 0), "4100");
    EXPECT_EQ(Text(grid, s, c.options == 4 ? 3 : 4), c.options == 4 ? "4250" : "4300");
  }
  // Switching tab unregisters the shown options first.
  registrations_.clear();
  board_->GetTabCtrl().SetCurSel(1);
  // The test sends the tab's notice itself after setting the selection. The board still shows the
  // loop's last case, the put table, hence four codes unregistered and nine registered.
  board_->SendMessage(WM_TIV_TAB_SELCHANGED, IDC_OPTREFER_TABS, reinterpret_cast<LPARAM>(&board_->GetTabCtrl()));
  ASSERT_EQ(registrations_.size(), 2u);
  EXPECT_EQ(registrations_[0].on, 0);
  EXPECT_EQ(registrations_[0].codes.size(), 4u);
  EXPECT_EQ(registrations_[1].on, 1);
  EXPECT_EQ(registrations_[1].codes.size(), 9u);
  EXPECT_EQ(board_->GetTabIdx(), 1);
  EXPECT_FALSE(board_->IsBusy());
}

TEST_F(ReferFixture, AnEmptyMonthOrExchangeLeavesTheTableEmpty) {
  Open(0);
  registrations_.clear();
  Show("");
  EXPECT_EQ(board_->GetGrid()->GetNumberRows(), 0);
  EXPECT_FALSE(board_->IsSelectionValid());
  board_->SelChangeMonthCombo("", "IF2701", "IF2701", "2701");
  EXPECT_FALSE(board_->IsSelectionValid());
  for (const Registration& r : registrations_) EXPECT_EQ(r.on, 0) << "only the selector's first series unregistered";
  // A month without options is a valid selection with no rows, unlike the empty month and the
  // empty exchange above, which make the selection invalid.
  Show("2712");
  EXPECT_TRUE(board_->IsSelectionValid()) << "a month without options";
  EXPECT_EQ(board_->GetGrid()->GetNumberRows(), 0);
  EXPECT_FALSE(board_->IsBusy());
}

// Two options of one strike share a row; a strike with only a call has an empty put side.
TEST_F(ReferFixture, RowsPerStrikeInEitherOrder) {
  for (LRESULT order : {0, 1}) {
    order_ = order;
    SCOPED_TRACE(order);
    auto* g = MakeGrid(new CTestSiseGrid);
    CPtrArray options;
    g->LoadOptionRows(Options(&options));
    ASSERT_EQ(g->GetNumberRows(), 5);
    // In order 0 strike 4100 is row 0 and 4300 is row 4; order 1 swaps them. Working with top and
    // high keeps the checks below the same for both.
    const long top = order == 0 ? 0 : 4, high = order == 0 ? 4 : 0;
    EXPECT_EQ(Text(g, 7, top), "4100");
    EXPECT_EQ(Text(g, 7, high), "4300");
    EXPECT_EQ(g->SideCode(high, '1'), Code("IO2701-C-4300"));
    EXPECT_EQ(g->SideCode(high, '2'), nullptr);
    EXPECT_EQ(g->SideCode(top, '2'), Code("IO2701-P-4100"));
    // The put colours still run from blue on top to white at the bottom.
    EXPECT_EQ(Back(g, 8, 4), RGB(255, 255, 255));
    // The colour depends on the row's position, not on its strike, so the expected value is the
    // same in both orders.
    EXPECT_EQ(Back(g, 8, 0), optrefer::RowBackColor(0, '2', 5));
    // A click on the empty side does nothing.
    g->OnDClicked(8, high, nullptr, nullptr, 0);
    EXPECT_TRUE(static_cast<CTestSiseGrid*>(g)->orders.empty());
    g->DestroyWindow();
    delete g;
    grid_ = nullptr;
  }
}

// Row numbers count from 0. The last put row is white in a table of 5 as in one of 30, while calls
// are coloured by their distance from the top and stop changing at row 24. Side '0' is neither
// call nor put and stays white.
TEST(ReferColours, ShortTablesEndWhiteAndCallsStopAtRow24) {
  EXPECT_EQ(optrefer::RowBackColor(4, '2', 5), RGB(255, 255, 255)) << "a short table's last put row";
  EXPECT_EQ(optrefer::RowBackColor(0, '2', 30), RGB(153, 176, 206));
  EXPECT_EQ(optrefer::RowBackColor(29, '2', 30), RGB(255, 255, 255));
  EXPECT_EQ(optrefer::RowBackColor(24, '1', 30), RGB(250, 173, 168));
  EXPECT_EQ(optrefer::RowBackColor(40, '1', 50), RGB(250, 173, 168)) << "kept from row 24";
  EXPECT_EQ(optrefer::RowBackColor(3, '0', 5), RGB(255, 255, 255));
}

// The first quote never flashes; the next one does within the view with the alert on; the
// timer's end restores the row colours.
TEST_F(ReferFixture, TheAlertFlashesLaterQuotesOfVisibleRowsOnly) {
  Open(2);
  Show();
  COptionReferExGrid* g = board_->GetGrid();
  char side = '0';
  const long row = g->FindCodeRow(Pad("IO2701-C-4200", 31, '\0').data(), side);
  // Stops here if the code was not found, since a negative row would address the headings in the
  // reads that follow.
  ASSERT_GE(row, 0);
  // Read before the first push, as it is what the cell must return to once the flash is over.
  const COLORREF base = Back(g, 1, row);
  Push(TIV_PUSH_TICK, TickBody("IO2701-C-4200", 120, 100));
  EXPECT_EQ(Back(g, 1, row), base) << "the first quote";
  EXPECT_EQ(Text(g, 1, row), "120.0");
  Push(TIV_PUSH_TICK, TickBody("IO2701-C-4200", 121, 100));
  EXPECT_EQ(Back(g, 1, row), kAlert);
  EXPECT_EQ(g->RowRecord(row)->bCallFlash, 1);
  // Another flash while the timer runs ends with it.
  const long other = row + 1;
  Push(TIV_PUSH_TICK, TickBody("IO2701-C-4250", 50, 40));
  // The push before this one was the row's first quote and could not flash, so this second one
  // starts the flash, while the timer of the other row is already running.
  Push(TIV_PUSH_TICK, TickBody("IO2701-C-4250", 51, 40));
  ASSERT_TRUE(PumpUntil([&] { return Back(g, 1, row) == base; }));
  EXPECT_NE(Back(g, 1, other), kAlert);
  EXPECT_EQ(g->RowRecord(other)->bCallFlash, 0);
  // With the alert off nothing flashes.
  g->SetSiseAlarm(0);
  Push(TIV_PUSH_TICK, TickBody("IO2701-C-4200", 122, 100));
  EXPECT_EQ(Back(g, 1, row), base);
}

// The underlying's quotes move the at-the-money mark and the strip, never a row.
TEST_F(ReferFixture, TheUnderlyingMovesTheMarkAndTheStrip) {
  Open(0);
  Show();
  COptionReferExGrid* g = board_->GetGrid();
  Push(TIV_PUSH_TICK, TickBody("IF2701", 4190, 4100));
  // 4190 lies 10 from strike 4200 and 40 from 4150, so the mark goes to 4200. The later 4290 moves
  // it to 4300.
  EXPECT_EQ(Back(g, 7, g->GetAtmRow()), kAtmBack);
  EXPECT_EQ(Text(g, 7, g->GetAtmRow()), "4200");
  EXPECT_DOUBLE_EQ(board_->GetUnderlyingPrice(), 4190);
  EXPECT_NE(Text(&board_->GetTargetGrid(), 1, 0), "");
  const long first = g->GetAtmRow();
  Push(TIV_PUSH_TICK, TickBody("IF2701", 4290, 4100));
  EXPECT_NE(g->GetAtmRow(), first);
  EXPECT_NE(Back(g, 7, first), kAtmBack) << "the former strike loses the mark";
  // Column 6 holds the call's price; it must stay empty, as no option has been quoted yet.
  for (long r = 0; r < g->GetNumberRows(); ++r) EXPECT_EQ(Text(g, 6, r), "") << r;
  Push(TIV_PUSH_GREEKS, GreeksBody("IO2701-C-4200", 20, 18.5));
  // The strip shows the historical value 18.5 of the greeks record, not the implied 20 sent with
  // it.
  EXPECT_EQ(Text(&board_->GetTargetGrid(), 4, 0), "18.50%");
}

// A double click orders the clicked side at its price, also in special-height mode.
TEST_F(ReferFixture, ADoubleClickOrdersTheClickedSide) {
  for (int special : {0, 1}) {
    SCOPED_TRACE(special);
    auto* g = static_cast<CTestSiseGrid*>(MakeGrid(new CTestSiseGrid, special));
    CPtrArray options;
    g->LoadOptionRows(Options(&options));
    EXPECT_EQ(g->GetRowHeight(0), special ? 28 : 22);
    char side = '0';
    const long row = g->FindCodeRow(Pad("IO2701-P-4200", 31, '\0').data(), side);
    ASSERT_EQ(side, '2');
    // The temporary body lives until the end of this statement, so the grid has to take what it
    // needs during the call.
    g->DrawAutoData(reinterpret_cast<RT_TICK*>(TickBody("IO2701-P-4200", 88, 90).data()));
    g->DrawAutoData(reinterpret_cast<RT_TICK*>(TickBody("IO2701-C-4200", 77, 70).data()));
    g->OnDClicked(10, row, nullptr, nullptr, 0);
    g->OnDClicked(3, row, nullptr, nullptr, 0);
    g->OnDClicked(7, row, nullptr, nullptr, 0);
    // Column 10 lies on the put side, 3 on the call side and 7 is the strike, so three double
    // clicks leave two orders, the put's first.
    ASSERT_EQ(g->orders.size(), 2u) << "the strike column orders nothing";
    EXPECT_EQ(g->orders[0].pCodeTable, Code("IO2701-P-4200"));
    EXPECT_EQ(g->orders[0].nReplaceKind, 4);
    EXPECT_DOUBLE_EQ(g->orders[0].dPrice, 88);
    EXPECT_EQ(g->orders[1].pCodeTable, Code("IO2701-C-4200"));
    EXPECT_DOUBLE_EQ(g->orders[1].dPrice, 77);
    g->DestroyWindow();
    delete g;
    grid_ = nullptr;
  }
}

// A falling change is exported with a leading "-" in the change and the rate columns.
TEST_F(ReferFixture, TheCombinedExportSignsFallingChanges) {
  auto* g = static_cast<CTestSiseGrid*>(MakeGrid(new CTestSiseGrid));
  CPtrArray options;
  g->LoadOptionRows(Options(&options));
  char side = '0';
  const long row = g->FindCodeRow(Pad("IO2701-C-4200", 31, '\0').data(), side);
  g->DrawAutoData(reinterpret_cast<RT_TICK*>(TickBody("IO2701-C-4200", 80, 100, '5').data()));
  g->DrawAutoData(reinterpret_cast<RT_TICK*>(TickBody("IO2701-P-4200", 110, 100, '2').data()));
  CStringArray texts;
  g->ExportTexts(0, 15, row, row + 1, &texts);
  // The end column and end row are exclusive: columns 0 to 14 of a single row give 15 texts.
  ASSERT_EQ(texts.GetSize(), 15);
  // The sides mirror each other around the strike: rate, change and price are columns 4, 5 and 6
  // for the call, while the put has its change in 9 and its rate in 10.
  EXPECT_EQ(std::string(texts[5]), "-20.0");
  EXPECT_EQ(std::string(texts[4]), "-1.50");
  EXPECT_EQ(std::string(texts[6]), "80.0");
  EXPECT_EQ(std::string(texts[9]), "10.0") << "a rising put";
  // The rate was sent as -1.50 for the put too; the rising sign character makes it export without
  // a minus.
  EXPECT_EQ(std::string(texts[10]), "1.50");
}

// The saved layouts: version 2 of the window round trip, version 1 of the screen, and a
// later version refused.
TEST_F(ReferFixture, SavedLayoutsOfEachVersion) {
  Open(3);
  Show();
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    // The inner block ends the archive, which flushes its buffer into the file, before the file is
    // rewound and read.
    board_->Serialize(ar);
  }
  file.SeekToBegin();
  // A fresh board on tab 0, so the 3 found afterwards can only come from the archive.
  Open(0);
  {
    CArchive ar(&file, CArchive::load);
    board_->Serialize(ar);
  }
  EXPECT_EQ(board_->GetTabIdx(), 3);
  EXPECT_EQ(board_->GetSiseAlarmChk(), 1);
  // A window layout of version 1: the group stands for the underlying code.
  CMemFile old;
  {
    CArchive ar(&old, CArchive::store);
    // In order: version, tab, alert, exchange, group and month. The alert is 0 here because the
    // board has it on, so the change shows that it was read.
    ar << 1 << 4 << 0 << CString("CFFEX") << CString("IF2701") << CString("2701");
  }
  old.SeekToBegin();
  {
    CArchive ar(&old, CArchive::load);
    board_->Serialize(ar);
  }
  EXPECT_EQ(board_->GetTabIdx(), 4);
  EXPECT_EQ(board_->GetSiseAlarmChk(), 0);
  // Version 3 raises the archive's exception.
  CMemFile later;
  {
    CArchive ar(&later, CArchive::store);
    ar << 3 << 1 << 1;
  }
  later.SeekToBegin();
  bool thrown = false;
  try {
    CArchive ar(&later, CArchive::load);
    board_->Serialize(ar);
  } catch (CArchiveException* e) {
    thrown = true;
    // MFC throws its exceptions by pointer, and whoever catches one without rethrowing must delete
    // it.
    e->Delete();
  }
  EXPECT_TRUE(thrown);
  EXPECT_EQ(board_->GetTabIdx(), 4) << "nothing of the board restored";
}

// The screen's layout: its block round trip, and a later version refused before the base.
TEST_F(ReferFixture, TheScreenRefusesALaterLayout) {
  CMemFile file;
  {
    COptionReferEx screen;
    screen.GetBoard().SetTabIdx(5);
    screen.GetBoard().SetSiseAlarmChk(1);
    CArchive ar(&file, CArchive::store);
    screen.Serialize(ar);
  }
  file.SeekToBegin();
  {
    // Neither screen gets a window; the layout is stored and restored through the board object
    // alone.
    COptionReferEx screen;
    CArchive ar(&file, CArchive::load);
    screen.Serialize(ar);
    EXPECT_EQ(screen.GetBoard().GetTabIdx(), 5);
    EXPECT_EQ(screen.GetBoard().GetSiseAlarmChk(), 1);
  }
  CMemFile later;
  {
    CArchive ar(&later, CArchive::store);
    ar << 3 << 2 << 4 << 1;
  }
  later.SeekToBegin();
  COptionReferEx screen;
  bool thrown = false;
  try {
    CArchive ar(&later, CArchive::load);
    screen.Serialize(ar);
  } catch (CArchiveException* e) {
    thrown = true;
    e->Delete();
  }
  EXPECT_TRUE(thrown);
  EXPECT_EQ(screen.GetBoard().GetTabIdx(), 0);
}

// Selection from outside: mode 0 selects the option's row, mode 1 ignores the request.
TEST_F(ReferFixture, SelectionFromOutsideByMode) {
  Open(0, 0);
  Show();
  COptionReferExGrid* g = board_->GetGrid();
  EXPECT_EQ(board_->SendMessage(WM_OPT_SELECT_ROW, reinterpret_cast<WPARAM>(Code("IO2701-P-4200"))), 1);
  char side = '0';
  const long row = g->FindCodeRow(Pad("IO2701-P-4200", 31, '\0').data(), side);
  EXPECT_EQ(g->RowRecord(row)->bPutSelected, 1);
  EXPECT_EQ(Back(g, 8, row), RGB(221, 248, 177));
  EXPECT_EQ(g->RowRecord(row)->bCallSelected, 0);
  EXPECT_EQ(board_->SendMessage(WM_OPT_SELECT_ROW, 0), 0);
  Open(0, 1);
  Show();
  // Open deleted the earlier board, so its grid has to be fetched again.
  g = board_->GetGrid();
  // The message still answers 1 in this mode; only the rows show that nothing was selected.
  EXPECT_EQ(board_->SendMessage(WM_OPT_SELECT_ROW, reinterpret_cast<WPARAM>(Code("IO2701-P-4200"))), 1);
  for (long r = 0; r < g->GetNumberRows(); ++r) EXPECT_EQ(g->RowRecord(r)->bPutSelected, 0) << r;
}

// Rounds continue from a given number, so a second run goes on where the first stopped. Round 99,
// the last of the first hundred, carries 4289, 149.5 and 18.99.
class ReferThreadTest : public ReferFixture {
 protected:
  // Rounds of the underlying's quote, a call's quote and its greeks, each round a point,
  // half a point and a hundredth of volatility up from 4190, 100 and 18.
  static std::vector<testframe::PushRecord> Rounds(int first, int count) {
    std::vector<testframe::PushRecord> records;
    for (int r = first; r < first + count; ++r) {
      records.push_back({TIV_PUSH_TICK, TickBody("IF2701", 4190 + r, 4100)});
      records.push_back({TIV_PUSH_TICK, TickBody("IO2701-C-4200", 100 + 0.5 * r, 100)});
      records.push_back({TIV_PUSH_GREEKS, GreeksBody("IO2701-C-4200", 20, 18 + 0.01 * r)});
    }
    return records;
  }
};

// The greeks service's pushes from its own thread while the board paints and is read, then
// while it closes: the last round's prices and volatility stand, and the closed board
// leaves the pusher no receiver.
TEST_F(ReferThreadTest, PushesFromTheGreeksThreadWhileTheBoardPaintsAndCloses) {
  // Made before the board opens, so that the feed is there when the board registers its receiver.
  testframe::CPushFeed feed(testframe::CPushFeed::Head::Greeks, Frame(), WM_TIV_REQUEST_GREEKS);
  Open(2);
  Show();
  ASSERT_EQ(feed.Receivers(), 1);
  COptionReferExGrid* g = board_->GetGrid();
  char side = '0';
  const long row = g->FindCodeRow(Pad("IO2701-C-4200", 31, '\0').data(), side);
  ASSERT_GE(row, 0);
  feed.Start(Rounds(0, 100));
  long atm = -1;
  EXPECT_TRUE(feed.ServeUntil(
      [&] {
        // Forces a full repaint on each turn, so that painting and reading overlap with the pushes
        // instead of following them.
        board_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        atm = g->GetAtmRow();
      },
      [&] {
        // All three values must be those of round 99, so an update lost at the end keeps this
        // false.
        return feed.Ended() && Text(g, 1, row) == "149.5" && board_->GetUnderlyingPrice() == 4289 &&
               Text(&board_->GetTargetGrid(), 4, 0) == "18.99%";
      }))
      << Text(g, 1, row) << " " << board_->GetUnderlyingPrice() << " " << Text(&board_->GetTargetGrid(), 4, 0);
  EXPECT_EQ(feed.Refused(), 0);
  EXPECT_EQ(Text(g, g->GetStrikeCol(), g->GetAtmRow()), "4300");

  feed.Start(Rounds(100, 100));
  const int before = feed.Queued();
  // Sixty records of the three hundred are enough to show that the feed is running, so the board
  // is dropped in mid-stream.
  ASSERT_TRUE(feed.ServeUntil([] {}, [&] { return feed.Queued() >= before + 60; }));
  DropBoard();
  EXPECT_EQ(feed.Receivers(), 0) << "the stopped receiver is out of the table";
  const int queued = feed.Queued();
  // The feed runs to its end without a receiver, which is what gives the unchanged count below its
  // meaning.
  EXPECT_TRUE(feed.ServeUntil([] {}, [&] { return feed.Ended(); }));
  EXPECT_EQ(feed.Queued(), queued) << "nothing reached the closed board's receiver";
}

}  // namespace optrefertest
