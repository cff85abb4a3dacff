// The option information chart pane: bar keys, new bars and gap filling within trading
// sessions, the night-market sessions, the volatility records and option pricing of the
// replies, live ticks, the settings keys and archive, symbols and their series, the check
// and series order and the controls' layout.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "basekit/profile.h"
#include "codetables.h"
#include "gateway/rtregister.h"
#include "dock.h"
#include "gateway/commdef.h"
#include "gateway/quoterecords.h"
#include "greeks/pricing.h"
#include "instruments.h"
#include "miniplot/miniplot.h"
#include "odtest.h"
#include "optdesk/optioninfo.h"
#include "push_feed.h"
#include "widgetplus/buttons.h"

namespace chartpanetest {

using odtest::OptdeskTest;
namespace fs = std::filesystem;

// A kind of pane for the tests: boxes "IV|Delta|期货", option values computed; an option gets
// its price series (index 0), an IV and a delta series, and the first option a derived
// average of the prices.
class CTestPane : public COptionInfoRightWnd {
 public:
  // The members are set here, before Open calls Create, so the window is created with its box
  // count and alignment already known. alignRight 0 puts the controls after the boxes instead of
  // at the right edge.
  explicit CTestPane(int boxes = 3, int alignRight = 1) {
    m_nCheckCount = boxes;
    m_bComputeOptionValues = 1;
    m_bShowLineOption = 1;
    m_bAlignRight = alignRight;
    m_bKeepOneTicked = 1;
  }
  // One string holds the labels of all boxes, split by '|'. The text has three labels, so it fits
  // the default of three boxes.
  void GetCheckLabels(CString* labels) override { *labels = "IV|Delta|期货"; }
  // Adds one series of a symbol; the base class decides when and for which data index. The szCode
  // copies leave out the terminator and count on a new item starting with a zeroed szCode. The
  // average is added after the first price series and only while none exists, so a second option
  // adds no second average.
  ChartItem* AddSeriesItem(CODE_TABLE* p, int dataIndex) override {
    auto* item = new ChartItem;
    item->pCode = p;
    std::memcpy(item->szCode, p->szCode, ::strnlen(p->szCode, sizeof p->szCode));
    item->nDataIndex = item->nGroup = dataIndex;
    item->strName = p->szCode;
    item->clr = GetSeriesColor(dataIndex);
    item->bOverlaid = overlaid;
    m_arrItems.Add(item);
    if (dataIndex == 0 && Average() == nullptr) {
      average = new ChartItem;
      average->pCode = p;
      std::memcpy(average->szCode, "AVG", 3);
      average->bDerived = 1;
      average->strName = "avg";
      m_arrItems.Add(average);
    }
    return item;
  }
  // Picks the value the chart draws: index 1 gives the IV, index 2 the delta, and the rest, such
  // as prices (0) and the futures (3), the plain value.
  void SetPointValue(ChartPoint* p, CODE_TABLE*, int dataIndex) override {
    p->dPlot = dataIndex == 1 ? p->dIV : dataIndex == 2 ? p->dDelta : p->dValue;
  }
  // The average while it is one of the items (a reload deletes them all).
  ChartItem* Average() {
    // Compares addresses without reading through the old pointer, because a reload may already
    // have deleted the item. Clearing the pointer when it isn't found lets AddSeriesItem make a
    // new average.
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i)
      if (m_arrItems[i] == average) return average;
    return average = nullptr;
  }
  // Rebuilds the average from nothing on each call. It is a plain copy of the first price series
  // found, not a mean. The item itself is skipped because it lies in the same array, and each
  // point is copied with new so that the two series don't share point pointers.
  void RecalculateValues(int) override {
    if (Average() == nullptr) return;
    average->ClearPoints();
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
      auto* item = static_cast<ChartItem*>(m_arrItems[i]);
      if (item == average || item->nDataIndex != 0 || item->bDerived) continue;
      for (INT_PTR k = 0; k < item->points.GetSize(); ++k) average->points.Add(new ChartPoint(*static_cast<ChartPoint*>(item->points[k])));
      break;
    }
  }
  // Copied into the items as they are made, so a test must set it before it adds a symbol; items
  // already there keep their old value.
  int overlaid = 0;
  // Points to an item held by m_arrItems and may be stale after a reload; go through Average()
  // instead of reading it directly.
  ChartItem* average = nullptr;
  using COptionInfoRightWnd::m_arrItems;
};

// One request the pane sent to the frame: the transaction code and a copy of the body's bytes, so
// a test can check fields by offset after the pane's buffer is gone.
struct Request {
  int tr;
  std::string body;
};

