// The expiration profit-and-loss chart: the checked legs' profit at expiry and at the
// scenario date, the individual legs and the position's sensitivities over a range of
// underlying prices, drawn on the small chart control under a row of pane check boxes,
// buttons and the range edits.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "basekit/resourcestring.h"
#include "basekit/window_messages.h"
#include "dealpad/pricesteps.h"
#include "greeks/legvalue.h"
#include "miniplot/miniplot.h"
#include "optdesk/leggrid.h"
#include "optdesk/profitchart.h"
#include "symboltable/symboltable.h"

namespace {

// LayoutRow places controls 24 high from y = 1, which leaves one pixel above and below; the chart
// starts under this row.
constexpr int kRowHeight = 26;
constexpr COLORREF kKeyColour = RGB(0x33, 0xFF, 0x00);

CString Field(UINT id, int n) { return ConvertStringTable(basekit::ResourceString(id), n); }

// The four characters need not end in a null, so they are copied into a zeroed buffer of five
// before atoi. A blank field gives 0.
int DaysOf(const CODE_TABLE& code) {
  char days[5] = {};
  std::memcpy(days, code.szDaysLeft, 4);
  return std::atoi(days);
}

CString MonthOf(const CODE_TABLE& code) { return greeks::ContractMonthOf(code); }

bool IsOption(const CODE_TABLE& code) { return code.cInstKind == '6' || code.cInstKind == '7'; }

// A record without a multiplier counts as 1; using its 0 would wipe out the leg's profit.
double Multiplier(const CODE_TABLE& code) { return code.nMultiplier != 0 ? code.nMultiplier : 1.0; }

// The field may be full and lack a terminator, hence the bounded length. With trailing blanks
// gone, a padded code equals the same code unpadded.
CString TrimmedCode(const char* code, size_t n) {
  CString s(code, static_cast<int>(::strnlen(code, n)));
  s.TrimRight();
  return s;
}

}  // namespace

IMPLEMENT_DYNCREATE(COptExpirationPnLChart, miniplot::CChartFrameWnd)

BEGIN_MESSAGE_MAP(COptExpirationPnLChart, miniplot::CChartFrameWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_WM_TIMER()
  ON_BN_CLICKED(COptExpirationPnLChart::kPropertiesId, &COptExpirationPnLChart::OnPropertiesButton)
  ON_BN_CLICKED(COptExpirationPnLChart::kRefreshId, &COptExpirationPnLChart::OnRefreshButton)
  ON_CONTROL_RANGE(BN_CLICKED, COptExpirationPnLChart::kCheckId, COptExpirationPnLChart::kCheckId + 4, &COptExpirationPnLChart::OnPaneCheck)
END_MESSAGE_MAP()

COptExpirationPnLChart::COptExpirationPnLChart() {
  m_dInterest = AskInterest();
  LoadChartSettings(&m_setting, m_nScreenMode);
}

// Covers an object whose window was never created as well. After OnDestroy the arrays are already
// empty, so nothing is freed twice. The chart owns its items and quote copies, but not the
// OPT_JONGINFO legs the items point to.
COptExpirationPnLChart::~COptExpirationPnLChart() {
  FreeLegs();
  for (INT_PTR i = 0; i < m_arrSise.GetSize(); ++i) delete static_cast<OPT_SISE_DATA*>(m_arrSise[i]);
  m_arrSise.RemoveAll();
  delete m_pChart;
}

// The main window answers with an integer, divided by 1000 here and by another 100000 where a rate
// is needed: 3500000 gives 3500 and then 0.035. Without a main window the interest is 0.
double COptExpirationPnLChart::AskInterest() {
  CWnd* frame = AfxGetMainWnd();
  return frame != nullptr ? static_cast<double>(frame->SendMessage(WM_TIV_GET_CD_INTEREST)) / 1000.0 : 0.0;
}

int COptExpirationPnLChart::IsInvalid(double x) { return greeks::IsMissingValue(x) ? 1 : 0; }

// Types come in pairs, the odd one for a nonzero side: 0 and 1 for kind '4', 2 and 3 for kind '6'
// with option type '1', 4 and 5 for its other option types. BasePrice and LegTheory tell long from
// short by this parity, so the pairing must stay.
int COptExpirationPnLChart::LegType(const CODE_TABLE* pCode, int nSide) {
  if (pCode == nullptr) return -1;
  if (pCode->cInstKind == '6') return (pCode->cOptionType == '1' ? 2 : 4) + (nSide ? 1 : 0);
  if (pCode->cInstKind == '4') return nSide ? 1 : 0;
  return -1;
}

double COptExpirationPnLChart::ExpiryValue(int nType, double x, double K, double P, int q) {
  return greeks::LegExpiryPayoff(nType, x, K, P, q);
}

// ---- Window ------------------------------------------------------------------------------

int COptExpirationPnLChart::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  // The controls start with empty rectangles; LayoutRow gives them their places once the captions
  // and fonts are set, because the widths depend on both.
  const CRect none(0, 0, 0, 0);
  m_btnProperties.Create("", WS_CHILD | WS_VISIBLE, none, this, kPropertiesId);
  m_btnRefresh.Create("", WS_CHILD | WS_VISIBLE, none, this, kRefreshId);
  m_stVolatility.Create("", WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE, none, this, kVolatilityId);
  m_stDays.Create("", WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE, none, this, kDaysId);
  CFont* font = &TIV_AFX_DATA::GetData().fontNormal;
  const CString curves = basekit::ResourceString(IDS_OPT_CHART_CURVES);
  // Box i switches the pane of curve i + 1. Its caption comes from the same string table that
  // AddPane takes the curve's name from, so the two orders must agree.
  for (int i = 0; i < 5; ++i) {
    m_checks[i].Create(ConvertStringTable(curves, i), WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | BS_AUTOCHECKBOX, none,
                       this, kCheckId + i);
    m_checks[i].SetFont(font);
    m_checks[i].SetCheck(0);
  }
  m_stUnit.Create(Field(IDS_OPT_CHART_LABELS, 0), WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE | SS_RIGHT, none, this,
                  kUnitId);
  m_stRange.Create(Field(IDS_OPT_CHART_RANGE, 15), WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE | SS_RIGHT, none, this,
                   kRangeId);
  m_stTilde.Create("~", WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE | SS_CENTER, none, this, kTildeId);
  m_editMin.Create(this, none, kMinId, 0, -1);
  m_editMax.Create(this, none, kMaxId, 0, -1);
  EnableToolTips(TRUE);
  m_btnProperties.SetBitmaps(IDB_OPT_CHART_PROPERTY, 24, 24, kKeyColour, 3, 1);
  m_btnRefresh.SetBitmaps(IDB_OPT_CHART_REFRESH, 24, 24, kKeyColour, 3, 1);
  for (CWnd* w : std::initializer_list<CWnd*>{&m_stVolatility, &m_stDays, &m_stUnit, &m_stRange, &m_stTilde,
                                              &m_btnProperties, &m_btnRefresh})
    w->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()), 0);
  m_editMin.SetFont(font);
  m_editMax.SetFont(font);
  // Two equal ends tell SetSiseData to clear both range flags, so the first Refresh works out a
  // range by itself.
  m_lastEdit[0] = m_lastEdit[1] = 0;
  SetSiseData(m_lastEdit, nullptr, 0);
  CRect rc;
  GetClientRect(&rc);
  LayoutRow(rc.Width());
  // The analysis' chart window fails without its chart.
  if (!CreateChart(rc, kRowHeight, kChartId)) return -1;
  ApplyCanvasStyle();
  // With no legs there is nothing to set or refresh; DrawChart enables these controls as soon as a
  // leg is present.
  EnableRangeControls(0);
  return 0;
}

