// The chart pane's data: bar and daily-history requests and replies, the underlyings'
// historical volatility, option pricing, live ticks turned into bars, and the trading
// sessions of the linked futures.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "basekit/kitdata.h"
#include "basekit/rtbatch.h"
#include "basekit/rtreceiver.h"
#include "basekit/rtstart.h"
#include "basekit/screenmsg.h"
#include "dock.h"
#include "gateway/commdef.h"
#include "gateway/datarequest.h"
#include "gateway/quoterecords.h"
#include "gateway/rtregister.h"
#include "greeks/pricing.h"
#include "info/boardsteps.h"
#include "miniplot/miniplot.h"
#include "optdesk/optioninfo.h"
#include "symboltable/symboltable.h"

namespace {

constexpr UINT kQueryingText = 63145;  // 查询中...
constexpr int kTrCurrentPrice = 1110;
constexpr int kTrChartBars = 1123;
constexpr int kTrDailyHistory = 1140;
// Compared for exact equality with pricing results: a result equal to it is treated as no result,
// so PriceOption leaves the point's field as it was.
constexpr double kSmallestNormal = 2.2250738585072014e-308;
constexpr unsigned long long kTimeSpan = 10000000000ULL;  // HHMMSSffff values below it

using optinfo::Trimmed;

// Text with no leading number converts to 0, so callers cannot tell a blank field from a real
// zero.
double Number(const char* p, size_t n) { return std::atof(Trimmed(p, n)); }

long long Digits(const char* p, size_t n) { return std::atoll(Trimmed(p, n)); }

// Null until the application has a main window with a live handle. Callers treat null as a reason
// to skip sending.
CWnd* MainFrame() {
  CWinApp* app = AfxGetApp();
  return app != nullptr && app->m_pMainWnd != nullptr && app->m_pMainWnd->GetSafeHwnd() != nullptr ? app->m_pMainWnd
                                                                                                    : nullptr;
}

// Null counts as not an option, so items without a symbol record can be passed in.
bool IsOption(const CODE_TABLE* p) { return p != nullptr && p->cInstKind == '6'; }

// HHMMSS numbers cannot be subtracted directly because minutes and seconds run to 60. 93015
// becomes 9*3600 + 30*60 + 15 = 34215.
int ToSeconds(int hhmmss) { return hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100; }

// The double modulo brings negative and overlong values back into one day: -60 becomes 86340,
// which reads 235900.
int FromSeconds(int s) {
  s = (s % 86400 + 86400) % 86400;
  return s / 3600 * 10000 + s / 60 % 60 * 100 + s % 60;
}

// Wraps at midnight and carries no date: 235500 plus 10 minutes is 86700 seconds, which wraps to
// 300 and reads 500. A caller that needs the date must handle it separately.
int AddMinutes(int hhmmss, int minutes) { return FromSeconds(ToSeconds(hhmmss) + minutes * 60); }

// A session holds t from its start up to its end (the end itself with endInclusive); a
// session that crosses midnight holds both sides of it.
bool Holds(int start, int end, int t, bool endInclusive) {
  // A pair of zeros marks an unused session. Without this test, the inclusive form would accept
  // midnight as part of it.
  if (start == 0 && end == 0) return false;
  const bool beforeEnd = endInclusive ? t <= end : t < end;
  // When start is greater than end the session crosses midnight and either side will do: for
  // 210000 to 23000, 220000 passes by the first test, 10000 by the second, and 120000 by neither.
  return start <= end ? (t >= start && beforeEnd) : (t >= start || beforeEnd);
}

// Answers the index of the first session that holds t, or -1. Without endInclusive a time equal to
// a session's end lies outside it, which BarFiller relies on to skip breaks.
int FindSession(const SessionTable& s, int t, bool endInclusive) {
  for (int i = 0; i < s.nCount; ++i)
    if (Holds(s.nStart[i], s.nEnd[i], t, endInclusive)) return i;
  return -1;
}

const RT_TICK* Tick(const char* p) { return reinterpret_cast<const RT_TICK*>(p); }
// The calendar date, from the record's head. It differs from the trading date below during a night
// session, so the two are not interchangeable.
int TickDate(const char* p) { return static_cast<int>(Digits(Tick(p)->szHead, 8)); }
int TickTradeDate(const char* p) { return static_cast<int>(Digits(Tick(p)->szDate, 8)); }
// Leading zeros vanish in the conversion: the ten digits 0930151234 become 930151234, and dividing
// by 10000 leaves 93015 as HHMMSS.
unsigned long long TickTime10(const char* p) { return static_cast<unsigned long long>(Digits(Tick(p)->szTime, 10)); }
int TickHhmmss(const char* p) { return static_cast<int>(TickTime10(p) / 10000); }
double TickPrice(const char* p) { return Number(Tick(p)->szPrice, 16); }
// Calendar date and time as one number: ticks after midnight stay newer than the evening's.
unsigned long long TickStamp(const char* p) {
  // Eight date digits followed by ten time digits make at most eighteen digits, which fits in 64
  // bits, so stamps compare as plain integers.
  return static_cast<unsigned long long>(TickDate(p)) * kTimeSpan + TickTime10(p);
}

CString CodeOf(const CODE_TABLE* p) { return p != nullptr ? Trimmed(p->szCode, sizeof p->szCode) : CString(); }

}  // namespace

// ---- Points and sessions ----------------------------------------------------------------------

void COptionInfoRightWnd::SetPointX(ChartPoint* point) const {
  if (point == nullptr) return;
  const int time = static_cast<int>(point->dTime);
  // A minute bar is stored under its start but placed on the axis at its end: with 5-minute bars a
  // dTime of 93000 gives a key ending in 093500. A daily bar keeps its time unchanged.
  const int t = m_nPeriodKind == 4 ? time : AddMinutes(time, m_nMinute);
  // The date takes the digits above the six of the time, and the result is small enough for a
  // double to hold exactly. dKey is not kept in step by itself, so call this again after changing
  // dDate or dTime.
  point->dKey = point->dDate * 1000000.0 + t;
}

// Answers 1 when the tick does not belong to the item's newest bar. An item that is null or has no
// bars also answers 1, so check for points before using Newest().
int COptionInfoRightWnd::IsNewBar(ChartItem* item, const char* tick) const {
  const ChartPoint* newest = item != nullptr ? item->Newest() : nullptr;
  if (newest == nullptr) return 1;
  // A day's bar belongs to the trading date, which night ticks already carry.
  if (m_nPeriodKind == 4) return TickTradeDate(tick) == static_cast<int>(newest->dDate) ? 0 : 1;
  if (TickTradeDate(tick) != static_cast<int>(newest->dDate)) return 1;
  int elapsed = ToSeconds(TickHhmmss(tick)) - ToSeconds(static_cast<int>(newest->dTime));
  // For a bar from 235900 and a tick at 30 (half a minute past midnight), 30 - 86340 = -86310, and
  // adding a day gives the true 90 seconds.
  if (elapsed < 0) elapsed += 86400;  // the bar began before midnight
  if (elapsed < m_nMinute * 60) return 0;
  // The remainder is the tick's seconds and fraction. A tick exactly on the minute still counts to
  // the closing bar: with 5-minute bars from 93000, 93500 stays in the old bar and 93501 asks for
  // a new one.
  return TickTime10(tick) % 1000000ULL == 0 ? 0 : 1;
}

namespace {

// The bars one item needs up to a tick; answers the points added.
struct BarFiller {
  // Needed for SetPointX, which reads the pane's period settings to compute the axis key.
  const COptionInfoRightWnd& pane;
  const SessionTable& sessions;
  // Minutes per bar. It must be at least 1: it is a divisor in Fill and the step that moves its
  // loop forward. Both places that build a filler replace smaller values with 1.
  int interval;
  bool daily;

