// The option rank analysis: the table's rank colours, its hold and release, its rankings by
// quotes, greeks, the snapshot and header clicks, the nearest strike and the export; the
// graph's strike rows, scales, bars and row fit; the main window's requests, registrations,
// settings of each tab and layouts. On a small series of copper options.
#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "basekit/kitdata.h"
#include "basekit/profile.h"
#include "basekit/rtreceiver.h"
#include "codetables.h"
#include "gateway/commdef.h"
#include "gateway/greeksregister.h"
#include "gateway/quoterecords.h"
#include "gateway/rtregister.h"
#include "instruments.h"
#include "odtest.h"
#include "optdesk/rankanalysis.h"
#include "push_feed.h"

namespace ranktest {

using odtest::OptdeskTest;

// Runs the rank analysis on a small invented series of cu2702 options. Load writes and loads the
// code tables and collects the option records, MakeView builds a single view over them, and Tick
// and Greeks hand it records directly, so these tests need no thread. Table grids start held:
// their rows are not drawn until enough quotes or greeks have come or the wait timer ends, so a
// test has to bring that about before it reads texts. The main window's tests go through Open,
// InitialWnd and SelChangeMonthCombo instead, and check the requests and registrations that reach
// the fake frame.
instruments::Instrument Contract(const std::string& code, instruments::Kind kind, double strike) {
  instruments::Instrument in;
  in.exchange = "SHFE";
  in.code = code;
  in.name = code;
  in.kind = kind;
  in.product = kind == instruments::Kind::Future ? "cu" : "cu_o";
  in.productName = in.product;
  in.month = 2702;
  in.multiplier = 5;
  in.tick = kind == instruments::Kind::Future ? 10 : 1;
  in.openDate = 20260101;
  in.expireDate = 20270215;
  in.preSettle = 70000;
  in.upperLimit = 77000;
  in.lowerLimit = 63000;
  in.longMargin = in.shortMargin = 0.1;
  in.maxLimitVolume = 500;
  in.file = "SHFE.csv";
  if (kind != instruments::Kind::Future) {
    in.underlying = in.series = "cu2702";
    in.strike = strike;
  }
  return in;
}

// OptionCode(true, 70000) is "cu2702C70000". The tables and the quotes both take their codes from
// here, so lookups by code agree.
std::string OptionCode(bool call, int strike) { return "cu2702" + std::string(call ? "C" : "P") + std::to_string(strike); }

// Strikes 69000, 70000, 71000, ... for the calls and the puts.
instruments::InstrumentSet Series(int calls, int puts) {
  // Calls and puts count up from the same first strike, so unequal numbers leave the upper strikes
  // one-sided: with three calls and two puts, 71000 has only a call. The future goes in as well,
  // since quotes of the underlying need a record of their own.
  instruments::InstrumentSet set;
  set.exchanges = {{"SHFE", "SHFE"}};
  set.instruments.push_back(Contract("cu2702", instruments::Kind::Future, 0));
  for (int i = 0; i < calls; ++i)
    set.instruments.push_back(Contract(OptionCode(true, 69000 + 1000 * i), instruments::Kind::Call, 69000 + 1000 * i));
  for (int i = 0; i < puts; ++i)
    set.instruments.push_back(Contract(OptionCode(false, 69000 + 1000 * i), instruments::Kind::Put, 69000 + 1000 * i));
  return set;
}

// Fills the field with blanks and copies at most its size, without a terminator. A short text ends
// in blanks; a text longer than the field is cut.
void Text(char* field, size_t size, const std::string& text) {
  std::memset(field, ' ', size);
  std::memcpy(field, text.data(), std::min(size, text.size()));
}

std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

// The defaults describe an unchanged quote at 100, so a test lists only the leading members it
// needs. A negative change goes together with sign '5', while the rate is mostly given without its
// sign.
struct Quote {
  std::string code;
  double price = 100, change = 0, rate = 0;
  char sign = '3';
  double volume = 0, turnover = 0, openInt = 0, prevOpenInt = 0;
};

// The previous settlement is worked back from the price and the change: 200 with a change of -6
// gives 206.00. Everything not set stays blank, except the record pointer, which has to be
// assigned because blanks are no pointer.
std::string TickBody(const Quote& q) {
  std::string body(sizeof(RT_TICK), ' ');
  auto* t = reinterpret_cast<RT_TICK*>(body.data());
  Text(t->szCode, sizeof t->szCode, q.code);
  t->cSign = q.sign;
  Text(t->szChange, sizeof t->szChange, Num(q.change));
  Text(t->szRate, sizeof t->szRate, Num(q.rate));
  Text(t->szPrice, sizeof t->szPrice, Num(q.price));
  Text(t->szPrevSettle, sizeof t->szPrevSettle, Num(q.price - q.change));
  Text(t->szVolume, sizeof t->szVolume, Num(q.volume));
  Text(t->szTurnover, sizeof t->szTurnover, Num(q.turnover));
  Text(t->szOpenInt, sizeof t->szOpenInt, Num(q.openInt));
  Text(t->szPrevOpenInt, sizeof t->szPrevOpenInt, Num(q.prevOpenInt));
  t->pCodeTable = CCodeTableMan::GetCodeRecord(q.code.c_str(), 1);
  return body;
}

// Zero-filled because the values are binary. No code text is written, so the view can tell the
// option only by its record pointer.
std::string GreeksBody(const std::string& code, double iv) {
  std::string body(sizeof(GREEKS_DATA), '\0');
  auto* g = reinterpret_cast<GREEKS_DATA*>(body.data());
  g->values.nLoaded = 1;
  g->values.dIV = iv;
  g->values.dDelta = 0.5;
  g->pCodeTable = CCodeTableMan::GetCodeRecord(code.c_str(), 1);
  return body;
}

// A TR 1110 reply body: the count, then one record per code with its turnover.
std::string SnapshotBody(const std::vector<std::pair<std::string, double>>& rows) {
  char count[8];
  // Five digits with leading zeros, so four rows give "00004"; the string then takes exactly these
  // five bytes, and the first record follows at offset 5.
  std::snprintf(count, sizeof count, "%05d", static_cast<int>(rows.size()));
  std::string body(count, 5);
  for (const auto& [code, turnover] : rows) {
    std::string row(sizeof(TR1110_ROW), ' ');
    auto* r = reinterpret_cast<TR1110_ROW*>(row.data());
    Text(r->szExchange, sizeof r->szExchange, "SHFE");
    Text(r->szCode, sizeof r->szCode, code);
    Text(r->szAmount, sizeof r->szAmount, Num(turnover));
    body += row;
  }
  return body;
}

// kind is the field mask of the request's first entry, or 0 when the request has no entries.
struct Registration {
  int on, count, kind;
};

class RankTest : public OptdeskTest {
 protected:
  void SetUp() override {
    OptdeskTest::SetUp();
    Frame().Answer(WM_TIV_REQUEST_DATA, [this](WPARAM, LPARAM l) -> LRESULT {
      const auto* r = reinterpret_cast<const DATA_REQRECORD*>(l);
      const auto* body = static_cast<const TR1110_INPUT*>(r->pInData);
      // Five raw bytes, including a zero byte at the end, which is why the comparison in the
      // request test appends '\0' to its four digits.
      requests_.push_back({r->hdr.nTrCode, std::string(body->szCount, 5)});
      return 1;
    });
    Frame().Answer(WM_TIV_REQUEST_GREEKS, [this](WPARAM, LPARAM l) -> LRESULT {
      if (l == 0) return 1;
      const auto* r = reinterpret_cast<const GREEKS_REQ*>(l);
      // The entry array is touched only if the count is above 0, as a request may name no codes.
      registrations_.push_back({r->nMode, r->nCount, r->nCount > 0 ? r->pSetInfo[0].nFieldMask : 0});
      return 1;
    });
  }
  // Windows are destroyed before their objects are deleted, and all of them before the base takes
  // down the host window they are children of.
  void TearDown() override {
    for (CWnd* w : owned_) {
      if (w->GetSafeHwnd() != nullptr) w->DestroyWindow();
      delete w;
    }
    owned_.clear();
    OptdeskTest::TearDown();
  }
  void Load(int calls, int puts) {
    instruments::WriteCodeTables(Series(calls, puts), temp_);
    ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1) << CCodeTableMan::GetLoadProblems().GetString();
    // A window object that never gets a window; it serves only for its query, which fills codes_
    // with the month's options. codes_ points into the loaded tables, so a test that resets the
    // tables has to call Load again.
    COptRankAnalysisWnd lister;
    ASSERT_TRUE(lister.GetUseCodeArray(&codes_, "SHFE", "cu2702", "2702"));
  }
  template <class View>
  View* MakeView(int radio, int width = 1000, int height = 600) {
    auto* view = new View;
    // Handed to owned_ before anything can fail, so TearDown frees the view even if a later check
    // stops the test.
    owned_.push_back(view);
    view->SetRadioIdx(radio);
    EXPECT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, width, height), &Host(), 5));
    view->MoveWindow(0, 0, width, height);
    // The codes have to be set before ResetWnd, which builds the rows from them.
    view->SetUseCodeArray(&codes_);
    view->InitialWnd();
    view->ResetWnd();
    view->SetUnderlyingCode("cu2702");
    return view;
  }
  static void Tick(COptRankAnalysisBaseWnd* view, const Quote& q) {
    // The body lives only for the duration of the call, so the view must take its values at once.
    const std::string body = TickBody(q);
    view->DrawSiseData(reinterpret_cast<const RT_TICK*>(body.data()));
  }
  static void Greeks(COptRankAnalysisBaseWnd* view, const std::string& code, double iv) {
    const std::string body = GreeksBody(code, iv);
    view->DrawGreeksData(reinterpret_cast<const GREEKS_DATA*>(body.data()));
  }
  // The strikes of a table grid's rows, top first.
  static std::vector<int> Strikes(COptRankAnalysisTableGrid& grid) {
    // Reads the records by displayed row, so the result is the ranking as the user sees it and not
    // the order of the codes.
    std::vector<int> out;
    for (LONG r = 0; r < grid.GetNumberRows(); ++r) out.push_back(static_cast<int>(grid.RowRecord(r)->values[RANK_STRIKE]));
    return out;
  }
  static COLORREF Back(CUGCtrl& grid, int col, LONG row) {
    CUGCell cell;
    grid.GetCellIndirect(col, row, &cell);
    return cell.GetBackColor();
  }
  static COLORREF TextColour(CUGCtrl& grid, int col, LONG row) {
    CUGCell cell;
    grid.GetCellIndirect(col, row, &cell);
    return cell.GetTextColor();
  }
  // Row -1 is the heading row. Null means that the column carries no sort arrow.
  static CBitmap* HeaderMark(CUGCtrl& grid, int col) {
    CUGCell cell;
    grid.GetCellIndirect(col, -1, &cell);
    return cell.GetBitmap();
  }

  CPtrArray codes_;
  // The transaction number of each request and the raw bytes of its count field.
  std::vector<std::pair<int, std::string>> requests_;
  std::vector<Registration> registrations_;
  // Windows that TearDown destroys and deletes. A test that closes one earlier has to take it out,
  // as Close does.
  std::vector<CWnd*> owned_;
};

