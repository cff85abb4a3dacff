// The price pop-ups and their grid.
#include "dealpad/priceselect.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "common/resstrings.h"
#include "common/symbolfields.h"
#include "dealpad/presets.h"
#include "dealpad/pricesteps.h"
#include "gateway/commdef.h"
#include "gateway/datarequest.h"
#include "tablekit/ugdefine.h"

namespace dealpad {

namespace priceselect {

constexpr UINT kIcon = 6039;
constexpr UINT kUpperImage = 7006;
constexpr UINT kLowerImage = 7008;
constexpr UINT kStringMarks = 60823;
constexpr UINT kStringNoAnswer = 60881;
constexpr UINT kStringNoTick = 60824;
constexpr UINT_PTR kReplyTimer = 500;
constexpr int kTrQuote = 1100;
constexpr int kButtonHeight = 20;
constexpr int kUnboundedUp = 300;
constexpr int kUnboundedDown = 301;
constexpr COLORREF kCurrentBack = RGB(255, 233, 208);
constexpr COLORREF kHighlightHover = RGB(233, 235, 247);
// Answer body offsets of the 16-character price texts.
constexpr int kCurrentAt = 92, kChangeAt = 109, kOpenAt = 161, kHighAt = 177, kLowAt = 193, kUpperAt = 225,
              kLowerAt = 241, kPriceWidth = 16;
constexpr int kMinQuoteBody = kLowerAt + kPriceWidth;

double Scale(int nDecimals) { return std::pow(10.0, nDecimals); }

// The tick count below x; a hair is added so that a price on the grid is not taken for
// the one below it.
double TicksBelow(double x, double dTick) { return std::floor(x / dTick + 1e-7); }

double Round(double x, int nDecimals) { return CalcDoubleValidNumberN(x, static_cast<UINT>(nDecimals)); }

double AlignedBound(double x, double dTick, int nDecimals) {
  x = Round(x, nDecimals);
  return Round(dTick * TicksBelow(x, dTick), nDecimals);
}

CString PriceText(double x, int nDecimals) { return ConvertDoubleToString(x, nDecimals, TRUE); }

}  // namespace priceselect

using namespace priceselect;

long ScalePrice(double dPrice, int nDecimals) { return std::lround(dPrice * Scale(nDecimals)); }

void PriceListBounds(CODE_TABLE* pCode, long lUpper, long lLower, long lReference, double& dUpper,
                     double& dLower) {
  const int d = PriceDecimals(pCode);
  const double D = Scale(d);
  const double dTick = GetHokaUnitPrice(pCode, lReference / D);
  dUpper = lUpper / D;
  dLower = lLower / D;
  if (dTick <= 0) return;
  if (lUpper == 0) dUpper = AlignedBound(lReference / D * 2, dTick, d);
  if (lLower == 0) dLower = AlignedBound(lReference / D * 0.5, dTick, d);
}

int PickedPriceFromText(LPCSTR lpszText) {
  CString strText(lpszText ? lpszText : "");
  strText.Remove('.');
  strText.Remove(',');
  return std::atoi(strText);
}

bool ReadQuotePrices(const char* pBody, int nLength, int nDecimals, QuotePrices& out) {
  if (pBody == nullptr || nLength < kMinQuoteBody) return false;
  auto price = [&](int nAt) {
    const double x = ConvertStringToDouble(CString(pBody + nAt, kPriceWidth));
    return ScalePrice(x, nDecimals);
  };
  out.lCurrent = price(kCurrentAt);
  out.lOpen = price(kOpenAt);
  out.lHigh = price(kHighAt);
  out.lLow = price(kLowAt);
  out.lUpper = price(kUpperAt);
  out.lLower = price(kLowerAt);
  out.lReference = out.lCurrent - price(kChangeAt);
  return true;
}

}  // namespace dealpad

using namespace dealpad::priceselect;

// ---- The grid ---------------------------------------------------------------------------------

void CPriceSelectGrid::OnLClicked(int col, LONG row, int updn, RECT*, POINT*, int) {
  if (!updn || col < 0 || row < 0) return;
  CString strText;
  QuickGetText(1, row, &strText);
  if (CWnd* pParent = GetParent())
    pParent->PostMessage(WM_TIV_NUMBER_PICKED, static_cast<WPARAM>(dealpad::PickedPriceFromText(strText)), 0);
}