// The frame's answers record what the pane asks for, and the tests play the server by calling
// Reply with hand-made records. Nothing is answered by itself, so a test sees each step of a load
// before it sends the next reply.
class ChartPaneTest : public OptdeskTest {
 protected:
  void SetUp() override {
    OptdeskTest::SetUp();
    // The code tables are written to the temporary folder and loaded into memory first, since
    // Code() in the tests looks the symbols up there.
    instruments::WriteCodeTables(instruments::LoadInstrumentSet(instruments::DefaultDataDir()), temp_);
    ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1) << CCodeTableMan::GetLoadProblems().GetString();
    fs::create_directories(temp_ + "/SysFiles/Default");
    // The list is copied because one test rewrites its Count, Code0 and Logging keys; the copy
    // under dist_ keeps its contents.
    fs::copy_file(dist_ + "/SysFiles/Default/NightMarketStockList.tbl", temp_ + "/SysFiles/Default/NightMarketStockList.tbl");
    // The tests' "today". Whether a history reply contains 20261230 decides if the pane goes on to
    // ask for the current price with TR 1110.
    Frame().lTradingDate = 20261230;
    Frame().Answer(WM_TIV_REQUEST_DATA, [this](WPARAM, LPARAM l) -> LRESULT {
      const auto* r = reinterpret_cast<const DATA_REQRECORD*>(l);
      const int tr = r->hdr.nTrCode;
      // The body is a bare pointer, so its length is chosen by transaction code. It must reach the
      // last field the tests read: for 1123 that is the minute interval at offset 48, four
      // characters, hence 52.
      const size_t size = tr == 1123 ? 52 : tr == 1140 ? 45 : 5;
      requests_.push_back({tr, std::string(static_cast<const char*>(r->pInData), size)});
      return 1;
    });
    // Keeps registrations as "+code" and removals as "-code", in the order they arrive. A zero
    // lParam carries no request to read and is answered at once.
    Frame().Answer(WM_TIV_REGISTER_REALTIME, [this](WPARAM, LPARAM l) -> LRESULT {
      if (l == 0) return 1;
      const auto* r = reinterpret_cast<const AUTOUPDATE_REQUEST*>(l);
      for (int i = 0; i < r->nCount; ++i)
        registrations_.push_back((r->nMode == 1 ? "+" : "-") + std::string(r->pSetInfo[i].szCode));
      return 1;
    });
    // A volatility period of 20 is what makes the history request ask for 270 days (20 + 250), and
    // it sets the limit of 21 records in the test of the volatility records.
    Frame().Answer(WM_TIV_GET_VOLATILITY_PERIOD, [](WPARAM, LPARAM) -> LRESULT { return 20; });
    // The screen number 7001 is also the section name under which the pane's settings appear in
    // launcher.ini.
    screen_ = new CScreenBase(7001);
    ASSERT_TRUE(screen_->CreateScreen(&Host(), CRect(0, 0, 900, 500)));
    Frame().ownerScreenClass = RUNTIME_CLASS(CScreenBase);
  }
  void TearDown() override {
    // The pane goes first: it is a child window of the screen, so destroying the screen would take
    // the pane's window away before Close could end it in the normal order.
    Close();
    if (screen_ != nullptr && ::IsWindow(screen_->GetSafeHwnd())) screen_->DestroyWindow();
    screen_ = nullptr;
    OptdeskTest::TearDown();
  }
  // Replaces pane_ without closing the pane it pointed to, so a test that opens another pane must
  // call Close before.
  CTestPane* Open(int boxes = 3, int alignRight = 1, int cx = 800, int cy = 500) {
    pane_ = new CTestPane(boxes, alignRight);
    EXPECT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, cx, cy), screen_, 3003));
    return pane_;
  }
  // Destroys the window, then deletes the object, and does nothing without a pane, so TearDown may
  // call it after a test has closed its own. Closing is also what the settings test relies on to
  // get the pane's settings written to the file.
  void Close() {
    if (pane_ == nullptr) return;
    if (pane_->GetSafeHwnd() != nullptr) pane_->DestroyWindow();
    delete pane_;
    pane_ = nullptr;
  }
  std::string Settings() const { return File("SysFiles/User/launcher.ini"); }

  // Gives exactly n characters: longer text is cut, shorter text filled with blanks. The records
  // have fixed columns, so one character more or less would shift all fields after it.
  static std::string Pad(const std::string& s, size_t n) {
    std::string out = s.substr(0, n);
    out.resize(n, ' ');
    return out;
  }
  // Right-aligned with leading blanks, so Num(905.5, 16) is ten blanks and "905.50". Text wider
  // than n loses its last characters.
  static std::string Num(double v, size_t n, int decimals = 2) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%*.*f", static_cast<int>(n), decimals, v);
    return std::string(buf).substr(0, n);
  }
  // Fills with zeros on the left: Dig(20261229, 9) gives "020261229". A number with more than n
  // digits is not cut and would push the following fields out of place, so callers must pass a
  // width that fits.
  static std::string Dig(long long v, size_t n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%0*lld", static_cast<int>(n), v);
    return buf;
  }
  // A reply as the main frame hands it: the head, then the body.
  LRESULT Reply(int tr, const std::string& body, int result = 0) {
    // The head starts zeroed, so its unset fields are 0 and the message is empty. wParam counts
    // the body without the head. SendMessage returns after the pane has handled the record, so a
    // local buffer is enough and any follow-up request is already in requests_ on return.
    std::string record(sizeof(DATA_RCVHEADER), '\0');
    auto* head = reinterpret_cast<DATA_RCVHEADER*>(record.data());
    head->nResult = result;
    head->nTrCode = tr;
    if (result != 0) std::strcpy(head->szMessage, "no such symbol");
    record += body;
    return pane_->SendMessage(WM_TIV_RCV_DATA, body.size(), reinterpret_cast<LPARAM>(record.data()));
  }
  // The time is HHMMSS, the bar's start. Bars multiplies it by 10000 to get the ten digits of the
  // record: 93000 becomes "0930000000".
  struct Bar {
    int date, time;
    double price;
  };
  // A TR 1123 body: a 56-character head, then 168 characters a bar, newest bar first as in the
  // tests' lists. The same date and time go into both date and time pairs of a row. The reference
  // mark '1' tells the underlying's reference bars from the bars that are drawn. The "3" and
  // "0001" are fixed, also when a test replies to a daily request.
  static std::string Bars(const char* exchange, const char* code, const std::vector<Bar>& bars, char reference = '0') {
    std::string head = Pad(exchange, 8) + Pad(code, 31) + reference + "3" + "0001" + std::string(7, ' ') + Dig(bars.size(), 4);
    for (const Bar& b : bars) {
      std::string row(168, ' ');
      row.replace(8, 8, Dig(b.date, 8));
      row.replace(16, 10, Dig(b.time * 10000LL, 10));
      row.replace(28, 8, Dig(b.date, 8));
      row.replace(36, 10, Dig(b.time * 10000LL, 10));
      row.replace(96, 16, Num(b.price, 16));
      head += row;
    }
    return head;
  }
  struct Day {
    int date;
    double close, prev;
  };
  // A TR 1140 body: a 45-character head with the number of days, then 83 characters a day, newest
  // first. Here the exchange takes 9 characters, not the 8 of a bar reply. In the tests' data each
  // day's prev equals the close of the next older day.
  static std::string History(const char* exchange, const char* code, const std::vector<Day>& days) {
    std::string body = Pad(exchange, 9) + Pad(code, 31) + Dig(days.size(), 5);
    for (const Day& d : days) body += Dig(d.date, 9) + Num(d.close, 17) + Num(d.prev, 17) + std::string(40, ' ');
    return body;
  }
  // A TR 1110 body with one row: the count "00001", then 358 characters of which only exchange,
  // code and price are filled.
  static std::string Quote(const char* exchange, const char* code, double price) {
    std::string row(358, ' ');
    row.replace(0, 9, Pad(exchange, 9));
    row.replace(9, 31, Pad(code, 31));
    row.replace(40, 16, Num(price, 16));
    return "00001" + row;
  }
  // A live tick's body.
  static std::vector<char> Tick(CODE_TABLE* p, int date, long long time10, double price, int tradeDate = 0) {
    // The fields not set stay blank, as in the other records. time10 is HHMMSSffff, so 2359300000
    // is 23:59:30. The calendar date goes to szHead and the trading date to szDate; they differ
    // for night ticks, and a tradeDate of 0 means they are the same. The record carries the code
    // table pointer itself, so it is good only while the tables stay loaded.
    std::vector<char> body(sizeof(RT_TICK), ' ');
    auto* t = reinterpret_cast<RT_TICK*>(body.data());
    std::memcpy(t->szHead, Dig(date, 8).data(), 8);
    std::memcpy(t->szTime, Dig(time10, 10).data(), 10);
    std::memset(t->szCode, 0, sizeof t->szCode);
    std::memcpy(t->szCode, p->szCode, ::strnlen(p->szCode, 31));
    std::memcpy(t->szPrice, Num(price, 16).data(), 16);
    t->pCodeTable = p;
    std::memcpy(t->szDate, Dig(tradeDate != 0 ? tradeDate : date, 8).data(), 8);
    return body;
  }
  // Bar times in the item's own order, index 0 being the newest.
  static std::vector<double> Times(const ChartItem& item) {
    std::vector<double> out;
    for (INT_PTR i = 0; i < item.points.GetSize(); ++i) out.push_back(static_cast<ChartPoint*>(item.points[i])->dTime);
    return out;
  }
  const ChartItem* Series(CODE_TABLE* p, int dataIndex) const {
    for (INT_PTR i = 0; i < pane_->GetItems().GetSize(); ++i) {
      auto* item = static_cast<const ChartItem*>(pane_->GetItems()[i]);
      // The derived item is left out because it has the same symbol and data index 0 as the price
      // series and could be taken for it.
      if (item->pCode == p && item->nDataIndex == dataIndex && !item->bDerived) return item;
    }
    return nullptr;
  }
  // A control's notice as the control sends it.
  void Notify(UINT id, WORD code) {
    // Sends the notice alone and does not change the control. A test must first set the box or the
    // combo selection, then call this.
    pane_->SendMessage(WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(pane_->GetControl(id)->GetSafeHwnd()));
  }
  std::vector<int> Trs() const {
    std::vector<int> out;
    for (const Request& r : requests_) out.push_back(r.tr);
    return out;
  }
  // An item of the pane with minute bars of a symbol, newest first.
  ChartItem* ItemWithBars(CODE_TABLE* p, int date, std::vector<int> times) {
    // Puts bars straight into the pane without a request or reply. Call SetPeriod first, since
    // SetPointX builds each key from the current period. Price and value are 100, far from the
    // prices of the ticks, so a bar filled from the last one can be told from one that took the
    // tick's price.
    auto* item = new ChartItem;
    item->pCode = p;
    std::memcpy(item->szCode, p->szCode, ::strnlen(p->szCode, 31));
    for (int t : times) {
      auto* point = new ChartPoint;
      point->dDate = date;
      point->dTime = t;
      point->dPrice = point->dValue = 100;
      pane_->SetPointX(point);
      item->points.Add(point);
    }
    pane_->m_arrItems.Add(item);
    return item;
  }

  CScreenBase* screen_ = nullptr;
  CTestPane* pane_ = nullptr;
  // Requests in the order sent; tests clear it to look at one step alone. TearDown does not empty
  // it, as each test gets a fixture of its own.
  std::vector<Request> requests_;
  std::vector<std::string> registrations_;
};

// ---- Keys, bars and sessions ------------------------------------------------------------