// ---- The table --------------------------------------------------------------------------

TEST_F(RankTest, RowsTakeTheColourOfTheirRankPosition) {
  // Puts take their colour counted from the bottom: ten rows use the last ten of 25 positions, so
  // row 0 is position 15 and row 9 is position 24, white. With 30 rows the top row has the first
  // colour. Calls are counted from the top and keep the colour of row 24 from there on.
  struct Case {
    char side;
    int row, rows;
    COLORREF expected;
  } const cases[] = {
      {'2', 0, 10, RGB(229, 235, 243)},  {'2', 9, 10, RGB(255, 255, 255)}, {'2', 0, 30, RGB(153, 176, 206)},
      {'2', 29, 30, RGB(255, 255, 255)}, {'1', 0, 30, RGB(255, 255, 255)}, {'1', 24, 30, RGB(250, 173, 168)},
      {'1', 29, 30, RGB(250, 173, 168)}, {'1', 14, 30, RGB(252, 210, 207)}, {'1', 15, 30, RGB(252, 210, 207)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(COptRankAnalysisTableGrid::RankColor(c.side, c.row, c.rows), c.expected)
        << c.side << " row " << c.row << " of " << c.rows;

  Load(30, 10);
  auto* table = MakeView<COptRankAnalysisTableWnd>(0);
  ASSERT_EQ(table->GetPutGrid().GetNumberRows(), 10);
  EXPECT_EQ(Back(table->GetPutGrid(), 5, 0), RGB(229, 235, 243)) << "the top put row is position 15";
  EXPECT_EQ(Back(table->GetPutGrid(), 5, 9), RGB(255, 255, 255));
  ASSERT_EQ(table->GetCallGrid().GetNumberRows(), 30);
  // The grid is still held, so the colours are in place before a single quote has arrived.
  for (LONG r = 24; r < 30; ++r) EXPECT_EQ(Back(table->GetCallGrid(), 3, r), RGB(250, 173, 168)) << r;
  EXPECT_TRUE(table->GetCallGrid().IsHeld());
  EXPECT_EQ(table->GetCallGrid().QuickGetText(0, 0), nullptr) << "held rows are not drawn";
}

TEST_F(RankTest, AGridIsRankedOnceItsQuotesAreInAndHeaderClicksToggleTheOrder) {
  Load(3, 3);
  auto* table = MakeView<COptRankAnalysisTableWnd>(0);
  COptRankAnalysisTableGrid& calls = table->GetCallGrid();
  Tick(table, {OptionCode(true, 69000), 300, 4.5, 1.5, '2'});
  Tick(table, {OptionCode(true, 70000), 200, -6, 3.0, '5'});
  EXPECT_TRUE(calls.IsHeld());
  // The counter tells how many quotes are still missing: three calls less two quoted leaves 1.
  // Once the grid is released it is -1.
  EXPECT_EQ(table->GetCounter(0), 1);
  Tick(table, {OptionCode(true, 71000), 100, 0.5, 0.5, '2'});
  EXPECT_FALSE(calls.IsHeld());
  EXPECT_EQ(table->GetCounter(0), -1);
  // The falling 70000 counts as -3.0, so 1.5, 0.5, -3.0 puts it last, although its rate without
  // the sign is the largest.
  EXPECT_EQ(Strikes(calls), (std::vector<int>{69000, 71000, 70000})) << "by the signed rate, descending";
  EXPECT_STREQ(calls.QuickGetText(3, 2), "3.00") << "a fall shows without its sign";
  EXPECT_EQ(TextColour(calls, 3, 2), TIV_AFX_DATA::GetData().clrTextDown);
  // Arrows 2 and 3 are the call colour's ascending and descending ones; 1 and 5 are the descending
  // ones of the grey pair and the put colour's pair.
  EXPECT_EQ(HeaderMark(calls, 3), calls.GetArrow(3)) << "the call colour's descending arrow";
  EXPECT_TRUE(table->GetPutGrid().IsHeld()) << "no put quote yet";

  // Column 3 sorted descending: a click sorts it ascending, the next descending again.
  calls.OnTH_LClicked(3, -1, 1, nullptr, nullptr, 0);
  // Ascending by signed rate: -3.0, 0.5, 1.5.
  EXPECT_EQ(Strikes(calls), (std::vector<int>{70000, 71000, 69000}));
  EXPECT_EQ(HeaderMark(calls, 3), calls.GetArrow(2));
  calls.OnTH_LClicked(3, -1, 1, nullptr, nullptr, 0);
  EXPECT_EQ(Strikes(calls), (std::vector<int>{69000, 71000, 70000}));
  // Another column takes the arrow; the first loses it.
  calls.OnTH_LClicked(0, -1, 1, nullptr, nullptr, 0);
  EXPECT_EQ(Strikes(calls), (std::vector<int>{71000, 70000, 69000})) << "a first click sorts descending";
  EXPECT_EQ(HeaderMark(calls, 0), calls.GetArrow(1)) << "the grey pair for the strike column";
  EXPECT_EQ(HeaderMark(calls, 3), nullptr);

  // A later quote changes its row's values, not the order.
  Tick(table, {OptionCode(true, 69000), 50, -250, 80.0, '5'});
  // The table is sorted by strike by now, and row 2 is still 69000; it shows the new rate of 80.00
  // in its old place.
  EXPECT_EQ(Strikes(calls), (std::vector<int>{71000, 70000, 69000}));
  EXPECT_STREQ(calls.QuickGetText(3, 2), "80.00");

  // The puts' quotes release the put grid.
  for (int k : {69000, 70000, 71000}) Tick(table, {OptionCode(false, k), 100, 1, double(k) / 10000, '2'});
  EXPECT_FALSE(table->GetPutGrid().IsHeld());
  // The rate grows with the strike, 6.9, 7.0 and 7.1, so the descending order starts with 71000.
  EXPECT_EQ(Strikes(table->GetPutGrid()), (std::vector<int>{71000, 70000, 69000}));
  EXPECT_EQ(HeaderMark(table->GetPutGrid(), 3), table->GetPutGrid().GetArrow(5)) << "the put colour's pair";
  Shot(table, "rank-table-sorted");
}

TEST_F(RankTest, ATurnoverRankingWaitsForTheSnapshot) {
  Load(3, 0);
  auto* table = MakeView<COptRankAnalysisTableWnd>(2);
  COptRankAnalysisTableGrid& calls = table->GetCallGrid();
  for (int k : {69000, 70000, 71000}) Tick(table, {OptionCode(true, k), 100, 1, 1, '2'});
  EXPECT_FALSE(calls.IsHeld()) << "drawn once the quotes are in";
  // Compares the record pointers with the call list, which shows that the rows are still in their
  // loading order.
  for (LONG r = 0; r < 3; ++r) EXPECT_EQ(calls.RowRecord(r), table->GetCalls()[r]) << "not sorted";
  // The snapshot's order differs both from the strikes and from the expected ranking, and its last
  // code belongs to no row and must be passed over.
  const std::string body = SnapshotBody({{OptionCode(true, 70000), 9000}, {OptionCode(true, 69000), 500},
                                         {OptionCode(true, 71000), 12000}, {"zn2702", 99999}});
  table->InsertRefSiseData(reinterpret_cast<const BYTE*>(body.data()), static_cast<long>(body.size()));
  // By turnover: 12000, 9000, 500.
  EXPECT_EQ(Strikes(calls), (std::vector<int>{71000, 70000, 69000}));
  EXPECT_STREQ(calls.QuickGetText(5, 0), "12,000");
  // A reply shorter than its count is read as far as it goes.
  const std::string cut = body.substr(0, 5 + sizeof(TR1110_ROW) + 10);
  // The count still says four, but only the first record is complete and ten bytes of the second
  // follow. That record repeats the 9000 of strike 70000, so the ranking has to stay the same.
  table->InsertRefSiseData(reinterpret_cast<const BYTE*>(cut.data()), static_cast<long>(cut.size()));
  EXPECT_EQ(Strikes(calls), (std::vector<int>{71000, 70000, 69000}));
}

TEST_F(RankTest, AnImpliedVolatilityRankingIsReleasedByGreeksOrTheTimerOnly) {
  Load(2, 2);
  auto* table = MakeView<COptRankAnalysisTableWnd>(3);
  for (bool call : {true, false})
    for (int k : {69000, 70000}) Tick(table, {OptionCode(call, k), 100, 1, 1, '2'});
  // All four quotes are in, which would release a ranking by rate; this measure waits for the
  // greeks instead.
  EXPECT_TRUE(table->GetCallGrid().IsHeld());
  EXPECT_TRUE(table->GetPutGrid().IsHeld());
  Greeks(table, OptionCode(true, 69000), 18);
  Greeks(table, OptionCode(true, 70000), 25);
  // Two greeks complete the calls. The puts have had none and stay held, so the two sides are
  // counted apart.
  EXPECT_FALSE(table->GetCallGrid().IsHeld());
  EXPECT_EQ(Strikes(table->GetCallGrid()), (std::vector<int>{70000, 69000}));
  EXPECT_STREQ(table->GetCallGrid().QuickGetText(6, 0), "25.00");
  EXPECT_TRUE(table->GetPutGrid().IsHeld());
  // Called directly instead of waiting for the real timer, which keeps the test quick and
  // independent of its length.
  table->OnWaitTimer();
  EXPECT_FALSE(table->GetPutGrid().IsHeld());
  EXPECT_STREQ(table->GetPutGrid().QuickGetText(1, 0), "100") << "its quotes drawn";
}

TEST_F(RankTest, TheWaitsEndReleasesEveryHeldGrid) {
  {
    SCOPED_TRACE("a put that never gets a quote");
    Load(2, 2);
    auto* table = MakeView<COptRankAnalysisTableWnd>(0);
    for (int k : {69000, 70000}) Tick(table, {OptionCode(true, k), 100, 1, 1, '2'});
    Tick(table, {OptionCode(false, 69000), 100, 1, 1, '2'});
    for (bool call : {true, false})
      for (int k : {69000, 70000}) Greeks(table, OptionCode(call, k), 20);
    // Greeks have come for all four options, but the rate ranking counts quotes, and the put at
    // 70000 has none.
    EXPECT_TRUE(table->GetPutGrid().IsHeld());
    table->OnWaitTimer();
    EXPECT_FALSE(table->GetPutGrid().IsHeld());
    // The end of the wait still ranks by the chosen measure, column 3, even though one put has no
    // value.
    EXPECT_EQ(table->GetPutGrid().GetRankColumn(), 3);
  }
  {
    SCOPED_TRACE("a series without calls");
    // The second part needs another series, so the loaded tables are dropped before Load fills
    // them again.
    CCodeTableMan::ResetCodeTableOnMemory();
    Load(0, 3);
    auto* table = MakeView<COptRankAnalysisTableWnd>(0);
    for (int k : {69000, 70000, 71000}) Tick(table, {OptionCode(false, k), 100, 1, double(k) / 10000, '2'});
    EXPECT_TRUE(table->GetPutGrid().IsHeld()) << "the completion check never reaches the puts";
    table->OnWaitTimer();
    EXPECT_FALSE(table->GetPutGrid().IsHeld());
    EXPECT_EQ(Strikes(table->GetPutGrid()), (std::vector<int>{71000, 70000, 69000}));
  }
}

TEST_F(RankTest, AnUnderlyingQuoteMarksTheNearestStrikeInBothGrids) {
  Load(3, 3);
  auto* table = MakeView<COptRankAnalysisTableWnd>(6);
  // Ends the wait first, so that both grids are released before the mark is set.
  table->OnWaitTimer();
  Tick(table, {"cu2702", 70400, 0, 0, '3'});
  for (COptRankAnalysisTableGrid* grid : {&table->GetCallGrid(), &table->GetPutGrid()}) {
    const LONG marked = grid->GetMarkedRow();
    ASSERT_GE(marked, 0);
    // 70400 is 400 away from 70000 and 600 from 71000. The mark is looked up by strike because the
    // two grids may show it in different rows.
    EXPECT_EQ(grid->RowRecord(marked)->values[RANK_STRIKE], 70000);
    EXPECT_EQ(TextColour(*grid, 0, marked), RGB(223, 2, 2));
    EXPECT_EQ(Back(*grid, 0, marked), RGB(255, 233, 208));
  }
  // The underlying's quote must not count as a quote of an option, or it would shorten the wait
  // for the options' own.
  for (const CPtrArray* list : {&table->GetCalls(), &table->GetPuts()})
    for (INT_PTR i = 0; i < list->GetSize(); ++i) EXPECT_EQ(static_cast<RankRowRecord*>(list->GetAt(i))->bQuote, 0);
  // A later quote moves the mark; the old row gets its rank colour back.
  const LONG before = table->GetCallGrid().GetMarkedRow();
  Tick(table, {"cu2702", 68000, 0, 0, '3'});
  // 68000 lies below the whole series, so the mark goes to its nearest end, strike 69000.
  EXPECT_NE(table->GetCallGrid().GetMarkedRow(), before);
  EXPECT_EQ(Back(table->GetCallGrid(), 0, before), COptRankAnalysisTableGrid::RankColor('1', before, 3));
}

TEST_F(RankTest, TheExportWritesAMinusBeforeAFallingChangeAndRate) {
  Load(2, 0);
  auto* table = MakeView<COptRankAnalysisTableWnd>(6);
  Tick(table, {OptionCode(true, 69000), 120, -15, 11.11, '5'});
  Tick(table, {OptionCode(true, 70000), 80, 5, 6.67, '2'});
  COptRankAnalysisTableGrid& calls = table->GetCallGrid();
  ASSERT_EQ(Strikes(calls), (std::vector<int>{70000, 69000}));
  // Row 1 is the falling option. Its rate came as 11.11 without a sign, so the minus in the export
  // of column 3 is taken from the sign character.
  EXPECT_EQ(std::string(calls.ExportText(2, 1)), "-15");
  EXPECT_EQ(std::string(calls.ExportText(3, 1)), "-11.11");
  EXPECT_EQ(std::string(calls.ExportText(1, 1)), "120");
  EXPECT_EQ(std::string(calls.ExportText(2, 0)), "5");
  EXPECT_EQ(std::string(calls.ExportText(3, 0)), "6.67");
  EXPECT_EQ(std::string(calls.ExportText(3, -1)), "涨跌率");
  // The array the spreadsheet gets: the heading row, then the rows.
  COleSafeArray array;
  // Two option rows and the heading make three rows, by four columns. The array is created by the
  // caller and has to match the range passed below.
  DWORD dims[2] = {3, 4};
  array.Create(VT_VARIANT, 2, dims);
  // Both ends are exclusive: columns 0 to 3 and rows -1 to 1. Array row 0 is therefore the
  // heading, and grid row r lands in array row r + 1.
  calls.MakeExcel_Data(nullptr, 0, 4, -1, 2, array);
  auto element = [&](LONG r, LONG c) {
    LONG at[2] = {r, c};
    VARIANT v;
    ::VariantInit(&v);
    array.GetElement(at, &v);
    const std::string text = v.vt == VT_BSTR ? std::string(CString(v.bstrVal)) : std::string();
    ::VariantClear(&v);
    return text;
  };
  EXPECT_EQ(element(0, 3), "涨跌率");
  EXPECT_EQ(element(2, 3), "-11.11");
  EXPECT_EQ(element(1, 2), "5");
  CString code;
  EXPECT_EQ(calls.GetFullCode(7, 1, code), CCodeTableMan::GetCodeRecord(OptionCode(true, 69000).c_str(), 1));
  EXPECT_EQ(std::string(code), OptionCode(true, 69000));
}

// ---- The graph --------------------------------------------------------------------------

TEST_F(RankTest, TheGraphHasOneRowPerStrikeInTheFramesOrder) {
  Load(3, 2);
  for (int order : {0, 1}) {
    auto* graph = new COptRankAnalysisGraphWnd;
    owned_.push_back(graph);
    // Set before the window is created and the rows are built; 0 puts 69000 on top and 1 puts
    // 71000 there.
    graph->SetStrikeOrder(order);
    ASSERT_TRUE(graph->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &Host(), 6));
    graph->SetUseCodeArray(&codes_);
    graph->ResetWnd();
    ASSERT_EQ(graph->GetGrid().GetNumberRows(), 3);
    const double top = graph->GetGrid().RowStrike(0)->dStrike;
    EXPECT_EQ(top, order == 1 ? 71000 : 69000) << "order " << order;
    // With three strikes 70000 is the middle row in either order, and it has both a call and a
    // put.
    const RankStrikeRecord* shared = graph->GetGrid().RowStrike(order == 1 ? 1 : 1);
    EXPECT_NE(shared->pCall, nullptr);
    EXPECT_NE(shared->pPut, nullptr);
    EXPECT_EQ(graph->GetGrid().RowStrike(order == 1 ? 0 : 2)->pPut, nullptr) << "the 71000 strike has no put";
  }
  // A third option of a strike on a side it holds replaces that side.
  CODE_TABLE other = *CCodeTableMan::GetCodeRecord(OptionCode(true, 70000).c_str(), 1);
  // A copy of the call at 70000 under another code: same strike, same side. It is added last to
  // the list, so it meets a side that is already taken.
  std::strcpy(other.szCode, "cu2702C70000X");
  CPtrArray list;
  list.Append(codes_);
  list.Add(&other);
  auto* graph = static_cast<COptRankAnalysisGraphWnd*>(owned_.back());
  graph->SetJongInfoArray(&list, const_cast<CPtrArray*>(&graph->GetStrikes()));
  char side = 0;
  // The search fills in the side as well, '1' for a call. The replaced code is no longer found and
  // gives null, so a late quote for it would reach no bar.
  EXPECT_EQ(graph->FindJongInfoArrayIdx("cu2702C70000X", &side, nullptr)->pCall, &other);
  EXPECT_EQ(side, '1');
  EXPECT_EQ(graph->FindJongInfoArrayIdx(OptionCode(true, 70000).c_str(), nullptr, nullptr), nullptr);
  CString code;
  EXPECT_EQ(graph->GetGrid().GetFullCode(1, 0, code), nullptr) << "the strike column names nothing";
}

TEST_F(RankTest, TheIvScaleIgnoresValuesUpToOneHundredthAndDrawsThemOnePixel) {
  Load(4, 0);
  auto* graph = MakeView<COptRankAnalysisGraphWnd>(3, 600, 400);
  Greeks(graph, OptionCode(true, 69000), 0);
  Greeks(graph, OptionCode(true, 70000), 0.01);
  Greeks(graph, OptionCode(true, 71000), 20);
  Greeks(graph, OptionCode(true, 72000), 30);
  // The scale depends on all the values, so it is checked only after a redraw of the whole grid.
  graph->ReDrawGridAll();
  COptRankAnalysisGraphGrid& grid = graph->GetGrid();
  // 0 and 0.01 are left out of the range; taken in, they would pull the minimum to 0.
  EXPECT_EQ(grid.GetRange(0).dMin, 20);
  EXPECT_EQ(grid.GetRange(0).dMax, 30);
  EXPECT_EQ(grid.GetBarType().GetScaleMode(), 1);
  const BAR_GRAPH_DATA* zero = grid.RowBar(0, 0);
  ASSERT_NE(zero, nullptr);
  EXPECT_EQ(zero->nDirection, 1) << "the call bar grows leftwards";
  EXPECT_EQ(grid.GetBarType().BarLength(*zero, 200), 1);
  // In a cell of 200 pixels the smallest counted value, 20, gets a tenth, 20 pixels, and the
  // largest, 30, the full 200. The ignored values keep a single pixel, so they still differ from a
  // missing bar.
  EXPECT_EQ(grid.GetBarType().BarLength(*grid.RowBar(2, 0), 200), 20) << "the minimum takes a tenth";
  EXPECT_EQ(grid.GetBarType().BarLength(*grid.RowBar(3, 0), 200), 200);
  // ExportText takes the column first and then the row, whereas RowBar takes the row first.
  EXPECT_EQ(std::string(grid.ExportText(0, 3)), "30.00");
}

TEST_F(RankTest, ANegativeRateIsALightBlueBarInTheFallColour) {
  Load(2, 2);
  auto* graph = MakeView<COptRankAnalysisGraphWnd>(0, 600, 300);
  Tick(graph, {OptionCode(true, 69000), 100, -5, -2.5, '5'});
  Tick(graph, {OptionCode(false, 69000), 100, 5, 4.0, '2'});
  graph->ReDrawGridAll();
  COptRankAnalysisGraphGrid& grid = graph->GetGrid();
  EXPECT_EQ(grid.GetBarType().GetTextColorMode(), 1) << "a sign-coloured measure";
  // The cells drawn into a bitmap: the call's bar from the right edge, the put's from the left.
  for (int col : {0, 2}) {
    CUGCell cell;
    grid.GetCellIndirect(col, 0, &cell);
    CClientDC screen(&grid);
    // A new memory context holds only a one-pixel monochrome bitmap, so a bitmap compatible with
    // the screen is selected to get real colours to read.
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, 200, 24);
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.SelectObject(&TIV_AFX_DATA::GetData().fontNormal);
    RECT rc{0, 0, 200, 24};
    grid.GetBarType().OnDraw(&dc, &rc, col, 0, &cell, 0, 0);
    // Ten pixels inside the edge from which each bar grows: x 190 for the call, which grows
    // leftwards, and x 10 for the put.
    const COLORREF bar = dc.GetPixel(col == 0 ? 190 : 10, 12);
    // The old bitmap goes back before the new one is destroyed, since a bitmap must not be deleted
    // while it is selected.
    dc.SelectObject(old);
    EXPECT_EQ(bar, col == 0 ? RGB(200, 228, 249) : RGB(254, 212, 213)) << "column " << col;
  }
  // The bar keeps its value below its reference; this relation, not the length, marks the fall.
  EXPECT_LT(grid.RowBar(0, 0)->dValue, grid.RowBar(0, 0)->dReference);
  Shot(graph, "rank-graph");
}