// Lays the row out from both ends: boxes and buttons from the left, range edits from the right,
// and the status texts in what is left between them. It does nothing until the child windows
// exist.
void COptExpirationPnLChart::LayoutRow(int cx) {
  if (m_btnRefresh.GetSafeHwnd() == nullptr) return;
  const int top = 1, height = 24;
  int x = 4;
  for (CColorCheckBox& box : m_checks) {
    CString caption;
    box.GetWindowText(caption);
    // Allows 16 pixels for every two bytes of caption, rounded up, plus 28 for the box: five bytes
    // give 3 * 16 + 28 = 76.
    const int width = ((caption.GetLength() + 1) / 2) * 16 + 28;
    box.MoveWindow(x, top, width, height);
    x += width + 2;
  }
  x += 6;  // 8 after the last box
  m_btnProperties.MoveWindow(x, top, 24, height);
  x += 25;
  m_btnRefresh.MoveWindow(x, top, 24, height);
  const int refreshRight = x + 24;
  // From the right; never over the buttons.
  const int right = std::max(cx, refreshRight + 186);
  int r = right - 5;
  m_editMax.MoveWindow(CRect(r - 60, top, r, top + height));
  r -= 62;
  m_stTilde.MoveWindow(r - 12, top, 12, height);
  r -= 14;
  m_editMin.MoveWindow(CRect(r - 60, top, r, top + height));
  r -= 62;
  m_stRange.MoveWindow(r - 32, top, 32, height);
  const int rangeLeft = r - 32;
  // The two status texts after the refresh button, each as wide as its text, where they fit.
  int sx = refreshRight + 8;
  CClientDC dc(this);
  // GetTextExtent measures with the selected font, so the one the labels use must be in the device
  // context. The old font goes back before the context is released.
  CFont* old = dc.SelectObject(&TIV_AFX_DATA::GetData().fontNormal);
  for (CColorStatic* st : {&m_stVolatility, &m_stDays}) {
    CString text;
    st->GetWindowText(text);
    const int width = text.IsEmpty() ? 0 : dc.GetTextExtent(text).cx + 4;
    // A text that is empty or does not fit shrinks to nothing. sx then stays where it is, so the
    // days text can still take the place of a volatility text that was too long.
    if (width > 0 && sx + width <= rangeLeft - 4) {
      st->MoveWindow(sx, top, width, height);
      st->ShowWindow(SW_SHOW);
      sx += width + 8;
    } else {
      st->MoveWindow(0, 0, 0, 0);
    }
  }
  dc.SelectObject(old);
}

void COptExpirationPnLChart::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // A minimised window reports a size of zero; the layout is kept for when it comes back.
  if (cx == 0 || cy == 0) return;
  LayoutRow(cx);
  PlaceChart(kRowHeight, cx, cy);
}

// The chart goes first, while the legs and curves it was drawn from still exist.
void COptExpirationPnLChart::OnDestroy() {
  DiscardChart();
  ClearComputed();
  for (INT_PTR i = 0; i < m_arrSise.GetSize(); ++i) delete static_cast<OPT_SISE_DATA*>(m_arrSise[i]);
  m_arrSise.RemoveAll();
  FreeLegs();
  CWnd::OnDestroy();
}

COLORREF COptExpirationPnLChart::FrameBackColor() const { return TIV_AFX_DATA::GetData().clrScreenBack; }

// KillTimer does not remove a WM_TIMER already in the queue, so a late one is recognised by
// m_nTimer being 0 and passed on. The timer works as a one-shot: Refresh leads to DrawChart, which
// starts the next period.
void COptExpirationPnLChart::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kRefreshTimer || m_nTimer == 0) {
    CWnd::OnTimer(nIDEvent);
    return;
  }
  KillTimer(m_nTimer);
  m_nTimer = 0;
  Refresh();
}

// The keyboard focus is in the number edit's inner window, so the message is compared with that
// handle. Enter makes the typed range the one to use, and returning TRUE keeps the key from also
// reaching a default button.
BOOL COptExpirationPnLChart::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
    for (CColorNumEdit* edit : {&m_editMin, &m_editMax}) {
      CWnd* inner = edit->InnerNum();
      if (inner != nullptr && inner->GetSafeHwnd() != nullptr && pMsg->hwnd == inner->GetSafeHwnd()) {
        m_bEditRange = 1;
        Refresh();
        return TRUE;
      }
    }
  }
  return CWnd::PreTranslateMessage(pMsg);
}

INT_PTR COptExpirationPnLChart::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
  const INT_PTR hit = CWnd::OnToolHitTest(point, pTI);
  if (pTI != nullptr && (hit == kPropertiesId || hit == kRefreshId)) SetToolTipText(pTI, static_cast<UINT>(hit));
  return hit;
}

void COptExpirationPnLChart::OnPropertiesButton() { OnProperties(); }
void COptExpirationPnLChart::OnRefreshButton() { Refresh(); }
// Recalculate computes the five sensitivities whether or not their boxes are checked, so switching
// a pane needs no new calculation.
void COptExpirationPnLChart::OnPaneCheck(UINT) { DrawChart(); }

// ---- Settings and condition ------------------------------------------------------------------

void COptExpirationPnLChart::SetOptScreenMode(int nMode) {
  if (nMode != m_nScreenMode) {
    m_nScreenMode = nMode;
    LoadChartSettings(&m_setting, m_nScreenMode);
  }
}

void COptExpirationPnLChart::SetCondition(OPT_PROPERTY* pCondition) {
  // The pointer is kept, not a copy, so the condition must outlive its use here, and later changes
  // to it show in the next calculation.
  m_pCondition = pCondition;
  ApplyCanvasStyle();
  Refresh();
}

void COptExpirationPnLChart::OnUpdateCondition(OPT_PROPERTY* pCondition, int) { SetCondition(pCondition); }

void COptExpirationPnLChart::ApplyCanvasStyle() {
  // The condition can arrive before the window has created its chart.
  if (m_pChart == nullptr || m_pChart->GetCanvas() == nullptr) return;
  ApplyChartLook(m_pChart->GetCanvas(), m_setting.BkColor, m_setting.Font, m_setting.Grid);
}