void CPriceSelectGrid::OnAdjustComponentSizes(RECT* grid, RECT* topHdg, RECT* sideHdg, RECT* cnrBtn,
                                              RECT* vScroll, RECT* hScroll, RECT* tabs) {
  CBaseGridCtrl::OnAdjustComponentSizes(grid, topHdg, sideHdg, cnrBtn, vScroll, hScroll, tabs);
}

void CPriceSelectGrid::OnDrawFocusRect(CDC*, RECT*) {}

// ---- The dialog given its prices --------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPriceSelectDlg, CDialog)
  ON_WM_SIZE()
  ON_WM_GETMINMAXINFO()
  ON_BN_CLICKED(IDC_PRICE_SELECT_UPPER, &CPriceSelectDlg::OnUpClick)
  ON_BN_CLICKED(IDC_PRICE_SELECT_LOWER, &CPriceSelectDlg::OnDownClick)
  ON_MESSAGE(WM_TIV_NUMBER_PICKED, &CPriceSelectDlg::OnDbClickGrid)
END_MESSAGE_MAP()

CPriceSelectDlg::CPriceSelectDlg(tagPOINT pt, CWnd* pParent) : CDialog(IDD_PRICE_SELECT, pParent), m_ptOpen(pt) {}

CPriceSelectDlg::~CPriceSelectDlg() = default;

void CPriceSelectDlg::SetInfo(long lUpper, long lLower, long lReference, int nOpen, int nLow, int nHigh,
                              int nCurrent, CODE_TABLE* pCode) {
  m_lUpper = lUpper;
  m_lLower = lLower;
  m_lReference = lReference;
  m_nOpen = nOpen;
  m_nLow = nLow;
  m_nHigh = nHigh;
  m_nCurrent = nCurrent;
  m_pCode = pCode;
  m_nDecimals = dealpad::PriceDecimals(pCode);
}

BOOL CPriceSelectDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  dealpad::SetResIcon(this, kIcon);
  TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
  CRect rcClient;
  GetClientRect(&rcClient);
  if (m_grid.Create(this, CRect(0, kButtonHeight - 1, rcClient.Width(), rcClient.Height() - kButtonHeight),
                    IDC_PRICE_SELECT_GRID)) {
    m_grid.SetNumberRows(0, 0);
    m_grid.SetTH_NumberRows(0);
    m_grid.SetTH_Height(0);
    m_grid.SetSH_NumberCols(0);
    m_grid.SetSH_Width(0);
    m_grid.SetNumberCols(4, 0);
    m_grid.SetVS_Width(10);
    m_grid.SetHS_Height(0);
    m_grid.EnableCellOverLap(FALSE);
    m_grid.SetDefFont(&data.fontNormal);
    m_grid.SetVirtualInit(0);
  }
  const DWORD dwStyle = WS_CHILD | WS_VISIBLE | BS_VCENTER | BS_CENTER;
  struct {
    CColorExButton& button;
    UINT nID;
    UINT nImage;
    COLORREF clrText;
  } buttons[] = {{m_btnUpper, IDC_PRICE_SELECT_UPPER, kUpperImage, RGB(244, 0, 0)},
                 {m_btnLower, IDC_PRICE_SELECT_LOWER, kLowerImage, RGB(0, 0, 244)}};
  for (auto& b : buttons) {
    if (!b.button.Create("", dwStyle, CRect(0, 0, 1, 1), this, b.nID)) continue;
    b.button.SetFont(&data.fontNormal);
    if (AfxFindResourceHandle(MAKEINTRESOURCE(b.nImage), RT_BITMAP))
      b.button.SetButtonImage(b.nImage, 4, RGB(255, 255, 255));
    b.button.SetAlignStyle(104);
    b.button.SetGabSize(10, 0, 0);
    b.button.SetTextColor(b.clrText);
  }
  Layout(rcClient.Width(), rcClient.Height(), 43);
  Place();
  FillGridItem();
  return TRUE;
}

void CPriceSelectDlg::Layout(int cx, int cy, int nLastCol) {
  if (m_grid.GetSafeHwnd()) {
    m_grid.MoveWindow(0, kButtonHeight - 1, cx, cy - 2 * kButtonHeight + 2);
    const int widths[4] = {20, cx - 125, 50, nLastCol};
    for (int c = 0; c < 4; ++c) m_grid.SetColWidth(c, widths[c]);
  }
  if (m_btnUpper.GetSafeHwnd()) m_btnUpper.MoveWindow(0, 0, cx, kButtonHeight);
  if (m_btnLower.GetSafeHwnd()) m_btnLower.MoveWindow(0, cy - kButtonHeight, cx, kButtonHeight);
}

