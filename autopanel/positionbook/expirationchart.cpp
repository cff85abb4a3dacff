// The position book's expiration profit-and-loss chart: legs, ranges and steps, expiry and
// theoretical values, the sensitivities, the curves on the small chart control, the strip
// of controls and the refresh timer.
#include "positionbook/expirationchart.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "basekit/window_messages.h"
#include "greeks/legvalue.h"
#include "greeks/pricestep.h"
#include "miniplot/miniplot.h"
#include "symboltable/symboltable.h"

namespace autopanel {

namespace {

constexpr COLORREF kKeyColour = RGB(51, 255, 0);
constexpr int kRowHeight = 24;
constexpr int kFirstRow = 3;
constexpr int kSecondRow = kFirstRow + kRowHeight + 2;

// Code record fields may fill their whole width without a terminator, so the length is bounded by
// the field size before the trailing blanks are cut.
CString Trimmed(const char* text, size_t n) {
  CString s(text, static_cast<int>(::strnlen(text, n)));
  s.TrimRight();
  return s;
}

// The text up to its terminator less its trailing blanks, as Trimmed cuts it, in place.
std::string_view TrimmedView(const char* text, size_t n) {
  // The view points into the caller's buffer and copies nothing, so it is valid only while that
  // record exists and stays unchanged. A field holding "ABC" and 28 blanks gives a view of 3
  // characters.
  size_t len = ::strnlen(text, n);
  while (len > 0 && (text[len - 1] == ' ' || (text[len - 1] >= '\t' && text[len - 1] <= '\r'))) --len;
  return std::string_view(text, len);
}

inline bool Missing(double x) { return greeks::IsMissingValue(x); }

bool IsOptionKind(char kind) { return kind == '6' || kind == '7'; }
// Kinds that get a leg type, remaining days and a place in the month comparison.
bool IsLegKind(char kind) { return kind == '4' || IsOptionKind(kind); }

int SymbolDays(const CODE_TABLE& code) {
  // The field has four characters and no room for a terminator; the zeroed fifth byte supplies
  // one.
  char days[5] = {};
  std::memcpy(days, code.szDaysLeft, 4);
  return atoin(days, 4);
}

CString MonthOf(const CODE_TABLE& code) { return greeks::ContractMonthOf(code); }

// Months are ranked as hexadecimal numbers, so a letter digit such as A sorts after 9.
LONG MonthValue(const CString& month) { return HexToDec(month, month.GetLength()); }

int Decimals(const CODE_TABLE* code) {
  // No code gives 2 decimals. A character outside '0' to '9', such as a blank, gives 0.
  if (code == nullptr) return 2;
  const int d = code->cTickDecimals - '0';
  return d >= 0 && d <= 9 ? d : 0;
}

// Null both for a leg without an item and for an item without a code; callers have to test for it.
const CODE_TABLE* CodeOf(const OPB_CHART_LEG& leg) { return leg.pItem != nullptr ? leg.pItem->pCode : nullptr; }

double Multiplier(const CODE_TABLE& code) { return static_cast<double>(code.nMultiplier); }

}  // namespace

bool IsMissingValue(double x) { return Missing(x); }

IMPLEMENT_DYNCREATE(COPBExpirationPnLChart, miniplot::CChartFrameWnd)

BEGIN_MESSAGE_MAP(COPBExpirationPnLChart, miniplot::CChartFrameWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_BN_CLICKED(COPBExpirationPnLChart::kPropertiesId, &COPBExpirationPnLChart::OnPropertiesButton)
  ON_BN_CLICKED(COPBExpirationPnLChart::kRefreshId, &COPBExpirationPnLChart::OnRefreshButton)
  ON_BN_CLICKED(COPBExpirationPnLChart::kProfitRadioId, &COPBExpirationPnLChart::OnProfitRadio)
  ON_BN_CLICKED(COPBExpirationPnLChart::kSensitivityRadioId, &COPBExpirationPnLChart::OnSensitivityRadio)
  ON_CBN_SELCHANGE(COPBExpirationPnLChart::kXListId, &COPBExpirationPnLChart::OnListChange)
  ON_CBN_SELCHANGE(COPBExpirationPnLChart::kYListId, &COPBExpirationPnLChart::OnListChange)
  ON_WM_DESTROY()
  ON_WM_TIMER()
END_MESSAGE_MAP()

COPBExpirationPnLChart::COPBExpirationPnLChart() {
  // Gives every byte of the record a defined value before loading, because CompareChartProperty
  // later compares whole memory blocks.
  std::memset(&m_display, ' ', sizeof m_display);
  LoadChartProperty(&m_display);
  // Profit curves keep using this rate for the life of the window, while the sensitivity pass asks
  // the main window again each time.
  m_dRateBase = AskRateBase();
}

COPBExpirationPnLChart::~COPBExpirationPnLChart() {
  // The quote copies and the legs belong to the chart, the items and underlying they refer to do
  // not. After OnDestroy both arrays are already empty and these loops do nothing.
  for (INT_PTR i = 0; i < m_snapshot.GetSize(); ++i) delete static_cast<OPB_SISE_DATA*>(m_snapshot[i]);
  m_snapshot.RemoveAll();
  for (INT_PTR i = 0; i < m_legs.GetSize(); ++i) delete static_cast<OPB_CHART_LEG*>(m_legs[i]);
  m_legs.RemoveAll();
  delete m_pChart;
}

double COPBExpirationPnLChart::AskRateBase() {
  CWnd* frame = AfxGetMainWnd();
  // The reply is an integer in thousandths, so 3500 becomes 3.5. Without a main window the rate is
  // 0.
  return frame != nullptr ? static_cast<double>(frame->SendMessage(WM_TIV_GET_CD_INTEREST)) / 1000.0 : 0.0;
}

double COPBExpirationPnLChart::ExpiryValue(int nType, double x, double K, double p, int q, double m) {
  // Types run in pairs, long then short: 0 and 1 for futures, 2 and 3 for options of type '1', 4
  // and 5 for the other options. Any other type is worth 0.
  if (nType < 0 || nType > 5) return 0;
  return greeks::LegExpiryPayoff(nType, x, K, p, q) * m;
}

// ---- Window and strip ------------------------------------------------------------------

int COPBExpirationPnLChart::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  // The controls are created without a size; LayoutControls gives them their places once all of
  // them exist.
  const CRect none(0, 0, 0, 0);
  const DWORD child = WS_CHILD | WS_VISIBLE;
  m_radioProfit.Create(Field(IDS_OPB_CHART_STRIP, 0), child | WS_GROUP | BS_AUTORADIOBUTTON, none, this, kProfitRadioId);
  m_radioSensitivity.Create(Field(IDS_OPB_CHART_STRIP, 1), child | BS_AUTORADIOBUTTON, none, this, kSensitivityRadioId);
  m_stX.Create(Field(IDS_OPB_CHART_STRIP, 2), child | SS_RIGHT | SS_CENTERIMAGE, none, this, kXLabelId);
  m_stY.Create(Field(IDS_OPB_CHART_STRIP, 3), child | SS_RIGHT | SS_CENTERIMAGE, none, this, kYLabelId);
  m_listX.Create(child | WS_VSCROLL | CBS_DROPDOWNLIST, none, this, kXListId);
  m_listY.Create(child | WS_VSCROLL | CBS_DROPDOWNLIST, none, this, kYListId);
  m_btnProperties.Create("", child, none, this, kPropertiesId);
  m_btnRefresh.Create("", child, none, this, kRefreshId);
  m_stRange.Create(Field(IDS_OPB_CHART_STRIP, 15), child | SS_RIGHT | SS_CENTERIMAGE, none, this, kRangeLabelId);
  m_editStart.Create(this, none, kStartBoxId, 0, -1);
  m_stTilde.Create("~", child | SS_CENTER | SS_CENTERIMAGE, none, this, kTildeId);
  m_editEnd.Create(this, none, kEndBoxId, 0, -1);
  m_stDays.Create("", child | SS_CENTERIMAGE, none, this, kDaysId);
  m_btnProperties.SetBitmaps(IDB_OPB_CHART_PROPERTY, 24, 24, kKeyColour, 3, 1);
  m_btnRefresh.SetBitmaps(IDB_OPB_CHART_REFRESH, 24, 24, kKeyColour, 3, 1);
  CFont* font = &TIV_AFX_DATA::GetData().fontNormal;
  for (CWnd* w : std::initializer_list<CWnd*>{&m_radioProfit, &m_radioSensitivity, &m_stX, &m_stY, &m_stRange,
                                              &m_stTilde, &m_stDays, &m_btnProperties, &m_btnRefresh})
    w->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()), 0);
  m_listX.SetFont(font);
  m_listY.SetFont(font);
  m_editStart.SetFont(font);
  m_editEnd.SetFont(font);
  // The entries must stand in the order of the kX... constants, because the selected index is
  // compared with them directly and DrawCurves finds the axis title at field 5 plus that index.
  for (int f = 5; f <= 7; ++f) m_listX.AddString(Field(IDS_OPB_CHART_STRIP, f));
  // Profit comes first and the five sensitivities follow. In sensitivity mode the profit entry is
  // removed, so the selected index then equals the sensitivity's number, 0 to 4.
  m_listY.AddString(Field(IDS_OPB_CHART_STRIP, 8));
  for (int f = 9; f <= 12; ++f) m_listY.AddString(Field(IDS_OPB_CHART_STRIP, f));
  m_listY.AddString(Field(IDS_OPB_CHART_CURVES, 4));
  m_radioProfit.SetCheck(1);
  m_radioSensitivity.SetCheck(0);
  m_listX.SetCurSel(0);
  m_listY.SetCurSel(0);
  m_bTypedRange = 0;
  EnableToolTips(TRUE);
  CRect rc;
  GetClientRect(&rc);
  LayoutControls(rc.Width());
  // Without its chart the book's chart still shows its strip.
  if (CreateChart(rc, kStripHeight, kChartId)) ApplyDisplaySettings();
  // The strip stays disabled until there is a leg to show; DrawChart enables it.
  EnableStrip(0);
  return 0;
}