void COptExpirationPnLChart::OnProperties() {
  if (m_btnProperties.GetSafeHwnd() == nullptr) return;
  COptProfitChartPropertyDlg dlg(m_nScreenMode, this);
  // Replaces what the dialog's constructor loaded with the look now in use. The dialog works on
  // this copy, so a cancel leaves the chart untouched.
  dlg.m_setting = m_setting;
  if (RunPropertyDialog(dlg) != IDOK) return;
  if (!IsChartSettingChanged(dlg.m_setting, m_setting)) return;
  m_setting = dlg.m_setting;
  SaveChartSettings(m_setting, m_nScreenMode);
  // Settings affect just the look, so the computed curves are drawn again as they are.
  DrawChart();
}

INT_PTR COptExpirationPnLChart::RunPropertyDialog(COptProfitChartPropertyDlg& dlg) { return dlg.DoModal(); }

// ---- Legs --------------------------------------------------------------------------------------

void COptExpirationPnLChart::FreeLegs() {
  for (INT_PTR i = 0; i < m_arrLegs.GetSize(); ++i) delete static_cast<PNL_CHART_ITEM*>(m_arrLegs[i]);
  m_arrLegs.RemoveAll();
}

// Decides whether a leg may join. A null leg or one already present is refused. One on another
// underlying empties the chart and is refused too. The first leg fixes the underlying, and with it
// the decimals of the range edits.
int COptExpirationPnLChart::Accept(OPT_JONGINFO* pLeg) {
  if (pLeg == nullptr) return 0;
  if (m_arrLegs.GetSize() > 0) {
    for (INT_PTR i = 0; i < m_arrLegs.GetSize(); ++i)
      if (static_cast<PNL_CHART_ITEM*>(m_arrLegs[i])->pLeg == pLeg) return 0;
    if (pLeg->pUnderlying != m_pUnderlying) {
      RemoveAllLegs();
      return 0;
    }
    return 1;
  }
  m_pUnderlying = pLeg->pUnderlying;
  // cTickDecimals is a digit character, so '2' - '0' gives 2. A missing code or a result outside 0
  // to 9 falls back to two decimals.
  m_nRangeDecimals = pLeg->pCode != nullptr ? pLeg->pCode->cTickDecimals - '0' : 2;
  if (m_nRangeDecimals < 0 || m_nRangeDecimals > 9) m_nRangeDecimals = 2;
  return 1;
}

// Wraps an accepted leg in an item of the chart's own and gives it the quotes that SetSiseData
// stored earlier. The leg itself stays the caller's and must live until it is removed here.
int COptExpirationPnLChart::AddLeg(OPT_JONGINFO* pLeg, double dEntry) {
  if (!Accept(pLeg)) return 0;
  auto* item = new PNL_CHART_ITEM;
  item->dEntry = dEntry;
  item->nType = LegType(pLeg->pCode, pLeg->bSide);
  item->pLeg = pLeg;
  // Whole codes compare, trailing blanks removed: a 13-character code takes its quote too.
  if (pLeg->pCode != nullptr) {
    const CString code = TrimmedCode(pLeg->pCode->szCode, sizeof pLeg->pCode->szCode);
    // The loop does not stop at a match, so the lowest index wins. SetSiseData stores its records
    // in reverse, which makes that the last one the owner supplied.
    for (INT_PTR i = m_arrSise.GetSize() - 1; i >= 0; --i) {
      const auto* q = static_cast<const OPT_SISE_DATA*>(m_arrSise[i]);
      if (TrimmedCode(q->szCode, sizeof q->szCode) != code) continue;
      item->dLast = q->dPrice;
      item->dAsk = q->dAsk;
      item->dBid = q->dBid;
    }
  }
  m_arrLegs.Add(item);
  // A new leg drops the current range so that Refresh can choose one that takes in its strike.
  // AddLegs turns drawing off to skip this for the single legs.
  if (m_bDrawEnabled) {
    m_bOwnerRange = m_bEditRange = 0;
    Refresh();
  }
  return 1;
}

int COptExpirationPnLChart::AddLegs(CPtrArray* pLegs) {
  if (pLegs == nullptr) return 0;
  OPT_UNDERLYING_INFO* u = m_pUnderlying;
  // A first pass checks that the legs share one underlying before any is added, so a mixed list
  // adds none of them.
  for (INT_PTR i = 0; i < pLegs->GetSize(); ++i) {
    auto* leg = static_cast<OPT_JONGINFO*>(pLegs->GetAt(i));
    if (leg == nullptr) continue;
    if (u == nullptr) u = leg->pUnderlying;
    if (leg->pUnderlying != u) {
      m_pUnderlying = nullptr;
      return 0;
    }
  }
  if (u == nullptr || !u->bReady || u->pReference == nullptr) return 0;
  const INT_PTR before = m_arrLegs.GetSize();
  // With drawing off, a batch of ten legs costs one calculation instead of ten.
  m_bDrawEnabled = 0;
  for (INT_PTR i = 0; i < pLegs->GetSize(); ++i) {
    auto* leg = static_cast<OPT_JONGINFO*>(pLegs->GetAt(i));
    if (leg == nullptr) continue;
    AddLeg(leg, leg->dPrice / optdesk::PriceScale(leg->pCode));
  }
  m_bDrawEnabled = 1;
  if (m_arrLegs.GetSize() != before) {
    // Legs joining an existing position keep the range on view; the first ones need Refresh to
    // find a range.
    if (before > 0)
      Recalculate();
    else
      Refresh();
  }
  return 1;
}

// The side may have changed with the price, so the type is derived again. The range stays, since
// Recalculate does not touch it.
int COptExpirationPnLChart::ModifyLeg(OPT_JONGINFO* pLeg, double dEntry) {
  for (INT_PTR i = 0; i < m_arrLegs.GetSize(); ++i) {
    auto* item = static_cast<PNL_CHART_ITEM*>(m_arrLegs[i]);
    if (item->pLeg != pLeg) continue;
    item->dEntry = dEntry;
    item->nType = LegType(pLeg->pCode, pLeg->bSide);
    if (m_bDrawEnabled) Recalculate();
    return 1;
  }
  return 0;
}

int COptExpirationPnLChart::RemoveLeg(OPT_JONGINFO* pLeg) {
  for (INT_PTR i = 0; i < m_arrLegs.GetSize(); ++i) {
    auto* item = static_cast<PNL_CHART_ITEM*>(m_arrLegs[i]);
    if (item->pLeg != pLeg) continue;
    // The last leg goes with the rest of the chart: edits emptied, range forgotten.
    if (m_arrLegs.GetSize() == 1) return RemoveAllLegs();
    delete item;
    m_arrLegs.RemoveAt(i);
    // A removed leg may be freed by its owner, so the chart must not keep its address as the
    // focused one.
    if (m_pFocused == pLeg) m_pFocused = nullptr;
    Recalculate();
    return 1;
  }
  return 0;
}