TEST_F(ChartPaneTest, PointKeysLabelMinuteBarsByTheirEnd) {
  Open();
  struct Case {
    int period, minute;
    double date, time, key;
  };
  // A minute bar at 93000 with interval 1 gets the key time 093100. Past midnight the clock wraps
  // but the date stays: 23:58 plus 5 minutes gives 00:03 on 20261230, and 23:30 plus 60 gives
  // 00:30. A daily bar (period 4) keeps its own time.
  for (const Case& c : {Case{3, 1, 20261230, 93000, 20261230093100.0}, Case{3, 5, 20261230, 235800, 20261230000300.0},
                        Case{3, 60, 20261230, 233000, 20261230003000.0}, Case{4, 1, 20261230, 90000, 20261230090000.0}}) {
    pane_->SetPeriod(c.period, c.minute);
    ChartPoint p;
    p.dDate = c.date;
    p.dTime = c.time;
    pane_->SetPointX(&p);
    EXPECT_DOUBLE_EQ(p.dKey, c.key) << c.period << " " << c.minute << " " << c.time;
  }
}

TEST_F(ChartPaneTest, NewBarByMinuteDayAndExactBoundary) {
  Open();
  CODE_TABLE* cu = Code("cu2702");
  pane_->SetPeriod(3, 1);
  ChartItem* item = ItemWithBars(cu, 20261230, {93000});
  struct Case {
    long long time10;
    int tradeDate, expected;
  };
  // The 93000 bar covers the time up to and including 09:31:00.0000. One ten-thousandth later,
  // 931000001, starts a new bar. The last case is inside the minute, yet its trading date is the
  // next day, which alone makes a new bar.
  for (const Case& c : {Case{930590000, 20261230, 0}, Case{931000000, 20261230, 0}, Case{931000001, 20261230, 1},
                        Case{931010000, 20261230, 1}, Case{930100000, 20261231, 1}}) {
    const auto tick = Tick(cu, 20261230, c.time10, 70000, c.tradeDate);
    EXPECT_EQ(pane_->IsNewBar(item, tick.data()), c.expected) << c.time10;
  }
  pane_->SetPeriod(4, 1);
  // With daily bars the time of day doesn't count: 14:00 on the same date stays in the bar, and
  // the next date opens one.
  EXPECT_EQ(pane_->IsNewBar(item, Tick(cu, 20261230, 1400000000, 1).data()), 0);
  EXPECT_EQ(pane_->IsNewBar(item, Tick(cu, 20261231, 900000000, 1).data()), 1);
  // A night tick already carries the next trading date: it updates that day's bar.
  ChartItem* day = ItemWithBars(cu, 20261231, {0});
  EXPECT_EQ(pane_->IsNewBar(day, Tick(cu, 20261230, 2200000000LL, 1, 20261231).data()), 0);
  const size_t before = day->points.GetSize();
  pane_->AppendBars(Tick(cu, 20261230, 2200000000LL, 1, 20261231).data());
  EXPECT_EQ(static_cast<size_t>(day->points.GetSize()), before) << "one bar a trading date";
  // An item without bars has nothing to update, so any tick makes its first bar.
  ChartItem empty;
  EXPECT_EQ(pane_->IsNewBar(&empty, Tick(cu, 20261230, 1, 1).data()), 1);
}

TEST_F(ChartPaneTest, AppendBarsFillsGapsOnlyInsideSessions) {
  Open();
  CODE_TABLE* cu = Code("cu2702");
  // The linked futures gives the sessions: SHFE's night, morning and afternoon.
  CString linked = "cu2702|cu2702|2702";
  pane_->SendMessage(WM_OPTINFO_SET_LINKED_FUTURES, reinterpret_cast<WPARAM>(linked.GetString()),
                     reinterpret_cast<LPARAM>("SHFE"));
  const SessionTable& s = pane_->GetSessions();
  // The cases below index all three sessions, so a shorter table must stop the test here.
  ASSERT_EQ(s.nCount, 3);
  pane_->SetPeriod(3, 1);
  struct Case {
    const char* name;
    int lastDate, last;
    int tickDate;
    long long tick;
    std::vector<double> times;  // new bars, newest first, then the last one
  };
  const int morning = s.nStart[1], afternoon = s.nStart[2], night = s.nStart[0];
  // Each case is the last bar, a tick and the expected bars. A tick at 09:33:15 after the 93000
  // bar adds 93100, 93200 and 93300. After the last morning minute the next bar is the afternoon's
  // start, with none for the break. On a new day filling begins at the morning session holding the
  // tick, not at the night. A tick at 15:30 is in no session, so the bars stop at 150000.
  const Case cases[] = {
      {"three missing minutes", 20261230, 93000, 20261230, 933150000, {93300, 93200, 93100, 93000}},
      {"after the lunch break", 20261230, s.nEnd[1] / 100 * 100 - 100, 20261230, afternoon * 10000LL + 1200000,
       {static_cast<double>(afternoon + 100), static_cast<double>(afternoon), static_cast<double>(s.nEnd[1] / 100 * 100 - 100)}},
      {"a new day after the night", 20261230, 145900, 20261231, 900300000LL + (morning - 90000) * 10000LL,
       {static_cast<double>(morning), 145900}},
      {"a tick outside every session is capped", 20261230, 145800, 20261230, 1530000000,
       {150000, 145900, 145800}},
  };
  (void)night;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChartItem* item = ItemWithBars(cu, c.lastDate, {c.last});
    const auto tick = Tick(cu, c.tickDate, c.tick, 70010, c.tickDate);
    pane_->AppendBars(tick.data());
    // AppendBars makes the missing bars only; the tick's own price of 70010 isn't in them.
    // ApplyTick is the call after which a test finds the price on the newest bar.
    EXPECT_EQ(Times(*item), c.times);
    EXPECT_EQ(static_cast<ChartPoint*>(item->points[0])->dDate, c.tickDate);
    EXPECT_EQ(static_cast<ChartPoint*>(item->points[0])->dPrice, 100) << "a flat bar repeats the last values";
    // Takes the item out before deleting it, so the pane keeps no dangling pointer and the next
    // case's AppendBars works on one item. ItemWithBars appends, hence the last index.
    pane_->m_arrItems.RemoveAt(pane_->m_arrItems.GetSize() - 1);
    delete item;
  }
}

// A screen whose list hands its pane an option before any linked futures is named: the
// option's futures give the sessions, and a tick of the night after the day's 15:00 bar
// makes night bars from the session's start, the 15:00 bar kept.
TEST_F(ChartPaneTest, ANightTickAfterTheCloseMakesNightBarsFromTheFirstSymbol) {
  Open();
  pane_->SetPeriod(3, 1);
  CODE_TABLE* call = Code("au2702C900");
  ASSERT_NE(call, nullptr);
  pane_->SendMessage(WM_OPTINFO_ADD_SYMBOL, reinterpret_cast<WPARAM>(call), 1);
  const SessionTable& s = pane_->GetSessions();
  ASSERT_EQ(s.nCount, 3) << "gold's night, morning and afternoon";
  // The bar labelled 145900 is the minute that ends at 15:00, the last of the day session.
  ChartItem* item = ItemWithBars(call, 20261230, {145900});
  const int night = s.nStart[0];
  // The tick lies two and a half minutes after the night's start. With a start of 210000 that is
  // 21:02:30 and gives the bars 210000, 210100 and 210200 on top of 145900: four in all, with
  // nothing between 15:00 and the night. Its calendar date is the 30th, its trading date the 31st.
  pane_->AppendBars(Tick(call, 20261230, (night + 200) * 10000LL + 300000, 12.5, 20261231).data());
  const std::vector<double> times = Times(*item);
  ASSERT_GE(times.size(), 4u);
  EXPECT_EQ(times.back(), 145900) << "the day's last bar stays";
  EXPECT_EQ(times[times.size() - 2], night) << "the night's first bar at its start";
  EXPECT_EQ(times.front(), night + 200);
  EXPECT_EQ(static_cast<ChartPoint*>(item->points[0])->dDate, 20261231) << "the night's trading date";
  EXPECT_EQ(static_cast<ChartPoint*>(item->points[item->points.GetSize() - 1])->dPrice, 100);
}