TEST_F(RankTest, RowsFillTheGridHeightOrScroll) {
  struct Case {
    int strikes, height, row, first, second;
    int scroll;
  } const cases[] = {
      {18, 500, 25, 25, 25, 0},  // b 25, r 0
      {18, 503, 25, 26, 26, 0},  // r 3: both headings and the first row one more
      {30, 500, 15, 0, 0, 16},   // b 15: rows keep their heights, a scroll bar
  };
  // Two headings are shared in with the strikes: 18 strikes make 20 lines, and 500 / 20 is 25 with
  // nothing left. At 503 the remainder 3 goes one pixel each to the two headings and row 0. 30
  // strikes make 32 lines of 15, which is too low, so the grid scrolls instead.
  for (const Case& c : cases) {
    CCodeTableMan::ResetCodeTableOnMemory();
    Load(c.strikes, 0);
    auto* graph = MakeView<COptRankAnalysisGraphWnd>(1, 600, 600);
    COptRankAnalysisGraphGrid& grid = graph->GetGrid();
    grid.FitRows(c.height);
    EXPECT_EQ(grid.GetVS_Width(), c.scroll) << c.strikes << " in " << c.height;
    // With a scroll bar the rows keep their own heights, so there is no sum to compare.
    if (c.scroll != 0) continue;
    EXPECT_EQ(grid.GetTH_RowHeight(-2), c.first);
    EXPECT_EQ(grid.GetTH_RowHeight(-1), c.second);
    int total = grid.GetTH_RowHeight(-2) + grid.GetTH_RowHeight(-1);
    for (LONG r = 0; r < grid.GetNumberRows(); ++r) total += grid.GetRowHeight(r);
    // The heights add up to the full height, so no strip stays empty below the last row.
    EXPECT_EQ(total, c.height);
    EXPECT_EQ(grid.GetRowHeight(0), c.height == 503 ? 26 : 25);
    EXPECT_EQ(grid.GetRowHeight(1), 25);
  }
}