void COPBExpirationPnLChart::LayoutControls(int cx) {
  // Size messages can arrive before OnCreate has built the strip. The refresh button is created
  // after all the other buttons and labels of the upper rows' left part, so its handle serves as
  // the test.
  if (m_btnRefresh.GetSafeHwnd() == nullptr) return;
  const int h = kRowHeight;
  m_radioProfit.MoveWindow(3, kFirstRow, 82, h);
  m_radioSensitivity.MoveWindow(3, kSecondRow, 82, h);
  const int labelX = 3 + 82 + 1;
  m_stX.MoveWindow(labelX, kFirstRow, 30, h);
  m_stY.MoveWindow(labelX, kSecondRow, 30, h);
  const int listX = labelX + 30 + 1;
  // The drop-down reaches 100 pixels below the label's bottom.
  m_listX.MoveWindow(listX, kFirstRow - 2, 85, h + 2 + 100);
  m_listY.MoveWindow(listX, kSecondRow - 2, 85, h + 2 + 100);
  const int rangeX = listX + 85 + 4;
  m_stRange.MoveWindow(rangeX, kFirstRow, 35, h);
  m_btnProperties.MoveWindow(rangeX, kSecondRow, 24, 24);
  const int startX = rangeX + 35 + 1;
  m_editStart.MoveWindow(CRect(startX, kFirstRow, startX + 61, kFirstRow + h));
  const int tildeX = startX + 61 + 1;
  m_stTilde.MoveWindow(tildeX, kFirstRow, 18, h);
  const int endX = tildeX + 18 + 1;
  m_editEnd.MoveWindow(CRect(endX, kFirstRow, endX + 61, kFirstRow + h));
  const int refreshX = rangeX + 24 + 1;
  m_btnRefresh.MoveWindow(refreshX, kSecondRow, 24, 24);
  const int daysX = refreshX + 24 + 9;
  // The days text takes the width left over. daysX works out at 264, so a window 400 wide gives it
  // 144 pixels, and below 256 the width is held at 0 instead of going negative.
  m_stDays.MoveWindow(daysX, kSecondRow, std::max(0, cx + 8 - daysX), h);
}

void COPBExpirationPnLChart::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (cx == 0 && cy == 0) return;
  LayoutControls(cx);
  PlaceChart(kStripHeight, cx, cy);
}

void COPBExpirationPnLChart::OnDestroy() {
  DiscardChart();
  FreePointData();
  for (INT_PTR i = 0; i < m_snapshot.GetSize(); ++i) delete static_cast<OPB_SISE_DATA*>(m_snapshot[i]);
  m_snapshot.RemoveAll();
  RemoveAllLegs();
  CWnd::OnDestroy();
}

COLORREF COPBExpirationPnLChart::FrameBackColor() const { return TIV_AFX_DATA::GetData().clrScreenBack; }

void COPBExpirationPnLChart::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kRefreshTimer) {
    CWnd::OnTimer(nIDEvent);
    return;
  }
  // The timer fires once per calculation: it is stopped here, and CalculatePass starts it again
  // when there is something to refresh. The period therefore runs from the end of the last pass,
  // and slow passes cannot pile up.
  KillTimer(kRefreshTimer);
  m_nTimer = 0;
  Recalculate();
}

BOOL COPBExpirationPnLChart::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
    for (CColorNumEdit* box : {&m_editStart, &m_editEnd}) {
      CWnd* inner = box->InnerNum();
      // The focus may be on the box or on the edit window inside it, so both handles are compared.
      if ((inner != nullptr && inner->GetSafeHwnd() == pMsg->hwnd) || box->GetSafeHwnd() == pMsg->hwnd) {
        // Both flags are needed, as Recalculate reads the boxes only when the automatic range is
        // off and a range has been typed. Returning TRUE afterwards keeps the Enter key from being
        // handled a second time.
        m_bAutoRange = 0;
        m_bTypedRange = 1;
        Recalculate();
        return TRUE;
      }
    }
  }
  return CWnd::PreTranslateMessage(pMsg);
}

INT_PTR COPBExpirationPnLChart::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
  const INT_PTR hit = CWnd::OnToolHitTest(point, pTI);
  // The control's id is also the id of its tip text, so the ids from kPropertiesId to kYListId
  // need matching strings.
  if (pTI != nullptr && hit >= kPropertiesId && hit <= kYListId) SetToolTipText(pTI, static_cast<UINT>(hit));
  return hit;
}

CString COPBExpirationPnLChart::Field(UINT nId, int nField) {
  CString text;
  // Each string is loaded once and kept, since the drawing code asks for its fields on every pass.
  if (!m_texts.Lookup(nId, text)) {
    text.LoadString(nId);
    m_texts.SetAt(nId, text);
  }
  return ConvertStringTable(text, nField);
}