TEST_F(ChartPaneTest, NightSessionsByProductListAndBondShifts) {
  Open();
  auto exchange = [](const char* code) {
    CPtrArray* list = CCodeTableMan::GetChinaExchangeArray();
    for (INT_PTR i = 0; i < list->GetSize(); ++i) {
      auto* e = static_cast<const EXCHANGE_RECORD*>(list->GetAt(i));
      if (std::strcmp(e->szExchangeCode, code) == 0) return e;
    }
    // The cast gives this return the same type as the one in the loop, which the lambda needs
    // because its return type is deduced.
    return static_cast<const EXCHANGE_RECORD*>(nullptr);
  };
  const EXCHANGE_RECORD* shfe = exchange("SHFE");
  ASSERT_NE(shfe, nullptr);
  ASSERT_NE(shfe->stPeriod[0].nStart, 0u);
  SessionTable t;
  pane_->LoadNightMarketProducts(Code("cu2702"), &t);  // cu is listed
  ASSERT_EQ(t.nCount, 3);
  // The exchange's periods are HHMMSSffff and the session table HHMMSS, hence the division by
  // 10000. Period 0 is the night, periods 1 and 2 the day.
  EXPECT_EQ(t.nStart[0], static_cast<int>(shfe->stPeriod[0].nStart / 10000));
  EXPECT_EQ(t.nEnd[2], static_cast<int>(shfe->stPeriod[2].nEnd / 10000));
  // An option trades at night without the list.
  ::WritePrivateProfileString("Info", "Count", "0", ".\\SysFiles\\default\\NightMarketStockList.tbl");
  // The table is reset before each call, so that a count or time left from the call before can't
  // make a check pass.
  t = {};
  pane_->LoadNightMarketProducts(Code("cu2702"), &t);
  // With the list's Count at 0 the copper futures loses its night session and keeps the two of the
  // day.
  EXPECT_EQ(t.nCount, 2);
  CODE_TABLE* option = nullptr;
  for (const char* c : {"cu2702C70000", "au2702C800"})
    if (option == nullptr) option = Code(c);
  ASSERT_NE(option, nullptr);
  t = {};
  pane_->LoadNightMarketProducts(option, &t);
  EXPECT_EQ(t.nCount, 3);
  // The bond futures: the first session 15 minutes earlier, the second 15 minutes later.
  const EXCHANGE_RECORD* cffex = exchange("CFFEX");
  ASSERT_NE(cffex, nullptr);
  CODE_TABLE* tf = Code("TF2703");
  ASSERT_NE(tf, nullptr);
  t = {};
  pane_->LoadNightMarketProducts(tf, &t);
  ASSERT_EQ(t.nCount, 2);
  // Minutes can't be added to HHMMSS directly, so the time goes through seconds: 93000 is 34200 s,
  // less 15 minutes 33300 s, which turns back into 91500.
  auto shift = [](UINT hhmmssffff, int minutes) {
    const int s = static_cast<int>(hhmmssffff / 10000);
    const int sec = s / 10000 * 3600 + s / 100 % 100 * 60 + s % 100 + minutes * 60;
    return sec / 3600 * 10000 + sec / 60 % 60 * 100 + sec % 60;
  };
  // The bond futures has no night session, so the table's entry 0 comes from the exchange's period
  // 1 and entry 1 from period 2. Only the day's outer ends are checked for the shift.
  EXPECT_EQ(t.nStart[0], shift(cffex->stPeriod[1].nStart, -15));
  EXPECT_EQ(t.nEnd[1], shift(cffex->stPeriod[2].nEnd, 15));
  // Works on a copy of the record, so the loaded code table keeps its product id for the checks
  // that follow.
  CODE_TABLE lower = *tf;
  std::strcpy(lower.szProductId, "tf");
  t = {};
  pane_->LoadNightMarketProducts(&lower, &t);
  EXPECT_EQ(t.nStart[0], shift(cffex->stPeriod[1].nStart, -15)) << "letter case is ignored";
  // "Logging" 9 names a listed product in a message box.
  ::WritePrivateProfileString("Info", "Count", "1", ".\\SysFiles\\default\\NightMarketStockList.tbl");
  ::WritePrivateProfileString("Info", "Code0", "CU", ".\\SysFiles\\default\\NightMarketStockList.tbl");
  ::WritePrivateProfileString("Info", "Logging", "9", ".\\SysFiles\\default\\NightMarketStockList.tbl");
  // Cleared so that the size of 1 below counts only the box of this call. The list now says "CU"
  // while the product is "cu", which also shows that the list is matched without regard to case.
  Frame().boxes.clear();
  t = {};
  pane_->LoadNightMarketProducts(Code("cu2702"), &t);
  EXPECT_EQ(t.nCount, 3);
  ASSERT_EQ(Frame().boxes.size(), 1u);
  EXPECT_EQ(Frame().boxes[0].text, "ProdutID[cu] NmTimeuse[1]");
}

// ---- Replies and pricing -------------------------------------------------------------------

TEST_F(ChartPaneTest, OptionScreenLoadsInItsOrder) {
  Open();
  CODE_TABLE* option = Code("au2702C900");
  ASSERT_NE(option, nullptr);
  CString linked = "au2702|au2702|2702";
  pane_->SendMessage(WM_OPTINFO_SET_LINKED_FUTURES, reinterpret_cast<WPARAM>(linked.GetString()),
                     reinterpret_cast<LPARAM>("SHFE"));
  EXPECT_EQ(pane_->SendMessage(WM_OPTINFO_ADD_SYMBOL, reinterpret_cast<WPARAM>(option)), 0)
      << "with boxes, the bars wait for the underlying's history";
  // One request at a time: the bars depend on the underlying's closes, so the history goes first
  // and each reply sets off the next request. The pane keeps the screen disabled meanwhile.
  ASSERT_EQ(Trs(), std::vector<int>{1140});
  EXPECT_EQ(requests_[0].body.substr(9, 6), "au2702");
  EXPECT_EQ(requests_[0].body.substr(40, 4), "0270") << "the volatility period and 250 days";
  EXPECT_EQ(pane_->GetOutstanding(), 1);
  EXPECT_FALSE(screen_->IsWindowEnabled());
  EXPECT_EQ(screen_->GetStatusBarText(), "查询中...");
  // The history lacks the trading date: the current price first.
  Reply(1140, History("SHFE", "au2702", {{20261229, 902.0, 899.0}, {20261228, 899.0, 901.5}, {20261225, 901.5, 897.0}}));
  EXPECT_TRUE(screen_->IsWindowEnabled());
  ASSERT_EQ(Trs(), (std::vector<int>{1140, 1110}));
  Reply(1110, Quote("SHFE", "au2702", 905.5));
  // Then the reference futures' bars (marked), the linked futures' bars, the symbol's bars.
  ASSERT_EQ(Trs(), (std::vector<int>{1140, 1110, 1123}));
  EXPECT_EQ(requests_[2].body.substr(8, 6), "au2702");
  // The same futures is asked for twice. The mark '1' at offset 38 asks for the reference bars
  // that the option is priced against; the next request has '0' and gives the linked futures' own
  // bars.
  EXPECT_EQ(requests_[2].body[38], '1');
  // Four digits for the number of bars and one for the period: "1000" and '3' for minutes. The
  // daily request elsewhere reads "0250" and '4'.
  EXPECT_EQ(requests_[2].body.substr(40, 5), "10003");
  EXPECT_EQ(requests_[2].body.substr(48, 4), "0001");
  Reply(1123, Bars("SHFE", "au2702", {{20261230, 93100, 905.5}, {20261230, 93000, 905.0}}, '1'));
  ASSERT_EQ(Trs(), (std::vector<int>{1140, 1110, 1123, 1123}));
  EXPECT_EQ(requests_[3].body[38], '0');
  Reply(1123, Bars("SHFE", "au2702", {{20261230, 93100, 905.5}, {20261230, 93000, 905.0}}));
  ASSERT_EQ(Trs(), (std::vector<int>{1140, 1110, 1123, 1123, 1123}));
  EXPECT_EQ(requests_[4].body.substr(8, 10), "au2702C900");
  EXPECT_EQ(pane_->GetChart()->GetCanvas()->GetContentCount(), 0) << "the chart waits for the last reply";
  Reply(1123, Bars("SHFE", "au2702C900", {{20261230, 93100, 12.5}, {20261230, 93000, 12.0}}));
  EXPECT_EQ(pane_->GetOutstanding(), 0);
  // Box 0 was ticked for the first option: its price and IV series and the linked futures.
  EXPECT_EQ(pane_->IsChecked(0), 1);
  // A content key is the code, the data index and the derived mark. Price (00) and IV (01) are
  // drawn through box 0; the delta (02) belongs to box 1, which is not ticked, so it has no
  // content.
  EXPECT_NE(pane_->GetChart()->GetCanvas()->GetContent("au2702C900_00_00"), nullptr);
  EXPECT_NE(pane_->GetChart()->GetCanvas()->GetContent("au2702C900_01_00"), nullptr);
  EXPECT_EQ(pane_->GetChart()->GetCanvas()->GetContent("au2702C900_02_00"), nullptr);
  EXPECT_EQ(screen_->GetStatusBarText(), "");
  // Priced against the reference bar of the same minute.
  const ChartItem* iv = Series(option, 1);
  ASSERT_NE(iv, nullptr);
  ASSERT_EQ(iv->points.GetSize(), 2);
  // The option's newest bar at 93100 is matched with the reference bar of 93100, whose price is
  // 905.5, not with the 905.0 of 93000.
  EXPECT_DOUBLE_EQ(static_cast<ChartPoint*>(iv->points[0])->dUnderlying, 905.5);
  EXPECT_GT(static_cast<ChartPoint*>(iv->points[0])->dIV, 0);
  // The underlying and the option are registered for live prices.
  EXPECT_NE(std::find(registrations_.begin(), registrations_.end(), "+au2702"), registrations_.end());
  EXPECT_NE(std::find(registrations_.begin(), registrations_.end(), "+au2702C900"), registrations_.end());
  // An error reply shows the server's text and counts as answered.
  pane_->RequestChartBars(option, 0);
  // An empty body with result 7 must still lower the count of outstanding requests; otherwise the
  // screen would stay disabled after an error.
  Reply(1123, "", 7);
  EXPECT_EQ(pane_->GetOutstanding(), 0);
  EXPECT_EQ(screen_->GetStatusBarText(), "no such symbol");
}