int COptExpirationPnLChart::RemoveAllLegs() {
  // Done here as well because Recalculate returns early while drawing is off, which would leave
  // the old curves on view.
  if (m_pChart != nullptr && m_pChart->GetCanvas() != nullptr) m_pChart->GetCanvas()->RemoveAllContents();
  // With no legs present the range is left alone, so one put back by SetRangeState before the
  // first leg arrives is kept.
  if (m_arrLegs.GetSize() > 0) {
    m_bOwnerRange = m_bEditRange = 0;
    m_dLow = m_dHigh = 0;  // so that the empty chart does not show the range again
    if (m_editMin.GetSafeHwnd() != nullptr) m_editMin.SetWindowTextA("");
    if (m_editMax.GetSafeHwnd() != nullptr) m_editMax.SetWindowTextA("");
  }
  FreeLegs();
  m_pFocused = nullptr;
  m_nRangeDecimals = 0;
  // Lets the next leg bring a different underlying; Accept tests it just while legs are present.
  m_pUnderlying = nullptr;
  Recalculate();
  return 1;
}

int COptExpirationPnLChart::SetFocusedLeg(OPT_JONGINFO* pLeg) {
  m_pFocused = pLeg;
  // AddPane draws the focused leg one step wider, which shows only while the individual legs are
  // drawn.
  if (m_setting.Line[kOptLineLegs].Draw == 1) DrawChart();
  return 1;
}

// Looks up the leg's underlying and compares the record with the chart's. On a difference, mode 1
// empties the chart and sets m_bNoDraw, while other modes change nothing. A match, or nothing to
// compare, clears the flag in modes 0 and 1; an unknown code leaves everything as it is.
void COptExpirationPnLChart::CheckUnderlying(OPT_JONGINFO* pLeg, int nMode) {
  if (m_pUnderlying != nullptr && m_pUnderlying->bReady && m_pUnderlying->pReference != nullptr && pLeg != nullptr &&
      pLeg->pCode != nullptr) {
    char code[32] = {};
    std::memcpy(code, pLeg->pCode->szUnderlyingCode, 31);
    CODE_TABLE* found = CCodeTableMan::GetCodeRecord(TrimmedCode(code, 31), 1);
    if (found == nullptr) return;
    if (found != m_pUnderlying->pReference) {
      if (nMode == 1) {
        RemoveAllLegs();
        m_bNoDraw = 1;
      }
      return;
    }
  }
  if (nMode == 0 || nMode == 1) m_bNoDraw = 0;
}

int COptExpirationPnLChart::SetDraw(int bDraw) {
  m_bDrawEnabled = bDraw;
  // Changes made while drawing was off are brought in by this one refresh.
  if (bDraw == 1) Refresh();
  return 1;
}

// One entry point with separate jobs. A range pointer sets the range and ignores the records.
// Otherwise kind 0 replaces the stored quotes that AddLeg reads, kind 1 updates the legs' last
// price and kind 2 their ask and bid. None of them recalculates; the caller has to start that.
void COptExpirationPnLChart::SetSiseData(const double* pRange, CPtrArray* pRecords, int nKind) {
  if (pRange != nullptr) {
    if (pRange[0] == pRange[1]) {
      m_bOwnerRange = m_bEditRange = 0;
    } else {
      m_dLow = pRange[0];
      m_dHigh = pRange[1];
      // Both flags are set: Refresh uses the owner's range once and clears its flag, and later
      // refreshes read the same range back from the edits.
      m_bOwnerRange = m_bEditRange = 1;
    }
    return;
  }
  if (pRecords == nullptr) return;
  if (nKind == 0) {
    for (INT_PTR i = 0; i < m_arrSise.GetSize(); ++i) delete static_cast<OPT_SISE_DATA*>(m_arrSise[i]);
    m_arrSise.RemoveAll();
    // Copies are stored, so the owner keeps its records and may free them.
    for (INT_PTR i = pRecords->GetSize() - 1; i >= 0; --i)
      if (const auto* q = static_cast<const OPT_SISE_DATA*>(pRecords->GetAt(i))) m_arrSise.Add(new OPT_SISE_DATA(*q));
    return;
  }
  if (nKind != 1 && nKind != 2) return;
  // Running backwards lets the first record for a code have the last word when a code occurs
  // twice.
  for (INT_PTR i = pRecords->GetSize() - 1; i >= 0; --i) {
    const auto* q = static_cast<const OPT_SISE_DATA*>(pRecords->GetAt(i));
    if (q == nullptr) continue;
    const CString code = TrimmedCode(q->szCode, sizeof q->szCode);
    for (INT_PTR l = 0; l < m_arrLegs.GetSize(); ++l) {
      auto* item = static_cast<PNL_CHART_ITEM*>(m_arrLegs[l]);
      if (item->pLeg == nullptr || item->pLeg->pCode == nullptr ||
          TrimmedCode(item->pLeg->pCode->szCode, sizeof item->pLeg->pCode->szCode) != code)
        continue;
      if (nKind == 1) {
        item->dLast = q->dPrice;
      } else {
        item->dAsk = q->dAsk;
        item->dBid = q->dBid;
      }
    }
  }
}

void COptExpirationPnLChart::GetRangeState(PNL_CHART_STATE& state) const {
  state.dLow = m_dLow;
  state.dHigh = m_dHigh;
  state.bOwnerRange = m_bOwnerRange;
  state.bEditRange = m_bEditRange;
  for (int i = 0; i < 5; ++i)
    state.nCheck[i] = m_checks[i].GetSafeHwnd() != nullptr ? m_checks[i].GetCheck() : 0;
}

void COptExpirationPnLChart::SetRangeState(PNL_CHART_STATE state) {
  m_dLow = state.dLow;
  m_dHigh = state.dHigh;
  m_bOwnerRange = state.bOwnerRange;
  m_bEditRange = state.bEditRange;
  // Equal ends mean no range was kept, so the next Refresh works out its own.
  if (m_dLow == m_dHigh)
    m_bOwnerRange = m_bEditRange = 0;
  else
    ShowRange();
  for (int i = 0; i < 5; ++i)
    if (m_checks[i].GetSafeHwnd() != nullptr) m_checks[i].SetCheck(state.nCheck[i] ? 1 : 0);
}

// ---- Refresh and recalculation -------------------------------------------------------------

void COptExpirationPnLChart::ShowRange() {
  // OnCreate makes the two edits together, so testing one covers both.
  if (m_editMin.GetSafeHwnd() == nullptr) return;
  const int d = m_nRangeDecimals;
  if (d > 0) {
    m_editMin.SetInitNumEdit(6, d);
    m_editMax.SetInitNumEdit(6, d);
  } else {
    m_editMin.SetInitNumEdit(7, 0);
    m_editMax.SetInitNumEdit(7, 0);
  }
  m_editMin.SetWindowTextA(ConvertDoubleToString(m_dLow, d, 1));
  m_editMax.SetWindowTextA(ConvertDoubleToString(m_dHigh, d, 1));
}