int COPBExpirationPnLChart::IsSensitivity() const {
  // Before the radio button exists the answer is 0, so the chart counts as being in profit mode.
  return m_radioSensitivity.GetSafeHwnd() != nullptr && m_radioSensitivity.GetCheck() ? 1 : 0;
}

void COPBExpirationPnLChart::EnableStrip(int bLegs) {
  // Only changes reach the controls: every calculation passes here.
  auto enable = [](CWnd& w, BOOL on) {
    if (w.GetSafeHwnd() != nullptr && (w.IsWindowEnabled() != FALSE) != (on != FALSE)) w.EnableWindow(on);
  };
  for (CWnd* w : std::initializer_list<CWnd*>{&m_radioProfit, &m_radioSensitivity, &m_btnProperties, &m_btnRefresh})
    enable(*w, bLegs);
  for (CColorNumEdit* box : {&m_editStart, &m_editEnd})
    if (box->GetSafeHwnd() != nullptr) box->EnableWindow(bLegs);
  // The axis lists can be used only with legs present and in sensitivity mode; the profit view is
  // fixed to the price axis.
  const BOOL lists = bLegs && !(m_radioProfit.GetSafeHwnd() != nullptr && m_radioProfit.GetCheck());
  enable(m_listX, lists);
  enable(m_listY, lists);
}

void COPBExpirationPnLChart::OnPropertiesButton() { OnProperties(); }
void COPBExpirationPnLChart::OnRefreshButton() { Recalculate(); }

void COPBExpirationPnLChart::OnProfitRadio() {
  const CString pnl = Field(IDS_OPB_CHART_STRIP, 8);
  CString first;
  if (m_listY.GetCount() > 0) m_listY.GetLBText(0, first);
  // Inserted only when the first entry is not profit already, so repeated clicks do not add it
  // twice.
  if (m_listY.GetCount() == 0 || first.Find(pnl) != 0) m_listY.InsertString(0, pnl);
  m_listY.SetCurSel(0);
  // Profit is shown over the underlying price only. Coming from another axis, the old start and
  // end are volatilities or days, so a new range is worked out; otherwise the points are merely
  // evaluated again in the new mode.
  if (m_listX.GetCurSel() != kXUnderlying) {
    m_listX.SetCurSel(kXUnderlying);
    m_nXChoice = kXUnderlying;
    m_bAutoRange = 1;
    Recalculate();
  } else {
    EvaluatePoints(1);
  }
}

void COPBExpirationPnLChart::OnSensitivityRadio() {
  const CString pnl = Field(IDS_OPB_CHART_STRIP, 8);
  CString first;
  if (m_listY.GetCount() > 0) m_listY.GetLBText(0, first);
  if (m_listY.GetCount() > 0 && first.Find(pnl) == 0) {
    // Taking profit out moves the first sensitivity to index 0, which DrawChart relies on when it
    // turns the selection into a curve kind.
    m_listY.DeleteString(0);
    m_listY.SetCurSel(0);
  }
  EvaluatePoints(1);
}

void COPBExpirationPnLChart::OnListChange() {
  const int x = m_listX.GetCurSel();
  // A new X axis makes the present range meaningless, so an automatic one is taken. A change of Y
  // needs only a redraw, because EvaluatePoints has computed all five sensitivities.
  if (x != m_nXChoice) {
    m_bAutoRange = 1;
    m_nXChoice = x;
    Recalculate();
  } else {
    DrawChart(1);
  }
  m_nXChoice = x;
}

void COPBExpirationPnLChart::OnProperties() {
  if (m_btnProperties.GetSafeHwnd() == nullptr) return;
  COPBProfitChartPropertyDlg dlg(this);
  // The dialog works on a copy of what is on display. The file is written and the chart redrawn
  // only after OK and only if a byte has changed.
  dlg.m_property = m_display;
  if (RunPropertyDialog(dlg) != IDOK) return;
  if (CompareChartProperty(dlg.m_property, m_display) == 0) return;
  m_display = dlg.m_property;
  SaveChartProperty(m_display);
  DrawChart(1);
}

// ---- Legs --------------------------------------------------------------------------------

OPB_CHART_LEG* COPBExpirationPnLChart::FindLeg(const OPB_ITEM* pItem, INT_PTR* pIndex) const {
  for (INT_PTR i = 0; i < m_legs.GetSize(); ++i) {
    auto* leg = static_cast<OPB_CHART_LEG*>(m_legs[i]);
    // Legs are found by the item's address, so an item has to stay at the same place for as long
    // as it has a leg.
    if (leg->pItem != pItem) continue;
    if (pIndex != nullptr) *pIndex = i;
    return leg;
  }
  return nullptr;
}

// Empties the chart down to the underlying, so that an item of any underlying can be the next
// first one. It does not calculate; the callers do that afterwards.
void COPBExpirationPnLChart::ForgetChart() {
  if (m_pChart != nullptr && m_pChart->GetCanvas() != nullptr) m_pChart->GetCanvas()->RemoveAllContents();
  RemoveAllLegs();
  m_pFocused = nullptr;
  m_nRangeDecimals = 0;
  m_pUnderlying = nullptr;
}

// Decides whether an item may become a leg. The first one sets the underlying and the decimals of
// the range boxes, and an item that already has a leg is refused. An item of another underlying
// empties the chart and is not added itself.
int COPBExpirationPnLChart::AcceptItem(OPB_ITEM* pItem) {
  if (m_legs.GetSize() == 0) {
    m_pUnderlying = pItem->pUnderlying;
    m_nRangeDecimals = Decimals(pItem->pCode);
    return 1;
  }
  if (FindLeg(pItem) != nullptr) return 0;
  if (pItem->pUnderlying == m_pUnderlying) return 1;
  ForgetChart();
  Calculate();
  return 0;
}

void COPBExpirationPnLChart::SetLegType(OPB_CHART_LEG& leg) const {
  const CODE_TABLE* code = CodeOf(leg);
  // Without a code the type stays as it was.
  if (code == nullptr) return;
  if (IsOptionKind(code->cInstKind))
    leg.nType = code->cOptionType == '1' ? 2 : 4;
  else if (code->cInstKind == '4')
    leg.nType = 0;
  else
    return;
  // Odd types are the short ones, so a short option of type '1' gets 2 + 1 = 3. ExitPrice relies
  // on this to choose between bid and ask.
  if (leg.pItem->bDirection != 0) leg.nType += 1;
}

int COPBExpirationPnLChart::AddItem(OPB_ITEM* pItem, double dEntry) {
  if (pItem == nullptr) return 0;
  // Only futures and options are valued.
  if (pItem->pCode != nullptr && !IsLegKind(pItem->pCode->cInstKind)) return 0;
  if (!AcceptItem(pItem)) return 0;
  // An item without a code also gets a leg; the calculations let it count as 0 and no line is
  // drawn for it.
  auto* leg = new OPB_CHART_LEG;
  leg->dEntry = dEntry;
  leg->pItem = pItem;
  SetLegType(*leg);
  if (pItem->pCode != nullptr) {
    // Whole codes compare, trailing blanks removed; of several matches the first wins.
    const std::string_view code = TrimmedView(pItem->pCode->szCode, sizeof pItem->pCode->szCode);
    for (INT_PTR i = m_snapshot.GetSize() - 1; i >= 0; --i) {
      const auto* q = static_cast<const OPB_SISE_DATA*>(m_snapshot[i]);
      if (TrimmedView(q->szCode, sizeof q->szCode) != code) continue;
      leg->dPrice = q->dPrice;
      leg->dBid = q->dBid;
      leg->dAsk = q->dAsk;
    }
  }
  m_legs.Add(leg);
  // SetItems switches m_bActive off while it adds items, which spares a calculation for each of
  // them.
  if (m_bActive == 1) Recalculate();
  return 1;
}

