// The valuation chart, second tab of the chart tab window: the ticked legs priced minute by
// minute from the day's one-minute bars (TR 1123), summed into the position's profit, greek
// totals, average implied volatility and volatility spread, and moved on by live ticks.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "basekit/ownedwindow.h"
#include "basekit/rtbatch.h"
#include "basekit/rtreceiver.h"
#include "basekit/rtstart.h"
#include "basekit/screenback.h"
#include "basekit/window_messages.h"
#include "gateway/commdef.h"
#include "gateway/datarequest.h"
#include "gateway/quoterecords.h"
#include "gateway/rtregister.h"
#include "info/boardsteps.h"
#include "miniplot/miniplot.h"
#include "optdesk/leggrid.h"
#include "optdesk/profitchart.h"
#include "symboltable/optionsise.h"
#include "symboltable/symboltable.h"

namespace {

constexpr UINT kNames = IDS_OPT_CHART_TABS;  // 60629
constexpr UINT kQuerying = 63145;            // 查询中...
// Sent with each request and compared with nTrCode in the reply; the two must stay the same.
constexpr int kChartBars = 1123;

CString Line(int nLine) {
  CString all;
  all.LoadString(kNames);
  int start = 0;
  for (int i = 0; i < nLine; ++i) {
    const int at = all.Find('\n', start);
    if (at < 0) return CString();
    start = at + 1;
  }
  const int end = all.Find('\n', start);
  return end < 0 ? all.Mid(start) : all.Mid(start, end - start);
}

// A wire field may fill its whole width without a terminator, so the length is bounded by n.
CString Trimmed(const char* p, size_t n) {
  CString text(p, static_cast<int>(::strnlen(p, n)));
  text.Trim();
  return text;
}

// NaN and infinity count as 0, so one leg that could not be priced doesn't spoil the sum of the
// others.
double Usable(double v) { return std::isfinite(v) ? v : 0.0; }

// A fixed-width decimal field (blanks around, an optional sign): read by hand, the bars'
// fields being many; 0 when it holds no digits.
double Decimal(const char* p, size_t n) {
  // "  -12.50" is read as whole 12 and fraction 50 over scale 100, and returns -12.5. The fraction
  // is gathered as an integer and divided once, which avoids adding up inexact tenths. Reading
  // stops at the first character that doesn't fit.
  size_t i = 0;
  while (i < n && (p[i] == ' ' || p[i] == '\0')) ++i;
  bool negative = false;
  // Either sign is stepped over; only the minus is remembered.
  if (i < n && (p[i] == '-' || p[i] == '+')) negative = p[i++] == '-';
  double whole = 0;
  for (; i < n && p[i] >= '0' && p[i] <= '9'; ++i) whole = whole * 10 + (p[i] - '0');
  if (i < n && p[i] == '.') {
    double fraction = 0, scale = 1;
    for (++i; i < n && p[i] >= '0' && p[i] <= '9'; ++i) {
      fraction = fraction * 10 + (p[i] - '0');
      scale *= 10;
    }
    whole += fraction / scale;
  }
  return negative ? -whole : whole;
}

// Characters other than digits are skipped and do not end the number: "09:30:00" gives 93000. A
// minus sign is therefore lost.
long long Integer(const char* p, size_t n) {
  long long v = 0;
  for (size_t i = 0; i < n; ++i)
    if (p[i] >= '0' && p[i] <= '9') v = v * 10 + (p[i] - '0');
  return v;
}

double PowerOfTen(int d) {
  static const double powers[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
  return d >= 0 && d <= 9 ? powers[d] : std::pow(10.0, d);
}

int Digit(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

int Decimals(const CODE_TABLE* p) { return Digit(p->cTickDecimals); }

int RemainDays(const CODE_TABLE* p) {
  // The field is four characters without a terminator; the fifth, zeroed byte ends it for atoi.
  char days[5] = {};
  std::memcpy(days, p->szDaysLeft, 4);
  return std::atoi(days);
}

bool IsTicked(const VAL_ITEM* leg) { return leg != nullptr && leg->pItem != nullptr && leg->pItem->bCheck != 0; }

const VAL_POINT* BarAt(const VAL_ITEM& leg, double dTime) {
  // Newest first: bisection over descending keys.
  size_t lo = 0, hi = leg.bars.size();
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    const double key = leg.bars[mid].dTime;
    if (key == dTime) return &leg.bars[mid];
    // Later times stand in front, so when this key is too late the wanted one lies behind mid.
    if (key > dTime)
      lo = mid + 1;
    else
      hi = mid;
  }
  return nullptr;
}

}  // namespace

namespace optdesk {

// Makes one number of date and time, with the time moved on by a minute and the seconds kept:
// 93015 becomes 93115, and 105900 becomes 110000. Bars and ticks both take their keys from here,
// and the lookups by equal key depend on that.
double ValuationTimeKey(int nDate, int nHhmmss) {
  int h = nHhmmss / 10000, m = nHhmmss / 100 % 100;
  const int s = nHhmmss % 100;
  if (++m == 60) {
    m = 0;
    h = (h + 1) % 24;
  }
  return static_cast<double>(nDate) * 1000000.0 + h * 10000 + m * 100 + s;
}

// The numbers from 0 up are those of the check boxes and of the saved selection; -1 is the profit,
// which has no box.
double SeriesValue(const VAL_POINT& p, int nKind) {
  switch (nKind) {
    case -1: return p.dProfit;
    case 0: return p.dDelta;
    case 1: return p.dGamma;
    case 2: return p.dTheta;
    case 3: return p.dVega;
    case 4: return p.dRho;
    case 5: return p.dIV;
    case 6: return p.dSpread;
    default: return 0;
  }
}

// A dTime of 0 asks for the live values in current; another value asks for the bars of that very
// minute. A leg that is not ticked, has no code record or has no bar at that minute adds nothing.
VAL_POINT PositionTotals(const std::vector<VAL_ITEM*>& legs, double dTime) {
  VAL_POINT t;
  t.dTime = dTime;
  double boughtQty = 0, soldQty = 0, boughtIv = 0, soldIv = 0;
  for (const VAL_ITEM* leg : legs) {
    if (!IsTicked(leg) || leg->pItem->pCode == nullptr) continue;
    const VAL_POINT* p = nullptr;
    if (dTime == 0) {
      p = &leg->current;
      // The live total carries the time of the leg that moved last.
      t.dTime = std::max(t.dTime, p->dTime);
    } else {
      p = BarAt(*leg, dTime);
    }
    if (p == nullptr) continue;
    const double q = leg->pItem->nQty;
    const bool sold = leg->pItem->bSide != 0;
    // No sign for the side here: PricePoint has already turned the profit round for a sold leg.
    // The greeks come unsigned by side and get their sign below.
    t.dProfit += Usable(p->dProfit) * q;
    // PricePoint fills only the delta for this kind. Leaving here also keeps its quantity out of
    // the volatility averages.
    if (leg->pItem->pCode->cInstKind == '4') {
      t.dDelta += (sold ? -q : q) * Usable(p->dDelta);
      continue;
    }
    // A sum weighted by quantity until the division below. Two bought at 20 and one sold at 26
    // give (40 + 26) / 3 = 22 as the average and 26 - 20 = 6 as the spread.
    t.dIV += Usable(p->dIV) * q;
    if (!std::isnan(t.dIV)) {
      (sold ? soldQty : boughtQty) += q;
      (sold ? soldIv : boughtIv) += q * Usable(p->dIV);
    }
    const double sign = sold ? -1.0 : 1.0;
    t.dDelta += sign * Usable(p->dDelta) * q;
    t.dGamma += sign * Usable(p->dGamma) * q;
    t.dTheta += sign * Usable(p->dTheta) * q;
    t.dVega += sign * Usable(p->dVega) * q;
    t.dRho += sign * Usable(p->dRho) * q;
  }
  // Without an option leg both quantities are 0 and the division is skipped.
  if (boughtQty + soldQty != 0) t.dIV /= boughtQty + soldQty;
  // A side without quantity counts as 0, so a position that is only bought at 20 shows a spread of
  // -20.
  t.dSpread = (soldQty != 0 ? soldIv / soldQty : 0) - (boughtQty != 0 ? boughtIv / boughtQty : 0);
  return t;
}

}  // namespace optdesk

IMPLEMENT_DYNCREATE(CValuationChartWnd, CWnd)

BEGIN_MESSAGE_MAP(CValuationChartWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_TIV_RCV_DATA, &CValuationChartWnd::OnReceiveData)
  ON_MESSAGE(WM_OPT_VALUATION_PRICE_NOTICE, &CValuationChartWnd::OnPriceNotice)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &CValuationChartWnd::OnIdleUpdateCmdUI)
  ON_COMMAND_RANGE(CValuationChartWnd::kCheckId, CValuationChartWnd::kCheckId + CValuationChartWnd::kSeriesCount - 1,
                   &CValuationChartWnd::OnSeriesCheck)