  // A time's place in its trading day: the night session comes before the morning, and its
  // hours after midnight after those before it.
  int DayOrder(int hhmmss) const {
    // Three sessions mean that the night session was stored first. Subtracting a day sorts evening
    // hours ahead of the rest: 210000 becomes -30000 and 235900 becomes -4100, while 3000 and
    // 90000 stay, so the evening precedes the small hours and those precede the morning.
    if (sessions.nCount == 3 && sessions.nStart[0] != 0 && hhmmss >= sessions.nStart[0]) return hhmmss - 240000;
    return hhmmss;
  }

  // Brings one item's bars up to the tick's time, adding as many as the gap needs and none if the
  // tick is not later than the newest bar. New bars start as copies of the previous one, and the
  // caller then writes the tick's price into the newest.
  void Fill(ChartItem* item, const char* tick, double underlyingClose) const {
    const int trade = TickTradeDate(tick);
    int tt = TickHhmmss(tick);
    ChartPoint* newest = item->Newest();
    if (newest == nullptr) {
      // The first bar takes its price from the tick, so a tick of another symbol must not start an
      // empty item.
      if (item->pCode != Tick(tick)->pCodeTable) return;
      auto* p = new ChartPoint;
      p->dPrice = TickPrice(tick);
      p->dUnderlying = underlyingClose;
      p->dDate = trade;
      if (daily) {
        p->dTime = tt;
      } else {
        const int s = ToSeconds(tt);
        // Rounds down to a multiple of the interval counted from midnight: 93215 with 5-minute
        // bars is 34335 seconds, minus a remainder of 135 gives 34200, which reads 93000.
        p->dTime = FromSeconds(s - s % (interval * 60));
      }
      pane.SetPointX(p);
      // Points run newest first, so a new bar goes in at index 0. The item holds the raw pointer
      // from here on.
      item->points.InsertAt(0, p);
      return;
    }
    // A tick at or before the newest bar of the same trading date adds nothing. DayOrder is needed
    // because an evening time is the larger number although it comes earlier in the trading day.
    if (static_cast<int>(newest->dDate) == trade && DayOrder(static_cast<int>(newest->dTime)) >= DayOrder(tt)) return;
    if (daily && static_cast<int>(newest->dDate) >= trade) return;  // one bar a trading date
    // Copying the newest point carries its price and Greeks forward, so bars for minutes without a
    // trade repeat the last known values. Until it is inserted, p belongs to this function.
    auto* p = new ChartPoint(*newest);
    if (daily) {
      p->dDate = trade;
      p->dTime = tt;
      pane.SetPointX(p);
      item->points.InsertAt(0, p);
      return;
    }
    const int last = static_cast<int>(newest->dTime);
    int next = AddMinutes(last, interval);
    // On a later trading date with a clock time before the last bar's, stepping on from the last
    // bar would begin in the old day. Bars start at the earliest nonzero session start instead:
    // 90000 for sessions starting at 90000 and 130000.
    if (tt < last && trade > static_cast<int>(newest->dDate) && sessions.nCount > 0) {
      int earliest = 0;
      for (int i = 0; i < sessions.nCount; ++i)
        if (sessions.nStart[i] != 0 && (earliest == 0 || sessions.nStart[i] < earliest)) earliest = sessions.nStart[i];
      if (earliest != 0) next = earliest;
    }
    // Bar times count on across midnight: compare them in seconds after the newest bar.
    const int base = ToSeconds(last);
    // Answers 1 to 86400 seconds after the newest bar. From a base of 235900, the time 100 gives
    // 60 - 86340 + 86400 = 120. A time equal to the base counts as a full day later, not as zero.
    auto after = [&](int hhmmss) {
      int s = ToSeconds(hhmmss) - base;
      return s <= 0 ? s + 86400 : s;
    };
    bool placed = false;
    // Caps the loop below 2000 rounds, so an odd session table or a long gap cannot keep it
    // running.
    int guard = 0;
    while (after(next) <= after(tt) && ++guard < 2000) {
      const int inNext = FindSession(sessions, next, false);
      const int inTick = FindSession(sessions, tt, false);
      // Jumps over a break. After the 112900 bar of a session ending at 113000, next is 113000 and
      // lies outside; a tick at 130010 in a session from 130000 moves next to 130000, so the pause
      // gets no bars.
      if (inNext < 0 && inTick >= 0 && after(next) < after(sessions.nStart[inTick])) next = sessions.nStart[inTick];
      // A tick outside the sessions may fill bars up to the end of the session that holds next,
      // and no further, so tt is pulled back to that end. If next is in no session either, there
      // is nothing to place.
      if (inTick < 0) {
        const int holder = FindSession(sessions, next, true);
        if (holder < 0) break;
        tt = sessions.nEnd[holder];
      }
      p->dDate = trade;
      p->dTime = next - next % 100;
      pane.SetPointX(p);
      item->points.InsertAt(0, p);
      placed = true;
      next = AddMinutes(next, interval);
      // Another bar is due, so a fresh copy is prepared from the one just placed, and nPending is
      // raised. PushItem uses that count to send the bars behind the newest: three bars added
      // leave it at 2.
      if (after(next) <= after(tt)) {
        p = new ChartPoint(*p);
        placed = false;
        ++item->nPending;
      }
    }
    // The loop can end before the current copy was inserted, and then nothing else holds it.
    if (!placed) delete p;
  }
};

}  // namespace

// Extends the bars of the whole item list, not just those of the tick's symbol, so that items
// which did not trade keep the same time positions as the one that did.
void COptionInfoRightWnd::AppendBars(const char* tick) {
  const BarFiller filler{*this, m_sessions, m_nMinute > 0 ? m_nMinute : 1, m_nPeriodKind == 4};
  const CODE_TABLE* symbol = Tick(tick)->pCodeTable;
  for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
    auto* item = static_cast<ChartItem*>(m_arrItems[i]);
    double close = 0;
    // A starting underlying price is needed just for an item with no bars yet; later bars copy it
    // from their predecessor. An option looks under its underlying's code, another symbol under
    // its own, and without a record the price stays 0.
    if (item->Newest() == nullptr && symbol != nullptr) {
      const CString under = IsOption(item->pCode) ? Trimmed(item->pCode->szUnderlyingCode, 31) : CodeOf(item->pCode);
      if (const UnderlyingHvRecord* hv = FindHv(under, TickTradeDate(tick))) close = hv->dClose;
    }
    filler.Fill(item, tick, close);
  }
}