int COPBExpirationPnLChart::SetItems(CPtrArray* pItems) {
  if (pItems == nullptr) return 0;
  // All items are checked before the first is added, so a list with mixed underlyings adds none of
  // its items.
  for (INT_PTR i = 0; i < pItems->GetSize(); ++i) {
    const auto* item = static_cast<const OPB_ITEM*>(pItems->GetAt(i));
    if (item == nullptr) continue;
    if (m_pUnderlying == nullptr) m_pUnderlying = item->pUnderlying;
    if (item->pUnderlying != m_pUnderlying) {
      m_pUnderlying = nullptr;  // the grid window's record; never freed here
      return 0;
    }
  }
  if (m_pUnderlying == nullptr || m_pUnderlying->pCode == nullptr) return 0;
  const INT_PTR before = m_legs.GetSize();
  m_bActive = 0;
  for (INT_PTR i = 0; i < pItems->GetSize(); ++i) {
    auto* item = static_cast<OPB_ITEM*>(pItems->GetAt(i));
    if (item != nullptr) AddItem(item, item->dAvgPrice);
  }
  m_bActive = 1;
  if (m_legs.GetSize() == before) return 1;
  // Legs that were there before already have a range, and it is kept. The first legs need one
  // worked out, which Recalculate does before it calculates.
  if (before > 0)
    Calculate();
  else
    Recalculate();
  return 1;
}

int COPBExpirationPnLChart::RemoveItem(OPB_ITEM* pItem) {
  INT_PTR index = -1;
  OPB_CHART_LEG* leg = FindLeg(pItem, &index);
  if (leg == nullptr) return 0;
  // Only the leg is freed; the item belongs to the book.
  delete leg;
  m_legs.RemoveAt(index);
  if (m_pFocused == pItem) m_pFocused = nullptr;
  // With the last leg gone the underlying is released too, otherwise an item of another underlying
  // would be taken for a foreign one.
  if (m_legs.GetSize() == 0) {
    if (m_pChart != nullptr && m_pChart->GetCanvas() != nullptr) m_pChart->GetCanvas()->RemoveAllContents();
    m_pFocused = nullptr;
    m_nRangeDecimals = 0;
    m_pUnderlying = nullptr;
  }
  Calculate();
  return 1;
}

int COPBExpirationPnLChart::ModifyItem(OPB_ITEM* pItem, double dEntry) {
  OPB_CHART_LEG* leg = FindLeg(pItem);
  if (leg == nullptr) return 0;
  leg->dEntry = dEntry;
  // The direction may have changed with the entry price, so the type is derived again. The
  // quantity needs no update here because it is read from the item at each calculation.
  SetLegType(*leg);
  Calculate();
  return 1;
}

int COPBExpirationPnLChart::ClearItems() {
  ForgetChart();
  Calculate();
  return 1;
}

void COPBExpirationPnLChart::RemoveAllLegs() {
  if (m_legs.GetSize() > 0) {
    // A typed range belongs to the legs it was typed for. It is dropped with them, and the next
    // legs start from an automatic range.
    m_bTypedRange = 0;
    if (m_editStart.GetSafeHwnd() != nullptr) m_editStart.SetWindowTextA("");
    if (m_editEnd.GetSafeHwnd() != nullptr) m_editEnd.SetWindowTextA("");
  }
  for (INT_PTR i = m_legs.GetSize() - 1; i >= 0; --i) delete static_cast<OPB_CHART_LEG*>(m_legs[i]);
  m_legs.RemoveAll();
}

int COPBExpirationPnLChart::SetFocusedItem(OPB_ITEM* pItem) {
  m_pFocused = pItem;
  // Focus only changes a line's width, so nothing is calculated and the strip is left alone; if
  // the individual lines are switched off there is nothing to redraw.
  if (m_display.Lines.Individual.Draw == 1) DrawChart(0);
  return 1;
}

void COPBExpirationPnLChart::CheckUnderlying(OPB_ITEM* pItem, int nFlag) {
  if (m_pUnderlying == nullptr || m_pUnderlying->pCode == nullptr) {
    m_bNoDraw = 0;
    return;
  }
  if (pItem == nullptr || pItem->pCode == nullptr) return;
  const CString code = Trimmed(pItem->pCode->szUnderlyingCode, sizeof pItem->pCode->szUnderlyingCode);
  CODE_TABLE* found = CCodeTableMan::GetCodeRecord(code, 1L);
  if (found == nullptr) return;
  // Compares the addresses of code records, so both must come from the same code table.
  const bool same = found == m_pUnderlying->pCode;
  // Flag 1 follows the item: another underlying empties the chart and sets m_bNoDraw. Flag 0 can
  // only lift m_bNoDraw, and only when the underlying is the chart's own.
  if (nFlag == 1) {
    if (same) {
      m_bNoDraw = 0;
    } else {
      ClearItems();
      m_bNoDraw = 1;
    }
  } else if (nFlag == 0 && same) {
    m_bNoDraw = 0;
  }
}

void COPBExpirationPnLChart::ApplyQuotes(CPtrArray* pList, int nKind) {
  // Kind 0 replaces the stored quotes that AddItem gives to new legs and leaves existing legs
  // untouched. Kind 1 updates the legs' last price, any other kind their bid and ask. None of them
  // calculates; the new values show with the next pass.
  if (nKind == 0) {
    for (INT_PTR i = 0; i < m_snapshot.GetSize(); ++i) delete static_cast<OPB_SISE_DATA*>(m_snapshot[i]);
    m_snapshot.RemoveAll();
    if (pList == nullptr) return;
    // Copied from back to front, which reverses the order. Of several quotes with the same code,
    // the one that stood last in pList is therefore the one AddItem ends up using.
    for (INT_PTR i = pList->GetSize() - 1; i >= 0; --i)
      if (const auto* q = static_cast<const OPB_SISE_DATA*>(pList->GetAt(i))) m_snapshot.Add(new OPB_SISE_DATA(*q));
    return;
  }
  if (pList == nullptr) return;
  // The legs' codes, trimmed once for all the quotes; a leg without a symbol matches none.
  std::vector<std::string_view> legCodes(static_cast<size_t>(m_legs.GetSize()));
  std::vector<bool> hasCode(legCodes.size(), false);
  for (INT_PTR l = 0; l < m_legs.GetSize(); ++l)
    if (const CODE_TABLE* symbol = CodeOf(*static_cast<OPB_CHART_LEG*>(m_legs[l]))) {
      legCodes[static_cast<size_t>(l)] = TrimmedView(symbol->szCode, sizeof symbol->szCode);
      // Kept apart from the code itself, because a quote whose code is all blanks would otherwise
      // match a leg without a symbol.
      hasCode[static_cast<size_t>(l)] = true;
    }
  for (INT_PTR i = pList->GetSize() - 1; i >= 0; --i) {
    const auto* q = static_cast<const OPB_SISE_DATA*>(pList->GetAt(i));
    if (q == nullptr) continue;
    const std::string_view code = TrimmedView(q->szCode, sizeof q->szCode);
    // All legs are tried without stopping at the first match, since several items can share one
    // code, for example a long and a short position.
    for (INT_PTR l = m_legs.GetSize() - 1; l >= 0; --l) {
      auto* leg = static_cast<OPB_CHART_LEG*>(m_legs[l]);
      if (!hasCode[static_cast<size_t>(l)] || legCodes[static_cast<size_t>(l)] != code) continue;
      if (nKind == 1) {
        leg->dPrice = q->dPrice;
      } else {
        leg->dBid = q->dBid;
        leg->dAsk = q->dAsk;
      }
    }
  }
}