END_MESSAGE_MAP()

CValuationChartWnd::CValuationChartWnd() = default;

// The window owns its VAL_ITEM entries, the boxes and the chart. The OPT_JONGINFO records the
// entries point to belong to the caller and are not deleted.
CValuationChartWnd::~CValuationChartWnd() {
  for (VAL_ITEM* leg : m_legs) delete leg;
  for (CColorCheckBox* box : m_checks) delete box;
  delete m_pChart;
}

// The name is also the key under which the chart finds a line again. AddSeries, OnSeriesCheck and
// ApplyTick must all get it from here, or live updates and removal would miss the line.
CString CValuationChartWnd::SeriesName(int nKind) {
  return nKind < 0 ? ConvertStringTable(Line(0), 1) : ConvertStringTable(Line(2), nKind);
}

// BuildChart passes 0 for the profit, which takes the default colour, and kind + 1 for the other
// series.
COLORREF CValuationChartWnd::GetSeriesColor(int nIndex) {
  switch (nIndex) {
    case 1: return RGB(255, 70, 70);
    case 2: return RGB(0, 255, 0);
    case 3: return RGB(0, 192, 255);
    case 4: return RGB(255, 255, 0);
    case 5: return RGB(255, 0, 255);
    case 6: return RGB(0, 255, 255);
    case 7: return RGB(200, 200, 200);
    case 8: return RGB(250, 0, 250);
    default: return RGB(35, 238, 231);
  }
}

int CValuationChartWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  // The main window supplies the owner screen, the interest rate and the trading date. The rate
  // travels as an integer in the message result and is scaled down here, then once more in
  // PricePoint.
  if (CWnd* frame = AfxGetMainWnd()) {
    m_pScreen = reinterpret_cast<CScreenBase*>(frame->SendMessage(WM_TIV_GET_OWNER_SCREEN, reinterpret_cast<WPARAM>(this)));
    m_dInterest = static_cast<double>(frame->SendMessage(WM_TIV_GET_CD_INTEREST)) / 1000.0;
    m_nTradingDate = static_cast<int>(frame->SendMessage(WM_TIV_GET_TRADING_DATE));
  }
  if (auto* thread = basekit::CreateQuoteReceiver(this, WM_OPT_VALUATION_PRICE_NOTICE)) {
    // Screen and suspend mode are set before ResumeThread, so the receiver has them when it starts
    // to run.
    thread->SetScreenID(m_pScreen != nullptr ? static_cast<LONG>(m_pScreen->m_nScreenID) : 0);
    thread->SetSuspendMode(1);
    thread->ResumeThread();
    m_pThread = thread;
  }
  const CString captions = Line(1);
  int x = 4;
  for (int i = 0; i < kSeriesCount; ++i) {
    const CString caption = ConvertStringTable(captions, i);
    // Sixteen pixels for two bytes of caption, an odd byte rounded up, and 28 for the box and
    // margins: four bytes give 2 * 16 + 28 = 60.
    const int width = (caption.GetLength() + 1) / 2 * 16 + 28;
    auto* box = new CColorCheckBox;
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | BS_AUTOCHECKBOX;
    if (i == 0) style |= WS_TABSTOP;
    box->Create(caption, style, CRect(x, 1, x + width, 25), this, kCheckId + i);
    box->SetFont(&TIV_AFX_DATA::GetData().fontNormal);
    box->BringWindowToTop();
    m_checks[i] = box;
    x += width + 2;
  }
  // A selection may be set or loaded before the window exists. SetSelection skips boxes that are
  // not there yet, so their ticks are put in here.
  for (INT_PTR i = 0; i < m_selection.GetSize(); ++i)
    if (m_selection[i] < kSeriesCount) m_checks[m_selection[i]]->SetCheck(1);
  m_pChart = new miniplot::CChartControl;
  m_pChart->Create(WS_CHILD | WS_VISIBLE, CRect(1, 26, std::max(1, lpCreateStruct->cx - 1), std::max(26, lpCreateStruct->cy - 1)),
                   this, static_cast<UINT>(-1));
  if (miniplot::CCanvas* canvas = m_pChart->GetCanvas()) {
    canvas->SetXAxisHeight(1);
    canvas->SetXAxisType(miniplot::XAXIS_TIME, 6, miniplot::YAXIS_RIGHT);
    canvas->SetViewCount(300);
    canvas->SetBkColor(RGB(0, 0, 0));
    canvas->SetFontColor(RGB(255, 255, 255));
    canvas->SetGridColor(RGB(94, 94, 94));
  }
  return 0;
}

void CValuationChartWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (cx <= 0 && cy <= 0) return;
  // Nothing is moved without a screen, or while the screen answers with a resize mode other than
  // 0.
  if (m_pScreen == nullptr || m_pScreen->SendMessage(WM_TIV_GET_RESIZE_MODE) != 0) return;
  if (m_pChart != nullptr && m_pChart->GetSafeHwnd() != nullptr) {
    // The top 26 pixels stay free for the row of check boxes; max keeps the size from going
    // negative in a very small window.
    m_pChart->MoveWindow(1, 26, std::max(0, cx - 2), std::max(0, cy - 27));
    m_pChart->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
  }
}

BOOL CValuationChartWnd::OnEraseBkgnd(CDC* pDC) { return FillClientWithScreenBack(this, pDC); }

// The boxes are disabled while replies are outstanding, so the user cannot change the selection in
// the middle of a load. Requests and replies call this directly too. EnableWindow is called only
// on a change of state, which saves repeated repainting.
LRESULT CValuationChartWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  const BOOL enable = m_nOutstanding == 0 ? TRUE : FALSE;
  for (CColorCheckBox* box : m_checks)
    if (box != nullptr && box->GetSafeHwnd() != nullptr && box->IsWindowEnabled() != enable) box->EnableWindow(enable);
  return 0;
}

void CValuationChartWnd::Status(const CString& text) {
  if (m_pScreen != nullptr && m_pScreen->GetSafeHwnd() != nullptr) m_pScreen->SetStatusBarText(text);
}

// ---- Feeding from the tab window ----------------------------------------------------------------

void CValuationChartWnd::SetCondition(OPT_PROPERTY* pCondition) {
  // Only stores the condition. OnUpdateCondition is the one that compares and loads again.
  if (pCondition != nullptr) m_condition = *pCondition;
}