// Fills the session table from the symbol's exchange record. The table is cleared only once that
// record is found, so a missing exchange list or an unmatched exchange leaves the previous
// sessions in place.
void COptionInfoRightWnd::LoadNightMarketProducts(CODE_TABLE* pFutures, SessionTable* table) {
  if (pFutures == nullptr || table == nullptr) return;
  const CString product = Trimmed(pFutures->szProductId, sizeof pFutures->szProductId);
  // Options count as having a night session without a lookup. Other kinds must have their product
  // listed in the file, under keys Code0, Code1 and so on up to Count, with at most 1000 read.
  bool night = pFutures->cInstKind == '6';
  if (!night) {
    const char* file = ".\\SysFiles\\default\\NightMarketStockList.tbl";
    const int count = static_cast<int>(::GetPrivateProfileInt("Info", "Count", 0, file));
    for (int i = 0; i < count && i < 1000 && !night; ++i) {
      char key[16], value[64] = {};
      std::snprintf(key, sizeof key, "Code%d", i);
      ::GetPrivateProfileString("Info", key, "", value, sizeof value, file);
      if (product.GetLength() == static_cast<int>(std::strlen(value)) && product.CompareNoCase(value) == 0) night = true;
    }
    if (night && ::GetPrivateProfileInt("Info", "Logging", 0, file) == 9) {
      CString text;
      text.Format("ProdutID[%s] NmTimeuse[%d]", static_cast<LPCSTR>(product), 1);
      ScreenMsgBox(0, 0, this, MB_OK, text);
    }
  }
  CPtrArray* exchanges = CCodeTableMan::GetChinaExchangeArray();
  if (exchanges == nullptr) return;
  const EXCHANGE_RECORD* exchange = nullptr;
  const CString own = Trimmed(pFutures->szExchangeId, sizeof pFutures->szExchangeId);
  for (INT_PTR i = 0; i < exchanges->GetSize() && exchange == nullptr; ++i) {
    const auto* e = static_cast<const EXCHANGE_RECORD*>(exchanges->GetAt(i));
    if (e != nullptr && Trimmed(e->szExchangeCode, sizeof e->szExchangeCode) == own) exchange = e;
  }
  if (exchange == nullptr) return;
  *table = SessionTable{};
  const EXCHANGE_PERIOD* p = exchange->stPeriod;
  // Period 0 is the night session and is stored first, only for night products whose exchange has
  // both times set. It makes the count 3, which BarFiller::DayOrder takes as its sign that session
  // 0 is the night one.
  if (night && p[0].nStart != 0 && p[0].nEnd != 0) {
    table->nStart[table->nCount] = static_cast<int>(p[0].nStart / 10000);
    table->nEnd[table->nCount++] = static_cast<int>(p[0].nEnd / 10000);
  }
  // These two products open 15 minutes earlier in the first day session and close 15 minutes later
  // in the second: 93000 becomes 91500, and 150000 becomes 151500.
  const bool bond = product.CompareNoCase("T") == 0 || product.CompareNoCase("TF") == 0;
  for (int k = 1; k <= 2; ++k) {
    int start = static_cast<int>(p[k].nStart / 10000), end = static_cast<int>(p[k].nEnd / 10000);
    if (bond && k == 1) start = AddMinutes(start, -15);
    if (bond && k == 2) end = AddMinutes(end, 15);
    table->nStart[table->nCount] = start;
    table->nEnd[table->nCount++] = end;
  }
}

