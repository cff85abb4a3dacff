// The data grid base: writers, registration records and the real-time path.
#include <algorithm>
#include <cstring>

#include "basekit/kitdata.h"
#include "basekit/rtreceiver.h"
#include "qvtest.h"

namespace qvtest {
namespace {

// Records what reaches the drawing slot; asks for quotes in its registrations.
class CRecordingGrid : public CDataInfoBaseGrid {
 public:
  std::vector<std::pair<int, unsigned>> drawn;  // date, time
  int GetHokaSiseUpdateFlag(char*) override { return 1; }
  void UpdateSiseCTP(RT_TICK* t) override {
    drawn.emplace_back(std::atoi(std::string(t->szDate, 8).c_str()),
                       static_cast<unsigned>(std::atoll(std::string(t->szTime, 10).c_str())));
  }
};

class DataGridTest : public QuoteviewsTest {
 protected:
  void SetUp() override {
    QuoteviewsTest::SetUp();
    LoadStandard();
  }
  void TearDown() override {
    if (grid_.GetSafeHwnd()) grid_.DestroyWindow();
    QuoteviewsTest::TearDown();
  }
  void Make(int autoUpdate, int forward = 1) {
    ASSERT_EQ(grid_.CreateEx(&Host(), CRect(0, 0, 300, 120), 100, autoUpdate, forward), 1);
    grid_.SetNumberCols(2);
    grid_.SetNumberRows(2);
  }
  std::string Text() { return grid_.QuickGetText(0, 0); }
  COLORREF Colour() { return grid_.QuickGetTextColor(0, 0); }
  static RT_PUSH Item(RT_TICK& t, int kind = TIV_PUSH_TICK, int flag = 0) {
    return RT_PUSH{1, 0, flag, kind, reinterpret_cast<BYTE*>(&t), static_cast<LONG>(sizeof t)};
  }