void CPriceSelectDlg::Place() {
  if (m_ptOpen.x == 0 || m_ptOpen.y == 0) return;
  CRect rcWindow;
  GetWindowRect(&rcWindow);
  CPoint ptMouse;
  ::GetCursorPos(&ptMouse);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  CPoint pt = m_ptOpen;
  if (::GetMonitorInfo(::MonitorFromPoint(ptMouse, MONITOR_DEFAULTTONEAREST), &info))
    pt = dealpad::PlacePresetDialog(m_ptOpen, rcWindow.Size(), CRect(info.rcWork));
  SetWindowPos(nullptr, pt.x, pt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CPriceSelectDlg::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  if (cx > 0 && cy > 0) Layout(cx, cy, 40);
}

void CPriceSelectDlg::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
  CDialog::OnGetMinMaxInfo(lpMMI);
  lpMMI->ptMinTrackSize.x = 200;
  lpMMI->ptMaxTrackSize.x = 200;
}

BOOL CPriceSelectDlg::GetHokaPricesArray(CODE_TABLE* pCode, double dLower, double dUpper, CDWordArray& list,
                                         long lCurrent) {
  list.RemoveAll();
  const int d = dealpad::PriceDecimals(pCode);
  const double D = Scale(d);
  const double dTick = GetHokaUnitPrice(pCode, lCurrent / D);
  if (dTick <= 0) return FALSE;
  const bool bounded = m_lUpper != 0 && m_lLower != 0;
  const int nMaxUp = bounded ? dealpad::kBoundedPriceSteps : kUnboundedUp;
  const int nMaxDown = bounded ? dealpad::kBoundedPriceSteps : kUnboundedDown;
  auto entry = [](long n) { return static_cast<DWORD>(n); };
  auto scaled = [&](double h) { return static_cast<long>(Round(h * D, d)); };

  double h = lCurrent / D;
  double dStart = 0;
  for (int nStep = 0; nStep < nMaxUp; ++nStep) {
    if (Round(dUpper, d) < Round(h, d)) break;
    if (nStep == 0) h = Round(dTick * TicksBelow(CalcDoubleValidNumber(h), dTick), d);
    const long n = scaled(h);
    if (n != lCurrent) list.InsertAt(0, entry(n));
    if (nStep == 0) {
      if (lCurrent < n)
        list.Add(entry(lCurrent));
      else
        list.InsertAt(0, entry(lCurrent));
      dStart = n / D;
    }
    h = GetHokaPrice(pCode, h, 1);
  }
  h = dStart;
  for (int nStep = 0; nStep < nMaxDown;) {
    h = GetHokaPrice(pCode, h, -1);
    const long n = scaled(h);
    if (n == lCurrent) continue;
    if (Round(h, d) <= Round(dLower, d)) {
      list.Add(entry(static_cast<long>(Round(D * dLower, d))));
      break;
    }
    list.Add(entry(n));
    ++nStep;
  }
  return TRUE;
}