TEST_F(ChartPaneTest, VolatilityRecordsOfAReplyAndOfTheCurrentPrice) {
  Open();
  CODE_TABLE* option = Code("au2702C900");
  pane_->SendMessage(WM_OPTINFO_ADD_SYMBOL, reinterpret_cast<WPARAM>(option));
  Reply(1140, History("SHFE", "au2702", {{20261230, 905.0, 902.0}, {20261229, 902.0, 899.0}, {20261228, 899.0, 901.5},
                                         {20261225, 901.5, 897.0}}));
  const CPtrArray& hv = pane_->GetHvRecords();
  ASSERT_EQ(hv.GetSize(), 4);
  // Reads the array anew on each call, so the checks after the second reply see the current
  // records.
  auto at = [&](int i) { return static_cast<const UnderlyingHvRecord*>(hv[i]); };
  EXPECT_EQ(at(0)->nDate, 20261230) << "the trading date's empty record was filled";
  EXPECT_EQ(at(0)->bValid, 1);
  EXPECT_EQ(at(1)->dVolatility, at(3)->dVolatility) << "every date carries the newest day's volatility";
  EXPECT_GT(at(1)->dVolatility, 0);
  EXPECT_DOUBLE_EQ(at(2)->dClose, 899.0);
  // Each record keeps its own close but also carries the newest one: the record of the 28th has
  // 899.0 and 905.0 side by side.
  EXPECT_DOUBLE_EQ(at(2)->dNewestClose, 905.0);
  EXPECT_EQ(at(2)->nReturnCount, 4);
  // With no more records than the volatility period + 1, TR 1110 sets the price only.
  const double before = at(0)->dVolatility;
  Reply(1110, Quote("SHFE", "au2702", 911.0));
  EXPECT_DOUBLE_EQ(at(0)->dClose, 911.0);
  EXPECT_DOUBLE_EQ(at(0)->dNewestClose, 911.0);
  EXPECT_EQ(at(0)->dVolatility, before);
  EXPECT_EQ(at(0)->bValid, 1);
}

TEST_F(ChartPaneTest, AnInfiniteIvInvalidatesThePointAndKeepsItsGreeks) {
  Open();
  CODE_TABLE* option = Code("au2702C900");
  ChartPoint p;
  p.dPrice = 12;
  p.dUnderlying = 905;
  pane_->PriceOption(&p, option, 18.0);
  EXPECT_EQ(p.nValid, 1);
  EXPECT_GT(p.dIV, 0);
  const double delta = p.dDelta;
  // A copy with another kind letter, so that the loaded record stays an option for the rest of the
  // run.
  CODE_TABLE unpriced = *option;
  unpriced.cInstKind = 'X';  // no option kind: the library answers an infinite IV
  // The same point is priced again on purpose: the failed pricing has to clear nValid and leave
  // the delta of the first call in place.
  pane_->PriceOption(&p, &unpriced, 18.0);
  EXPECT_EQ(p.nValid, 0);
  EXPECT_EQ(p.dDelta, delta);
}

TEST_F(ChartPaneTest, DailyPointsArePricedAgainstTheirOwnDaysClose) {
  Open();
  pane_->SetPeriod(4, 1);
  CODE_TABLE* option = Code("au2702C900");
  pane_->SendMessage(WM_OPTINFO_ADD_SYMBOL, reinterpret_cast<WPARAM>(option));
  Reply(1140, History("SHFE", "au2702", {{20261230, 905.0, 890.0}, {20261229, 890.0, 880.0}, {20261228, 880.0, 884.0}}));
  requests_.clear();
  // The bars are asked for by hand, after the history reply has filled the closes; without those
  // closes the daily points would have no underlying price.
  pane_->RequestChartBars(option, 0);
  Reply(1123, Bars("SHFE", "au2702C900", {{20261230, 90000, 14.0}, {20261229, 90000, 9.0}}));
  const ChartItem* iv = Series(option, 1);
  ASSERT_NE(iv, nullptr);
  ASSERT_EQ(iv->points.GetSize(), 2);
  const auto* today = static_cast<ChartPoint*>(iv->points[0]);
  const auto* before = static_cast<ChartPoint*>(iv->points[1]);
  EXPECT_DOUBLE_EQ(today->dUnderlying, 905.0);
  EXPECT_DOUBLE_EQ(before->dUnderlying, 890.0) << "the day's own close, not the newest";
  // By hand: the library at that day's close.
  DERIVATIVE_PRICING_INPUT_VALUES in;
  in.nOptKind = CDerivativePricingingLib::GetOptKind(option->szExchangeId);
  in.chMarketKind = option->cInstKind;
  in.nCallPut = 2;
  in.dUnderlyingPrice = 890.0;
  in.dStrikePrice = option->dStrikePrice;
  // szDaysLeft is four characters without a terminator, so a zeroed buffer of five is needed
  // before atoi.
  char days[5] = {};
  std::memcpy(days, option->szDaysLeft, 4);
  in.nRemainDays = std::atoi(days);
  // The library's code field is filled with blanks, not zeros, and the code is written over its
  // start.
  std::memset(in.szCode, ' ', sizeof in.szCode);
  std::memcpy(in.szCode, option->szCode, ::strnlen(option->szCode, 31));
  CDerivativePricingingLib lib;
  // The bar of the 29th, price 9.0, is worked out at that day's close of 890.0. Had the pane used
  // the newest close of 905.0, the two values would differ by far more than the tolerance.
  EXPECT_NEAR(before->dIV, lib.GetIV(9.0, &in), 1e-9);
  EXPECT_DOUBLE_EQ(before->dPlot, before->dIV);
}