  CRecordingGrid grid_;
};

TEST_F(DataGridTest, WritersFormatAndColour) {
  Make(0);
  grid_.SetNowCode(const_cast<char*>("cu2702"));  // price decimals 0
  const TIV_AFX_DATA& k = TIV_AFX_DATA::GetData();
  const COLORREF steady = k.clrTextSteady, up = k.clrTextUp, down = k.clrTextDown;
  struct Case {
    const char* name;
    std::function<void(CDataInfoBaseGrid&)> write;
    const char* text;
    COLORREF colour;  // CLR_INVALID: not checked
  } cases[] = {
      {"time read as ten digits", [](CDataInfoBaseGrid& g) { g.WriteTime(0, 0, 930150000); }, "09:30:15", CLR_INVALID},
      {"short time value", [](CDataInfoBaseGrid& g) { g.WriteTime(0, 0, 93015); }, "00:00:09", CLR_INVALID},
      {"ratio with price equal to change", [](CDataInfoBaseGrid& g) { g.WriteDungrakRatio(0, 0, 500, 500, 0); },
       "0.00", steady},
      {"the same with the unit", [](CDataInfoBaseGrid& g) { g.WriteDungrakRatio(0, 0, 500, 500, 1); }, "0.00%",
       steady},
      {"ratio of a fall", [](CDataInfoBaseGrid& g) { g.WriteDungrakRatio(0, 0, 9500, -500, 0); }, "5.00", down},
      {"volume below the million step", [](CDataInfoBaseGrid& g) { g.WriteManVol(0, 0, 99999999UL); },
       "100,000千", steady},
      {"volume at the hundred million step", [](CDataInfoBaseGrid& g) { g.WriteManVol(0, 0, 100000000UL); },
       "100百万", steady},
      {"money just below the hundred million step", [](CDataInfoBaseGrid& g) { g.WriteMoney(0, 0, 99999, false); },
       "99,999千", CLR_INVALID},
      {"money at the hundred million step", [](CDataInfoBaseGrid& g) { g.WriteMoney(0, 0, 100000, false); },
       "100百万", CLR_INVALID},
      {"money at the ten billion step", [](CDataInfoBaseGrid& g) { g.WriteMoney(0, 0, 10000000, true); },
       "100亿元", CLR_INVALID},
      {"text price against an empty previous", [](CDataInfoBaseGrid& g) {
         g.WritePrice(0, 0, const_cast<char*>("   70500"), 8, 0, CString());
       }, "70,500", steady},
      {"text price above the previous", [](CDataInfoBaseGrid& g) {
         g.WritePrice(0, 0, const_cast<char*>("70500"), 5, 0, CString("70000"));
       }, "70,500", up},
      {"text price equal to the previous", [](CDataInfoBaseGrid& g) {
         g.WritePrice(0, 0, const_cast<char*>("70500 "), 6, 0, CString(" 70500"));
       }, "70,500", steady},
      {"text price with a fall mark", [](CDataInfoBaseGrid& g) {
         g.WritePrice(0, 0, const_cast<char*>("70500"), 5, '5', CString("60000"));
       }, "70,500", down},
      {"text price without a value", [](CDataInfoBaseGrid& g) {
         g.WritePrice(0, 0, const_cast<char*>("F"), 1, '2', CString());
       }, "-", steady},
      {"price scaled by the power", [](CDataInfoBaseGrid& g) { g.WritePrice(0, 0, 123456, -1, 2); }, "1,234.56",
       down},
      {"change with the symbol's decimals", [](CDataInfoBaseGrid& g) { g.WriteDebi(0, 0, -35); }, "35", down},
      {"long date", [](CDataInfoBaseGrid& g) { g.WriteDate(0, 0, 20261216, 1); }, "2026/12/16", CLR_INVALID},
      {"short date", [](CDataInfoBaseGrid& g) { g.WriteDate(0, 0, 20261216, 0); }, "26/12/16", CLR_INVALID},
      {"change with its ratio", [](CDataInfoBaseGrid& g) { g.WriteAllDebi(0, 0, 10500, 500, '2'); }, "500 ( 5.00%)",
       up},
      {"ratio to the previous value", [](CDataInfoBaseGrid& g) { g.WritePrevRatio(0, 0, 150, 100); }, "150.00%", up},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.write(grid_);
    EXPECT_EQ(Text(), c.text);
    if (c.colour != CLR_INVALID) {
      EXPECT_EQ(Colour(), c.colour);
    }
  }
}

TEST_F(DataGridTest, PercentTextRoundsPadsAndKeepsTheSign) {
  struct Case {
    double value;
    int width, decimals;
    const char* text;
  } cases[] = {
      {5, 2, 2, " ( 5.00%)"},       {12.346, 2, 2, " (12.35%)"}, {-0.25, 2, 2, " (- 0.25%)"},
      {-1.5, 3, 1, " ( -1.5%)"},    {3.5, 0, 0, " (4%)"},        {-0.004, 1, 2, " (0.00%)"},
      {0.125, 1, 2, " (0.13%)"},    {-0.125, 1, 2, " (-0.13%)"},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(CDataInfoBaseGrid::ConvDoubleToPercentString(c.value, c.width, c.decimals), c.text)
        << c.value << " " << c.width << " " << c.decimals;
}

TEST_F(DataGridTest, RegistrationRecordsOfOneSymbol) {
  Make(1);
  ASSERT_NE(grid_.GetRcvThread(), nullptr);
  grid_.SiseHokaAutoUpdateOFF();  // nothing registered yet
  EXPECT_TRUE(Frame().registrations.empty());

  EXPECT_EQ(grid_.SiseHokaAutoUpdateON(const_cast<char*>("nosuchcode")), 0);
  EXPECT_EQ(grid_.GetNowCode(), nullptr);
  EXPECT_TRUE(Frame().registrations.empty());
  EXPECT_EQ(grid_.SiseHokaAutoUpdateON(const_cast<char*>("")), 0);

  ASSERT_EQ(grid_.SiseHokaAutoUpdateON(const_cast<char*>("cu2702")), 1);
  ASSERT_EQ(Frame().registrations.size(), 1u);
  const Registration& on = Frame().registrations[0];
  EXPECT_EQ(on.receiver, static_cast<CIFAutoCommRcv*>(grid_.GetRcvThread()));
  EXPECT_EQ(on.lead1, 1);
  EXPECT_EQ(on.lead2, 0);
  EXPECT_EQ(on.leadChar, 'N');
  EXPECT_EQ(on.mode, 1);
  ASSERT_EQ(on.count, 1);
  char code[31] = "cu2702";  // the rest NUL
  EXPECT_EQ(std::memcmp(on.entries[0].szCode, code, 31), 0);
  EXPECT_EQ(std::string(on.entries[0].szExchange, 9), std::string(9, ' '));
  EXPECT_EQ(on.entries[0].cCodeKind, '4');
  EXPECT_EQ(on.entries[0].nFieldMask, 1);
  EXPECT_EQ(grid_.GetRegisteredCode(), Code("cu2702"));

  // Another symbol: the first goes out with its exchange, kind blank.
  grid_.SetAutoUpdateSet(const_cast<char*>("cu2703"));
  ASSERT_EQ(Frame().registrations.size(), 3u);
  const Registration& off = Frame().registrations[1];
  EXPECT_EQ(off.mode, 0);
  EXPECT_EQ(std::memcmp(off.entries[0].szCode, code, 31), 0);
  EXPECT_EQ(std::string(off.entries[0].szExchange, 9), "SHFE     ");
  EXPECT_EQ(off.entries[0].cCodeKind, ' ');
  EXPECT_EQ(Frame().RegisteredCount("cu2702"), 0);
  EXPECT_EQ(Frame().RegisteredCount("cu2703"), 1);

  // Without a thread the grid registers for nobody (wParam 0).
  CRecordingGrid plain;
  ASSERT_EQ(plain.CreateEx(&Host(), CRect(0, 0, 10, 10), 101, 0), 1);
  plain.SiseHokaAutoUpdateON(const_cast<char*>("IF2701"));
  EXPECT_EQ(Frame().registrations.back().receiver, nullptr);
  plain.DestroyWindow();

  grid_.DestroyWindow();  // unregisters
  EXPECT_EQ(Frame().RegisteredCount("cu2703"), 0);
}

TEST_F(DataGridTest, RealTimeRecordsPassTheDateAndTimeFilter) {
  Make(0);
  grid_.SetNowCode(const_cast<char*>("cu2702"));
  RT_TICK first = Tick("cu2702", 20261216, 930150000);
  RT_TICK same = Tick("cu2702", 20261216, 930150000);
  RT_TICK earlier = Tick("cu2702", 20261216, 930140000);
  RT_TICK nextDay = Tick("cu2702", 20261217, 210000000);
  RT_TICK other = Tick("cu2703", 20261217, 230000000);
  RT_TICK firstAfterReg = Tick("cu2702", 20261217, 210000500);
  RT_TICK flagged = Tick("cu2702", 20261217, 220000000);
  RT_TICK cut = Tick("cu2702", 20261217, 230000000);
  RT_PUSH shortBody = Item(cut);
  shortBody.nBodyLen = static_cast<LONG>(sizeof cut) - 1;
  struct Step {
    const char* name;
    RT_PUSH item;
    int drawn;
  } steps[] = {
      {"first record", Item(first), 1},
      {"same date and time", Item(same), 1},
      {"earlier time, same date", Item(earlier), 0},
      {"next date, any time", Item(nextDay), 1},
      {"another symbol", Item(other), 0},
      {"first quote after a registration", Item(firstAfterReg, TIV_PUSH_FIRST_TICK), 1},
      {"flag word set", Item(flagged, TIV_PUSH_TICK, 1), 0},
      {"order book", Item(flagged, TIV_PUSH_HOKA), 0},
      {"a body shorter than a quote", shortBody, 0},
  };
  for (Step& s : steps) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(grid_.OnNotifyAutoData(basekit::kRtPushHeadLen, reinterpret_cast<char*>(&s.item)), s.drawn);
  }
  ASSERT_EQ(grid_.drawn.size(), 4u);
  EXPECT_EQ(grid_.drawn.back(), std::make_pair(20261217, 210000500u));
  grid_.SetRealHold(1);
  RT_TICK later = Tick("cu2702", 20261218, 1);
  RT_PUSH held = Item(later);
  EXPECT_EQ(grid_.OnNotifyAutoData(basekit::kRtPushHeadLen, reinterpret_cast<char*>(&held)), 0);
}

TEST_F(DataGridTest, ThreadBatchIsDrawnInTheGridsOrder) {
  for (int forward : {1, 0}) {
    SCOPED_TRACE(forward);
    CRecordingGrid grid;
    ASSERT_EQ(grid.CreateEx(&Host(), CRect(0, 0, 10, 10), 102, 1, forward), 1);
    ASSERT_EQ(grid.SiseHokaAutoUpdateON(const_cast<char*>("cu2702")), 1);
    CCurPriceUpdateRcvThread* rcv = grid.GetRcvThread();
    rcv->SetSuspendMode(0);  // one batch
    RT_TICK t[3] = {Tick("cu2702", 20261216, 1), Tick("cu2702", 20261216, 2), Tick("cu2702", 20261216, 3)};
    for (RT_TICK& x : t) PushQuote(rcv, TIV_PUSH_TICK, &x, sizeof x);
    rcv->SetSuspendMode(1);
    ASSERT_TRUE(PumpUntil([&] { return !grid.drawn.empty() && grid.drawn.back().second == 3; }));
    Pump();
    // Oldest first draws each; newest first draws the newest and drops the older ones.
    EXPECT_EQ(grid.drawn.size(), forward ? 3u : 1u);
    grid.DestroyWindow();
  }
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

class DataGridThreadTest : public DataGridTest {};

// Quotes pushed from another thread while the grid draws each batch the worker announces
// and the caller reads what was drawn: every one is drawn once, oldest first, the last one last.
TEST_F(DataGridThreadTest, QuotesPushedFromAnotherThreadAreDrawnInOrderToTheLast) {
  CRecordingGrid grid;
  ASSERT_EQ(grid.CreateEx(&Host(), CRect(0, 0, 10, 10), 103, 1, 1), 1);
  ASSERT_EQ(grid.SiseHokaAutoUpdateON(const_cast<char*>("cu2702")), 1);
  constexpr unsigned kCount = 300;
  std::vector<RT_TICK> ticks;
  for (unsigned i = 1; i <= kCount; ++i) ticks.push_back(Tick("cu2702", 20261216, 1000000000u + i));
  size_t seen = 0;
  {
    Pusher pusher(grid.GetRcvThread(), ticks);
    EXPECT_TRUE(ReadWhilePushing(
        pusher, [&] { seen = std::max(seen, grid.drawn.size()); },
        [&] { return !grid.drawn.empty() && grid.drawn.back().second == 1000000000u + kCount; }));
    EXPECT_EQ(pusher.Refused(), 0);
  }
  EXPECT_GT(seen, 0u);
  ASSERT_EQ(grid.drawn.size(), size_t(kCount));
  for (unsigned i = 0; i < kCount; ++i) EXPECT_EQ(grid.drawn[i].second, 1000000001u + i);
  grid.DestroyWindow();
}

}  // namespace
}  // namespace qvtest