// Answers the point for a date and time, or null when there is none; the pointer still belongs to
// the array. Callers must accept null.
ChartPoint* COptionInfoRightWnd::FindPoint(double date, double time, const CPtrArray& points) const {
  const INT_PTR n = points.GetSize();
  if (n == 0) return nullptr;
  auto at = [&](INT_PTR i) { return static_cast<ChartPoint*>(points[i]); };
  auto compare = [&](const ChartPoint* p) {
    if (p->dDate != date) return p->dDate < date ? -1 : 1;
    if (p->dTime != time) return p->dTime < time ? -1 : 1;
    return 0;
  };
  // The newest bar is matched loosely: a time on its date at or after its start gets this bar, so
  // 93015 finds a newest bar of 93000. Older bars need an exact match.
  if (at(0)->dDate == date && at(0)->dTime <= time) return at(0);
  if (compare(at(n - 1)) == 0) return at(n - 1);
  INT_PTR lo = 0, hi = n - 1;  // newest first: descending keys
  while (lo <= hi) {
    const INT_PTR mid = (lo + hi) / 2;
    const int c = compare(at(mid));
    if (c == 0) return at(mid);
    if (c > 0)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return nullptr;
}

// ---- Requests -----------------------------------------------------------------------------

void COptionInfoRightWnd::SendRequest(int tr, void* body) {
  CWnd* main = MainFrame();
  if (main == nullptr) return;
  gateway::SendDataRequest(main->GetSafeHwnd(), GetSafeHwnd(), tr, body);
}

void COptionInfoRightWnd::SetStatusText(const CString& text) {
  if (m_pScreen != nullptr && m_pScreen->GetSafeHwnd() != nullptr) m_pScreen->SetStatusBarText(text);
}

void COptionInfoRightWnd::EnableScreen(BOOL on) {
  if (m_pScreen != nullptr && m_pScreen->GetSafeHwnd() != nullptr) m_pScreen->EnableWindow(on);
}

// Counts one more reply to wait for and locks the screen. OnReceiveData unlocks it at the next
// reply, while m_nOutstanding holds back AfterReplies until the count is down to zero.
void COptionInfoRightWnd::BeginRequest() {
  ++m_nOutstanding;
  m_bBusy = 1;
  CString text;
  text.LoadString(kQueryingText);
  SetStatusText(text);
  EnableScreen(FALSE);
}

// Does not call BeginRequest, so this request is not counted in m_nOutstanding, and its reply
// handler accordingly does not lower the count.
void COptionInfoRightWnd::RequestCurrentPrice(CODE_TABLE* pCode) {
  if (pCode == nullptr || MainFrame() == nullptr) return;
  QuoteRequestItem item;
  // The fields are blank-padded rather than zero-terminated: fill first, then copy no more than
  // the field holds.
  std::memset(&item, ' ', sizeof item);
  std::memcpy(item.szExchange, pCode->szExchangeId, ::strnlen(pCode->szExchangeId, sizeof item.szExchange));
  std::memcpy(item.szCode, pCode->szCode, ::strnlen(pCode->szCode, sizeof item.szCode));
  TR1110_INPUT body;
  std::memcpy(body.szCount, "0001", 5);
  body.pRows = reinterpret_cast<const char*>(&item);
  SendRequest(kTrCurrentPrice, &body);
}

void COptionInfoRightWnd::RequestChartBars(CODE_TABLE* pCode, int reference) {
  if (pCode == nullptr) return;
  TR1123_INPUT body;
  std::memset(&body, ' ', sizeof body);
  std::memcpy(body.szExchange, pCode->szExchangeId, ::strnlen(pCode->szExchangeId, sizeof body.szExchange));
  std::memcpy(body.szCode, pCode->szCode, ::strnlen(pCode->szCode, sizeof body.szCode));
  // The reply echoes this mark. OnReceiveData needs it to tell the reference's bars from the
  // linked item's when both are the same symbol.
  body.cReference = reference ? '1' : '0';
  const bool daily = m_nPeriodKind == 4;
  std::memcpy(body.szCount, daily ? "0250" : "1000", 4);
  body.cPeriod = daily ? '4' : '3';
  char interval[8];
  // Clamping to 1 through 9999 keeps the text at exactly the four digits copied below: 5 becomes
  // 0005.
  std::snprintf(interval, sizeof interval, "%04d", daily ? 1 : std::min(std::max(m_nMinute, 1), 9999));
  std::memcpy(body.szInterval, interval, 4);
  SendRequest(kTrChartBars, &body);
  BeginRequest();
}

// Answers 1 if a request went out and 0 for a null symbol. Live ticks of the underlying are
// switched off first; OnUnderlyingHistoryRows registers it again once the history is in place.
int COptionInfoRightWnd::RequestUnderlyingHistory(CODE_TABLE* pUnderlying) {
  if (pUnderlying == nullptr) return 0;
  RegisterRealtime(pUnderlying, 0);
  TR1140_INPUT body;
  std::memset(&body, ' ', sizeof body);
  std::memcpy(body.szExchange, pUnderlying->szExchangeId, ::strnlen(pUnderlying->szExchangeId, sizeof body.szExchange));
  std::memcpy(body.szCode, pUnderlying->szCode, ::strnlen(pUnderlying->szCode, sizeof body.szCode));
  // The volatility period is added to the 250 days that RequestChartBars asks for in daily mode: a
  // period of 60 asks for 0310. A negative period counts as 0, and the cap keeps four digits.
  std::snprintf(body.szDays, sizeof body.szDays, "%04d", std::min(std::max(m_nVolatilityPeriod, 0) + 250, 9999));
  SendRequest(kTrDailyHistory, &body);
  BeginRequest();
  return 1;
}

void COptionInfoRightWnd::RequestDailyHistory(CODE_TABLE* pCode) {
  if (pCode == nullptr) return;
  // The underlying's history uses the same transaction number, so OnReceiveData chooses the
  // handler for the reply by this flag.
  m_bOwnDailyHistory = 1;
  TR1140_INPUT body;
  std::memset(&body, ' ', sizeof body);
  std::memcpy(body.szExchange, pCode->szExchangeId, ::strnlen(pCode->szExchangeId, sizeof body.szExchange));
  std::memcpy(body.szCode, pCode->szCode, ::strnlen(pCode->szCode, sizeof body.szCode));
  std::snprintf(body.szDays, sizeof body.szDays, "%04d", m_nPeriodKind == 4 ? 250 : 1000);
  SendRequest(kTrDailyHistory, &body);
  BeginRequest();
}

// Switches live ticks on or off for one symbol, or off for the whole registered list when pCode is
// null. m_arrRegistered holds a symbol at most once, so repeated calls in the same direction send
// nothing.
void COptionInfoRightWnd::RegisterRealtime(CODE_TABLE* pCode, int on) {
  std::vector<AUTOUPDATE_SETINFO> entries;
  auto entry = [&](const CODE_TABLE* p) {
    entries.emplace_back();
    optinfo::FillTickEntry(entries.back(), p);
  };
  if (pCode == nullptr) {
    if (on) return;
    for (INT_PTR i = 0; i < m_arrRegistered.GetSize(); ++i) entry(static_cast<CODE_TABLE*>(m_arrRegistered[i]));
    m_arrRegistered.RemoveAll();
  } else {
    INT_PTR at = -1;
    for (INT_PTR i = 0; i < m_arrRegistered.GetSize() && at < 0; ++i)
      if (m_arrRegistered[i] == pCode) at = i;
    // The symbol is already in the wanted state: listed when switching on, or absent when
    // switching off.
    if (on ? at >= 0 : at < 0) return;
    if (on)
      m_arrRegistered.Add(pCode);
    else
      m_arrRegistered.RemoveAt(at);
    entry(pCode);
  }
  if (entries.empty()) return;
  CWnd* main = MainFrame();
  if (main == nullptr) return;
  optinfo::SendQuoteRegistration(main, m_pThread, entries.data(), static_cast<int>(entries.size()), on);
  if (m_pThread != nullptr && on) m_pThread->SetSuspendMode(1);
}

void COptionInfoRightWnd::StartPriceThread() {
  auto* thread = basekit::CreateQuoteReceiver(this, WM_OPTINFO_PRICE_UPDATE);
  if (thread == nullptr) return;
  // The screen number and the mode are set before ResumeThread, so the thread has them when it
  // starts to run.
  thread->SetScreenID(m_pScreen != nullptr ? static_cast<LONG>(m_pScreen->m_nScreenID) : 0);
  thread->SetSuspendMode(1);
  thread->ResumeThread();
  m_pThread = thread;
}

void COptionInfoRightWnd::StopPriceThread() {
  // Must come before m_pThread is cleared, because RegisterRealtime passes the thread on with the
  // cancellation.
  RegisterRealtime(nullptr, 0);
  if (CCurPriceUpdateRcvThread* thread = m_pThread) {
    m_pThread = nullptr;
    thread->StopThread();  // unregisters, stops delivering and ends by itself
  }
}

// ---- Volatility records -----------------------------------------------------------------------

UnderlyingHvRecord* COptionInfoRightWnd::FindHv(const CString& code, int date) const {
  // A linear search for one record per code and date; OnUnderlyingHistoryRows keeps them unique by
  // adding a record only when this finds none. The result points into m_arrHv and is not the
  // caller's to delete.
  for (INT_PTR i = 0; i < m_arrHv.GetSize(); ++i) {
    auto* r = static_cast<UnderlyingHvRecord*>(m_arrHv[i]);
    if (r->nDate == date && CodeOf(r->pUnderlying) == code) return r;
  }
  return nullptr;
}

// The first record stored for the code, whatever its date. ApplyTick falls back on it when a bar's
// own day has no valid record.
UnderlyingHvRecord* COptionInfoRightWnd::FirstHv(const CString& code) const {
  for (INT_PTR i = 0; i < m_arrHv.GetSize(); ++i) {
    auto* r = static_cast<UnderlyingHvRecord*>(m_arrHv[i]);
    if (CodeOf(r->pUnderlying) == code) return r;
  }
  return nullptr;
}

// Turns an underlying's daily history into volatility records, one a day. *answer stays 1 unless
// the current price must be fetched first; then it is 0 and the caller waits for that reply before
// going on.
void COptionInfoRightWnd::OnUnderlyingHistoryRows(const char* body, long length, int* answer) {
  *answer = 1;
  // Lowered before the body is read, so a reply without a readable head still counts as received.
  if (m_nOutstanding > 0) --m_nOutstanding;
  const gateway::HistoryReply reply = gateway::ReadHistoryReply(reinterpret_cast<const BYTE*>(body), length);
  if (reply.head == nullptr) return;
  const CString code = Trimmed(reply.head->szCode, sizeof reply.head->szCode);
  CODE_TABLE* underlying = CCodeTableMan::GetCodeRecord(code, 1);
  const int n = reply.count;
  double sum = 0, sumSq = 0;
  if (n > 1) {
    std::vector<double> closes, previous;
    // Row 0, the newest day, is left out of the sums because its close can still move. GetHV is
    // given that day's two closes separately, so a new price needs one GetHV call and no new
    // summation. With n rows there are n - 1 pairs.
    for (int i = 1; i < n; ++i) {
      closes.push_back(Number(reply.rows[i].szClose, 17));
      previous.push_back(Number(reply.rows[i].szPrevClose, 17));
    }
    CDerivativePricingingLib::GetBasicHvValue(closes.data(), previous.data(), n - 1, sum, sumSq);
  }
  for (int i = 0; i < n; ++i) {
    const TR1140_ROW& row = reply.rows[i];
    const int date = static_cast<int>(Digits(row.szDate, sizeof row.szDate));
    UnderlyingHvRecord* r = FindHv(code, date);
    if (r == nullptr) {
      // A record needs the symbol to be found again by code, so without one a new day is skipped.
      // Records that already exist are still refreshed.
      if (underlying == nullptr) continue;
      r = new UnderlyingHvRecord;
      r->pUnderlying = underlying;
      m_arrHv.Add(r);
    }
    r->dClose = Number(row.szClose, 17);
    // Row 0's closes go into the record of every listed day, next to that day's own dClose. The
    // pricing code uses dNewestClose for the trading date and dClose for other days.
    r->dNewestClose = Number(reply.rows[0].szClose, 17);
    r->dNewestPrevClose = Number(reply.rows[0].szPrevClose, 17);
    r->nDate = date;
    r->nReturnCount = n;
    // A single row gives no pairs to sum, so such a record is not marked valid here, and the
    // pricing loops pass over records that are not.
    if (n > 1) {
      r->dSum = sum;
      r->dSumSq = sumSq;
      r->dVolatility = CDerivativePricingingLib::GetHV(sum, sumSq, r->dNewestPrevClose, r->dNewestClose, n);
      r->bValid = 1;
    }
  }
  if (underlying != nullptr) {
    // The trading date has a record but no volatility yet. Pricing and registration are put off
    // and the current price is requested; its reply arrives in OnCurrentPriceReply.
    const UnderlyingHvRecord* today = FindHv(code, m_nTradingDate);
    if (today != nullptr && !today->bValid) {
      RequestCurrentPrice(underlying);
      *answer = 0;
      return;
    }
    RegisterRealtime(underlying, 1);
  }
  RepriceOptions(0);
}

void COptionInfoRightWnd::OnCurrentPriceReply(const char* body, long length) {
  const gateway::QuoteReply reply = gateway::ReadQuoteReply(reinterpret_cast<const BYTE*>(body), length);
  if (reply.count < 1) return;
  // The price is accepted only for a code that already has a record for the trading date;
  // otherwise the reply changes nothing.
  UnderlyingHvRecord* r = FindHv(Trimmed(reply.rows[0].szCode, sizeof reply.rows[0].szCode), m_nTradingDate);
  if (r == nullptr) return;
  const double price = Number(reply.rows[0].szPrice, sizeof reply.rows[0].szPrice);
  r->dClose = r->dNewestClose = price;
  const INT_PTR size = m_arrHv.GetSize();
  if (size > m_nVolatilityPeriod + 1) {
    double sum = 0, sumSq = 0;
    for (int i = 1; i <= m_nVolatilityPeriod && i + 1 < size; ++i) {
      const double a = static_cast<UnderlyingHvRecord*>(m_arrHv[i])->dNewestClose;
      const double b = static_cast<UnderlyingHvRecord*>(m_arrHv[i + 1])->dNewestClose;
      if (a <= 0 || b <= 0) continue;
      const double v = std::log(a / b);
      sum += v;
      sumSq += v * v;
    }
    r->dSum = sum;
    r->dSumSq = sumSq;
    r->dPrevDayClose = static_cast<UnderlyingHvRecord*>(m_arrHv[1])->dNewestClose;
    r->dVolatility = CDerivativePricingingLib::GetHV(sum, sumSq, r->dNewestPrevClose, price, r->nReturnCount);
  }
  r->bValid = 1;
}

// ---- Pricing ------------------------------------------------------------------------------

void COptionInfoRightWnd::PriceOption(ChartPoint* point, CODE_TABLE* option, double volatility) {
  // Uses two volatilities in turn. The one implied by the point's own price drives the Greeks; the
  // historical one passed in, a percentage, drives the theoretical price. Both go through
  // in.dVolatility, so the order of the calls matters.
  if (point == nullptr || option == nullptr) return;
  DERIVATIVE_PRICING_INPUT_VALUES in;
  in.nOptKind = CDerivativePricingingLib::GetOptKind(option->szExchangeId);
  in.chMarketKind = option->cInstKind;
  in.nCallPut = option->cOptionType == '1' ? 2 : 3;
  in.dUnderlyingPrice = point->dUnderlying;
  in.dStrikePrice = option->dStrikePrice;
  // The field is four characters and may lack a terminator; the zeroed fifth byte here supplies it
  // for atoi.
  char days[5] = {};
  std::memcpy(days, option->szDaysLeft, 4);
  in.nRemainDays = std::atoi(days);
  // A stored base of 3000 becomes a rate of 0.03.
  in.dRiskFreeRate = m_dRateBase / 100000.0;
  in.dMultiplier = 1.0;
  std::memset(in.szCode, ' ', sizeof in.szCode);
  std::memcpy(in.szCode, option->szCode, ::strnlen(option->szCode, sizeof option->szCode));
  const double iv = m_pPricing->GetIV(point->dPrice, &in);
  // No finite implied volatility means no Greeks. The point is marked not valid, and its earlier
  // values stay as they are.
  if (std::isinf(iv) || !std::isfinite(iv)) {
    point->nValid = 0;
    return;
  }
  // A result that fails this test is not stored, so the field keeps its previous value, which on a
  // new live bar is the one copied from the bar before.
  auto usable = [](double v) { return v != kSmallestNormal && !std::isnan(v) && std::isfinite(v); };
  in.dVolatility = iv;
  double delta = 0, gamma = 0, theta = 0, vega = 0, rho = 0;
  m_pPricing->GetGreeks(&in, delta, gamma, theta, vega, rho);
  if (usable(iv)) point->dIV = iv;
  if (usable(delta)) point->dDelta = delta;
  if (usable(gamma)) point->dGamma = gamma;
  if (usable(theta)) point->dTheta = theta;
  if (usable(vega)) point->dVega = vega;
  if (usable(rho)) point->dRho = rho;
  point->nValid = 1;
  // From here on the input holds the historical volatility as a fraction: 25 becomes 0.25. The
  // Greeks must already have been computed.
  in.dVolatility = volatility / 100.0;
  const double theory = m_pPricing->GetTheoreticalPrice(&in);
  if (theory != kSmallestNormal && !std::isnan(theory)) point->dTheory = theory;
}

// A history point of an option against its underlying: a day against that day's close (the
// trading date against the newest close), a minute against the reference futures' bar of
// the same minute.
void COptionInfoRightWnd::PricePointAgainstHv(ChartItem* item, ChartPoint* point, int daily) {
  if (!IsOption(item->pCode)) return;
  UnderlyingHvRecord* hv = FindHv(Trimmed(item->pCode->szUnderlyingCode, 31), static_cast<int>(point->dDate));
  if (hv == nullptr || !hv->bValid) return;
  point->dUnderlying = static_cast<int>(point->dDate) == m_nTradingDate ? hv->dNewestClose : hv->dClose;
  // The underlying price is set even when option values are switched off; only the pricing is
  // skipped.
  if (!m_bComputeOptionValues) return;
  if (daily) {
    PriceOption(point, item->pCode, hv->dVolatility);
    return;
  }
  const ChartPoint* ref = FindPoint(point->dDate, point->dTime, m_reference.points);
  // Without a reference bar for that minute there is no underlying price to work with, so the
  // point stays unpriced.
  if (ref == nullptr) return;
  const double close = hv->dClose, newest = hv->dNewestClose;
  hv->dClose = hv->dNewestClose = ref->dValue;
  // The sums and the previous close are the day's; the reference bar's value stands in for the
  // newest close, which gives the volatility as it stood at that minute.
  const double vol = CDerivativePricingingLib::GetHV(hv->dSum, hv->dSumSq, hv->dNewestPrevClose, ref->dValue, hv->nReturnCount);
  point->dUnderlying = ref->dValue;
  PriceOption(point, item->pCode, vol);
  // The record is shared by the points of its date and by the live ticks, so both closes are put
  // back and the volatility is recomputed from the newest close.
  hv->dClose = close;
  hv->dNewestClose = newest;
  hv->dVolatility = CDerivativePricingingLib::GetHV(hv->dSum, hv->dSumSq, hv->dNewestPrevClose, newest, hv->nReturnCount);
}

// Prices option points again after the volatility records changed. With newestOnly just point 0 of
// each option is done, and the record's volatility is first recomputed from its newest close.
// Points whose day has no valid record keep their values.
void COptionInfoRightWnd::RepriceOptions(int newestOnly) {
  if (!m_bComputeOptionValues) return;
  for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
    auto* item = static_cast<ChartItem*>(m_arrItems[i]);
    if (!IsOption(item->pCode)) continue;
    const CString under = Trimmed(item->pCode->szUnderlyingCode, 31);
    const INT_PTR n = newestOnly ? std::min<INT_PTR>(1, item->points.GetSize()) : item->points.GetSize();
    for (INT_PTR k = 0; k < n; ++k) {
      auto* p = static_cast<ChartPoint*>(item->points[k]);
      UnderlyingHvRecord* hv = FindHv(under, static_cast<int>(p->dDate));
      if (hv == nullptr || !hv->bValid) continue;
      p->dUnderlying = static_cast<int>(p->dDate) == m_nTradingDate ? hv->dNewestClose : hv->dClose;
      if (newestOnly)
        hv->dVolatility =
            CDerivativePricingingLib::GetHV(hv->dSum, hv->dSumSq, hv->dNewestPrevClose, hv->dNewestClose, hv->nReturnCount);
      PriceOption(p, item->pCode, hv->dVolatility);
      SetPointValue(p, item->pCode, item->nDataIndex);
    }
  }
}

