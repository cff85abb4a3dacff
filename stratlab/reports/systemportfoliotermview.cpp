// The portfolio's period analysis page and its grid.
#include "stratlab/reports/systemportfoliotermview.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "legacykit.h"
#include "stratlab/graphs/savedreport.h"
#include "stratlab/graphs/simulationgraphrecords.h"
#include "stratlab/reports/portfoliogridlayout.h"
#include "stratlab/reports/systemportfolioreportwnd.h"
#include "toolkitex/xtglobals.h"

namespace {

constexpr UINT kCannotString = 61110;
constexpr UINT kLabelsString = 62496;
constexpr UINT kPeriodLabelsString = 62437;
constexpr UINT kCaptionsString = 62467;
constexpr UINT kPeriodsString = 62429;
constexpr UINT kMethodsString = 62430;
constexpr COLORREF kProfit = 0x0202DF;
constexpr COLORREF kLoss = 0xCE0000;
constexpr COLORREF kNeutral = RGB(0, 0, 0);
constexpr short kLeft = 33, kRight = 34, kCentre = 36;
constexpr char kNotAvailable[] = "N/A";
constexpr int kYear = CSystemPortfolioPeriods::kYear;

COLORREF BySign(double value) { return value > 0 ? kProfit : value < 0 ? kLoss : kNeutral; }

const GRAPH_PERIOD_PROFIT* RowAt(const CPtrArray* rows, INT_PTR i) {
  return static_cast<const GRAPH_PERIOD_PROFIT*>(rows->GetAt(i));
}

CString PeriodLabel(int kind, int date) {
  CString text;
  if (kind == CSystemPortfolioPeriods::kMonth)
    text.Format("%04d/%02d", date / 10000, date / 100 % 100);
  else if (kind == kYear)
    text.Format("%04d", date / 10000);
  else
    text.Format("%04d/%02d/%02d", date / 10000, date / 100 % 100, date % 100);
  return text;
}

}  // namespace

// ---- The grid ----------------------------------------------------------------------------

CSystemPortfolioTermGrid::CSystemPortfolioTermGrid() : legacytable::CTablekitCtrl(0) {
  m_strCannot = legacykit::LoadResString(kCannotString);
  m_strLabels = legacykit::LoadResString(kLabelsString);
  m_strPeriodLabels = legacykit::LoadResString(kPeriodLabelsString);
  m_penBorder.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
}

CSystemPortfolioTermGrid::~CSystemPortfolioTermGrid() = default;

void CSystemPortfolioTermGrid::OnSetup() {
  portfoliogrid::LayOut(*this);
  SetNumberRows(kSummaryRows, FALSE);
  SetNumberCols(3);
  SetBandShading(1, 1, GetVirtualFillColor());
  InitialGrid(kSummaryRows, -10);
  if (m_hGridFont) SetDefFont(m_hGridFont);
  WriteLabels();
}

void CSystemPortfolioTermGrid::WriteLabels() {
  auto label = [this](int item) { return legacykit::ConvertStringTable(m_strLabels, item); };
  QuickSetText(0, -1, label(0));
  QuickSetAlignment(0, -1, kCentre);
  for (LONG row = 0; row < 4; ++row) {
    QuickSetText(0, row, label(row + 1));
    QuickSetAlignment(0, row, kLeft);
  }
  const int periodItem = m_nKind == CSystemPortfolioPeriods::kMonth ? 1 : m_nKind == kYear ? 0 : 2;
  QuickSetText(0, 4, legacykit::ConvertStringTable(m_strPeriodLabels, periodItem));
  QuickSetAlignment(0, 4, kCentre);
  for (int col = 1; col <= 2; ++col) {
    const CString heading = label(col == 1 ? 5 : 2);
    for (LONG row : {-1L, 4L}) {
      QuickSetText(col, row, heading);
      QuickSetAlignment(col, row, kCentre);
    }
  }
}

BOOL CSystemPortfolioTermGrid::PeriodStats(const CPtrArray* pRows, int n, double& dMean, double& dDeviation,
                                           double& dSharpe) {
  dMean = dDeviation = dSharpe = 0;
  if (pRows == nullptr || pRows->GetSize() == 0 || n <= 0) return FALSE;
  dMean = RowAt(pRows, pRows->GetSize() - 1)->Total / n;
  double squares = 0;
  for (INT_PTR i = 0; i < pRows->GetSize(); ++i) {
    const double d = RowAt(pRows, i)->Result - dMean;
    squares += d * d;
  }
  dDeviation = std::sqrt(squares / n);
  dSharpe = dDeviation == 0 ? 0 : dMean / dDeviation;
  return TRUE;
}