void CValuationChartWnd::OnUpdateCondition(OPT_PROPERTY* pCondition) {
  if (pCondition == nullptr) return;
  const OPT_PROPERTY& n = *pCondition;
  // ConDay counts only in mode 0 and ConPer only in mode 1, so a change to the value the current
  // mode doesn't use causes no new request.
  const bool changed = n.ConChange != m_condition.ConChange || n.SurDay != m_condition.SurDay ||
                       (n.ConChange == 0 && n.ConDay != m_condition.ConDay) ||
                       (n.ConChange == 1 && n.ConPer != m_condition.ConPer);
  m_condition = n;
  // The new condition is already stored, as the pricing of the replies reads it. With no series
  // selected only the profit is drawn, and that doesn't depend on the condition.
  if (changed && m_selection.GetSize() > 0) ResetAndRequest();
}

// Only remembers the code; bars for it come with the next ResetAndRequest.
void CValuationChartWnd::SetUnderlying(CODE_TABLE* pCode) {
  if (pCode != m_pUnderlying) m_pUnderlying = pCode;
}

// May be called before the boxes exist. The selection is kept in any case, and OnCreate sets the
// ticks later. No bars are requested here.
void CValuationChartWnd::SetSelection(const CUIntArray& selection) {
  m_selection.Copy(selection);
  for (int i = 0; i < kSeriesCount; ++i)
    if (m_checks[i] != nullptr && m_checks[i]->GetSafeHwnd() != nullptr) m_checks[i]->SetCheck(0);
  for (INT_PTR i = 0; i < m_selection.GetSize(); ++i)
    if (m_selection[i] < kSeriesCount && m_checks[m_selection[i]] != nullptr && m_checks[m_selection[i]]->GetSafeHwnd() != nullptr)
      m_checks[m_selection[i]]->SetCheck(1);
}

// Legs are told apart by the address of their record, not by its content.
VAL_ITEM* CValuationChartWnd::FindLeg(const OPT_JONGINFO* pLeg) const {
  for (VAL_ITEM* leg : m_legs)
    if (leg->pItem == pLeg) return leg;
  return nullptr;
}

// pLeg must point to an OPT_JONGINFO and stay valid as long as the entry does, since only the
// pointer is kept. A leg already present gives 1 without a second entry. Nothing is requested yet.
int CValuationChartWnd::AddItem(void* pLeg) {
  auto* item = static_cast<OPT_JONGINFO*>(pLeg);
  if (item == nullptr) return 0;
  if (FindLeg(item) == nullptr) {
    auto* leg = new VAL_ITEM;
    leg->pItem = item;
    m_legs.push_back(leg);
  }
  return 1;
}

int CValuationChartWnd::RemoveItem(void* pLeg) {
  if (FindLeg(static_cast<OPT_JONGINFO*>(pLeg)) == nullptr) return 0;
  ResetAndRequest();
  return 1;
}

// Drops the registrations, bars, points and the list of requested codes, but keeps the legs.
// m_nOutstanding also stays, because replies still under way count it down when they arrive.
void CValuationChartWnd::ClearData() {
  UnregisterAll();
  m_underlyingBars.clear();
  m_currentUnderlying = {0, 0};
  m_bUnderlyingRequested = 0;
  m_points.clear();
  if (m_pChart != nullptr && m_pChart->GetCanvas() != nullptr) m_pChart->GetCanvas()->RemoveAllContents();
  m_arrRequested.RemoveAll();
}

// Starts a load with the underlying alone. The legs are requested by ReadBars once its reply is
// in, because PricePoint needs the underlying's price at each bar's minute.
void CValuationChartWnd::ResetAndRequest() {
  ClearData();
  if (m_pUnderlying == nullptr || m_legs.empty()) return;
  RequestBars(m_pUnderlying, 1);
  m_bUnderlyingRequested = 1;
  // Noted as requested, so a leg on this same code sends no second request; ReadBars fills it from
  // the underlying's reply.
  m_arrRequested.Add(m_pUnderlying);
}

int CValuationChartWnd::RemoveAll() {
  ClearData();
  // The totals are reset along with the legs they were summed from.
  m_totals = VAL_POINT();
  for (VAL_ITEM* leg : m_legs) delete leg;
  m_legs.clear();
  if (m_pChart != nullptr) m_pChart->Invalidate();
  return 1;
}

// Switching on loads afresh, as the values may have fallen behind. While off, OnPriceNotice passes
// the flag on to ServeRcvBatch.
void CValuationChartWnd::SetDraw(int bDraw) {
  m_bDraw = bDraw;
  if (bDraw) ResetAndRequest();
}

// ---- Requests and replies -----------------------------------------------------------------------

void CValuationChartWnd::RequestBars(CODE_TABLE* pCode, int bUnderlying) {
  if (pCode == nullptr) return;
  // The request is a record of fixed, blank-padded fields without terminators, hence the fill with
  // spaces and the copies of bare lengths.
  TR1123_INPUT body;
  std::memset(&body, ' ', sizeof body);
  std::memcpy(body.szExchange, pCode->szExchangeId, ::strnlen(pCode->szExchangeId, sizeof body.szExchange));
  std::memcpy(body.szCode, pCode->szCode, ::strnlen(pCode->szCode, sizeof body.szCode));
  body.cReference = bUnderlying ? '1' : '0';
  std::memcpy(body.szCount, "1000", 4);
  body.cPeriod = '3';
  std::memcpy(body.szInterval, "0001", 4);
  // Counted before the request goes out, so its reply finds it in the count.
  ++m_nOutstanding;
  m_bRequesting = 1;
  CString querying;
  querying.LoadString(kQuerying);
  Status(querying);
  if (CWnd* frame = AfxGetMainWnd())
    gateway::SendDataRequest(frame->GetSafeHwnd(), GetSafeHwnd(), kChartBars, &body);
  OnIdleUpdateCmdUI(0, 0);
}