void COPBExpirationPnLChart::SetActive(int bActive) {
  m_bActive = bActive;
  if (bActive == 1) Recalculate();
}

// ---- Range --------------------------------------------------------------------------------

void COPBExpirationPnLChart::SetRangeBoxes(double dStart, double dEnd, int nDecimals) {
  // The other controls of the range are created together with this box, so one test is enough.
  if (m_editStart.GetSafeHwnd() == nullptr) return;
  for (CColorNumEdit* box : {&m_editStart, &m_editEnd}) {
    if (nDecimals != 0)
      box->SetInitNumEdit(6, nDecimals, 0);
    else
      box->SetInitNumEdit(7, 0, 0);
  }
  m_editStart.SetText(ConvertDoubleToString(dStart, nDecimals, 1));
  m_editEnd.SetText(ConvertDoubleToString(dEnd, nDecimals, 1));
}

void COPBExpirationPnLChart::ReadRangeBoxes() {
  auto read = [](CColorNumEdit& box) {
    if (box.GetSafeHwnd() == nullptr) return 0.0;
    CString text;
    box.GetWindowTextA(text);
    // The boxes may show thousands separators, and atof stops at a comma: "1,250.50" would be read
    // as 1 instead of 1250.5.
    text.Remove(',');
    return std::atof(text);
  };
  m_dStart = read(m_editStart);
  m_dEnd = read(m_editEnd);
  if (gIsLessThan(m_dStart, m_dEnd, 2)) std::swap(m_dStart, m_dEnd);
}

// The result is in percent whatever the source. bGreeks matters only for a ConChange outside 0 to
// 2, where sensitivities fall back to the historical volatility and profit uses 0.
double COPBExpirationPnLChart::Volatility(int bGreeks) const {
  if (m_pProperty == nullptr) return 0;
  switch (m_pProperty->ConChange) {
    case 2: {
      int average = 0, low = 0, high = 0;
      if (m_pGrid != nullptr) m_pGrid->GetAverageIV(average, low, high);
      // The grid's average is a whole number of hundredths, so 1850 stands for 18.5 percent.
      // Without a grid it stays 0.
      return average / 100.0;
    }
    case 1:
      return m_pProperty->ConPer / 100.0;  // percent, as the pricing library reads it
    case 0:
      return m_pUnderlying != nullptr ? m_pUnderlying->dHistoricalVolatility : 0;
    default:
      return bGreeks && m_pUnderlying != nullptr ? m_pUnderlying->dHistoricalVolatility : 0;
  }
}

void COPBExpirationPnLChart::AutomaticRange() {
  switch (m_listX.GetSafeHwnd() != nullptr ? m_listX.GetCurSel() : kXUnderlying) {
    case kXUnderlying: {
      // 15 percent to each side of the last price, so 300 gives 255 to 345. Option strikes outside
      // are then drawn in with a margin of 7.5 percent: a strike of 250 moves the start to 231.25
      // and one of 360 moves the end to 387, while 340 changes nothing.
      const double P = m_pUnderlying->dLastPrice;
      m_dStart = std::max(0.0, P - 0.15 * P);
      m_dEnd = P + 0.15 * P;
      for (INT_PTR i = m_legs.GetSize() - 1; i >= 0; --i) {
        const CODE_TABLE* code = CodeOf(*static_cast<OPB_CHART_LEG*>(m_legs[i]));
        if (code == nullptr || !IsOptionKind(code->cInstKind)) continue;
        const double K = code->dStrikePrice;
        if (m_dStart > K)
          m_dStart = std::max(0.0, K - 0.075 * K);
        else if (m_dEnd < K)
          m_dEnd = K + 0.075 * K;
      }
      break;
    }
    case kXVolatility: {
      if (m_pProperty == nullptr) break;
      const double V = Volatility(0);
      // Half the volatility to each side, so 20 percent gives 10 to 30.
      m_dStart = std::max(0.0, V - 0.5 * V);
      m_dEnd = V + 0.5 * V;
      break;
    }
    case kXRemaining:
      // The longest remaining time is not known yet, so the flag leaves it to UpdateRemainingDays
      // to set this range during the calculation.
      m_bRemainingRange = 1;
      break;
    default:
      break;
  }
}

void COPBExpirationPnLChart::Recalculate() {
  // These checks also protect AutomaticRange, which reads the underlying without testing it. Until
  // its volatility is ready there is nothing to value with.
  if (m_pGrid == nullptr || m_pUnderlying == nullptr || m_pUnderlying->bVolatilityReady == 0) return;
  // Stops a pending refresh, as the calculation below starts a new period.
  if (m_nTimer != 0 && GetSafeHwnd() != nullptr) KillTimer(m_nTimer);
  // An automatic range is worked out afresh on each refresh and so follows the last price. A typed
  // one is read from the boxes until the X axis changes or the legs are cleared.
  if (m_bAutoRange || !m_bTypedRange) {
    AutomaticRange();
    SetRangeBoxes(m_dStart, m_dEnd, m_nRangeDecimals);
  } else {
    ReadRangeBoxes();
  }
  Calculate();
}

// ---- Calculation ---------------------------------------------------------------------------

void COPBExpirationPnLChart::FreePointData() {
  // DrawChart takes an empty m_expiry as the sign that there are no points, so clearing it also
  // stops the curves from being drawn.
  m_theoretical.clear();
  m_expiry.clear();
  m_greeks.clear();
  for (auto& list : m_lists) list.clear();
  m_nListLegs = 0;
}

void COPBExpirationPnLChart::Calculate() {
  // An inactive chart does no work; SetActive(1) catches up later.
  if (m_bActive == 0 || m_pChart == nullptr) return;
  ++m_nCalculations;
  CalculatePass();
  // The remaining-days text: emptied by each calculation, written by the remaining-day pass.
  if (m_stDays.GetSafeHwnd() != nullptr) {
    CString shown;
    m_stDays.GetWindowTextA(shown);
    // Written only when it differs, which avoids repainting the label on each refresh.
    if (shown != m_strDays) m_stDays.SetWindowTextA(m_strDays);
  }
}

void COPBExpirationPnLChart::CalculatePass() {
  // The X choice is read once at the start, and every axis test of the pass uses this stored
  // value.
  m_nXChoice = m_listX.GetSafeHwnd() != nullptr ? m_listX.GetCurSel() : kXUnderlying;
  m_strDays.Empty();
  if (m_pChart->GetCanvas() != nullptr) m_pChart->GetCanvas()->RemoveAllContents();
  m_nPoints = 0;
  m_nStride = 1;
  FreePointData();
  m_dStep = 1.0;
  if (m_legs.GetSize() > 0 && m_pUnderlying != nullptr && m_pUnderlying->pCode != nullptr) {
    UpdateRemainingDays();
    // The tick can depend on the price level, so it is looked up at the underlying's last price in
    // each pass. Without a tick no points can be laid out, and the chart stays empty.
    m_dStep = greeks::GetHokaUnitPrice(m_pUnderlying->pCode, m_pUnderlying->dLastPrice);
    if (m_dStep == 0) return;
    // A range shorter than one tick gives no curve and starts no timer. From 255 to 345 with a
    // tick of 0.05 there are 1800 ticks.
    if (static_cast<long long>((m_dEnd - m_dStart) / m_dStep) != 0) {
      EvaluatePoints(1);
      if (GetSafeHwnd() != nullptr) m_nTimer = SetTimer(kRefreshTimer, kRefreshPeriod, nullptr);
    } else {
      DrawChart(1);
    }
    return;
  }
  DrawChart(1);
}

