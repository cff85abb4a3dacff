// The back-test report windows of the process: at most one of each kind is open, each opened
// by its command or for a host, and told when a canvas's strategy changes.
#include <algorithm>

#include "legacykit.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/canvas_view.h"
#include "stratlab/reports/dataviewwnd.h"
#include "stratlab/reports/optimizedsimulationreport.h"
#include "stratlab/reports/systemperformancewnd.h"
#include "stratlab/reports/systemportfolioreportwnd.h"
#include "stratlab/shell/chartview.h"

namespace {

enum : int { kReportDataView = 0, kReportPerformance = 1, kReportOptimisation = 2, kReportPortfolio = 3 };

// The process-wide windows; each clears its own pointer when it is destroyed.
CDataViewWnd* g_pDataView = nullptr;
CSystemPerformanceWnd* g_pPerformance = nullptr;
COptimizedSimulationReport* g_pOptimisation = nullptr;
CSystemPortfolioReportWnd* g_pPortfolio = nullptr;

// The window knows the pointer before it exists: a creation that fails destroys the window,
// which clears the pointer; a window that never came to exist is deleted here.
template <class Window>
CPopUpViewWnd* MakeReport(Window*& pointer) {
  pointer = new Window;
  Window* window = pointer;
  if (!window->CreatePopUpWnd(&pointer)) {
    if (pointer) {
      delete pointer;
      pointer = nullptr;
    }
    return nullptr;
  }
  return window;
}

// The terminal's work area in screen coordinates: its MDI client, else its client area
// (below the caption and the menu bar); empty without a main frame.
CRect MainWorkArea() {
  HWND main = legacykit::TIV_AFX_DATA::GetData().hMainFrame;
  CRect area(0, 0, 0, 0);
  if (main == nullptr || !::IsWindow(main) || !::IsWindowVisible(main) || ::IsIconic(main)) return area;
  HWND client = ::FindWindowEx(main, nullptr, "MDIClient", nullptr);
  if (client == nullptr || !::IsWindowVisible(client)) client = main;
  ::GetClientRect(client, &area);
  ::MapWindowPoints(client, nullptr, reinterpret_cast<LPPOINT>(&area), 2);
  return area;
}

// A first opening: centred over the chart that asked (over the work area when none did),
// then moved inside the work area so that the caption never lies over the menu bar.
void PlaceReport(CWnd* window, CWnd* pOwner) {
  CRect rect;
  window->GetWindowRect(&rect);
  const CRect area = MainWorkArea();
  CRect over = area;
  if (pOwner && pOwner->GetSafeHwnd() && pOwner->IsWindowVisible()) pOwner->GetWindowRect(&over);
  if (over.IsRectEmpty()) return;
  CPoint at(over.CenterPoint().x - rect.Width() / 2, over.CenterPoint().y - rect.Height() / 2);
  if (!area.IsRectEmpty()) {
    at.x = std::max(area.left, std::min(at.x, area.right - rect.Width()));
    at.y = std::max(area.top, std::min(at.y, area.bottom - rect.Height()));
  }
  window->SetWindowPos(nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

CWnd* CStratlabChart::GetReportWindow(int nKind) {
  switch (nKind) {
    case kReportDataView: return g_pDataView;
    case kReportPerformance: return g_pPerformance;
    case kReportOptimisation: return g_pOptimisation;
    case kReportPortfolio: return g_pPortfolio;
    default: return nullptr;
  }
}

int CStratlabChart::OpenReportWindow(int nKind, CWnd* pOwner, LPCSTR lpszTitlePrefix) {
  if (CWnd* open = GetReportWindow(nKind)) {
    if (open->GetSafeHwnd()) open->SetActiveWindow();
    return 0;
  }
  CPopUpViewWnd* window = nullptr;
  switch (nKind) {
    case kReportDataView: window = MakeReport(g_pDataView); break;
    case kReportPerformance: window = MakeReport(g_pPerformance); break;
    case kReportOptimisation: window = MakeReport(g_pOptimisation); break;
    case kReportPortfolio: window = MakeReport(g_pPortfolio); break;
    default: return 0;
  }
  if (window == nullptr) return 0;
  if (!window->RestoreWindowPos()) PlaceReport(window, pOwner);
  window->ShowWindow(SW_SHOW);
  if (lpszTitlePrefix && *lpszTitlePrefix) {
    CString title;
    window->GetWindowText(title);
    window->SetWindowText(CString(lpszTitlePrefix) + title);
  }
  return 1;
}

void CStratlabChart::OnReportCommand(UINT nID) {
  int kind = kReportDataView;
  if (nID == 8108 || nID == 8251) kind = kReportPerformance;
  else if (nID == 8252) kind = kReportOptimisation;
  else if (nID == 8253) kind = kReportPortfolio;
  if (OpenReportWindow(kind, this, nullptr) && kind != kReportDataView) {
    // The container's caption prefix of report kinds 0 to 2.
    CWnd* window = GetReportWindow(kind);
    CString prefix, title;
    if (m_pHost) m_pHost->TivGetReportTitle(kind - 1, prefix);
    window->GetWindowText(title);
    window->SetWindowText(prefix + title);
  }
  CCanvas* canvas = GetActiveCanvas();
  if (canvas == nullptr) return;
  if (kind == kReportPerformance && g_pPerformance) g_pPerformance->SetSystemData(canvas, 9);
  else if (kind == kReportOptimisation && g_pOptimisation) g_pOptimisation->SetSystemData(canvas, 9);
  else if (kind == kReportDataView && g_pDataView) canvas->BuildSeriesInfoText();
}

void CStratlabChart::NotifyReportWindows(CCanvas* pCanvas, int nFlags) {
  if (g_pPerformance) g_pPerformance->SetSystemData(pCanvas, nFlags);
  if (!(nFlags & 0x4a)) return;
  if (g_pOptimisation) {
    g_pOptimisation->SetSystemData(pCanvas, nFlags);
  } else if (nFlags & 0x40) {
    CWnd* owner = pCanvas && pCanvas->GetFrame() ? static_cast<CWnd*>(pCanvas->GetFrame()) : nullptr;
    if (OpenReportWindow(kReportOptimisation, owner, nullptr) && g_pOptimisation && pCanvas)
      g_pOptimisation->SetSystemData(pCanvas, 9);
  }
}