// lParam points to a header followed directly by the body, and wParam is handed on as the body's
// length. A failed reply is counted down as well, or the boxes would stay disabled.
LRESULT CValuationChartWnd::OnReceiveData(WPARAM wParam, LPARAM lParam) {
  const auto* head = reinterpret_cast<const DATA_RCVHEADER*>(lParam);
  if (head == nullptr) return 0;
  if (head->nResult != 0) {
    Status(Trimmed(head->szMessage, sizeof head->szMessage));
    m_nOutstanding = std::max(0, m_nOutstanding - 1);
    m_bRequesting = 0;
    OnIdleUpdateCmdUI(0, 0);
    return 0;
  }
  if (head->nTrCode != kChartBars) return 1;
  m_nOutstanding = std::max(0, m_nOutstanding - 1);
  ReadBars(reinterpret_cast<const BYTE*>(lParam) + sizeof(DATA_RCVHEADER), static_cast<long>(wParam));
  // Tested after ReadBars, which may have raised the count again. With two legs the underlying's
  // reply takes it from 1 to 0, ReadBars asks for both legs and makes it 2, and the chart is built
  // when the second leg's reply brings it back to 0.
  if (m_nOutstanding == 0) {
    BuildChart();
    Status("");
  }
  // The boxes follow the requests (the main window passes no idle update on).
  OnIdleUpdateCmdUI(0, 0);
  return 1;
}

bool CValuationChartWnd::Requested(const CODE_TABLE* pCode) const {
  for (INT_PTR i = 0; i < m_arrRequested.GetSize(); ++i)
    if (m_arrRequested[i] == pCode) return true;
  return false;
}

// Handles both kinds of reply, told apart by the code they carry. One reply can serve the
// underlying and also each leg that has the same code.
void CValuationChartWnd::ReadBars(const BYTE* pBody, long nLength) {
  // At most the records the reply's length holds.
  const gateway::ChartBarsReply reply = gateway::ReadChartBarsReply(pBody, nLength);
  if (reply.head == nullptr) {
    m_bRequesting = 0;
    return;
  }
  const CString code = Trimmed(reply.head->szCode, 30);
  // The time field has four digits below the seconds, which the division removes: 0930150000
  // becomes 93015 and then the key time 93115. The full number can exceed an int, hence the long
  // long.
  auto keyOf = [](const TR1123_ROW& r) {
    const int date = static_cast<int>(Integer(r.szDate, sizeof r.szDate));
    const long long time = Integer(r.szTime, sizeof r.szTime);
    return optdesk::ValuationTimeKey(date, static_cast<int>(time / 10000));
  };
  CODE_TABLE* last = nullptr;
  // Only the first reply for this code fills the underlying's bars; the empty check keeps a later
  // one from appending to them.
  if (m_pUnderlying != nullptr && m_underlyingBars.empty() && code == Trimmed(m_pUnderlying->szCode, 30)) {
    for (int i = 0; i < reply.count; ++i)
      m_underlyingBars.emplace_back(keyOf(reply.rows[i]), Decimal(reply.rows[i].szPrice, sizeof reply.rows[i].szPrice));
    // The rows come newest first, so the front one is the latest price.
    if (!m_underlyingBars.empty()) m_currentUnderlying = m_underlyingBars.front();
    last = m_pUnderlying;
    for (VAL_ITEM* leg : m_legs) {
      // Two legs on one code lead to a single request, whose reply fills both in the loop below.
      if (!IsTicked(leg) || leg->pItem->pCode == nullptr || Requested(leg->pItem->pCode)) continue;
      RequestBars(leg->pItem->pCode, 0);
      m_arrRequested.Add(leg->pItem->pCode);
    }
  }
  for (VAL_ITEM* leg : m_legs) {
    CODE_TABLE* p = leg->pItem != nullptr ? leg->pItem->pCode : nullptr;
    if (p == nullptr || Trimmed(p->szCode, 30) != code) continue;
    leg->bars.clear();
    leg->bars.reserve(static_cast<size_t>(reply.count));
    for (int i = 0; i < reply.count; ++i) {
      VAL_POINT point;
      point.dTime = keyOf(reply.rows[i]);
      point.dPrice = Decimal(reply.rows[i].szPrice, sizeof reply.rows[i].szPrice);
      // Set before PricePoint, which reads it. Each bar gets the days left as the code record
      // states them now.
      point.nRemainDays = RemainDays(p);
      PricePoint(*leg, point);
      leg->bars.push_back(point);
    }
    // The newest bar seeds the live values, so the totals can include this leg before its first
    // tick.
    if (!leg->bars.empty()) leg->current = leg->bars.front();
    last = p;
  }
  // Live ticks are asked for only now, when there is a base for them to update.
  if (last != nullptr) Register(last, 1);
  m_bRequesting = 0;
}