TEST_F(RankTest, TheNearestStrikeOfATieIsTheFirstRow) {
  Load(3, 3);
  for (int order : {0, 1}) {
    auto* graph = new COptRankAnalysisGraphWnd;
    owned_.push_back(graph);
    graph->SetStrikeOrder(order);
    ASSERT_TRUE(graph->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &Host(), 6));
    graph->SetUseCodeArray(&codes_);
    graph->ResetWnd();
    graph->SetUnderlyingCode("cu2702");
    Tick(graph, {"cu2702", 69500, 0, 0, '3'});
    const LONG marked = graph->GetGrid().GetMarkedRow();
    // 69500 is 500 from both 69000 and 70000. The rows are searched from the top, so the ascending
    // order finds 69000 first and the descending one 70000.
    EXPECT_EQ(graph->GetGrid().RowStrike(marked)->dStrike, order == 0 ? 69000 : 70000) << "order " << order;
    EXPECT_EQ(TextColour(graph->GetGrid(), 1, marked), RGB(223, 2, 2));
  }
}

// ---- The main window --------------------------------------------------------------------

class RankWindowTest : public RankTest {
 protected:
  // The tab is set before the window exists. InitialWnd is left to the test, because its argument
  // matters: 0 brings back the stored selection, as the test of the tabs' sections shows.
  COptRankAnalysisWnd* Open(int tab) {
    auto* main = new COptRankAnalysisWnd;
    owned_.push_back(main);
    main->SetTabIdx(tab);
    EXPECT_TRUE(main->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 1000, 640), &Host(),
                             IDC_RANK_MAIN));
    return main;
  }
  // Works only for a window that came from Open and is still in owned_. It is taken out there
  // before the delete, otherwise TearDown would touch a deleted object.
  void Close(COptRankAnalysisWnd* main) {
    main->DestroyWindow();
    owned_.erase(std::find(owned_.begin(), owned_.end(), main));
    delete main;
  }
};