void CSystemPortfolioTermGrid::OnTH_DClicked(int col, LONG, RECT*, POINT*, int) {
  if (col <= 2) return;
  auto* page = dynamic_cast<CSystemPortfolioPageView*>(GetParent());
  if (CSystemPortfolioReportWnd* window = page ? page->GetPortfolioWnd() : nullptr) window->ShowEntryReport(col - 3);
}

void CSystemPortfolioTermGrid::Fill(CSystemPortfolioReportWnd* pWindow, int nKind, int nMethod) {
  if (pWindow == nullptr) return;
  m_nKind = nKind;
  m_nMethod = nMethod;
  const CPtrArray* totals = pWindow->GetPeriodTotals(nKind);
  const int periods = totals ? static_cast<int>(totals->GetSize()) : 0;
  const int n = pWindow->GetEntryCount();
  SetNumberCols(n + 3);
  SetNumberRows(kSummaryRows + periods, FALSE);
  for (int col = 1; col < n + 3; ++col)  // what an earlier fill left
    for (LONG row = 0; row < kSummaryRows + periods; ++row) {
      QuickSetText(col, row, "");
      QuickSetTextColor(col, row, kNeutral);
    }
  WriteLabels();
  int D = 2;
  for (int k = 0; k < n; ++k) D = std::max(D, pWindow->GetEntry(k)->BasicData.PriceUnit);
  auto plain = [](double value, int decimals) { return legacykit::ConvertDoubleToString(value, 1, 0, decimals, 1); };
  auto put = [this](int col, LONG row, const CString& text, COLORREF colour = kNeutral, short align = kRight) {
    QuickSetText(col, row, text);
    QuickSetTextColor(col, row, colour);
    QuickSetAlignment(col, row, align);
  };
  auto signedValue = [&](int col, LONG row, double value, const CString& text) {
    if (value == 0)
      put(col, row, "0");
    else
      put(col, row, text, BySign(value));
  };
  const COLORREF heading = legacykit::TIV_AFX_DATA::GetData().clrHeader;
  const COLORREF band = GetVirtualFillColor();
  for (int col = 0; col < n + 3; ++col) {
    QuickSetBorder(col, 3, UG_BDR_BMEDIUM);
    QuickSetBorderColor(col, 3, &m_penBorder);
  }

  // The portfolio's summary and periods.
  if (periods > 0) {
    if (nKind == kYear) {
      const double mean = RowAt(totals, periods - 1)->Total / periods;
      signedValue(1, 1, mean, plain(mean, D));
      put(1, 2, kNotAvailable);
      put(1, 3, kNotAvailable);
    } else {
      double mean, deviation, sharpe;
      PeriodStats(totals, periods, mean, deviation, sharpe);
      signedValue(1, 1, mean, plain(mean, D));
      put(1, 2, deviation == 0 ? CString("0") : plain(deviation, D));
      put(1, 3, sharpe == 0 ? CString("0") : plain(sharpe, D));
    }
  }
  for (int i = 0; i < periods; ++i) {
    const GRAPH_PERIOD_PROFIT* row = RowAt(totals, periods - 1 - i);
    const LONG r = kSummaryRows + i;
    CUGCell cell;
    GetCell(0, r, &cell);
    cell.SetText(PeriodLabel(nKind, row->Date));
    cell.SetParam(row->Date);
    cell.SetAlignment(kCentre);
    SetCell(0, r, &cell);
    const double v = nMethod == 0 ? row->Result : row->Total;
    signedValue(1, r, v, plain(v, D));
    if (n != 0 && v != 0)
      put(2, r, plain(v / n, D));
    else
      put(2, r, "0");
  }

  // The strategies.
  m_dMeanSum = m_dDeviationSum = m_dSharpeSum = 0;
  const SimBasicData* lastBasic = nullptr;
  for (int k = 0; k < n; ++k) {
    const SavedReport* entry = pWindow->GetEntry(k);
    const SimBasicData& basic = entry->BasicData;
    lastBasic = &basic;
    const int col = 3 + k;
    auto number = [&basic](double value) {
      return legacykit::ConvertDoubleToString(value, basic.Bases, basic.BasesLength, basic.PriceUnit, 1);
    };
    for (LONG row : {-1L, 4L}) put(col, row, basic.ItemName, kNeutral, kCentre);
    QuickSetBackColor(col, 4, heading);
    put(col, 0, basic.SystemName, kNeutral, kCentre);
    QuickSetBackColor(col, 1, band);
    QuickSetBackColor(col, 3, band);
    const CPtrArray* rows = pWindow->GetEntryPeriods(nKind, k);
    const int count = rows ? static_cast<int>(rows->GetSize()) : 0;
    if (nKind == kYear) {
      if (count > 0) {
        const double mean = periods > 0 ? RowAt(rows, count - 1)->Total / periods : 0;
        signedValue(col, 1, mean, number(mean));
        put(col, 2, kNotAvailable);
        put(col, 3, kNotAvailable);
        m_dMeanSum += mean;
      }
    } else {
      double mean = 0, deviation = 0, sharpe = 0;
      if (count > 0) PeriodStats(rows, periods, mean, deviation, sharpe);
      signedValue(col, 1, mean, number(mean));
      put(col, 2, deviation == 0 ? CString("0") : number(deviation));
      put(col, 3, sharpe == 0 ? CString("0") : number(sharpe));
      m_dMeanSum += mean;
      m_dDeviationSum += deviation;
      m_dSharpeSum += sharpe;
    }
    // The entry's rows, newest first, against the portfolio's periods.
    INT_PTR e = count - 1;
    for (int i = 0; i < periods; ++i) {
      const LONG r = kSummaryRows + i;
      CUGCell cell;
      GetCell(0, r, &cell);
      const int64_t key = CSystemPortfolioPeriods::PeriodKey(nKind, static_cast<int32_t>(cell.GetParam()));
      if (e >= 0 && CSystemPortfolioPeriods::PeriodKey(nKind, RowAt(rows, e)->Date) == key) {
        const double v = nMethod == 0 ? RowAt(rows, e)->Result : RowAt(rows, e)->Total;
        signedValue(col, r, v, number(v));
        --e;
      } else {
        put(col, r, kNotAvailable);
      }
    }
  }

  // The average per strategy.
  if (n > 0) {
    const double mean = m_dMeanSum / n;
    const CString text = legacykit::ConvertDoubleToString(mean, lastBasic->Bases, lastBasic->BasesLength,
                                                          lastBasic->PriceUnit, 1);
    signedValue(2, 1, m_dMeanSum, text);
    if (nKind == kYear) {
      put(2, 2, kNotAvailable);
      put(2, 3, kNotAvailable);
    } else {
      put(2, 2, m_dDeviationSum == 0 ? CString("0") : plain(m_dDeviationSum / n, D));
      put(2, 3, m_dSharpeSum == 0 ? CString("0") : plain(m_dSharpeSum / n, D));
    }
  }
  LockRows(kSummaryRows);
  if (GetSafeHwnd()) RedrawAll();
}