// Settles the price range and then recalculates. The owner's range comes first, then the one in
// the edits, and failing both a range around the underlying's price. It needs the grid and a ready
// underlying.
void COptExpirationPnLChart::Refresh() {
  if (m_pGrid == nullptr || m_pUnderlying == nullptr || !m_pUnderlying->bReady) {
    // Still empty the chart of a removed position.
    if (m_arrLegs.GetSize() == 0) Recalculate();
    return;
  }
  // DrawChart starts a new period, so one still running is stopped first.
  if (m_nTimer != 0) {
    KillTimer(m_nTimer);
    m_nTimer = 0;
  }
  auto readEdit = [](CColorNumEdit& edit) {
    if (edit.GetSafeHwnd() == nullptr) return 0.0;
    CString text;
    edit.GetWindowTextA(text);
    text.Remove(',');
    return std::atof(text);
  };
  m_lastEdit[0] = readEdit(m_editMin);
  m_lastEdit[1] = readEdit(m_editMax);
  if (m_bOwnerRange) {
    ShowRange();
    m_bOwnerRange = 0;
  } else if (m_bEditRange) {
    m_dLow = m_lastEdit[0];
    m_dHigh = m_lastEdit[1];
    if (gIsLessThan(m_dLow, m_dHigh, 2)) std::swap(m_dLow, m_dHigh);
    ShowRange();
  } else {
    // At a price of 200 the range starts as 170 to 230. A strike of 160 moves the low end to 160 -
    // 12 = 148 and one of 250 the high end to 268.75, so the kinks at the strikes are in view with
    // some room. The low end does not go below 0.
    const double S = m_pUnderlying->dPrice;
    m_dLow = std::max(S - 0.15 * S, 0.0);
    m_dHigh = S + 0.15 * S;
    for (INT_PTR i = m_arrLegs.GetSize() - 1; i >= 0; --i) {
      const auto* item = static_cast<PNL_CHART_ITEM*>(m_arrLegs[i]);
      const CODE_TABLE* code = item->pLeg != nullptr ? item->pLeg->pCode : nullptr;
      if (code == nullptr || !IsOption(*code)) continue;
      const double K = code->dStrikePrice;
      if (K < m_dLow)
        m_dLow = std::max(K - 0.075 * K, 0.0);
      else if (K > m_dHigh)
        m_dHigh = K + 0.075 * K;
    }
    ShowRange();
  }
  Recalculate();
}

// The curves are emptied together because DrawChart takes an empty m_theory or m_expiry to mean
// that nothing was computed.
void COptExpirationPnLChart::ClearComputed() {
  m_bHasOption = 0;
  m_nPoints = 0;
  m_xs.clear();
  m_theory.clear();
  m_expiry.clear();
  m_sense.clear();
  for (auto& curve : m_legValues) curve.clear();
  m_nStepMultiplier = 1;
  m_dPriceUnit = 1;
}

// Returns per cent from the source the condition names: for kind 2 the average over the grid's
// checked rows, for kind 1 the user's value, where 1725 gives 17.25, and otherwise the
// underlying's historical volatility.
double COptExpirationPnLChart::Volatility() const {
  if (m_pCondition == nullptr) return 0;
  if (m_pCondition->ConChange == 2) {
    int average = 0, low = 0, high = 0;
    if (m_pGrid != nullptr) m_pGrid->GetCheckedIVRange(average, low, high);
    return average / 100.0;
  }
  if (m_pCondition->ConChange == 1) return m_pCondition->ConPer / 100.0;
  return m_pUnderlying != nullptr ? m_pUnderlying->dHistoricalVolatility : 0;
}

// Finds the nearest contract month among the option legs, marks the later ones, and builds the two
// status texts. The caller must have checked that a condition is set.
void COptExpirationPnLChart::UpdateRemainingDays() {
  CString nearestMonth;
  int nearestDays = 0;
  int found = 0;
  m_bMixed = 0;
  for (INT_PTR i = m_arrLegs.GetSize() - 1; i >= 0; --i) {
    const auto* item = static_cast<PNL_CHART_ITEM*>(m_arrLegs[i]);
    const CODE_TABLE* code = item->pLeg != nullptr ? item->pLeg->pCode : nullptr;
    if (code == nullptr || !IsOption(*code)) continue;
    const CString month = MonthOf(*code);
    if (!found) {
      found = 1;
      nearestMonth = month;
      nearestDays = DaysOf(*code);
    } else if (month != nearestMonth) {
      m_bMixed = 1;
      // The months are compared as hexadecimal numbers, so a letter digit sorts after 9: "6A" is
      // later than "69".
      if (HexToDec(month, month.GetLength()) < HexToDec(nearestMonth, nearestMonth.GetLength())) {
        nearestMonth = month;
        nearestDays = DaysOf(*code);
      }
    }
  }
  int smallest = found ? nearestDays : 0;
  // With 12 days to the nearest expiry and 40 to a later one, the later leg gets 40 - 12 = 28, the
  // days it has left when the nearest expires. LegTheory values it with that number.
  if (m_bMixed) {
    int first = 1;
    for (INT_PTR i = 0; i < m_arrLegs.GetSize(); ++i) {
      auto* item = static_cast<PNL_CHART_ITEM*>(m_arrLegs[i]);
      const CODE_TABLE* code = item->pLeg != nullptr ? item->pLeg->pCode : nullptr;
      if (code == nullptr || !IsOption(*code)) continue;
      const int days = DaysOf(*code);
      if (MonthOf(*code) == nearestMonth) {
        item->bLaterMonth = 0;
        item->nDaysAfterNearest = days;
      } else {
        item->bLaterMonth = 1;
        item->nDaysAfterNearest = days - nearestDays;
      }
      if (first || item->nDaysAfterNearest < smallest) smallest = item->nDaysAfterNearest;
      first = 0;
    }
  } else {
    // Clears marks left from an earlier mixed position; a leg still marked would be counted at its
    // theoretical value instead of its payoff.
    for (INT_PTR i = 0; i < m_arrLegs.GetSize(); ++i) static_cast<PNL_CHART_ITEM*>(m_arrLegs[i])->bLaterMonth = 0;
  }
  // Futures legs take no part: nothing sets their days.
  m_nMinDays = smallest;
  const CString formats = basekit::ResourceString(IDS_OPT_CHART_STATUS);
  CString days;
  days.Format(ConvertStringTable(formats, 0), smallest - 1);
  if (m_pCondition->SurDay != 0) {
    CString shift;
    shift.Format("%s%d)", m_pCondition->SurDay > 0 ? "+" : "", m_pCondition->SurDay);
    days += ConvertStringTable(formats, 1) + shift;
  }
  CString vol;
  if (m_pCondition->ConChange == 0) {
    const int d = m_pCondition->ConDay;
    // Choices 0 to 2 stand for 30, 60 and 90 days, choices 3 to 5 for 180, 270 and 360.
    const int period = d <= 2 ? d * 30 + 30 : d * 90 - 90;
    CString p;
    vol.Format(ConvertStringTable(formats, 2), m_pUnderlying->dHistoricalVolatility);
    p.Format(ConvertStringTable(formats, 3), period);
    vol += "%" + p;
  } else if (m_pCondition->ConChange == 1) {
    vol.Format(ConvertStringTable(formats, 2), m_pCondition->ConPer / 100.0);
    vol += ConvertStringTable(formats, 4);
  } else {
    vol.Format(ConvertStringTable(formats, 2), Volatility());
    vol += basekit::ResourceString(IDS_OPT_CHART_AVERAGE_IV);
  }
  m_strDays = days;
  m_strVolatility = vol;
  if (m_stDays.GetSafeHwnd() != nullptr) {
    m_stDays.SetWindowText(days);
    m_stVolatility.SetWindowText(vol);
    CRect rc;
    // The widths of the status texts follow their contents, so the row is laid out again.
    GetClientRect(&rc);
    LayoutRow(rc.Width());
  }
}