TEST_F(ChartPaneTest, NightTicksAfterMidnightAreNewer) {
  Open();
  CODE_TABLE* cu = Code("cu2702");
  pane_->SetPeriod(3, 1);
  CString linked = "cu2702|cu2702|2702";
  pane_->SendMessage(WM_OPTINFO_SET_LINKED_FUTURES, reinterpret_cast<WPARAM>(linked.GetString()),
                     reinterpret_cast<LPARAM>("SHFE"));
  ASSERT_EQ(pane_->GetSessions().nCount, 3);
  ChartItem* item = ItemWithBars(cu, 20261231, {235800});
  // Calendar date the 30th, trading date the 31st: 23:59:30 follows the 235800 bar of the same
  // trading date and opens the bar 235900.
  const auto evening = Tick(cu, 20261230, 2359300000LL, 70100, 20261231);
  pane_->ApplyTick(evening.data());
  EXPECT_EQ(Times(*item).front(), 235900);
  // 00:00:30 of the next calendar day: newer, though its time of day is smaller.
  const auto night = Tick(cu, 20261231, 300000, 70120, 20261231);
  pane_->ApplyTick(night.data());
  // 00:00:30 falls in the minute that starts at 0. Comparing times of day alone would take 0 as
  // older than 235900 and drop the tick, so the calendar date has to count.
  EXPECT_EQ(Times(*item).front(), 0);
  EXPECT_DOUBLE_EQ(static_cast<ChartPoint*>(item->points[0])->dPrice, 70120);
  // An older tick changes nothing.
  pane_->ApplyTick(Tick(cu, 20261230, 2359400000LL, 69000, 20261231).data());
  EXPECT_DOUBLE_EQ(static_cast<ChartPoint*>(item->points[0])->dPrice, 70120);
}

// ---- Settings and archive ------------------------------------------------------------------

TEST_F(ChartPaneTest, SettingsKeysAndVersions) {
  // A missing section: every box unticked, the period unchanged, minute 1, split.
  Open();
  EXPECT_EQ(pane_->IsChecked(0) + pane_->IsChecked(1) + pane_->IsChecked(2), 0);
  EXPECT_EQ(pane_->GetPeriodKind(), 3);
  EXPECT_EQ(pane_->GetMinuteInterval(), 1);
  EXPECT_EQ(pane_->GetLineOption(), 0);
  // Set directly, without the click's notice. The file then has Check01 as 1 but a CheckCount of
  // 0, and the pane opened again still numbers box 1 as the first.
  pane_->SetChecked(1, 1);
  pane_->SetPeriod(4, 5);
  Close();
  const std::string file = Settings();
  EXPECT_EQ(Key(file.c_str(), "7001", "Version"), "3");
  EXPECT_EQ(Key(file.c_str(), "7001", "Check01"), "1");
  EXPECT_EQ(Key(file.c_str(), "7001", "Check00"), "0");
  EXPECT_EQ(Key(file.c_str(), "7001", "SelectPeriod"), "4");
  EXPECT_EQ(Key(file.c_str(), "7001", "SelectMinute"), "5");
  EXPECT_EQ(Key(file.c_str(), "7001", "CheckCount"), "0");
  Open();
  EXPECT_EQ(pane_->IsChecked(1), 1);
  EXPECT_EQ(pane_->GetPeriodKind(), 4);
  EXPECT_EQ(pane_->GetMinuteInterval(), 5);
  EXPECT_EQ(pane_->GetCheckOrder()[1], 1u);
  Close();
  // "SelectPeriod" 5 is ignored; "Version" 1 ignores everything.
  ::WritePrivateProfileString("7001", "SelectPeriod", "5", file.c_str());
  // The bad period falls back to 3 while the other keys of the section still count: box 1 stays
  // ticked.
  Open();
  EXPECT_EQ(pane_->GetPeriodKind(), 3);
  EXPECT_EQ(pane_->IsChecked(1), 1);
  Close();
  ::WritePrivateProfileString("7001", "Version", "1", file.c_str());
  ::WritePrivateProfileString("7001", "SelectMinute", "30", file.c_str());
  // A version of 1 makes the pane pass over the whole section, so neither the ticked box nor the
  // minute 30 is taken and the defaults stand.
  Open();
  EXPECT_EQ(pane_->IsChecked(1), 0);
  EXPECT_EQ(pane_->GetMinuteInterval(), 1);
}

TEST_F(ChartPaneTest, ArchiveVersionsOneToThree) {
  struct Case {
    int version;
    int line, checked1;
    std::vector<int> order;
  };
  for (const Case& c : {Case{1, 0, 1, {}}, Case{2, 1, 1, {}}, Case{3, 1, 1, {2, 1}}}) {
    SCOPED_TRACE(c.version);
    Open();
    CMemFile file;
    {
      // The archive writes through a buffer that is flushed when it is closed, so it gets a block
      // of its own that ends before the file is rewound and read.
      CArchive ar(&file, CArchive::store);
      const int32_t head[] = {0, c.version, 4, 10, 1};
      ar.Write(head, sizeof head);
      // The line option came with version 2. A version 1 archive must not contain it, or the
      // reader would take it for the number of boxes.
      if (c.version >= 2) ar << int32_t{1};
      // A count of 4 and four states, for a pane with three boxes. The reader has to consume the
      // extra state, or in version 3 the order that follows would be read from the wrong place.
      const int32_t checks[] = {4, 1, 1, 0, 1};  // one state beyond the boxes
      ar.Write(checks, sizeof checks);
      if (c.version >= 3) {
        // A count of 2, then data indices counted from 1: first 2 (box 1), then 1 (box 0). So box
        // 1 gets order 1 and box 0 order 2. Without a saved order the ticked boxes are numbered
        // from left to right.
        const int32_t order[] = {2, 2, 1};
        ar.Write(order, sizeof order);
      }
    }
    file.SeekToBegin();
    {
      CArchive ar(&file, CArchive::load);
      pane_->Serialize(ar);
    }
    EXPECT_EQ(pane_->GetPeriodKind(), 4);
    EXPECT_EQ(pane_->GetMinuteInterval(), 10);
    EXPECT_EQ(pane_->GetLineOption(), c.line);
    EXPECT_EQ(pane_->IsChecked(1), c.checked1);
    EXPECT_EQ(pane_->IsChecked(2), 0);
    // The saved order numbers the ticked boxes: data index 2 (box 1) before 1 (box 0).
    if (c.version == 3) {
      EXPECT_EQ(pane_->GetCheckOrder()[1], 1u);
      EXPECT_EQ(pane_->GetCheckOrder()[0], 2u);
    } else {
      EXPECT_EQ(pane_->GetCheckOrder()[0], 1u);
      EXPECT_EQ(pane_->GetCheckOrder()[1], 2u);
    }
    // Stored: version 3 and the pane's own values.
    CMemFile out;
    {
      CArchive ar(&out, CArchive::store);
      pane_->Serialize(ar);
    }
    // Eleven 32-bit values whatever version was read: five of head, the line option, the box
    // count, three states and one more. The fourth state of the archive is not written back.
    EXPECT_EQ(out.GetLength(), static_cast<ULONGLONG>(4 * (7 + 3 + 1)));
    Close();
  }
}

// ---- Symbols, series and boxes -------------------------------------------------------------

TEST_F(ChartPaneTest, SymbolsComeAndGoWithTheirSeries) {
  Open();
  CODE_TABLE* option = Code("au2702C900");
  pane_->SetChecked(0, 1);
  // SetChecked changes the box alone; this call enters it in the order of ticked boxes. Both come
  // before the symbol, so its series are shown as soon as their data is there.
  pane_->OnCheckOrderChanged(0);
  pane_->SendMessage(WM_OPTINFO_ADD_SYMBOL, reinterpret_cast<WPARAM>(option));
  // Price, IV, delta and the derived average.
  ASSERT_EQ(pane_->GetItems().GetSize(), 4);
  EXPECT_EQ(pane_->SendMessage(WM_OPTINFO_ADD_SYMBOL, reinterpret_cast<WPARAM>(option)), 0) << "listed already";
  Reply(1140, History("SHFE", "au2702", {{20261230, 905.0, 890.0}, {20261229, 890.0, 880.0}}));
  pane_->RequestChartBars(option, 0);
  Reply(1123, Bars("SHFE", "au2702C900", {{20261230, 93100, 12.5}, {20261230, 93000, 12.0}}));
  EXPECT_NE(pane_->GetChart()->GetCanvas()->GetContent("AVG_00_01"), nullptr);
  // Removing the only option removes the derived average too.
  pane_->SendMessage(WM_OPTINFO_REMOVE_SYMBOL, reinterpret_cast<WPARAM>(option));
  EXPECT_EQ(pane_->GetItems().GetSize(), 0);
  EXPECT_EQ(pane_->GetChart()->GetCanvas()->GetContentCount(), 0);
  EXPECT_NE(std::find(registrations_.begin(), registrations_.end(), "-au2702C900"), registrations_.end());
  // A futures gets its own item, named by the record.
  CODE_TABLE* cu = Code("cu2702");
  requests_.clear();
  // A futures needs no volatility history, so TR 1140 is not sent and the only request is for its
  // own bars. Its item has data index 3, the one drawn by the third box.
  EXPECT_EQ(pane_->SendMessage(WM_OPTINFO_ADD_SYMBOL, reinterpret_cast<WPARAM>(cu)), 0) << "kind 4 waits";
  ASSERT_EQ(pane_->GetItems().GetSize(), 1);
  EXPECT_EQ(static_cast<ChartItem*>(pane_->GetItems()[0])->nDataIndex, 3);
  EXPECT_EQ(Trs(), std::vector<int>{1123}) << "the futures item asks for its bars itself";
}