// ---- Replies ------------------------------------------------------------------------------

namespace {
// Which item a bars reply is for.
enum { kBarsOwn = 0, kBarsReference = 1, kBarsLinked = 2 };
}  // namespace

// Reads rows by byte offset: date at 8, time at 16, a second date and time at 28 and 36, price at
// 96. A change to the row layout must be followed here and in OnChartBarsReply. Existing points
// are not cleared; the caller does that.
void COptionInfoRightWnd::ParseBarRecords(ChartItem* item, const char* rows, int count) {
  const bool daily = m_nPeriodKind == 4;
  for (int i = 0; i < count; ++i) {
    const char* r = rows + static_cast<size_t>(i) * sizeof(TR1123_ROW);
    // The row after this one, or null for the last row. ReadHistoryValue receives both.
    const char* next = i + 1 < count ? r + sizeof(TR1123_ROW) : nullptr;
    auto* p = new ChartPoint;
    p->dDate = static_cast<double>(Digits(r + 8, 8));
    // Ten digits of time lose their last four and become HHMMSS.
    p->dTime = static_cast<double>(Digits(r + 16, 10) / 10000);
    p->dDate2 = static_cast<double>(Digits(r + 28, 8));
    p->dTime2 = static_cast<double>(Digits(r + 36, 10) / 10000);
    p->dPrice = Number(r + 96, 16);
    SetPointX(p);
    if (IsOption(item->pCode))
      ReadHistoryValue(p, r, next, item->nDataIndex);
    else
      p->dValue = p->dPrice;
    PricePointAgainstHv(item, p, daily);
    SetPointValue(p, item->pCode, item->nDataIndex);
    // Appending keeps the order of the rows, which arrive newest first, so index 0 remains the
    // newest point.
    item->points.Add(p);
  }
}