// A dTime of 0 means the live price. Otherwise the minute must match exactly, and 0 is returned
// when the underlying has no bar there.
double CValuationChartWnd::UnderlyingAt(double dTime) const {
  if (dTime == 0) return m_currentUnderlying.second;
  size_t lo = 0, hi = m_underlyingBars.size();
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    const double key = m_underlyingBars[mid].first;
    if (key == dTime) return m_underlyingBars[mid].second;
    if (key > dTime)
      lo = mid + 1;
    else
      hi = mid;
  }
  return 0;
}

// Fills profit, volatility and greeks of a point whose dPrice, dTime and nRemainDays are already
// set. leg.pItem must not be null. Results are for a quantity of one; PositionTotals multiplies.
void CValuationChartWnd::PricePoint(VAL_ITEM& leg, VAL_POINT& point) {
  const OPT_JONGINFO& item = *leg.pItem;
  const CODE_TABLE* code = item.pCode;
  if (code == nullptr) return;
  const int d = Decimals(code);
  const double scale = PowerOfTen(d);
  // The entry price is held in units of the last decimal, so the price is brought to the same
  // scale. With two decimals 12.35 is 1235; bought at 1200 that is 35 units, and a multiplier of
  // 10 gives 35 * 10 / 100 = 3.5.
  const double units = CalcDoubleValidNumber(point.dPrice * scale);
  const double perUnit = item.bSide == 0 ? units - item.dPrice : item.dPrice - units;
  point.dProfit = CalcDoubleValidNumber(perUnit * code->nMultiplier / scale);
  // With no series selected only the profit is needed and the costly option pricing is skipped.
  // This is one reason why ticking a box has to load the bars again.
  if (m_selection.GetSize() == 0) return;
  if (code->cInstKind == '4') {
    point.dDelta = m_pUnderlying != nullptr ? CCodeTableMan::GetMultipleByUnderlying(m_pUnderlying) : 1.0;
    return;
  }
  DERIVATIVE_PRICING_INPUT_VALUES in;
  in.chMarketKind = code->cInstKind;
  in.nCallPut = code->cOptionType == '1' ? DERIVATIVE_CALL : DERIVATIVE_PUT;
  // With the division in OnCreate this makes 100 million in all: an answer of 3500000 is kept as
  // 3500 and used as 0.035.
  in.dRiskFreeRate = m_dInterest / 100000.0;
  in.dStrikePrice = code->dStrikePrice;
  in.nRemainDays = point.nRemainDays;
  in.nOptKind = CDerivativePricingingLib::GetOptKind(code->szExchangeId);
  std::memset(in.szCode, ' ', sizeof in.szCode);
  std::memcpy(in.szCode, code->szCode, ::strnlen(code->szCode, sizeof code->szCode));
  in.dUnderlyingPrice = UnderlyingAt(point.dTime);
  // Has to come before the volatility is chosen, since mode 2 uses this result.
  point.dIV = m_pricing.GetIV(point.dPrice, &in);
  // Mode 1 takes the user's percentage, so 25 becomes 0.25. Mode 2 takes the implied volatility
  // just found. Other modes take the historical volatility of the leg's underlying, or 0 when it
  // has none.
  in.dVolatility = m_condition.ConChange == 1   ? m_condition.ConPer / 100.0
                   : m_condition.ConChange == 2 ? point.dIV
                   : item.pUnderlying != nullptr ? item.pUnderlying->dHistoricalVolatility
                                                 : 0.0;
  m_pricing.GetGreeks(&in, point.dDelta, point.dGamma, point.dTheta, point.dVega, point.dRho);
  ++m_nPriced;
}

// ---- The chart ----------------------------------------------------------------------------------

void CValuationChartWnd::BuildChart() {
  if (m_legs.empty()) return;
  const VAL_ITEM* longest = nullptr;
  // The leg with the most bars sets the time axis, as not each leg need have traded in each
  // minute. Of equals the first is taken.
  for (const VAL_ITEM* leg : m_legs)
    if (longest == nullptr || leg->bars.size() > longest->bars.size()) longest = leg;
  if (longest == nullptr || longest->bars.empty()) return;
  m_points.clear();
  if (m_pChart == nullptr || m_pChart->GetCanvas() == nullptr) return;
  m_pChart->GetCanvas()->RemoveAllContents();
  // PositionTotals looks up the other legs by the same key; where one has no bar, the total for
  // that minute goes without it.
  for (const VAL_POINT& bar : longest->bars) m_points.push_back(optdesk::PositionTotals(m_legs, bar.dTime));
  // The profit is in pane 0, and the selected series follow in panes 1, 2 and so on in the order
  // they were ticked.
  AddSeries(SeriesName(-1), 0, -1, 0, m_points);
  for (INT_PTR i = 0; i < m_selection.GetSize(); ++i) {
    const int kind = static_cast<int>(m_selection[i]);
    AddSeries(SeriesName(kind), static_cast<int>(i) + 1, kind, kind + 1, m_points);
  }
  // The bars are let go once drawn: ticks work from current and m_currentUnderlying alone. A
  // series added later therefore needs a full ResetAndRequest, and the emptied underlying bars let
  // ReadBars accept the next reply.
  m_underlyingBars.clear();
  m_points.clear();
  for (VAL_ITEM* leg : m_legs) leg->bars.clear();
  m_pChart->Invalidate();
}