// ---- The view ----------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CSystemPortfolioTermView, CSystemPortfolioGridPageView)

BEGIN_MESSAGE_MAP(CSystemPortfolioTermView, CSystemPortfolioGridPageView)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_WM_ERASEBKGND()
  ON_CBN_SELCHANGE(kPeriodId, &CSystemPortfolioTermView::OnPeriodChange)
  ON_CBN_SELCHANGE(kMethodId, &CSystemPortfolioTermView::OnMethodChange)
END_MESSAGE_MAP()

// The grid starts below the band of the choosers.
CSystemPortfolioTermView::CSystemPortfolioTermView() : CSystemPortfolioGridPageView(m_grid, 30) {
  m_brushBand.CreateSolidBrush(XT_AUX_DATA::GetData().clr3DFace);
  m_strCaptions = legacykit::LoadResString(kCaptionsString);
}

CSystemPortfolioTermView::~CSystemPortfolioTermView() = default;

int CSystemPortfolioTermView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CSystemPortfolioGridPageView::OnCreate(lpCreateStruct) == -1) return -1;
  const CRect none(0, 0, 0, 0);
  const DWORD chooser = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST;
  m_cmbPeriod.Create(chooser, none, this, kPeriodId);
  m_cmbMethod.Create(chooser, none, this, kMethodId);
  m_stPeriod.Create(legacykit::ConvertStringTable(m_strCaptions, 0), WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE, none, this,
                    kPeriodCaptionId);
  m_stMethod.Create(legacykit::ConvertStringTable(m_strCaptions, 1), WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE, none, this,
                    kMethodCaptionId);
  if (CFont* font = legacykit::TIV_AFX_DATA::GetData().GetStandardFont())
    for (CWnd* control : {static_cast<CWnd*>(&m_cmbPeriod), static_cast<CWnd*>(&m_cmbMethod),
                          static_cast<CWnd*>(&m_stPeriod), static_cast<CWnd*>(&m_stMethod)})
      control->SetFont(font);
  return 0;
}