void COptionInfoRightWnd::ParseDailyRecords(ChartItem* item, const char* rows, int count) {
  for (int i = 0; i < count; ++i) {
    const auto* r = reinterpret_cast<const TR1140_ROW*>(rows + static_cast<size_t>(i) * sizeof(TR1140_ROW));
    auto* p = new ChartPoint;
    p->dDate = p->dDate2 = static_cast<double>(Digits(r->szDate, sizeof r->szDate));
    // A daily record has a date but no time, so the day gets fixed ones. In daily mode SetPointX
    // takes 90000 as it stands, which gives the days evenly formed keys.
    p->dTime = 90000;
    p->dTime2 = 150000;
    p->dPrice = Number(r->szClose, sizeof r->szClose);
    SetPointX(p);
    // A daily record holds its close where a bar holds its price.
    p->dValue = p->dPrice;
    if (!IsOption(item->pCode)) p->dValue2 = Number(r->szPrevClose, sizeof r->szPrevClose);
    if (UnderlyingHvRecord* hv = FindHv(CodeOf(item->pCode), static_cast<int>(p->dDate)); hv != nullptr && hv->bValid) {
      p->dUnderlying = static_cast<int>(p->dDate) == m_nTradingDate ? hv->dNewestClose : hv->dClose;
      if (m_bComputeOptionValues && IsOption(item->pCode)) PriceOption(p, item->pCode, hv->dVolatility);
    }
    SetPointValue(p, item->pCode, item->nDataIndex);
    item->points.Add(p);
  }
}

void COptionInfoRightWnd::OnChartBarsReply(const char* body, long length, int which) {
  const gateway::ChartBarsReply reply = gateway::ReadChartBarsReply(reinterpret_cast<const BYTE*>(body), length);
  if (reply.head == nullptr) return;
  const CString code = Trimmed(reply.head->szCode, sizeof reply.head->szCode);
  const char* rows = reinterpret_cast<const char*>(reply.rows);
  // Replaces an item's points with plain price bars: price, value, plot and underlying are one
  // number, as there is nothing to derive for a futures. The symbol is registered last, after the
  // history that live ticks will extend.
  auto asFutures = [&](ChartItem* item) {
    item->ClearPoints();
    for (int i = 0; i < reply.count; ++i) {
      const char* r = rows + static_cast<size_t>(i) * sizeof(TR1123_ROW);
      auto* p = new ChartPoint;
      p->dDate = static_cast<double>(Digits(r + 8, 8));
      p->dTime = static_cast<double>(Digits(r + 16, 10) / 10000);
      p->dDate2 = static_cast<double>(Digits(r + 28, 8));
      p->dTime2 = static_cast<double>(Digits(r + 36, 10) / 10000);
      p->dPrice = p->dValue = p->dPlot = p->dUnderlying = Number(r + 96, 16);
      SetPointX(p);
      item->points.Add(p);
    }
    RegisterRealtime(item->pCode, 1);
  };
  if (which == kBarsReference) {
    // The code is checked because the reference may have been changed since the request; bars of
    // another symbol are ignored.
    if (m_pReference != nullptr && CodeOf(m_pReference) == code) asFutures(&m_reference);
    return;
  }
  if (which == kBarsLinked) {
    ChartItem* linked = FindLinkedFuturesItem();
    if (linked != nullptr && CodeOf(linked->pCode) == code) {
      // The item is taken off the chart before its points are deleted and replaced.
      HideItem(linked);
      asFutures(linked);
    }
    return;
  }
  ReloadItemsOf(code, rows, reply.count, false);
}

// Besides reloading the items, matches the check boxes to the history received. A label starts
// with its number of days: with 45 rows, a box labelled 60 is unchecked and disabled, while one
// labelled 20 is enabled.
void COptionInfoRightWnd::OnDailyHistoryReply(const char* body, long length) {
  const gateway::HistoryReply reply = gateway::ReadHistoryReply(reinterpret_cast<const BYTE*>(body), length);
  if (reply.head == nullptr) return;
  const int n = reply.count;
  CString labels;
  GetCheckLabels(&labels);
  for (int i = 0; i < m_nCheckCount; ++i) {
    CString label;
    AfxExtractSubString(label, labels, i, '|');
    CWnd* box = reinterpret_cast<CWnd*>(GetCheckBox(i));
    if (box == nullptr || box->GetSafeHwnd() == nullptr) continue;
    // A label without a leading number reads as 0 and so stays enabled.
    const int days = std::atoi(label);
    if (days > n) {
      SetChecked(i, 0);
      box->EnableWindow(FALSE);
      OnCheckOrderChanged(i);
    } else {
      box->EnableWindow(TRUE);
    }
  }
  const CString code = Trimmed(reply.head->szCode, sizeof reply.head->szCode);
  ReloadItemsOf(code, reinterpret_cast<const char*>(reply.rows), n, true);
}

void COptionInfoRightWnd::ReloadItemsOf(const CString& code, const char* rows, int count, bool daily) {
  CODE_TABLE* symbol = nullptr;
  for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
    auto* item = static_cast<ChartItem*>(m_arrItems[i]);
    // Several items can show one symbol, and all that match are reloaded from the same rows. A
    // linked item that is not an option is passed over, since its bars come through the linked
    // path of OnChartBarsReply.
    if (Trimmed(item->szCode, sizeof item->szCode) != code || (!IsOption(item->pCode) && item->bLinked)) continue;
    HideItem(item);
    item->ClearPoints();
    item->bReloaded = 1;
    if (daily)
      ParseDailyRecords(item, rows, count);
    else
      ParseBarRecords(item, rows, count);
    symbol = item->pCode;
  }
  // Done once after the loop, with the points in place. It is skipped when no item matched the
  // code.
  if (symbol != nullptr) RegisterRealtime(symbol, 1);
  m_bBusy = 0;
}