TEST_F(ChartPaneTest, CheckOrderAndSeriesOrder) {
  Open();
  CODE_TABLE* option = Code("au2702C900");
  CString linked = "au2702|au2702|2702";
  pane_->SendMessage(WM_OPTINFO_SET_LINKED_FUTURES, reinterpret_cast<WPARAM>(linked.GetString()),
                     reinterpret_cast<LPARAM>("SHFE"));
  pane_->SendMessage(WM_OPTINFO_ADD_SYMBOL, reinterpret_cast<WPARAM>(option));
  Reply(1140, History("SHFE", "au2702", {{20261230, 905.0, 890.0}, {20261229, 890.0, 880.0}}));
  Reply(1123, Bars("SHFE", "au2702", {{20261230, 93000, 905.0}}, '1'));
  Reply(1123, Bars("SHFE", "au2702", {{20261230, 93000, 905.0}}));
  Reply(1123, Bars("SHFE", "au2702C900", {{20261230, 93000, 12.0}}));
  // Stands in for a user's click: the state is set first because the notice does not toggle the
  // box, and the pane reads the state when it gets the notice.
  auto click = [&](int i, int on) {
    pane_->SetChecked(i, on);
    Notify(IDC_OPTINFO_CHECK0 + i, BN_CLICKED);
  };
  click(1, 1);  // delta
  click(2, 1);  // the linked futures
  EXPECT_EQ(pane_->GetCheckOrder()[0], 1u);
  EXPECT_EQ(pane_->GetCheckOrder()[1], 2u);
  // Before this the order is box 0, 1, 2 with box 0 ticked by the first option. Unticking it moves
  // the delta to 1 and the futures to 2; ticked again, it gets 3.
  click(0, 0);
  click(0, 1);  // ticked again: last
  EXPECT_EQ(pane_->GetCheckOrder()[0], 3u);
  EXPECT_EQ(pane_->GetCheckOrder()[1], 1u);
  EXPECT_EQ(pane_->GetCheckOrder()[2], 2u);
  // Rebuilt from scratch: the box ticked first comes first, the linked futures last.
  for (INT_PTR i = 0; i < pane_->GetItems().GetSize(); ++i) pane_->HideItem(static_cast<ChartItem*>(pane_->GetItems()[i]));
  pane_->ShowCheckedItems();
  std::vector<int> indices;
  for (INT_PTR i = 0; i < pane_->GetSeriesOrder().GetSize(); ++i)
    indices.push_back(static_cast<ChartItem*>(pane_->GetSeriesOrder()[i])->nDataIndex);
  // The price comes first with its average, then the delta, whose box was ticked first, then the
  // IV of box 0, ticked last. The futures has order 2 but still closes the list.
  EXPECT_EQ(indices, (std::vector<int>{0, 0, 2, 1, 3}));
  EXPECT_EQ(pane_->GetChart()->GetCanvas()->GetSubCanvasCount(), 5);
  // Overlaid items of one group share a pane.
  Close();
  // Closing the pane saved its ticked boxes. Without the settings file the next pane starts with
  // none ticked and a fresh order.
  fs::remove(Settings());
  Open();
  pane_->overlaid = 1;
  CODE_TABLE* put = Code("au2702P900");
  pane_->SetChecked(0, 1);
  pane_->OnCheckOrderChanged(0);
  for (CODE_TABLE* p : {option, put}) pane_->SendMessage(WM_OPTINFO_ADD_SYMBOL, reinterpret_cast<WPARAM>(p));
  // Both options have the same underlying, so one history reply serves the two.
  Reply(1140, History("SHFE", "au2702", {{20261230, 905.0, 890.0}, {20261229, 890.0, 880.0}}));
  for (CODE_TABLE* p : {option, put}) {
    pane_->RequestChartBars(p, 0);
    Reply(1123, Bars("SHFE", p->szCode, {{20261230, 93000, 12.0}}));
  }
  std::vector<std::string> order;
  for (INT_PTR i = 0; i < pane_->GetSeriesOrder().GetSize(); ++i)
    order.push_back(static_cast<ChartItem*>(pane_->GetSeriesOrder()[i])->Key().GetString());
  // The derived average is shown again after every reply, so it comes last.
  EXPECT_EQ(order, (std::vector<std::string>{"au2702C900_00_00", "au2702C900_01_00", "AVG_00_01"}))
      << "the puts joined their groups' panes";
  // Two prices, two IVs and the average are drawn, though the series order lists three entries: it
  // names just the first member of each shared group.
  EXPECT_EQ(pane_->GetChart()->GetCanvas()->GetContentCount(), 5);
  // The group's first entry leaving hands the pane to the other member.
  pane_->SendMessage(WM_OPTINFO_REMOVE_SYMBOL, reinterpret_cast<WPARAM>(option));
  order.clear();
  for (INT_PTR i = 0; i < pane_->GetSeriesOrder().GetSize(); ++i)
    order.push_back(static_cast<ChartItem*>(pane_->GetSeriesOrder()[i])->Key().GetString());
  // Removing the call must not take the shared panes away with it; the put's series take over its
  // places in the order.
  EXPECT_EQ(order, (std::vector<std::string>{"au2702P900_00_00", "au2702P900_01_00", "AVG_00_01"}));
}

TEST_F(ChartPaneTest, PeriodSwitchReloadsAndLineOptionReAdds) {
  Open();
  CODE_TABLE* cu = Code("cu2702");
  pane_->SetChecked(2, 1);
  pane_->OnCheckOrderChanged(2);
  pane_->SendMessage(WM_OPTINFO_ADD_SYMBOL, reinterpret_cast<WPARAM>(cu));
  Reply(1123, Bars("SHFE", "cu2702", {{20261230, 93000, 70000}}));
  ASSERT_EQ(pane_->GetChart()->GetCanvas()->GetContentCount(), 1);
  requests_.clear();
  // Split to overlaid: the same series again, nothing asked.
  auto* line = static_cast<CComboBox*>(pane_->GetControl(IDC_OPTINFO_LINE_COMBO));
  // SetCurSel sends no CBN_SELCHANGE to the parent, so the notice has to be sent separately.
  line->SetCurSel(1);
  Notify(IDC_OPTINFO_LINE_COMBO, CBN_SELCHANGE);
  EXPECT_EQ(pane_->GetLineOption(), 1);
  EXPECT_TRUE(requests_.empty());
  EXPECT_EQ(pane_->GetChart()->GetCanvas()->GetContentCount(), 1);
  // The day button: everything cleared and asked again, by day.
  Notify(IDC_OPTINFO_DAY, BN_CLICKED);
  EXPECT_EQ(pane_->GetPeriodKind(), 4);
  // The old minute bars leave the chart at once, before the daily reply, so bars of two periods
  // are not mixed.
  EXPECT_EQ(pane_->GetChart()->GetCanvas()->GetContentCount(), 0);
  ASSERT_EQ(Trs(), std::vector<int>{1123});
  EXPECT_EQ(requests_[0].body.substr(40, 5), "02504");
  // The minute combo: back to minutes of the chosen interval.
  requests_.clear();
  auto* minutes = static_cast<CComboBox*>(pane_->GetControl(IDC_OPTINFO_MINUTE_COMBO));
  // Entry 3 of the list is the 5-minute interval. Choosing an interval is enough to leave the
  // daily period; the minute button isn't needed.
  minutes->SetCurSel(3);
  Notify(IDC_OPTINFO_MINUTE_COMBO, CBN_SELCHANGE);
  EXPECT_EQ(pane_->GetPeriodKind(), 3);
  EXPECT_EQ(pane_->GetMinuteInterval(), 5);
  ASSERT_EQ(Trs(), std::vector<int>{1123});
  EXPECT_EQ(requests_[0].body.substr(48, 4), "0005");
}