void CValuationChartWnd::AddSeries(const CString& name, int nPane, int nKind, int nColor,
                                   const std::vector<VAL_POINT>& points) {
  miniplot::CCanvas* canvas = m_pChart->GetCanvas();
  miniplot::CContent* content = canvas->AddContent(miniplot::CONTENT_LINE, name, name, nPane, 1, 0);
  if (content == nullptr) return;
  // The zero line separates gain from loss and is drawn for the profit only.
  if (nKind == -1) content->AddBaseLine(0, 0.0, RGB(255, 255, 255), 0, 1.0f, 0, nullptr);
  canvas->SetViewCount(300);
  content->SetWidth(2);
  content->SetColor(GetSeriesColor(nColor), 0, 0, 0);
  content->SetPeriod(3, 1);
  content->SetValueInfo(nKind == -1 || nKind >= 5 ? 2 : 4, 1, 0);
  AddSeriesPoints(content, static_cast<int>(points.size()), points.data(), nKind);
}

void CValuationChartWnd::AddSeriesPoints(miniplot::CContent* pContent, int nCount, const VAL_POINT* pPoints, int nKind) {
  // Oldest first.
  for (int i = nCount - 1; i >= 0; --i) {
    const double v = optdesk::SeriesValue(pPoints[i], nKind);
    if (!std::isfinite(v)) continue;
    pContent->AddPoint(pPoints[i].dTime, v, "", 0, 0, 0);
  }
  pContent->EndPoint(static_cast<ULONG>(m_nTradingDate), 0);
}

// The message map's range keeps nID - kCheckId within m_checks. Ticking loads everything again,
// because the bars are gone and may never have been priced; unticking only takes the line off the
// chart.
void CValuationChartWnd::OnSeriesCheck(UINT nID) {
  const int kind = static_cast<int>(nID - kCheckId);
  CColorCheckBox* box = m_checks[kind];
  if (box != nullptr && box->GetCheck() == 1) {
    m_selection.Add(static_cast<UINT>(kind));
    ResetAndRequest();
    return;
  }
  // From the back, so RemoveAt doesn't shift entries still to be visited; a kind listed twice goes
  // completely.
  for (INT_PTR i = m_selection.GetSize() - 1; i >= 0; --i)
    if (static_cast<int>(m_selection[i]) == kind) m_selection.RemoveAt(i);
  if (m_pChart != nullptr && m_pChart->GetCanvas() != nullptr) {
    m_pChart->GetCanvas()->RemoveContent(SeriesName(kind));
    m_pChart->Invalidate();
  }
}

// ---- Live ticks ---------------------------------------------------------------------------------

void CValuationChartWnd::ApplyTick(const char* pTick) {
  // Updates the live values from one tick and moves the last point of each line. A tick for the
  // underlying changes all ticked legs, a tick for a leg only the legs with that code.
  const auto* tick = reinterpret_cast<const RT_TICK*>(pTick);
  const int date = static_cast<int>(gateway::FieldNumber(tick->szDate, sizeof tick->szDate));
  const long long time = static_cast<long long>(gateway::FieldNumber(tick->szTime, sizeof tick->szTime));
  const double key = optdesk::ValuationTimeKey(date, static_cast<int>(time / 10000));
  const double price = gateway::FieldNumber(tick->szPrice, sizeof tick->szPrice);
  CODE_TABLE* code = tick->pCodeTable;
  // A tick may come without its code record; it is then looked up by the code text.
  if (code == nullptr) code = CCodeTableMan::GetCodeRecord(Trimmed(tick->szCode, sizeof tick->szCode), 1);
  if (code != nullptr && code == m_pUnderlying) {
    m_currentUnderlying = {key, price};
    for (VAL_ITEM* leg : m_legs)
      if (IsTicked(leg)) {
        VAL_POINT point = leg->current;
        // Time 0 makes PricePoint take the live underlying price; the stored time would be
        // searched in bars that BuildChart has already dropped. The leg's own time is put back
        // afterwards, since the leg itself did not trade.
        point.dTime = 0;
        PricePoint(*leg, point);
        point.dTime = leg->current.dTime;
        leg->current = point;
      }
  } else {
    for (VAL_ITEM* leg : m_legs) {
      if (!IsTicked(leg) || leg->pItem->pCode != code) continue;
      leg->current.dTime = key;
      leg->current.dPrice = price;
      VAL_POINT point = leg->current;
      // The same detour through time 0, but here the tick's own time is set afterwards.
      point.dTime = 0;
      PricePoint(*leg, point);
      point.dTime = key;
      leg->current = point;
    }
  }
  m_totals = optdesk::PositionTotals(m_legs, 0);
  if (m_pChart == nullptr || m_pChart->GetCanvas() == nullptr) return;
  miniplot::CCanvas* canvas = m_pChart->GetCanvas();
  // The line is missing until BuildChart has run; ticks before that update only the values.
  if (miniplot::CContent* profit = canvas->GetContent(SeriesName(-1)); profit != nullptr && !std::isnan(m_totals.dProfit))
    profit->UpdateData(static_cast<ULONG>(m_nTradingDate), m_totals.dTime, m_totals.dProfit, 0, 0);
  for (INT_PTR i = 0; i < m_selection.GetSize(); ++i) {
    miniplot::CContent* content = canvas->GetContent(SeriesName(static_cast<int>(m_selection[i])));
    if (content == nullptr) break;
    const double v = optdesk::SeriesValue(m_totals, static_cast<int>(m_selection[i]));
    if (!std::isnan(v)) content->UpdateData(static_cast<ULONG>(m_nTradingDate), m_totals.dTime, v, 0, 0);
  }
}