int CPriceSelectDlg::FillGridItem() {
  if (!m_grid.GetSafeHwnd()) return 0;
  const double D = Scale(m_nDecimals);
  const int d = m_nDecimals;
  TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
  auto mark = [](int nPiece) { return dealpad::ResPiece(kStringMarks, nPiece); };

  m_grid.EnableUpdate(FALSE);
  double dUpper = 0, dLower = 0;
  dealpad::PriceListBounds(m_pCode, m_lUpper, m_lLower, m_lReference, dUpper, dLower);
  CDWordArray list;
  const BOOL bListed = GetHokaPricesArray(m_pCode, dLower, dUpper, list, m_nCurrent);
  m_grid.SetNumberRows(static_cast<LONG>(list.GetSize()), 0);
  const long R = m_lReference;
  LONG nCurrentRow = -1;
  for (LONG row = 0; row < list.GetSize(); ++row) {
    const long P = static_cast<long>(list[row]);
    const long diff = std::labs(P - R);
    m_grid.QuickSetText(1, row, PriceText(P / D, d));
    m_grid.QuickSetText(2, row, R == 0 ? CString() : GetStringUint(diff * 100.0 / R, STRUNIT_PERCENT, TRUE));
    m_grid.QuickSetText(3, row, PriceText(diff / D, d));
    const COLORREF clr = P > R ? data.clrTextUp : P < R ? data.clrTextDown : data.clrTextSteady;
    for (int c = 0; c < 4; ++c) {
      if (c > 0) m_grid.QuickSetTextColor(c, row, clr);
      m_grid.QuickSetAlignment(c, row, UG_ALIGNRIGHT | UG_ALIGNVCENTER);
      if (c < 3) m_grid.QuickSetBorder(c, row, UG_BDR_RTHIN);
    }
    if (P == m_nOpen)
      m_grid.QuickSetText(0, row, mark(2));
    else if (P == m_nHigh)
      m_grid.QuickSetText(0, row, mark(3));
    else if (P == m_nLow)
      m_grid.QuickSetText(0, row, mark(4));
    if (P == m_nCurrent && nCurrentRow < 0) nCurrentRow = row;
  }
  m_btnUpper.SetUserBGColor(0, 0, FALSE);
  m_btnLower.SetUserBGColor(0, 0, FALSE);
  if (nCurrentRow >= 0) {
    if (m_nCurrent == m_lUpper) {
      m_grid.SetTopRow(0);
      m_btnUpper.SetUserBGColor(kCurrentBack, kHighlightHover, TRUE);
    } else if (m_nCurrent == m_lLower) {
      m_grid.SetTopRow(list.GetSize() - 1);
      m_btnLower.SetUserBGColor(kCurrentBack, kHighlightHover, TRUE);
    } else {
      CRect rcClient;
      GetClientRect(&rcClient);
      const int nRowHeight = std::max(1, m_grid.GetRowHeight(nCurrentRow));
      const int nVisible = (rcClient.Height() - 2 * kButtonHeight + 2) / nRowHeight;
      m_grid.SetTopRow(std::max<LONG>(0, nCurrentRow - nVisible / 2));
      m_grid.QuickSetText(0, nCurrentRow, mark(5));
      for (int c = 1; c < 4; ++c) m_grid.QuickSetBackColor(c, nCurrentRow, kCurrentBack);
    }
  } else {
    m_grid.SetTopRow(0);
  }
  const bool bNoLimits = dealpad::MarketKind(m_pCode) == 'L';
  CString strText;
  strText.Format("%s  %s", static_cast<LPCSTR>(mark(0)),
                 static_cast<LPCSTR>(PriceText(bNoLimits || m_lUpper == 0 ? 0.0 : dUpper, d)));
  if (m_btnUpper.GetSafeHwnd()) m_btnUpper.SetWindowText(strText);
  strText.Format("%s  %s", static_cast<LPCSTR>(mark(1)),
                 static_cast<LPCSTR>(PriceText(bNoLimits || m_lLower == 0 ? 0.0 : dLower, d)));
  if (m_btnLower.GetSafeHwnd()) m_btnLower.SetWindowText(strText);
  m_grid.EnableUpdate(TRUE);
  m_grid.RedrawAll();
  if (!bListed) {
    // No tick size: listing prices would never end.
    ScreenMsgBox(1, kStringNoTick, this, MB_ICONSTOP);
    return 0;
  }
  return 1;
}

void CPriceSelectDlg::OnUpClick() {
  if (dealpad::MarketKind(m_pCode) == 'L') return;
  m_nSelected = static_cast<int>(m_lUpper);
  EndDialog(IDOK);
}

void CPriceSelectDlg::OnDownClick() {
  if (dealpad::MarketKind(m_pCode) == 'L') return;
  m_nSelected = static_cast<int>(m_lLower);
  EndDialog(IDOK);
}

LRESULT CPriceSelectDlg::OnDbClickGrid(WPARAM wParam, LPARAM) {
  m_nSelected = static_cast<int>(wParam);
  EndDialog(IDOK);
  return 0;
}

// ---- The dialog that asks the prices ----------------------------------------------------------

BEGIN_MESSAGE_MAP(CPriceSelectGetCurrentDlg, CPriceSelectDlg)
  ON_WM_ACTIVATE()
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_WM_SHOWWINDOW()
  ON_MESSAGE(WM_TIV_RCV_DATA, &CPriceSelectGetCurrentDlg::OnNotifyDataLoad)
END_MESSAGE_MAP()

CPriceSelectGetCurrentDlg::CPriceSelectGetCurrentDlg(tagPOINT pt, CWnd* pParent) : CPriceSelectDlg(pt, pParent) {}

CPriceSelectGetCurrentDlg::~CPriceSelectGetCurrentDlg() = default;

void CPriceSelectGetCurrentDlg::SetJongMokInfo(CODE_TABLE* pCode) {
  m_pCode = pCode;
  if (pCode == nullptr) {
    m_strCode.Empty();
    m_strExchange.Empty();
    return;
  }
  m_strCode = FieldText(pCode->szCode, sizeof pCode->szCode, FieldTrim::TrailingSpaces);
  m_strExchange = FieldText(pCode->szExchangeId, sizeof pCode->szExchangeId, FieldTrim::TrailingSpaces);
}