TEST_F(ChartPaneTest, ControlsAlignRightAndTheToggleTellsTheParent) {
  // Gives a control's rectangle in its parent's client coordinates, so the checks don't depend on
  // where the window lies on the screen.
  auto placed = [](CWnd* w) {
    CRect rc;
    w->GetWindowRect(&rc);
    w->GetParent()->ScreenToClient(&rc);
    return rc;
  };
  Open(3, 1, 800, 500);
  EXPECT_EQ(placed(pane_->GetControl(IDC_OPTINFO_TOGGLE)), CRect(2, 3, 22, 23));
  // "IV": (2 + 1) / 2 x 16 + 28 = 44 wide from 24.
  EXPECT_EQ(placed(pane_->GetControl(IDC_OPTINFO_CHECK0)), CRect(24, 1, 68, 25));
  EXPECT_EQ(placed(pane_->GetControl(IDC_OPTINFO_MINUTE)).left, 800 - 68);
  EXPECT_EQ(placed(pane_->GetControl(IDC_OPTINFO_MINUTE_COMBO)).left, 800 - 42);
  EXPECT_EQ(placed(pane_->GetControl(IDC_OPTINFO_DAY)).left, 800 - 94);
  EXPECT_EQ(placed(pane_->GetControl(IDC_OPTINFO_LINE_COMBO)).left, 800 - 216);
  const CRect chart = placed(pane_->GetChart());
  // The chart takes what is left: one pixel from the left, below the controls at 28, two pixels
  // short of the right edge and one short of the bottom.
  EXPECT_EQ(chart, CRect(1, 28, 798, 499)) << chart.left << "," << chart.top << "," << chart.right << "," << chart.bottom;
  // A narrow pane: the right-hand controls lie over the boxes, unclipped.
  pane_->MoveWindow(0, 0, 200, 300);
  // The offset from the right edge is fixed, so in a pane 200 wide the combo starts at -16,
  // outside the pane, instead of being moved or hidden.
  EXPECT_EQ(placed(pane_->GetControl(IDC_OPTINFO_LINE_COMBO)).left, 200 - 216);
  EXPECT_LT(placed(pane_->GetControl(IDC_OPTINFO_DAY)).left, placed(pane_->GetControl(IDC_OPTINFO_CHECK0 + 2)).right);
  Close();
  // Aligned left: the controls follow the boxes.
  Open(3, 0, 800, 500);
  const int last = placed(pane_->GetControl(IDC_OPTINFO_CHECK0 + 2)).right;
  EXPECT_EQ(placed(pane_->GetControl(IDC_OPTINFO_LINE_COMBO)).left, last + 2);
  // The toggle flips and tells the parent.
  struct Parent : CWnd {
    // Starts at -1, a value the toggle doesn't send, so a message that did not arrive can't be
    // taken for a 0.
    int told = -1;
    LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
      if (m == WM_OPTINFO_TOGGLE_LIST) told = static_cast<int>(w);
      return CWnd::WindowProc(m, w, l);
    }
  };
  Close();
  Parent parent;
  ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "p", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), screen_, 5));
  // Made by hand because Open would make the screen its parent, and the toggle's message goes to
  // the direct parent.
  pane_ = new CTestPane;
  ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), &parent, 3003));
  pane_->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_OPTINFO_TOGGLE, BN_CLICKED), 0);
  EXPECT_EQ(parent.told, 1);
  pane_->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_OPTINFO_TOGGLE, BN_CLICKED), 0);
  EXPECT_EQ(parent.told, 0);
  // The pane is closed before its parent's window is destroyed; parent also lives on the stack, so
  // the pane must be gone before the test returns.
  Close();
  parent.DestroyWindow();
}

class ChartPaneThreadTest : public ChartPaneTest {
 protected:
  // The option's ticks a second apart from 09:31:01, a hundredth apart from 12.5.
  static std::vector<testframe::PushRecord> Ticks(int first, int count) {
    std::vector<testframe::PushRecord> records;
    for (int i = first; i < first + count; ++i) {
      // i = 0 gives 09:31:01, i = 59 gives 09:32:00 and i = 199 gives 09:34:20. The hour isn't
      // carried, so i must stay below 1739; the tests go up to 599.
      const int s = 1 + i;
      const long long time10 = (90000LL + (31 + s / 60) * 100 + s % 60) * 10000;
      const auto body = Tick(Code("au2702C900"), 20261230, time10, 12.5 + 0.01 * i);
      records.push_back({TIV_PUSH_TICK, std::string(body.begin(), body.end())});
    }
    return records;
  }
};

// The option's ticks pushed from another thread while the pane paints and is read, then
// while it closes: the last tick's price stands on the newest bar, and the closed pane
// leaves the pusher no receiver.
TEST_F(ChartPaneThreadTest, TicksFromAnotherThreadWhileThePanePaintsAndCloses) {
  // The feed is set up before the pane opens, so that it is in place when the pane registers its
  // receiver.
  testframe::CPushFeed feed(testframe::CPushFeed::Head::Realtime, Frame(), WM_TIV_REGISTER_REALTIME);
  Open();
  CODE_TABLE* option = Code("au2702C900");
  CString linked = "au2702|au2702|2702";
  pane_->SendMessage(WM_OPTINFO_SET_LINKED_FUTURES, reinterpret_cast<WPARAM>(linked.GetString()),
                     reinterpret_cast<LPARAM>("SHFE"));
  pane_->SendMessage(WM_OPTINFO_ADD_SYMBOL, reinterpret_cast<WPARAM>(option));
  Reply(1140, History("SHFE", "au2702", {{20261229, 902.0, 899.0}, {20261228, 899.0, 901.5}, {20261225, 901.5, 897.0}}));
  Reply(1110, Quote("SHFE", "au2702", 905.5));
  Reply(1123, Bars("SHFE", "au2702", {{20261230, 93100, 905.5}, {20261230, 93000, 905.0}}, '1'));
  Reply(1123, Bars("SHFE", "au2702", {{20261230, 93100, 905.5}, {20261230, 93000, 905.0}}));
  Reply(1123, Bars("SHFE", "au2702C900", {{20261230, 93100, 12.5}, {20261230, 93000, 12.0}}));
  ASSERT_EQ(pane_->GetOutstanding(), 0);
  ASSERT_EQ(feed.Receivers(), 1);
  const ChartItem* price = Series(option, 0);
  ASSERT_NE(price, nullptr);
  // The pane repaints in between while it takes in ticks. The end needs both conditions, since the
  // last tick may still be waiting when the pusher has ended; its price is 12.5 + 0.01 x 199 =
  // 14.49.
  feed.Start(Ticks(0, 200));
  EXPECT_TRUE(feed.ServeUntil([&] { pane_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN); },
                              [&] { return feed.Ended() && price->Newest()->dPrice == 12.5 + 0.01 * 199; }))
      << price->Newest()->dPrice;
  EXPECT_EQ(feed.Refused(), 0);
  // The reply left two bars, 93000 and 93100. The ticks run to 09:34:20, past the end of the
  // newest one, so further minutes have to appear.
  EXPECT_GT(price->points.GetSize(), 2) << "minutes past the last bar make bars of their own";

  feed.Start(Ticks(200, 400));
  // Nothing is painted here; the wait lasts just until 300 ticks are queued, so that the pane is
  // closed in the middle of the run with more ticks to come.
  ASSERT_TRUE(feed.ServeUntil([] {}, [&] { return feed.Queued() >= 300; }));
  Close();
  EXPECT_EQ(feed.Receivers(), 0) << "the stopped receiver is out of the table";
  const int queued = feed.Queued();
  EXPECT_TRUE(feed.ServeUntil([] {}, [&] { return feed.Ended(); }));
  // The pusher goes on to its end after Close. An unchanged count shows that the ticks sent since
  // then found no receiver.
  EXPECT_EQ(feed.Queued(), queued) << "nothing reached the closed pane's receiver";
}

}  // namespace chartpanetest