LRESULT CValuationChartWnd::OnPriceNotice(WPARAM, LPARAM) {
  return basekit::ServeRcvBatch(m_pThread, m_bBusy, !m_bDraw, [&](CPtrArray& items) {
    // Oldest first: a tick carries no stamp check here, so the batch's newest must come last.
    for (INT_PTR k = 0; k < items.GetSize(); ++k) {
      const auto* node = static_cast<const RT_PUSH*>(items[k]);
      // Of the pushed records only the two tick kinds with nReserved at 0 are used.
      if (node == nullptr || node->nReserved != 0 || (node->nKind != TIV_PUSH_TICK && node->nKind != TIV_PUSH_FIRST_TICK))
        continue;
      if (const RT_TICK* t = basekit::PushRecord<const RT_TICK>(node)) ApplyTick(reinterpret_cast<const char*>(t));
    }
  }) ? 1 : 0;
}

void CValuationChartWnd::Register(CODE_TABLE* pCode, int bOn) {
  if (pCode == nullptr) return;
  INT_PTR at = -1;
  for (INT_PTR i = 0; i < m_arrRegistered.GetSize() && at < 0; ++i)
    if (m_arrRegistered[i] == pCode) at = i;
  // Switching on a code that is listed, or off one that is not, does nothing, so the array matches
  // what has been asked of the receiver.
  if (bOn ? at >= 0 : at < 0) return;
  if (bOn)
    m_arrRegistered.Add(pCode);
  else
    m_arrRegistered.RemoveAt(at);
  AUTOUPDATE_SETINFO entry;
  optinfo::FillTickEntry(entry, pCode);
  CWnd* frame = AfxGetMainWnd();
  if (frame == nullptr) return;
  optinfo::SendQuoteRegistration(frame, m_pThread, &entry, 1, bOn);
  if (m_pThread != nullptr) m_pThread->SetSuspendMode(bOn ? 1 : 0);
}

void CValuationChartWnd::UnregisterAll() {
  // With nothing registered no message is sent. Otherwise all codes go out in a single call, and
  // the array is emptied so that the next load can register them again.
  if (m_arrRegistered.GetSize() == 0) return;
  std::vector<AUTOUPDATE_SETINFO> entries;
  for (INT_PTR i = 0; i < m_arrRegistered.GetSize(); ++i) {
    entries.emplace_back();
    optinfo::FillTickEntry(entries.back(), static_cast<const CODE_TABLE*>(m_arrRegistered[i]));
  }
  m_arrRegistered.RemoveAll();
  optinfo::SendQuoteRegistration(AfxGetMainWnd(), m_pThread, entries.data(), static_cast<int>(entries.size()), 0);
}

// ---- Archive and destruction ----------------------------------------------------------------

void CValuationChartWnd::Serialize(CArchive& ar) {
  // The layout is a version, a count and then the kinds, each written as a 32-bit integer. Reading
  // must follow exactly this order.
  if (ar.IsStoring()) {
    ar << static_cast<int32_t>(0) << static_cast<int32_t>(m_selection.GetSize());
    for (INT_PTR i = 0; i < m_selection.GetSize(); ++i) ar << static_cast<int32_t>(m_selection[i]);
    return;
  }
  int32_t version = 0;
  ar >> version;
  // A layout written by a later version: its data cannot be read.
  if (version != 0) AfxThrowArchiveException(CArchiveException::badSchema);
  int32_t count = 0;
  ar >> count;
  // Tested before the loop, so a corrupt count cannot make it read on and on.
  if (count < 0 || count > 64) AfxThrowArchiveException(CArchiveException::badIndex);
  CUIntArray selection;
  for (int i = 0; i < count; ++i) {
    int32_t kind = 0;
    ar >> kind;
    // A kind outside the known range is read but not kept. Each value must be taken from the
    // archive even so, or whatever follows would be read from the wrong place.
    if (kind >= 0 && kind < kSeriesCount) selection.Add(static_cast<UINT>(kind));
  }
  SetSelection(selection);
}

// The order matters. RemoveAll goes first because taking back the registrations needs m_pThread.
// The member is cleared before the thread is stopped, so a notice arriving later finds no
// receiver. The chart is destroyed before the base class finishes.
void CValuationChartWnd::OnDestroy() {
  RemoveAll();
  if (CCurPriceUpdateRcvThread* thread = m_pThread) {
    m_pThread = nullptr;
    thread->StopThread();  // unregisters, stops delivering and ends by itself
  }
  DestroyOwnedWindow(m_pChart);
  CWnd::OnDestroy();
}