TEST_F(RankWindowTest, AMonthWithoutOptionsRequestsNothing) {
  Load(3, 3);
  COptRankAnalysisWnd* main = Open(0);
  main->InitialWnd(1);
  // InitialWnd makes requests of its own, so the records are cleared to see those of the next
  // choice alone.
  requests_.clear();
  registrations_.clear();
  main->SelChangeMonthCombo("SHFE", "cu2702", "", "2712");
  EXPECT_TRUE(requests_.empty());
  ASSERT_EQ(registrations_.size(), 1u) << "only the bar's first choice unregistered";
  EXPECT_EQ(registrations_[0].on, 0);
  EXPECT_TRUE(main->GetCodes().IsEmpty());
  registrations_.clear();
  main->SelChangeMonthCombo("SHFE", "cu2702", "", "2712");
  EXPECT_TRUE(registrations_.empty()) << "nothing registered, nothing to unregister";
  main->SelChangeMonthCombo("SHFE", "cu2702", "", "2702");
  ASSERT_EQ(requests_.size(), 1u);
  EXPECT_EQ(requests_[0].first, 1110);
  // Three calls and three puts: one request asks for all six, with the count as four digits and a
  // zero byte.
  EXPECT_EQ(requests_[0].second, std::string("0006", 4) + '\0');
  ASSERT_EQ(registrations_.size(), 1u);
  EXPECT_EQ(registrations_[0].on, 1);
  EXPECT_EQ(registrations_[0].count, 6);
  EXPECT_EQ(registrations_[0].kind, RANK_REGISTER_TABLE);
}