CString COptExpirationPnLChart::GetDaysText() const { return m_strDays; }
CString COptExpirationPnLChart::GetVolatilityText() const { return m_strVolatility; }

// One volatility serves the whole position; it comes from the condition, not from the leg.
void COptExpirationPnLChart::FillInput(DERIVATIVE_PRICING_INPUT_VALUES& in, const CODE_TABLE& code, double x,
                                       int nDays, double dRate) const {
  greeks::FillLegPricingInput(in, code, x, nDays, dRate, Volatility());
}

double COptExpirationPnLChart::BasePrice(const PNL_CHART_ITEM& item) const {
  const int expire = m_pCondition != nullptr ? m_pCondition->Expire : 0;
  if (expire == 1) return item.dLast;
  // The analysis screens' best quote: a long leg at the ask, a short one at the bid (the
  // position book takes the other side).
  if (expire == 2) return item.nType % 2 == 0 ? item.dAsk : item.dBid;
  return item.dEntry;
}

// The payoff already takes in quantity and side, so the multiplier alone is applied here. The base
// price is a parameter because LegTheory needs the entry price whatever the condition says.
double COptExpirationPnLChart::LegExpiry(const PNL_CHART_ITEM& item, double x, double dBase) const {
  const CODE_TABLE* code = item.pLeg != nullptr ? item.pLeg->pCode : nullptr;
  if (code == nullptr) return 0;
  return ExpiryValue(item.nType, x, code->dStrikePrice, dBase, item.pLeg->nQty) * Multiplier(*code);
}

// Profit of one leg against its entry price, with the underlying at x on the scenario date. With
// bNearest set, the days run from the nearest expiry instead of today. Without a condition, a
// ready underlying or a code the leg adds 0.
double COptExpirationPnLChart::LegTheory(const PNL_CHART_ITEM& item, double x, int bNearest) {
  const CODE_TABLE* code = item.pLeg != nullptr ? item.pLeg->pCode : nullptr;
  if (m_pCondition == nullptr || m_pUnderlying == nullptr || !m_pUnderlying->bReady || code == nullptr) return 0;
  double price = x;
  if (code->cInstKind != '4') {
    int days = bNearest ? m_pCondition->SurDay + item.nDaysAfterNearest : DaysOf(*code) + m_pCondition->SurDay;
    // With 3 days left and a shift of -5 the result is -2, taken as 0. Below one day there is no
    // time value to compute, so the payoff at expiry stands in for the model.
    if (days < 0) days = 0;
    if (days < 1) return LegExpiry(item, x, item.dEntry);
    DERIVATIVE_PRICING_INPUT_VALUES in;
    FillInput(in, *code, x, days, m_dInterest / 100000.0);
    price = m_pricing.GetTheoreticalPrice(&in);
  }
  // A price the model could not give counts as no profit, so one bad leg does not spoil the sum
  // for this point.
  if (IsInvalid(price)) return 0;
  const double q = item.pLeg->nQty * Multiplier(*code);
  // A long leg bought at 2.5 and now worth 3.2, with quantity 2 and multiplier 100, gives 0.7 *
  // 200 = 140; a short leg gives -140.
  return item.nType % 2 == 0 ? (price - item.dEntry) * q : (item.dEntry - price) * q;
}

// Writes five values to out, which must have room for them; pLeg and its code must not be null. A
// futures leg has just the first one. For options the days are those of the code, without the
// condition's shift. Side and quantity are applied at the end.
void COptExpirationPnLChart::LegSensitivities(const PNL_CHART_ITEM& item, double x, double dRate, double* out) {
  const CODE_TABLE* code = item.pLeg->pCode;
  if (code->cInstKind == '4') {
    out[0] = m_pUnderlying->pReference != nullptr ? CCodeTableMan::GetMultipleByUnderlying(m_pUnderlying->pReference)
                                                  : 1.0;
    out[1] = out[2] = out[3] = out[4] = 0;
  } else {
    DERIVATIVE_PRICING_INPUT_VALUES in;
    FillInput(in, *code, x, DaysOf(*code), dRate);
    m_pricing.GetGreeks(&in, out[0], out[1], out[2], out[3], out[4]);
  }
  greeks::ScaleLegGreeks(out, item.nType, item.pLeg->nQty);
}