void CSystemPortfolioTermView::OnSize(UINT nType, int cx, int cy) {
  CSystemPortfolioGridPageView::OnSize(nType, cx, cy);
  GetClientRect(&m_rectBand);
  if (m_stPeriod.GetSafeHwnd()) m_stPeriod.MoveWindow(5, 8, 30, 15);
  if (m_cmbPeriod.GetSafeHwnd()) m_cmbPeriod.MoveWindow(35, 5, 100, 100);
  if (m_stMethod.GetSafeHwnd()) m_stMethod.MoveWindow(140, 8, 30, 15);
  if (m_cmbMethod.GetSafeHwnd()) m_cmbMethod.MoveWindow(170, 5, 100, 100);
}

void CSystemPortfolioTermView::OnDestroy() {
  CSystemPortfolioGridPageView::OnDestroy();
  m_brushBand.DeleteObject();
}

void CSystemPortfolioTermView::OnDraw(CDC* pDC) {
  CRect band = m_rectBand;
  band.bottom = std::min<LONG>(band.bottom, 30);
  if (m_brushBand.GetSafeHandle()) pDC->FillRect(band, &m_brushBand);
}

void CSystemPortfolioTermView::OnInitialUpdate() {
  CSystemPortfolioGridPageView::OnInitialUpdate();
  const CString periods = legacykit::LoadResString(kPeriodsString);
  m_cmbPeriod.ResetContent();
  for (int item : {3, 2, 1, 0}) m_cmbPeriod.AddString(legacykit::ConvertStringTable(periods, item));
  m_cmbPeriod.SetCurSel(m_nPeriod);
  const CString methods = legacykit::LoadResString(kMethodsString);
  m_cmbMethod.ResetContent();
  for (int item : {0, 1}) m_cmbMethod.AddString(legacykit::ConvertStringTable(methods, item));
  m_cmbMethod.SetCurSel(m_nMethod);
  Refresh();
}

void CSystemPortfolioTermView::OnPeriodChange() {
  const int choice = m_cmbPeriod.GetCurSel();
  if (choice < 0 || choice == m_nPeriod) return;
  m_nPeriod = choice;
  Refresh();
}

void CSystemPortfolioTermView::OnMethodChange() {
  const int choice = m_cmbMethod.GetCurSel();
  if (choice < 0 || choice == m_nMethod) return;
  m_nMethod = choice;
  Refresh();
}

void CSystemPortfolioTermView::Refresh() {
  ++m_nRefreshes;
  m_grid.Fill(GetPortfolioWnd(), m_nPeriod, m_nMethod);
}

void CSystemPortfolioTermView::GetGridText(CString& strText) {
  if (m_grid.GetSafeHwnd() == nullptr) return;
  const int cols = m_grid.GetNumberCols();
  const LONG rows = m_grid.GetNumberRows();
  std::vector<int> widths(static_cast<size_t>(std::max(cols, 0)), 0);
  for (int col = 0; col < cols; ++col)
    for (LONG row = -1; row < rows; ++row) {
      CString text;
      m_grid.QuickGetText(col, row, &text);
      widths[col] = std::max(widths[col], text.GetLength());
    }
  for (LONG row = -1; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      CString text, format, cell;
      m_grid.QuickGetText(col, row, &text);
      format.Format("%%%ds ", widths[col]);
      cell.Format(format, text.GetString());
      strText += cell;
    }
    strText += "\r\n";
  }
}