TEST_F(RankWindowTest, ATabChangeUnregistersWithTheOldKindAndRegistersWithTheNew) {
  Load(3, 3);
  COptRankAnalysisWnd* main = Open(0);
  main->InitialWnd(1);
  main->SelChangeMonthCombo("SHFE", "cu2702", "", "2702");
  registrations_.clear();
  main->GetTab().SetCurSel(1);
  // The test sends the tab's notice itself, since it sets the selection by program.
  main->SendMessage(WM_TIV_TAB_SELCHANGED, IDC_RANK_TAB, reinterpret_cast<LPARAM>(&main->GetTab()));
  ASSERT_NE(dynamic_cast<COptRankAnalysisGraphWnd*>(main->GetView()), nullptr);
  // The order matters: the codes have to be unregistered with the mask they were registered with
  // before the new view's mask replaces it.
  ASSERT_EQ(registrations_.size(), 2u);
  EXPECT_EQ(registrations_[0].on, 0);
  EXPECT_EQ(registrations_[0].kind, RANK_REGISTER_TABLE);
  EXPECT_EQ(registrations_[1].on, 1);
  EXPECT_EQ(registrations_[1].kind, RANK_REGISTER_GRAPH);
  EXPECT_EQ(static_cast<COptRankAnalysisGraphWnd*>(main->GetView())->GetGrid().GetNumberRows(), 3);
  // The menu letter's tab: 'A' the table, 'B' the graph, any other the table.
  for (const auto& [letter, tab] : std::vector<std::pair<char, int>>{{'A', 0}, {'B', 1}, {'C', 0}, {'@', 0}}) {
    // The letter's distance from 'A' is the index: '@' gives -1 and 'C' gives 2, and both fall
    // back to tab 0.
    main->SetTabIdx(letter - 'A');
    EXPECT_EQ(main->GetTabIdx(), tab) << letter;
  }
}