// Goes on to the next stage when the last counted reply is in; earlier calls do nothing. With
// rebuild set, the items are prepared and shown. Without it, the underlying's data has just
// arrived and the futures are added: the reference first, or the linked one if there is no
// reference.
void COptionInfoRightWnd::AfterReplies(int rebuild) {
  if (m_nOutstanding > 0) return;
  if (rebuild) {
    SplitItemsByKind();
    for (INT_PTR i = 0; i < m_arrDerived.GetSize(); ++i) HideItem(static_cast<ChartItem*>(m_arrDerived[i]));
    // Alignment adds and removes points, so it has to come before the values are recalculated, and
    // both before the items are shown.
    AlignItemsToLinked();
    RecalculateValues(0);
    ShowCheckedItems();
    SetStatusText("");
    return;
  }
  if (m_pReference != nullptr)
    AddFuturesItem(m_pReference, 1);
  else if (m_pLinked != nullptr)
    AddFuturesItem(m_pLinked, 1);
}

LRESULT COptionInfoRightWnd::OnReceiveData(WPARAM wParam, LPARAM lParam) {
  // Comes before the checks below, so a failed request also gives the screen back to the user.
  EnableScreen(TRUE);
  const auto* head = reinterpret_cast<const DATA_RCVHEADER*>(lParam);
  if (head == nullptr) return 0;
  // A failed reply carries a message instead of rows. It is still taken off the count, otherwise
  // AfterReplies would wait for it forever.
  if (head->nResult != 0) {
    SetStatusText(Trimmed(head->szMessage, sizeof head->szMessage));
    if (m_nOutstanding > 0) --m_nOutstanding;
    m_bBusy = 0;
    return 0;
  }
  const char* body = reinterpret_cast<const char*>(lParam) + sizeof(DATA_RCVHEADER);
  const long length = static_cast<long>(wParam);
  switch (head->nTrCode) {
    case kTrChartBars: {
      if (m_nOutstanding > 0) --m_nOutstanding;
      const gateway::ChartBarsReply reply = gateway::ReadChartBarsReply(reinterpret_cast<const BYTE*>(body), length);
      const CString code = reply.head != nullptr ? Trimmed(reply.head->szCode, sizeof reply.head->szCode) : CString();
      // The reference and the linked futures may be one symbol: the reply's echoed mark
      // tells the reference's bars from the linked item's.
      const bool marked = reply.head != nullptr && reply.head->cReference == '1';
      // With both futures on one symbol, a reply marked 1 is the reference's; one without the mark
      // goes to the linked item while m_bNextBarsLinked is set. If no linked bars are expected,
      // the code alone is enough.
      if (m_pReference != nullptr && code == CodeOf(m_pReference) && (marked || !m_bNextBarsLinked)) {
        OnChartBarsReply(body, length, kBarsReference);
        // The linked futures follows its reference directly.
        if (m_nOutstanding == 0 && m_pLinked != nullptr) {
          // Raised just for the duration of the call below.
          m_bAddingLinked = 1;
          AddFuturesItem(m_pLinked, 1);
          m_bAddingLinked = 0;
        }
        return 1;
      }
      if (m_bNextBarsLinked) {
        OnChartBarsReply(body, length, kBarsLinked);
        // Cleared once the linked bars are stored, so that a later reply for the same code is not
        // taken for them.
        m_bNextBarsLinked = 0;
        RefreshLinkedFutures();
        AfterReplies(1);
        return 1;
      }
      OnChartBarsReply(body, length, kBarsOwn);
      AfterReplies(1);
      return 1;
    }
    case kTrDailyHistory: {
      if (m_bOwnDailyHistory) {
        if (m_nOutstanding > 0) --m_nOutstanding;
        OnDailyHistoryReply(body, length);
        AfterReplies(1);
        return 1;
      }
      int answer = 1;
      OnUnderlyingHistoryRows(body, length, &answer);
      // An answer of 0 means that the current price was requested; that reply then calls
      // AfterReplies(0) itself.
      if (answer == 1) AfterReplies(0);
      return 1;
    }
    case kTrCurrentPrice:
      OnCurrentPriceReply(body, length);
      AfterReplies(0);
      return 1;
    default:
      return 0;
  }
}

// ---- Live ticks ---------------------------------------------------------------------------

void COptionInfoRightWnd::UpdateHvFromTick(const char* tick) {
  const int date = m_nPeriodKind == 4 ? TickDate(tick) : TickTradeDate(tick);
  const unsigned long long stamp = TickStamp(tick);
  UnderlyingHvRecord* r = FindHv(Trimmed(Tick(tick)->szCode, 31), date);
  // An older tick is dropped, while one with an equal stamp is accepted, so several ticks within
  // one time unit are all applied.
  if (r == nullptr || r->ullLastTick > stamp) return;
  r->ullLastTick = stamp;
  const double price = TickPrice(tick);
  // GetHV depends on the price alone here, as the sums and the previous close are unchanged, so an
  // equal price needs no work.
  if (price != r->dNewestClose) {
    r->dClose = r->dNewestClose = price;
    r->dVolatility = CDerivativePricingingLib::GetHV(r->dSum, r->dSumSq, r->dNewestPrevClose, price, r->nReturnCount);
  }
}

void COptionInfoRightWnd::PushItem(ChartItem* item, const char* tick) {
  if (m_pChart == nullptr || m_pChart->GetCanvas() == nullptr || !item->bShown || item->points.GetSize() == 0) return;
  miniplot::CContent* content = m_pChart->GetCanvas()->GetContent(item->Key());
  if (content == nullptr) return;
  // Bars added since the last push lie at indexes 1 to nPending. They are sent oldest first and
  // the live bar last: with 2 pending the order is 2, 1, 0. The cap keeps the index inside the
  // array.
  const INT_PTR pending = std::min<INT_PTR>(item->nPending, item->points.GetSize() - 1);
  for (INT_PTR k = pending; k >= 0; --k) {
    const auto* p = static_cast<const ChartPoint*>(item->points[k]);
    const ULONG date = m_nPeriodKind == 4 ? static_cast<ULONG>(TickDate(tick)) : static_cast<ULONG>(p->dDate);
    content->UpdateData(date, p->dKey, p->dPlot, 0, 0);
  }
  if (item->nContentKind == miniplot::CONTENT_LINE) content->SetYData(item->Newest()->dPlot, item->clr, DBL_MAX, 48);
  // The added bars are now on the chart, so the next tick sends the newest alone until Fill counts
  // more.
  item->nPending = 0;
}