// Rebuilds everything the chart draws: the price points, then for each point the legs' values and
// their sums. Old results are cleared first, so an early way out leaves an empty chart and not
// curves of a former position. The range must already be set, which is the work of Refresh.
void COptExpirationPnLChart::Recalculate() {
  if (!m_bDrawEnabled || m_pChart == nullptr) return;
  if (m_pChart->GetCanvas() != nullptr) m_pChart->GetCanvas()->RemoveAllContents();
  ClearComputed();
  if (m_arrLegs.GetSize() == 0 || m_pUnderlying == nullptr || !m_pUnderlying->bReady ||
      m_pUnderlying->pReference == nullptr) {
    DrawChart();
    return;
  }
  if (m_pCondition != nullptr) UpdateRemainingDays();
  const double u = GetHokaUnitPrice(m_pUnderlying->pReference, m_pUnderlying->dPrice);
  if (u <= 0) return;
  m_dPriceUnit = u;
  // A range shorter than one tick yields no points, and DrawChart then finds empty curves.
  if (static_cast<int>((m_dHigh - m_dLow) / u) != 0) {
    unsigned m = 1;
    double scaled = u;
    int decimals = 0;
    // Raises the tick by tens until it is at least 1: 0.05 becomes 5, with m = 100 and two
    // decimals. The small tolerance stops a product just under 1 through rounding from being
    // raised once more.
    while (scaled < 1 - 1e-9) {
      scaled *= 10;
      m *= 10;
      ++decimals;
    }
    // Ticks below 0.01 are counted in their own decimals, not in hundredths.
    const double scale = std::pow(10.0, std::max(2, decimals));
    // Counting is done in whole units to keep rounding out of it. From 170 to 230 at a tick of
    // 0.05, R is 6000 and U is 5, so n is 6000 / 5 / 100 = 12 steps of 5.
    const long long R = static_cast<long long>(m_dHigh * scale) - static_cast<long long>(m_dLow * scale);
    const long long U = static_cast<long long>(u * scale + 1e-9);
    long long n = U > 0 ? R / U / m : 0;
    // Halves the number of steps and doubles their width until the count is within the limit.
    while (n > kMaxSteps) {
      n /= 2;
      m *= 2;
    }
    m_nStepMultiplier = m;
    // The steps, and each strike in the range that falls between two of them: the
    // expiry curve's kink at a strike is a point of its own.
    const double step = u * m;
    // Each price is worked out from the low end, so rounding errors do not add up along the range.
    // n steps give n + 1 points.
    for (long long j = 0; j <= n; ++j) m_xs.push_back(m_dLow + static_cast<double>(j) * step);
    std::vector<double> strikes;
    for (INT_PTR l = 0; l < m_arrLegs.GetSize(); ++l) {
      const auto* item = static_cast<PNL_CHART_ITEM*>(m_arrLegs[l]);
      const CODE_TABLE* code = item->pLeg != nullptr ? item->pLeg->pCode : nullptr;
      if (code == nullptr || !IsOption(*code)) continue;
      const double K = code->dStrikePrice;
      if (K > m_dLow && K < m_dHigh) strikes.push_back(K);
    }
    // m_xs stays sorted, so lower_bound finds the place: with steps of 5, strike 172.5 goes
    // between 170 and 175. A strike that is already a point, such as one shared by a call and a
    // put, is skipped within a small tolerance.
    for (const double K : strikes) {
      const auto at = std::lower_bound(m_xs.begin(), m_xs.end(), K);
      const double tolerance = step * 1e-9;
      if ((at != m_xs.end() && std::abs(*at - K) <= tolerance) || (at != m_xs.begin() && std::abs(*(at - 1) - K) <= tolerance))
        continue;
      m_xs.insert(at, K);
    }
    // Taken after the strikes are in, since the arrays below are sized by it.
    m_nPoints = static_cast<int>(m_xs.size());
    // For futures alone the theoretical curve would repeat the plain profit, so without an option
    // it is neither computed nor drawn.
    for (INT_PTR l = 0; l < m_arrLegs.GetSize(); ++l) {
      const auto* item = static_cast<PNL_CHART_ITEM*>(m_arrLegs[l]);
      const CODE_TABLE* code = item->pLeg != nullptr ? item->pLeg->pCode : nullptr;
      if (code != nullptr && (code->cOptionType == '1' || code->cOptionType == '2') && IsOption(*code))
        m_bHasOption = 1;
    }
    const size_t legs = static_cast<size_t>(m_arrLegs.GetSize());
    m_theory.assign(static_cast<size_t>(m_nPoints), 0.0);
    m_expiry.assign(static_cast<size_t>(m_nPoints), 0.0);
    // Five values per point in one flat array: curve c of point i is at i * 5 + c. m_legValues is
    // indexed by curve, point and leg, with the payoff as curve 0 and the sensitivities after it.
    m_sense.assign(static_cast<size_t>(m_nPoints) * 5, 0.0);
    for (auto& curve : m_legValues) curve.assign(static_cast<size_t>(m_nPoints), std::vector<double>(legs, 0.0));
    const double rate = AskInterest() / 100000.0;  // once per recalculation
    for (int i = 0; i < m_nPoints; ++i) {
      const double x = PriceAt(i);
      double theory = 0, expiry = 0;
      for (size_t l = 0; l < legs; ++l) {
        const auto& item = *static_cast<PNL_CHART_ITEM*>(m_arrLegs[static_cast<INT_PTR>(l)]);
        if (item.pLeg == nullptr || item.pLeg->pCode == nullptr) continue;
        if (m_bHasOption) theory += LegTheory(item, x, 0);
        if (m_pCondition != nullptr) {
          const double value = LegExpiry(item, x, BasePrice(item));
          // The leg's own line shows its payoff even for a later month, where the sum below uses
          // the theoretical value.
          m_legValues[0][static_cast<size_t>(i)][l] = value;
          // The analysis screens' rule for options of several months: the legs of a later
          // month than the nearest count at their theoretical value at the nearest expiry,
          // the nearest month's at their payoff (the position book does the reverse).
          expiry += item.bLaterMonth ? LegTheory(item, x, 1) : value;
        }
        double s[5];
        LegSensitivities(item, x, rate, s);
        for (int c = 0; c < 5; ++c) {
          m_legValues[c + 1][static_cast<size_t>(i)][l] = s[c];
          m_sense[static_cast<size_t>(i) * 5 + c] += s[c];
        }
      }
      m_theory[static_cast<size_t>(i)] = theory;
      m_expiry[static_cast<size_t>(i)] = expiry;
    }
  }
  DrawChart();
}

// ---- Drawing ---------------------------------------------------------------------------------

void COptExpirationPnLChart::EnableRangeControls(int bEnable) {
  for (CWnd* w : std::initializer_list<CWnd*>{&m_btnProperties, &m_btnRefresh})
    if (w->GetSafeHwnd() != nullptr) w->EnableWindow(bEnable);
  if (m_editMin.GetSafeHwnd() != nullptr) m_editMin.EnableWindow(bEnable);
  if (m_editMax.GetSafeHwnd() != nullptr) m_editMax.EnableWindow(bEnable);
}

// Draws what Recalculate left, without computing anything, so changes of look, focus or panes can
// call it directly. It also enables the controls according to whether legs are present and starts
// the refresh timer.
void COptExpirationPnLChart::DrawChart() {
  if (m_arrLegs.GetSize() > 0) {
    EnableRangeControls(1);
  } else {
    EnableRangeControls(0);
    // Shows a range that was restored while the chart has no legs yet.
    if (m_dLow != m_dHigh) ShowRange();
  }
  if (m_pChart == nullptr) return;
  miniplot::CCanvas* canvas = m_pChart->GetCanvas();
  if (canvas != nullptr && !m_theory.empty() && !m_expiry.empty() && m_pCondition != nullptr &&
      m_pUnderlying != nullptr && m_pUnderlying->bReady && m_pUnderlying->pReference != nullptr) {
    canvas->RemoveAllContents();
    canvas->SetXAxisValueInfo(m_pUnderlying->pReference->cTickDecimals - '0', 1, 0);
    canvas->SetViewCount(m_nPoints);
    ApplyCanvasStyle();
    // k numbers the panes without gaps and c names the curve. With the second and fourth boxes
    // checked, panes 0, 1 and 2 show curves 0, 2 and 4.
    int k = 0;
    AddPane(k++, 0);
    for (int c = 1; c <= 5; ++c)
      if (m_checks[c - 1].GetSafeHwnd() != nullptr && m_checks[c - 1].GetCheck()) AddPane(k++, c);
    canvas->SetChartChange(0, 1);
    static const UINT periods[] = {0, 10000, 20000, 30000};
    // Choices 1 to 3 refresh after 10, 20 or 30 seconds; any other value starts no timer.
    const int r = m_pCondition->Refresh;
    if (r >= 1 && r <= 3 && GetSafeHwnd() != nullptr) m_nTimer = SetTimer(kRefreshTimer, periods[r], nullptr);
  } else if (GetSafeHwnd() != nullptr) {
    if (canvas != nullptr && m_arrLegs.GetSize() == 0) canvas->SetChartChange(0, 1);
    Invalidate();
  }
}