TEST_F(RankWindowTest, EachTabKeepsItsSelectionInItsOwnSection) {
  Load(3, 3);
  COptRankAnalysisWnd* main = Open(1);
  main->InitialWnd(1);
  main->SelChangeMonthCombo("SHFE", "cu2702", "", "2702");
  static_cast<COptRankAnalysisGraphWnd*>(main->GetView())->OnRadioChange(IDC_RANK_RADIO0 + 4);
  Close(main);
  const char* file = ".\\SysFiles\\User\\launcher.ini";
  // Tab 1 writes to section 1781. Section 1780, that of tab 0, must stay without an underlying, so
  // the tabs do not overwrite each other.
  EXPECT_EQ(Key(file, "1781", "ExchangeCode"), "SHFE");
  EXPECT_EQ(Key(file, "1781", "Underlying"), "cu2702");
  EXPECT_EQ(Key(file, "1781", "ExpireMonth"), "2702");
  EXPECT_EQ(Key(file, "1781", "RadioIdx"), "4");
  EXPECT_EQ(Key(file, "1780", "Underlying"), "");

  main = Open(1);
  // No month is chosen here: the month, the measure, the six codes and the registration all have
  // to come from the stored section.
  main->InitialWnd(0);
  EXPECT_EQ(std::string(main->GetMonth()), "2702");
  EXPECT_EQ(main->GetView()->GetRadioIdx(), 4);
  EXPECT_EQ(main->GetCodes().GetSize(), 6);
  EXPECT_EQ(main->GetRegisterKind(), RANK_REGISTER_GRAPH);
}

TEST_F(RankWindowTest, LayoutsOfOtherVersions) {
  Load(3, 3);
  COptRankAnalysisWnd* main = Open(0);
  main->InitialWnd(1);
  main->SelChangeMonthCombo("SHFE", "cu2702", "", "2702");
  auto* table = static_cast<COptRankAnalysisTableWnd*>(main->GetView());
  table->OnRadioChange(IDC_RANK_RADIO0 + 5);
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    main->Serialize(ar);
  }
  // Version 1 restores the tab, the selection, the measure and the splitter.
  COptRankAnalysisWnd* other = Open(1);
  // The reading window starts on tab 1 while the layout was stored on tab 0, so the tab and the
  // type of the view must both change.
  file.SeekToBegin();
  {
    CArchive ar(&file, CArchive::load);
    other->Serialize(ar);
  }
  EXPECT_EQ(other->GetTabIdx(), 0);
  EXPECT_EQ(std::string(other->GetUnderlying()), "cu2702");
  EXPECT_EQ(std::string(other->GetMonth()), "2702");
  EXPECT_EQ(other->GetStoredRadioIdx(), 5);
  ASSERT_NE(dynamic_cast<COptRankAnalysisTableWnd*>(other->GetView()), nullptr);
  EXPECT_GE(static_cast<COptRankAnalysisTableWnd*>(other->GetView())->GetSavedSplitterPos(), 0);

  // Version 0 changes neither tab nor selection; version 2 is refused.
  auto layout = [](int32_t version) {
    // On the heap because a CMemFile cannot be copied out of the lambda; the caller deletes it.
    // The fixed-width integers keep the stored size independent of the compiler's int.
    auto* f = new CMemFile;
    {
      CArchive ar(f, CArchive::store);
      // Each value differs from what the main window holds, tab 1 against 0 and "m2709" against
      // "cu2702", so a wrongly restored one would show.
      ar << version << int32_t{1} << CString("DCE") << CString("m2709") << CString("2709") << int32_t{3};
    }
    f->SeekToBegin();
    return f;
  };
  CMemFile* zero = layout(0);
  {
    CArchive ar(zero, CArchive::load);
    main->Serialize(ar);
  }
  delete zero;
  EXPECT_EQ(main->GetTabIdx(), 0);
  EXPECT_EQ(std::string(main->GetUnderlying()), "cu2702");
  EXPECT_NE(main->GetView(), nullptr) << "the view of the tab is rebuilt";
  CMemFile* two = layout(2);
  bool refused = false;
  try {
    CArchive ar(two, CArchive::load);
    main->Serialize(ar);
  } catch (CArchiveException* e) {
    // The cause is checked as well, so that a read error, for example at the end of the file, does
    // not pass for a refused version.
    refused = e->m_cause == CArchiveException::badSchema;
    e->Delete();
  }
  delete two;
  EXPECT_TRUE(refused);
  EXPECT_EQ(main->GetTabIdx(), 0);
  EXPECT_EQ(std::string(main->GetMonth()), "2702");
}