// Finds the earliest contract month among the legs and the smallest and largest remaining days.
// The first loop settles the month; the second runs only if there are several months and then
// marks the earliest month's legs and stores each leg's own days.
void COPBExpirationPnLChart::UpdateRemainingDays() {
  CString earliest;
  int d = 0;
  bool seen = false, several = false;
  int smallest = 0, largest = 0;
  bool counted = false;
  auto count = [&](int days) {
    if (!counted || days < smallest) smallest = days;
    if (!counted || days > largest) largest = days;
    counted = true;
  };
  for (INT_PTR i = m_legs.GetSize() - 1; i >= 0; --i) {
    auto* leg = static_cast<OPB_CHART_LEG*>(m_legs[i]);
    // The mark stays 0 when all legs share one month. EvaluatePoints then takes each leg at its
    // payoff in the expiry sum.
    leg->bEarliestMonth = 0;
    const CODE_TABLE* code = CodeOf(*leg);
    if (code == nullptr) continue;
    if (!IsLegKind(code->cInstKind)) {
      count(leg->nRemainDays);
      continue;
    }
    const CString month = MonthOf(*code);
    if (!seen) {
      seen = true;
      earliest = month;
      d = SymbolDays(*code);
    } else if (month != earliest) {
      several = true;
      if (MonthValue(month) < MonthValue(earliest)) {
        earliest = month;
        d = SymbolDays(*code);
      }
    }
    count(d);
  }
  if (several) {
    // The first loop counted with the earliest month found so far, which depends on the order of
    // the legs, so the counts start again with each leg's own days.
    counted = false;
    for (INT_PTR i = m_legs.GetSize() - 1; i >= 0; --i) {
      auto* leg = static_cast<OPB_CHART_LEG*>(m_legs[i]);
      const CODE_TABLE* code = CodeOf(*leg);
      if (code == nullptr || !IsLegKind(code->cInstKind)) continue;
      leg->bEarliestMonth = MonthOf(*code) == earliest ? 1 : 0;
      leg->nRemainDays = SymbolDays(*code);
      count(leg->nRemainDays);
    }
  }
  const int surDay = m_pProperty != nullptr ? m_pProperty->SurDay : 0;
  // Carries out the request left by AutomaticRange. With 30 days as the largest count and a shift
  // of 2 the axis runs from 1 to 37; clearing the flag leaves later passes with the range as it
  // stands.
  if (IsSensitivity() && m_nXChoice == kXRemaining && m_bRemainingRange) {
    m_dStart = 1;
    m_dEnd = largest + surDay + 5;
    m_bRemainingRange = 0;
    SetRangeBoxes(m_dStart, m_dEnd, 0);
  }
  CString text;
  // The text shows one day less than the smallest count, so 30 appears as 29.
  text.Format(Field(IDS_OPB_CHART_DAYS, 0), smallest - 1);
  if (surDay != 0) {
    CString shift;
    // A positive shift needs its sign added, so 2 becomes "+2)", while -2 brings its own.
    shift.Format("%s%d)", surDay > 0 ? "+" : "", surDay);
    text += Field(IDS_OPB_CHART_DAYS, 1) + shift;
  }
  // Only stored here; Calculate passes it to the control after the pass.
  m_strDays = text;
}

CString COPBExpirationPnLChart::GetDaysText() const { return m_strDays; }

// Lays out the points along the X axis, values each leg at each of them, keeps both the single
// values and the sums, and draws. It relies on the step, range and remaining days that
// CalculatePass has set up.
void COPBExpirationPnLChart::EvaluatePoints(int bFlag) {
  FreePointData();
  m_nStride = 1;
  if (m_legs.GetSize() == 0 || m_dStep <= 0) {
    m_nPoints = 0;
    DrawChart(bFlag);
    return;
  }
  // Stride: ticks below 1 count in tens until a whole unit.
  double scaled = m_dStep;
  int decimals = 0;
  // A tick of 0.05 goes through 0.5 to 5, which gives a stride of 100 ticks and 2 decimals. The
  // small tolerance keeps a tick like 0.01 from gaining another factor of ten when rounding leaves
  // the product just under 1.
  while (scaled < 1 - 1e-9) {
    scaled *= 10;
    m_nStride *= 10;
    ++decimals;
  }
  // Counted in hundredths, or in the tick's own decimals when it has more.
  for (double t = m_dStep * std::pow(10.0, decimals); decimals < 9 && std::fabs(t - std::round(t)) > 1e-7;
       t = m_dStep * std::pow(10.0, decimals))
    ++decimals;
  const double scale = std::pow(10.0, std::max(2, decimals));
  // Working in whole numbers keeps rounding from losing the last interval. From 255 to 345 with a
  // tick of 0.05, D is 9000 and T is 5: 1800 ticks, divided by the stride of 100, make 18
  // intervals.
  const long long D = static_cast<long long>(scale * m_dEnd) - static_cast<long long>(scale * m_dStart);
  const long long T = std::llround(scale * m_dStep);
  // A reversed or empty range gives no intervals and therefore a single point.
  unsigned long long count = T > 0 && D > 0 ? static_cast<unsigned long long>(D / T) / m_nStride : 0;
  while (count > kMaxCount) {
    // Half as many points at twice the distance still cover the range, apart from a remainder lost
    // when the count is odd.
    count /= 2;
    m_nStride *= 2;
  }
  // One point more than intervals, so that both ends are included: 18 intervals have 19 points.
  m_nPoints = static_cast<int>(count) + 1;
  // Without options the theoretical curve is neither calculated nor drawn.
  m_bHasOptions = 0;
  for (INT_PTR l = 0; l < m_legs.GetSize(); ++l) {
    const CODE_TABLE* code = CodeOf(*static_cast<OPB_CHART_LEG*>(m_legs[l]));
    if (code != nullptr && (code->cOptionType == '1' || code->cOptionType == '2') && IsOptionKind(code->cInstKind))
      m_bHasOptions = 1;
  }
  const size_t n = static_cast<size_t>(m_nPoints), legs = static_cast<size_t>(m_legs.GetSize());
  m_theoretical.assign(n, 0.0);
  // Sized in sensitivity mode too, where it stays at zero, because DrawChart looks at it to see
  // whether there are points.
  m_expiry.assign(n, 0.0);
  // Five sums per point, with sensitivity k of point i at i * 5 + k.
  m_greeks.assign(n * 5, 0.0);
  const bool sensitivity = IsSensitivity() != 0;
  // The main frame's interest cannot change during one pass on this thread.
  const double rate = (sensitivity ? AskRateBase() : m_dRateBase) / 100000.0;
  const double volatility = Volatility(sensitivity ? 1 : 0);
  std::vector<LegInputs> inputs;
  inputs.reserve(legs);
  // Whatever does not depend on the point is prepared once per leg. The prepared inputs point at
  // the legs, so the legs must not change during this pass.
  for (size_t l = 0; l < legs; ++l) inputs.push_back(PrepareLeg(*static_cast<OPB_CHART_LEG*>(m_legs[static_cast<INT_PTR>(l)]), rate));
  m_nListLegs = legs;
  // List 0 holds the profit values and lists 1 to 5 the sensitivities, each with one row per point
  // and one column per leg. Only the lists of the present mode are filled.
  if (!sensitivity)
    m_lists[0].assign(n * legs, 0.0);
  else
    for (int k = 1; k <= 5; ++k) m_lists[k].assign(n * legs, 0.0);
  for (size_t i = 0; i < n; ++i) {
    const double x = XAt(static_cast<int>(i));
    for (size_t l = 0; l < legs; ++l) {
      LegInputs& leg = inputs[l];
      if (!sensitivity) {
        if (m_bHasOptions) {
          const double t = TheoreticalPnL(x, leg, 0, volatility);
          // One leg that cannot be priced is left out, so it does not spoil the whole sum.
          if (!Missing(t)) m_theoretical[i] += t;
        }
        const double e = LegExpiry(*leg.pLeg, x);
        // The leg's own line shows its payoff even where the sum below uses its theoretical value,
        // so with several months the single lines need not add up to the sum.
        m_lists[0][i * legs + l] = e;
        // The book's rule for options of several months: the earliest month's legs count in
        // the expiry sum at their theoretical value, the others at their payoff (the
        // analysis screens count the later months' legs at their value instead).
        m_expiry[i] += leg.pLeg->bEarliestMonth == 1 ? TheoreticalPnL(x, leg, 1, volatility) : e;
      } else {
        double g[5];
        LegGreeks(x, leg, volatility, g);
        for (int k = 0; k < 5; ++k) {
          m_lists[k + 1][i * legs + l] = g[k];
          m_greeks[i * 5 + k] += g[k];
        }
      }
    }
  }
  DrawChart(bFlag);
}