// Applies one tick in a fixed order: the symbol's own items, then the underlying's volatility and
// the reference bars, then the newest point of the options, then the derived values, and last the
// chart. Later steps read what earlier ones wrote.
void COptionInfoRightWnd::ApplyTick(const char* tick) {
  const RT_TICK* t = Tick(tick);
  CODE_TABLE* symbol = t->pCodeTable;
  if (symbol == nullptr) return;
  const unsigned long long stamp = TickStamp(tick);
  const double price = TickPrice(tick);
  const bool option = IsOption(symbol);
  const CString under = option ? Trimmed(symbol->szUnderlyingCode, 31) : CString();
  for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
    auto* item = static_cast<ChartItem*>(m_arrItems[i]);
    // Items keep their own last stamp, so a tick can be old for one and new for another. Equal
    // stamps are applied.
    if (item->pCode != symbol || item->ullLastTick > stamp) continue;
    item->ullLastTick = stamp;
    ChartPoint* p = nullptr;
    if (item->points.GetSize() == 0 || IsNewBar(item, tick)) {
      AppendBars(tick);
      // Fill may have declined to add a bar, so this can be the old bar, or null for an item still
      // empty, which is tested below.
      p = item->Newest();
    } else {
      p = item->Newest();
      // Within a running bar dDate and dTime keep its start, and the second pair follows the
      // latest tick.
      p->dDate2 = TickTradeDate(tick);
      p->dTime2 = TickHhmmss(tick);
    }
    if (p == nullptr) continue;
    p->dPrice = price;
    if (option) {
      ReadRealtimeValue(p, tick, item->nDataIndex);
      // The underlying of the bar's day, as its own ticks keep it; else the first known.
      const UnderlyingHvRecord* day = FindHv(under, static_cast<int>(p->dDate));
      const UnderlyingHvRecord* hv = day != nullptr && day->bValid ? day : FirstHv(under);
      if (hv != nullptr) p->dUnderlying = hv == day ? hv->dNewestClose : hv->dClose;
      if (m_bComputeOptionValues && hv != nullptr) PriceOption(p, symbol, hv->dVolatility);
      SetPointValue(p, symbol, item->nDataIndex);
    } else {
      p->dValue = price;
      SetFuturesPointValue(p, symbol, item->nDataIndex);
    }
  }
  if (!option) {
    // Comes before the options are priced below, so that they use this tick's price and
    // volatility.
    UpdateHvFromTick(tick);
    if (symbol == m_pReference && stamp >= m_reference.ullLastTick) {
      m_reference.ullLastTick = stamp;
      if (IsNewBar(&m_reference, tick)) {
        // The reference is held apart from m_arrItems, so AppendBars does not reach it and it gets
        // its own Fill.
        const BarFiller filler{*this, m_sessions, m_nMinute > 0 ? m_nMinute : 1, m_nPeriodKind == 4};
        filler.Fill(&m_reference, tick, price);
        // PushItem, which normally clears the count, is not called for the reference.
        m_reference.nPending = 0;
      }
      // The newest reference bar follows the price, because PricePointAgainstHv reads dValue as
      // the underlying's price for that minute.
      if (ChartPoint* p = m_reference.Newest()) p->dPrice = p->dValue = p->dPlot = p->dUnderlying = price;
      // The items move on with the reference even if they have not traded themselves.
      AppendBars(tick);
    }
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
      auto* item = static_cast<ChartItem*>(m_arrItems[i]);
      if (!IsOption(item->pCode) || item->Newest() == nullptr) continue;
      ChartPoint* p = item->Newest();
      const CString itemUnder = Trimmed(item->pCode->szUnderlyingCode, 31);
      // A first value from the code's first record; it is replaced below when the bar's own day
      // has a valid one.
      if (const UnderlyingHvRecord* first = FirstHv(itemUnder)) p->dUnderlying = first->dClose;
      if (!m_bComputeOptionValues) continue;
      const UnderlyingHvRecord* hv = FindHv(itemUnder, static_cast<int>(p->dDate));
      if (hv == nullptr || !hv->bValid) continue;
      p->dUnderlying = hv->dNewestClose;
      PriceOption(p, item->pCode, hv->dVolatility);
      SetPointValue(p, item->pCode, item->nDataIndex);
    }
  }
  // Runs once after the loops and before PushItem, which sends the finished dPlot values.
  RecalculateValues(1);
  for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) PushItem(static_cast<ChartItem*>(m_arrItems[i]), tick);
}

LRESULT COptionInfoRightWnd::OnPriceUpdate(WPARAM, LPARAM) {
  return basekit::ServeRcvBatch(m_pThread, m_bTicking, m_nOutstanding > 0, [&](CPtrArray& items) {
    // ApplyTick drops ticks older than the last one applied, so the direction of this walk decides
    // which ticks of a batch take effect. Keep it if the batch handling changes.
    for (INT_PTR k = items.GetSize() - 1; k >= 0; --k) {
      const auto* node = static_cast<const RT_PUSH*>(items[k]);
      if (node == nullptr || node->nReserved != 0 || (node->nKind != TIV_PUSH_TICK && node->nKind != TIV_PUSH_FIRST_TICK))
        continue;
      if (const RT_TICK* t = basekit::PushRecord<const RT_TICK>(node)) ApplyTick(reinterpret_cast<const char*>(t));
    }
  }) ? 1 : 0;
}

// Moves the item's newest point forward to the tick instead of adding one, and answers 1 if it
// did. On the same trading date the tick must be later than the point: against 93000, a tick at
// 93000 is refused and one at 93001 accepted.
int COptionInfoRightWnd::UpdateFromRealtime(const char* tick, ChartItem* item) {
  if (tick == nullptr || item == nullptr || item->points.GetSize() == 0) return 0;
  if (Trimmed(Tick(tick)->szCode, 31) != Trimmed(item->szCode, sizeof item->szCode)) return 0;
  ChartPoint* p = item->Newest();
  if (TickTradeDate(tick) < static_cast<int>(p->dDate) || TickHhmmss(tick) <= static_cast<int>(p->dTime)) return 0;
  p->dDate = TickTradeDate(tick);
  p->dTime = TickHhmmss(tick);
  // The time has changed, so the axis key has to be computed again.
  SetPointX(p);
  p->dValue = p->dPlot = TickPrice(tick);
  return 1;
}

// Makes the other items end at the same bar as the linked futures: those behind gain copies of
// their newest point, and those ahead lose their extra points. Without a linked item that has
// points, nothing is changed.
void COptionInfoRightWnd::AlignItemsToLinked() {
  ChartItem* linked = FindLinkedFuturesItem();
  const ChartPoint* top = linked != nullptr ? linked->Newest() : nullptr;
  if (top == nullptr) return;
  // Built from the bar's start and not taken from dKey, which holds a minute bar's end.
  auto key = [](const ChartPoint* p) { return p->dDate * 1000000.0 + p->dTime; };
  for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
    auto* item = static_cast<ChartItem*>(m_arrItems[i]);
    ChartPoint* own = item->Newest();
    if (item == linked || own == nullptr) continue;
    if (key(top) > key(own)) {
      INT_PTR at = -1;
      for (INT_PTR k = 0; k < linked->points.GetSize() && at < 0; ++k) {
        const auto* lp = static_cast<const ChartPoint*>(linked->points[k]);
        if (lp->dDate == own->dDate && lp->dTime == own->dTime) at = k;
      }
      // Walks from the bar just after the item's newest towards the linked item's newest, so
      // inserting at 0 keeps the order: a match at 2 adds bars 1 and 0. Without a match, at is -1
      // and the loop does not run.
      for (INT_PTR k = at - 1; k >= 0; --k) {
        const auto* lp = static_cast<const ChartPoint*>(linked->points[k]);
        // Index 0 is the copy added in the previous round, so the last known values are carried
        // along while the dates and times come from the linked bar.
        auto* p = new ChartPoint(*static_cast<ChartPoint*>(item->points[0]));
        p->dDate = lp->dDate;
        p->dTime = lp->dTime;
        p->dDate2 = lp->dDate2;
        p->dTime2 = lp->dTime2;
        SetPointX(p);
        item->points.InsertAt(0, p);
      }
    } else if (key(own) > key(top)) {
      INT_PTR at = -1;
      for (INT_PTR k = 0; k < item->points.GetSize() && at < 0; ++k) {
        const auto* p = static_cast<const ChartPoint*>(item->points[k]);
        if (p->dDate == top->dDate && p->dTime == top->dTime) at = k;
      }
      // The array holds raw pointers and does not free them, so the points are deleted before
      // their slots are removed. A match at 3 drops points 0 to 2; without a match nothing is
      // removed.
      for (INT_PTR k = 0; k < at; ++k) delete static_cast<ChartPoint*>(item->points[k]);
      if (at > 0) item->points.RemoveAt(0, at);
    }
  }
}