// Fills pane k with curve c, where 0 is the profit at expiry and 1 to 5 are the sensitivities. The
// individual legs are added first, then the curve itself, then for the profit pane the theoretical
// curve, and the marker lines last.
void COptExpirationPnLChart::AddPane(int k, int c) {
  miniplot::CCanvas* canvas = m_pChart->GetCanvas();
  const CString curves = basekit::ResourceString(IDS_OPT_CHART_CURVES);
  // The table holds the sensitivities' names at 0 to 4 and the expiry curve's at 5, the same order
  // the property dialog's list relies on.
  const CString name = ConvertStringTable(curves, c == 0 ? 5 : c - 1) + ":";
  const OPT_CHART_SETTING& s = m_setting;
  const OPT_CHART_LINE& legsLine = s.Line[kOptLineLegs];
  if (legsLine.Draw == 1 && m_nPoints > 0) {
    for (INT_PTR l = 0; l < m_arrLegs.GetSize(); ++l) {
      const auto* item = static_cast<PNL_CHART_ITEM*>(m_arrLegs[l]);
      if (item->pLeg == nullptr || item->pLeg->pCode == nullptr) continue;
      CString legName(item->pLeg->pCode->szName,
                      static_cast<int>(::strnlen(item->pLeg->pCode->szName, sizeof item->pLeg->pCode->szName)));
      legName.TrimRight();
      miniplot::CContent* leg = canvas->AddContent(miniplot::CONTENT_LINE, legName, legName, k, 1, 0);
      if (leg == nullptr) continue;
      leg->SetColor(legsLine.Color, 0, 0, 0);
      // Weight is a zero-based choice, so 0 draws one wide and the focused leg two.
      leg->SetWidth(static_cast<float>((item->pLeg == m_pFocused ? 2 : 1) + legsLine.Weight));
      leg->SetLineType(legsLine.Style);
      for (int j = 0; j < m_nPoints; ++j) {
        const double v = m_legValues[c][static_cast<size_t>(j)][static_cast<size_t>(l)];
        // A missing value is left out; adding it as a number would distort the line.
        if (!IsInvalid(v)) leg->AddPoint(PriceAt(j), v, "", 0, 0, 0);
      }
      leg->EndPoint(0, 1);
    }
  }
  const OPT_CHART_LINE& line = s.Line[c == 0 ? kOptLineExpire : kOptLineGreeks + c - 1];
  miniplot::CContent* main =
      canvas->AddContent(c == 0 ? miniplot::CONTENT_UPDOWN_FILL : miniplot::CONTENT_LINE, name, name, k, 1, 0);
  if (main == nullptr) return;
  if (c == 0) {
    // Zero splits the fill between profit and loss.
    main->SetBaseValue(0);
    main->SetColor(line.Color, line.Color, RGB(255, 0, 0), RGB(0, 0, 255));
    main->SetValueInfo(2, 1, 0);
    canvas->AddSubCanvasTitle(k, name, line.Color);
    canvas->SetSubCanvasTitle(k, ConvertStringTable(curves, 6) + ":");
  } else {
    main->SetColor(line.Color, 0, 0, 0);
    main->SetValueInfo(4, 1, 0);
    canvas->AddSubCanvasTitle(k, name, line.Color);
  }
  main->SetWidth(static_cast<float>(line.Weight + 1));
  main->SetLineType(line.Style);
  for (int j = 0; j < m_nPoints; ++j) {
    const double v = c == 0 ? m_expiry[static_cast<size_t>(j)] : GetSensitivity(j, c - 1);
    if (!IsInvalid(v)) main->AddPoint(PriceAt(j), v, "", 0, 0, 0);
  }
  main->EndPoint(0, 1);
  // Remembers the content added last, so that the price marker hangs on the theoretical curve
  // where there is one and otherwise on the main one.
  miniplot::CContent* last = main;
  const OPT_CHART_LINE& tho = s.Line[kOptLineTheory];
  if (c == 0 && tho.Draw == 1 && m_bHasOption) {
    const CString thoName = ConvertStringTable(curves, 7) + ":";
    if (miniplot::CContent* t = canvas->AddContent(miniplot::CONTENT_LINE, thoName, thoName, k, 1, 0)) {
      t->SetColor(tho.Color, 0, 0, 0);
      t->SetWidth(static_cast<float>(tho.Weight + 1));
      t->SetLineType(tho.Style);
      canvas->AddSubCanvasTitle(k, thoName, tho.Color);
      t->SetValueInfo(2, 1, 0);
      for (int j = 0; j < m_nPoints; ++j)
        if (!IsInvalid(m_theory[static_cast<size_t>(j)])) t->AddPoint(PriceAt(j), m_theory[static_cast<size_t>(j)], "", 0, 0, 0);
      t->EndPoint(0, 1);
      last = t;
    }
  }
  const OPT_CHART_LINE& index = s.Line[kOptLineIndex];
  // The underlying's current price is marked in each pane, while the zero line below belongs to
  // the profit pane.
  if (index.Draw != 0)
    last->AddBaseLine(1, m_pUnderlying->dPrice, index.Color, index.Style, static_cast<float>(index.Weight + 1), 0, "");
  const OPT_CHART_LINE& base = s.Line[kOptLineBase];
  if (c == 0 && base.Draw != 0)
    main->AddBaseLine(0, 0, base.Color, base.Style, static_cast<float>(base.Weight + 1), 1, "");
}

// ---- Archive ------------------------------------------------------------------------------------

void COptExpirationPnLChart::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<int32_t>(2) << static_cast<int32_t>(0);
    ar.Write(&m_setting, sizeof m_setting);
    char blanks[24];
    std::memset(blanks, ' ', sizeof blanks);
    ar.Write(blanks, sizeof blanks);
    return;
  }
  int32_t version = 0, second = 0;
  ar >> version >> second;
  // Read into a local first, so an archive that ends early throws without leaving m_setting half
  // filled.
  OPT_CHART_SETTING setting;
  if (ar.Read(&setting, sizeof setting) != sizeof setting) AfxThrowArchiveException(CArchiveException::endOfFile);
  m_setting = setting;
  char reserved[24];
  // The reserved bytes are not used but must be read, or what follows would start at the wrong
  // place.
  if (ar.Read(reserved, sizeof reserved) != sizeof reserved) AfxThrowArchiveException(CArchiveException::endOfFile);
  // Archives marked 1 or lower also carry the range, its two flags and the five check boxes.
  // Version 2, the one written above, ends before them, so reading on would run past its data.
  if (version <= 1 && second >= 0) {
    PNL_CHART_STATE state;
    // The archive holds 32-bit integers, so fixed-width locals take them before they go into the
    // state.
    int32_t owner = 0, edit = 0;
    ar >> state.dLow >> state.dHigh >> owner >> edit;
    state.bOwnerRange = owner;
    state.bEditRange = edit;
    for (int& c : state.nCheck) {
      int32_t v = 0;
      ar >> v;
      c = v;
    }
    m_dLow = state.dLow;
    m_dHigh = state.dHigh;
    m_bOwnerRange = state.bOwnerRange;
    m_bEditRange = state.bEditRange;
    for (int i = 0; i < 5; ++i)
      if (m_checks[i].GetSafeHwnd() != nullptr) m_checks[i].SetCheck(state.nCheck[i] ? 1 : 0);
    ShowRange();
  }
}