INT_PTR CPriceSelectGetCurrentDlg::DoModal() {
  if (m_strCode.IsEmpty()) return -1;
  return CPriceSelectDlg::DoModal();
}

void CPriceSelectGetCurrentDlg::SetControlStatus(int bEnable) {
  for (CWnd* pWnd : {static_cast<CWnd*>(&m_btnUpper), static_cast<CWnd*>(&m_btnLower),
                     static_cast<CWnd*>(&m_grid)})
    if (pWnd->GetSafeHwnd()) pWnd->EnableWindow(bEnable);
}

BOOL CPriceSelectGetCurrentDlg::OnInitDialog() {
  CPriceSelectDlg::OnInitDialog();
  if (m_nTimer != 0 || m_pCode == nullptr) return TRUE;
  m_nDecimals = dealpad::PriceDecimals(m_pCode);
  char body[40];
  std::memset(body, ' ', 9);
  std::memset(body + 9, 0, 31);
  std::memcpy(body, m_strExchange, std::min(9, m_strExchange.GetLength()));
  std::memcpy(body + 9, m_strCode, std::min(31, m_strCode.GetLength()));
  SetControlStatus(FALSE);
  m_nTimer = SetTimer(kReplyTimer, dealpad::kQuoteTimeoutMs, nullptr);
  if (CWnd* pMain = AfxGetMainWnd(); pMain && pMain->GetSafeHwnd())
    gateway::SendDataRequest(pMain->GetSafeHwnd(), GetSafeHwnd(), kTrQuote, body);
  return TRUE;
}

void CPriceSelectGetCurrentDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kReplyTimer || m_nTimer == 0) {
    CPriceSelectDlg::OnTimer(nIDEvent);
    return;
  }
  KillTimer(kReplyTimer);
  m_nTimer = 0;
  ScreenMsgBox(1, kStringNoAnswer, this, MB_ICONSTOP);
  EndDialog(IDCANCEL);
}

void CPriceSelectGetCurrentDlg::OnDestroy() {
  if (m_nTimer != 0) KillTimer(kReplyTimer);
  m_nTimer = 0;
  CPriceSelectDlg::OnDestroy();
}

void CPriceSelectGetCurrentDlg::OnShowWindow(BOOL bShow, UINT nStatus) { CPriceSelectDlg::OnShowWindow(bShow, nStatus); }

LRESULT CPriceSelectGetCurrentDlg::OnNotifyDataLoad(WPARAM wParam, LPARAM lParam) {
  if (m_nTimer == 0) return 0;  // late or second answer
  const auto* head = reinterpret_cast<const DATA_RCVHEADER*>(lParam);
  if (head == nullptr) return 0;
  KillTimer(kReplyTimer);
  m_nTimer = 0;
  if (head->nResult != 0) {
    const CString strMessage(head->szMessage, static_cast<int>(::strnlen(head->szMessage, sizeof head->szMessage)));
    ScreenMsgBox(1, 0, this, MB_ICONSTOP, strMessage);
    EndDialog(IDCANCEL);
    return 0;
  }
  if (head->nTrCode != kTrQuote) return 0;
  dealpad::QuotePrices prices{};
  const char* body = reinterpret_cast<const char*>(head) + sizeof(DATA_RCVHEADER);
  if (!dealpad::ReadQuotePrices(body, static_cast<int>(wParam), m_nDecimals, prices)) {
    ScreenMsgBox(1, kStringNoAnswer, this, MB_ICONSTOP);
    EndDialog(IDCANCEL);
    return 0;
  }
  SetInfo(prices.lUpper, prices.lLower, prices.lReference, prices.lOpen, prices.lLow, prices.lHigh,
          prices.lCurrent, m_pCode);
  CPriceSelectDlg::FillGridItem();
  SetControlStatus(TRUE);
  return 1;
}

void CPriceSelectGetCurrentDlg::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
  if (nState == WA_INACTIVE) {
    CWnd* pMain = AfxGetMainWnd();
    if (pWndOther == nullptr) {
      EndDialog(IDCANCEL);
      return;
    }
    if (pWndOther == pMain || pWndOther->IsKindOf(RUNTIME_CLASS(CFrameWnd))) PostMessage(WM_CLOSE);
  }
  CPriceSelectDlg::OnActivate(nState, pWndOther, bMinimized);
  if (nState == WA_INACTIVE && pWndOther == this) EndDialog(IDCANCEL);
}