TEST_F(RankWindowTest, BatchesFromTheReceiverThreadReachTheView) {
  Load(2, 2);
  COptRankAnalysisWnd* main = Open(0);
  main->InitialWnd(1);
  main->SelChangeMonthCombo("SHFE", "cu2702", "", "2702");
  ASSERT_NE(main->GetThread(), nullptr);
  std::vector<std::string> bodies;
  // k / 1000 is an integer division: strikes 69000 and 70000 get the prices 169 and 170. The
  // vector keeps the bodies alive to the end of the test, because each push only points at its
  // body.
  for (bool call : {true, false})
    for (int k : {69000, 70000}) bodies.push_back(TickBody({OptionCode(call, k), 100 + k / 1000, 1, 1, '2'}));
  for (std::string& body : bodies) {
    GREEKS_PUSH push{TIV_PUSH_TICK, reinterpret_cast<BYTE*>(body.data()), 0};
    ASSERT_EQ(main->GetThread()->RcvAutoUpdateData(basekit::kGreeksPushHeadLen + static_cast<LONG>(body.size()),
                                                   reinterpret_cast<BYTE*>(&push)),
              1);
  }
  auto* table = static_cast<COptRankAnalysisTableWnd*>(main->GetView());
  // The batches come through another thread, so messages are pumped until both grids are released;
  // at 5 ms a round the loop ends after about ten seconds at the latest.
  for (int i = 0; i < 2000 && (table->GetCallGrid().IsHeld() || table->GetPutGrid().IsHeld()); ++i) {
    Pump();
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
  EXPECT_FALSE(table->GetCallGrid().IsHeld());
  EXPECT_FALSE(table->GetPutGrid().IsHeld());
  EXPECT_STREQ(table->GetPutGrid().QuickGetText(1, 0), "170");
  // A reply of another transaction or with an error is not the snapshot.
  std::string reply(sizeof(DATA_RCVHEADER), '\0');
  // The reply is a header without a body. It is refused for its error, then for its transaction
  // number, and accepted once both are right.
  auto* head = reinterpret_cast<DATA_RCVHEADER*>(reply.data());
  head->nTrCode = 1110;
  head->nResult = 1;
  EXPECT_EQ(main->SendMessage(WM_TIV_RCV_DATA, 0, reinterpret_cast<LPARAM>(reply.data())), 0);
  head->nResult = 0;
  head->nTrCode = 1130;
  EXPECT_EQ(main->SendMessage(WM_TIV_RCV_DATA, 0, reinterpret_cast<LPARAM>(reply.data())), 0);
  head->nTrCode = 1110;
  EXPECT_EQ(main->SendMessage(WM_TIV_RCV_DATA, 0, reinterpret_cast<LPARAM>(reply.data())), 1);
  Shot(main, "rank-table");
}

// The rounds count down to 0, so the last one carries the undiminished prices. With 50 rounds the
// put at 70000 starts at 145.5 and ends at 170.
class RankWindowThreadTest : public RankWindowTest {
 protected:
  // Rounds of quotes of the four options, each round half a point up; the last is the
  // quote of BatchesFromTheReceiverThreadReachTheView.
  static std::vector<testframe::PushRecord> Rounds(int rounds) {
    std::vector<testframe::PushRecord> records;
    for (int r = rounds - 1; r >= 0; --r)
      for (bool call : {true, false})
        for (int k : {69000, 70000})
          records.push_back({TIV_PUSH_TICK, TickBody({OptionCode(call, k), 100 + k / 1000 - 0.5 * r, 1, 1, '2'})});
    return records;
  }
};

// The greeks service's pushes from its own thread while the table paints and is read,
// then while the window closes: the last round ranks as one batch does, and the closed
// window leaves the pusher no receiver.
TEST_F(RankWindowThreadTest, PushesFromTheGreeksThreadWhileTheTablePaintsAndCloses) {
  // Made before the window opens, so that the feed is there when the month's choice registers the
  // receiver.
  testframe::CPushFeed feed(testframe::CPushFeed::Head::Greeks, Frame(), WM_TIV_REQUEST_GREEKS);
  Load(2, 2);
  COptRankAnalysisWnd* main = Open(0);
  main->InitialWnd(1);
  main->SelChangeMonthCombo("SHFE", "cu2702", "", "2702");
  ASSERT_EQ(feed.Receivers(), 1);
  auto* table = static_cast<COptRankAnalysisTableWnd*>(main->GetView());
  feed.Start(Rounds(50));
  EXPECT_TRUE(feed.ServeUntil([&] { main->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN); },
                              [&] {
                                // The order of the conditions matters: a held grid gives a null
                                // text, from which no std::string may be built, so the held checks
                                // have to come first.
                                return feed.Ended() && !table->GetCallGrid().IsHeld() && !table->GetPutGrid().IsHeld() &&
                                       std::string(table->GetPutGrid().QuickGetText(1, 0)) == "170";
                              }))
      << table->GetPutGrid().QuickGetText(1, 0);
  EXPECT_EQ(feed.Refused(), 0);

  feed.Start(Rounds(100));
  const int before = feed.Queued();
  // A hundred rounds are 400 records; after 60 of them the feed is still at work when the window
  // closes.
  ASSERT_TRUE(feed.ServeUntil([] {}, [&] { return feed.Queued() >= before + 60; }));
  Close(main);
  EXPECT_EQ(feed.Receivers(), 0) << "the stopped receiver is out of the table";
  // Taken after the close, so the comparison at the end counts only what was queued for a window
  // that no longer exists.
  const int queued = feed.Queued();
  EXPECT_TRUE(feed.ServeUntil([] {}, [&] { return feed.Ended(); }));
  EXPECT_EQ(feed.Queued(), queued) << "nothing reached the closed window's receiver";
}

}  // namespace ranktest