double COPBExpirationPnLChart::ExitPrice(const OPB_CHART_LEG& leg) const {
  // Reads the conditions without a test; LegExpiry has already made sure that they exist.
  switch (m_pProperty->Expire) {
    case 0: return leg.dEntry;
    case 1: return leg.dPrice;
    // The book's best quote: a long leg leaves at the bid, a short one at the ask (the
    // analysis screens take the other side). The quotes carry plain prices.
    case 2: return leg.nType % 2 == 0 ? leg.dBid : leg.dAsk;
    default: return 0;
  }
}

double COPBExpirationPnLChart::LegExpiry(const OPB_CHART_LEG& leg, double x) const {
  const CODE_TABLE* code = CodeOf(leg);
  if (m_pProperty == nullptr || m_pProperty->Expire < 0 || m_pProperty->Expire > 2 || code == nullptr) return 0;
  // Off the price axis the expiry value stands at the underlying's last price.
  const double price = m_nXChoice == kXUnderlying || m_pUnderlying == nullptr ? x : m_pUnderlying->dLastPrice;
  return ExpiryValue(leg.nType, price, code->dStrikePrice, ExitPrice(leg), leg.pItem->nQty, Multiplier(*code));
}

COPBExpirationPnLChart::LegInputs COPBExpirationPnLChart::PrepareLeg(const OPB_CHART_LEG& leg, double dRate) const {
  LegInputs prepared;
  prepared.pLeg = &leg;
  prepared.pCode = CodeOf(leg);
  if (prepared.pCode != nullptr) {
    prepared.nSymbolDays = SymbolDays(*prepared.pCode);
    prepared.dMultiplier = Multiplier(*prepared.pCode);
    // The underlying price, the remaining days and the volatility go in as 0 because they are
    // written again for each point before pricing.
    greeks::FillLegPricingInput(prepared.in, *prepared.pCode, 0, 0, dRate, 0);
    if (prepared.pCode->cInstKind == '4' && m_pUnderlying != nullptr && m_pUnderlying->pCode != nullptr)
      prepared.dFuturesDelta = CCodeTableMan::GetMultipleByUnderlying(m_pUnderlying->pCode);
  }
  return prepared;
}

double COPBExpirationPnLChart::TheoreticalPnL(double x, LegInputs& leg, int bFlag, double dVolatility) {
  const CODE_TABLE* code = leg.pCode;
  if (m_pProperty == nullptr || m_pUnderlying == nullptr || m_pUnderlying->bVolatilityReady == 0 || code == nullptr)
    return 0;
  // x is the underlying price, the volatility or the remaining days, by the X choice.
  const double underlying = m_nXChoice == kXUnderlying ? x : m_pUnderlying->dLastPrice;
  const OPB_CHART_LEG& l = *leg.pLeg;
  // A future is valued at the underlying price itself; only options go through the pricing
  // library.
  double price = underlying;
  if (code->cInstKind != '4') {
    // On the remaining-days axis x replaces the leg's days and its fraction is dropped. Otherwise
    // bFlag chooses the days stored by UpdateRemainingDays, which exist only for legs counted over
    // several months.
    int days = m_nXChoice == kXRemaining ? static_cast<int>(x) : (bFlag ? l.nRemainDays : leg.nSymbolDays);
    days += m_pProperty->SurDay;
    if (days < 0) days = 0;
    // With the shift, the days can fall to 0 or below. Such an option counts as expired and is
    // worth its payoff against the entry price, and the pricing library is not asked.
    if (days < 1) return ExpiryValue(l.nType, underlying, code->dStrikePrice, l.dEntry, l.pItem->nQty, leg.dMultiplier);
    leg.in.dUnderlyingPrice = underlying;
    leg.in.nRemainDays = days;
    leg.in.dVolatility = m_nXChoice == kXVolatility ? x : dVolatility;
    price = m_pricing.GetTheoreticalPrice(&leg.in);
  }
  if (Missing(price)) return 0;
  // For 3 long contracts with multiplier 250000, entered at 2.50 and now worth 3.10, the gain is
  // 0.60 * 750000 = 450000; the same position held short loses that much.
  const double qm = l.pItem->nQty * leg.dMultiplier;
  switch (l.nType) {
    case 0: case 2: case 4: return (price - l.dEntry) * qm;
    case 1: case 3: case 5: return (l.dEntry - price) * qm;
    default: return 0;
  }
}

void COPBExpirationPnLChart::LegGreeks(double x, LegInputs& leg, double dVolatility, double* out) {
  // Cleared first, so a leg without a code adds nothing to the sums.
  for (int k = 0; k < 5; ++k) out[k] = 0;
  const CODE_TABLE* code = leg.pCode;
  if (code == nullptr) return;
  if (code->cInstKind == '4') {
    // A future has only the first sensitivity, the same at each point.
    out[0] = leg.dFuturesDelta;
  } else {
    leg.in.dUnderlyingPrice = m_nXChoice == kXUnderlying || m_pUnderlying == nullptr ? x : m_pUnderlying->dLastPrice;
    leg.in.dVolatility = m_nXChoice == kXVolatility ? x : dVolatility;
    leg.in.nRemainDays = m_nXChoice == kXRemaining ? static_cast<int>(x) : leg.nSymbolDays;
    m_pricing.GetGreeks(&leg.in, out[0], out[1], out[2], out[3], out[4]);
  }
  // The values so far are for one contract regardless of side; the leg's type and quantity come in
  // only here.
  greeks::ScaleLegGreeks(out, leg.pLeg->nType, leg.pLeg->pItem->nQty);
}

// ---- Drawing -------------------------------------------------------------------------------

void COPBExpirationPnLChart::ApplyDisplaySettings() {
  if (m_pChart == nullptr || m_pChart->GetCanvas() == nullptr) return;
  ApplyChartLook(m_pChart->GetCanvas(), m_display.BkColor, m_display.Font, m_display.Grid);
}

void COPBExpirationPnLChart::DrawChart(int bFlag) {
  // A nonzero flag also updates the strip; 0 redraws the curves alone, as a change of focus does.
  if (bFlag != 0) {
    if (m_legs.GetSize() == 0) {
      m_bAutoRange = 1;
      EnableStrip(0);
      if (m_dEnd != m_dStart && ((IsSensitivity() && m_nXChoice != kXUnderlying) || m_dStart > 1000.0))
        SetRangeBoxes(m_dStart, m_dEnd, m_nRangeDecimals);
    } else {
      EnableStrip(1);
    }
  }
  miniplot::CCanvas* canvas = m_pChart != nullptr ? m_pChart->GetCanvas() : nullptr;
  if (canvas != nullptr && !m_expiry.empty() && m_pProperty != nullptr && m_pUnderlying != nullptr &&
      m_pUnderlying->bVolatilityReady != 0) {
    // The curves are rebuilt from nothing on each draw; without this the old ones would remain
    // beneath the new.
    canvas->RemoveAllContents();
    canvas->SetXAxisValueInfo(m_pUnderlying->pCode != nullptr ? Decimals(m_pUnderlying->pCode) : 0, 1, 0);
    canvas->SetViewCount(m_nPoints);
    ApplyDisplaySettings();
    const int y = m_listY.GetSafeHwnd() != nullptr ? m_listY.GetCurSel() : 0;
    // Kind 0 is profit and 1 to 5 are the sensitivities, so the first list entry gives 1. A list
    // without a selection answers -1 and is treated as its first entry.
    DrawCurves(IsSensitivity() ? std::max(0, y) + 1 : 0);
    canvas->SetChartChange(0, 1);
  } else if (GetSafeHwnd() != nullptr) {
    if (canvas != nullptr) canvas->SetChartChange(0, 1);
    Invalidate(FALSE);
  }
}

void COPBExpirationPnLChart::DrawCurves(int nKind) {
  miniplot::CCanvas* canvas = m_pChart->GetCanvas();
  const OPB_CHART_LINES& lines = m_display.Lines;
  const CString title = Field(IDS_OPB_CHART_CURVES, nKind == 0 ? 5 : nKind - 1) + ":";
  const CString xTitle = Field(IDS_OPB_CHART_STRIP, 5 + std::max(0, m_nXChoice)) + ":";
  const int list = std::min(nKind, 5);
  miniplot::CContent* last = nullptr;
  auto addPoints = [this](miniplot::CContent* content, auto value) {
    for (int i = 0; i < m_nPoints; ++i) {
      const double v = value(i);
      // Missing values are left out of the curve and not drawn as 0.
      if (!Missing(v)) content->AddPoint(XAt(i), v, nullptr, 0, 0, 0);
    }
    content->EndPoint(0, 1);
  };
  // 1. One line per leg.
  if (lines.Individual.Draw == 1 && GetListSize(list) == static_cast<size_t>(m_nPoints)) {
    // The first leg's line supplies the X title only when neither the sum nor the theoretical
    // curve is switched on.
    bool first = true;
    for (INT_PTR l = 0; l < m_legs.GetSize(); ++l) {
      const auto* leg = static_cast<OPB_CHART_LEG*>(m_legs[l]);
      const CODE_TABLE* code = CodeOf(*leg);
      if (code == nullptr) continue;
      const CString name = Trimmed(code->szName, sizeof code->szName);
      miniplot::CContent* c = canvas->AddContent(miniplot::CONTENT_LINE, name, name, 0, 1, 0);
      if (c == nullptr) continue;
      c->SetColor(lines.Individual.Color, 0, 0, 0);
      // The focused item's line is one step wider than the others.
      c->SetWidth(static_cast<float>(lines.Individual.Weight + (leg->pItem == m_pFocused ? 2 : 1)));
      c->SetLineType(lines.Individual.Style);
      if (first && lines.Expire.Draw != 1 && lines.Tho.Draw != 1) {
        canvas->AddSubCanvasTitle(0, nullptr, lines.Individual.Color);
        canvas->SetSubCanvasTitle(0, xTitle);
      }
      first = false;
      // The leg's index is its column in the list, so legs passed over above do not shift the
      // others. The legs must still be in the order EvaluatePoints saw.
      const size_t column = static_cast<size_t>(l);
      addPoints(c, [this, list, column](int i) { return m_lists[list][static_cast<size_t>(i) * m_nListLegs + column]; });
      last = c;
    }
  }
  // 2. The sum.
  bool sumOfProfit = false;
  if (lines.Expire.Draw != 0) {
    miniplot::CContent* c =
        canvas->AddContent(nKind == 0 ? miniplot::CONTENT_UPDOWN_FILL : miniplot::CONTENT_LINE, title, title, 0, 1, 0);
    if (c != nullptr) {
      c->SetWidth(static_cast<float>(lines.Expire.Weight + 1));
      c->SetLineType(lines.Expire.Style);
      canvas->AddSubCanvasTitle(0, title, lines.Expire.Color);
      // The profit fill changes colour at this value, with gains on one side of zero and losses on
      // the other.
      c->SetBaseValue(0.0);
      c->SetValueInfo(2, 1, 0);
      if (nKind == 0)
        c->SetColor(lines.Expire.Color, lines.Expire.Color, RGB(255, 0, 0), RGB(0, 0, 255));
      else
        c->SetColor(lines.Expire.Color, 0, 0, 0);
      if (nKind == 0)
        addPoints(c, [this](int i) { return m_expiry[static_cast<size_t>(i)]; });
      else
        addPoints(c, [this, nKind](int i) { return GetGreekSum(i, nKind - 1); });
      // The zero line below is drawn only with the profit sum, not with a sensitivity.
      sumOfProfit = nKind == 0;
      last = c;
    }
  }
  // 3. The theoretical curve.
  if (nKind == 0 && lines.Tho.Draw == 1 && m_bHasOptions) {
    const CString tho = Field(IDS_OPB_CHART_CURVES, 7) + ":";
    if (miniplot::CContent* c = canvas->AddContent(miniplot::CONTENT_LINE, tho, tho, 0, 1, 0)) {
      c->SetColor(lines.Tho.Color, 0, 0, 0);
      c->SetWidth(static_cast<float>(lines.Tho.Weight + 1));
      c->SetLineType(lines.Tho.Style);
      canvas->AddSubCanvasTitle(0, tho, lines.Tho.Color);
      c->SetValueInfo(2, 1, 0);
      addPoints(c, [this](int i) { return m_theoretical[static_cast<size_t>(i)]; });
      last = c;
    }
  }
  // 4. Axis title, the underlying's price and the zero line on the last content.
  if (last == nullptr) return;
  // Titles and base lines come after all the curves because the lines are attached to the last one
  // that was added.
  canvas->SetSubCanvasTitle(0, xTitle);
  if (lines.CurJisu.Draw != 0)
    last->AddBaseLine(1, m_pUnderlying->dLastPrice, lines.CurJisu.Color, lines.CurJisu.Style,
                      static_cast<float>(lines.CurJisu.Weight + 1), 0, nullptr);
  if (sumOfProfit && lines.BaseLine.Draw != 0)
    last->AddBaseLine(0, 0.0, lines.BaseLine.Color, lines.BaseLine.Style, static_cast<float>(lines.BaseLine.Weight + 1),
                      1, nullptr);
}

}  // namespace autopanel
