// The canvas's loading progress on simulation charts (message 4540 from the engine's data
// load), and the file dialogs of chart forms and chart-data files with the folders they
// remember.
#include <algorithm>

#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/canvas_view.h"
#include "stratlab/canvas/chart_property_sheet.h"
#include "legacykit.h"
#include "platform/afxcdlg.h"
#include "platform/winfile.h"
#include "platform/wintime.h"
#include "stratlab/shell/chartview.h"
#include "stratengine/ifsystemchart.h"
#include "widgetlegacy/dialogs.h"
#include "widgetlegacy/common.h"

namespace {
constexpr UINT kLoadingTitle = 60103;
constexpr UINT kChartDataFolder = 60978;
constexpr UINT kOpenDataFilter = 60979;
constexpr UINT kSaveChartDataFilter = 60981;
constexpr UINT kSaveSimulationDataFilter = 60983;
constexpr UINT kChartFormFilter = 60121;
constexpr int kProgressHeight = 25;

// Whole days between two yyyymmdd dates.
long DaysBetween(long from, long to) {
  // Splits 20240315 into 2024, 3 and 15. Counting in day numbers gets month ends right: from
  // 20240228 to 20240301 is 2 days.
  auto days = [](long date) {
    return platform::DaysFromCivil(date / 10000, static_cast<unsigned>(date / 100 % 100), static_cast<unsigned>(date % 100));
  };
  return static_cast<long>(days(to) - days(from));
}

// The folder part of a path, without its last separator; empty without one.
CString FolderOf(const CString& strPath) {
  const int slash = std::max(strPath.ReverseFind('\\'), strPath.ReverseFind('/'));
  // data\forms\a.qcf gives data\forms. A path whose only separator is its first character counts
  // as having no folder.
  return slash > 0 ? strPath.Left(slash) : CString();
}
}  // namespace

// Estimates the full length of the bar for a request, by dates when it has no bar count and
// otherwise by count and period, with 100 added in both cases.
int CCanvas::GetProgressMaximum(const BAR_REQUEST& request) {
  if (request.count <= 0) {
    const long end = request.endDate != 0 ? request.endDate : CChartPropertySheet::Today();
    // From 20240301 to 20240331 this is 30 + 1 + 100 = 131. A start after the end counts as 0 days
    // and gives 101.
    return static_cast<int>(std::max(0L, DaysBetween(request.startDate, end)) + 1 + 100);
  }
  int weight = 1;
  if (request.periodKind == 3) weight = 5;
  if (request.periodKind == 4) weight = 20;
  if (request.periodKind == 5) weight = 240;
  // Ten bars of period kind 4 give 10 * 20 + 100 = 300; kinds without a weight of their own count
  // 1.
  return request.count * weight + 100;
}

// A wParam of 0 ends the loading and removes the window; otherwise lParam is the page that came
// in, and the window is made or updated. Returns 0 when the window cannot be made.
LRESULT CCanvas::OnLoadProgress(WPARAM wParam, LPARAM lParam) {
  if (m_pFrame == nullptr || m_pFrame->GetChartMode() != 1) {
    if (wParam == 0) ReplyMessage(1);
    return 1;
  }
  if (wParam == 0) {
    if (m_pProgressWnd) {
      if (m_pProgressWnd->GetSafeHwnd()) m_pProgressWnd->DestroyWindow();
      delete m_pProgressWnd;
      m_pProgressWnd = nullptr;
    }
    m_rcProgress.SetRectEmpty();
    // Lets a sender waiting in another thread go on before the host is told and the view is
    // repainted.
    ReplyMessage(1);
    // The host hears of the end only when lParam is 0.
    if (lParam == 0)
      if (CIFSystemChart* host = GetHost()) host->TivEndDataRequest();
    if (m_pViewWnd && m_pViewWnd->GetSafeHwnd()) m_pViewWnd->Invalidate(FALSE);
    return 1;
  }
  const auto* page = reinterpret_cast<const BAR_REPLY_HEADER*>(lParam);
  // Without a page the window is still shown if a request mode is set, but the bar is not moved.
  if (page == nullptr && GetReqMode() == 0) return 1;
  const CString format = legacykit::ExtractSubString(kLoadingTitle, 0);
  CString title;
  title.Format(format, static_cast<LPCSTR>(GetLoadingName()));
  title += legacykit::ExtractSubString(kLoadingTitle, 1);

  CCanvasViewWnd* view = GetViewWnd();
  CSize size(0, kProgressHeight);
  if (CDC* dc = GetDC()) {
    CFont* old = m_pCanvasFont ? dc->SelectObject(m_pCanvasFont) : nullptr;
    // Measured in the canvas font with 10 pixels to spare: a title 180 wide gives a window 190
    // wide.
    size.cx = dc->GetTextExtent(title).cx + 10;
    if (old) dc->SelectObject(old);
    ReleaseDC(dc);
  }
  m_rcProgress.SetRect(0, 0, size.cx, kProgressHeight);
  if (m_pProgressWnd == nullptr) {
    if (view == nullptr || view->GetSafeHwnd() == nullptr) return 0;
    m_pProgressWnd = new widgetlegacy::CProgressWnd;
    m_pProgressWnd->SetWndSize(m_rcProgress);
    // When creation fails the pointer goes back to null, so the next page tries again.
    if (!m_pProgressWnd->CreateCtrl(view, title, FALSE)) {
      delete m_pProgressWnd;
      m_pProgressWnd = nullptr;
      return 0;
    }
  } else {
    m_pProgressWnd->SetWindowTextA(title);
  }
  m_pProgressWnd->SetWndSize(m_rcProgress);
  const CRect place = PlaceProgressWnd(size);
  if (m_pProgressWnd->GetSafeHwnd()) {
    CRect inView = place;
    // The place is in canvas coordinates while the window is a child of the view, so it is mapped
    // before use.
    MapWindowPoints(view, &inView);
    m_pProgressWnd->SetWindowPos(&CWnd::wndTop, inView.left, inView.top, inView.Width(), inView.Height(),
                                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
  }
  if (page == nullptr) return 1;

  int maximum = m_pProgressWnd->GetMaxCount();
  // The maximum is worked out while the bar stands at 0 and kept for the pages after that, so the
  // scale does not change under a moving bar.
  if (m_pProgressWnd->GetProgressPos() == 0) {
    maximum = GetProgressMaximum(page->request);
    m_pProgressWnd->SetMaxCount(maximum);
  }
  int current = 0;
  // The field holds a character: '0' marks the last page and fills the bar, whatever was counted
  // so far.
  if (page->morePages == '0') {
    current = maximum;
  } else if (page->request.count > 0 && page->request.periodKind == 1) {
    // Adds up the bars page by page: position 200 and a page of 50 give 250, held at the maximum.
    // A negative count adds nothing.
    current = std::min(maximum, m_pProgressWnd->GetProgressPos() + std::max(0, int{page->count}));
  } else if (page->count > 0 && page->records != nullptr) {
    const long end = page->request.endDate != 0 ? page->request.endDate : CChartPropertySheet::Today();
    // Here the position is the distance in days from the page's first record to the end date, so
    // it grows as the pages reach further back.
    current = static_cast<int>(std::clamp(DaysBetween(page->records[0].date1, end), 0L, static_cast<long>(maximum)));
  }
  m_pProgressWnd->SetCurrentCount(current, maximum);
  return 1;
}

// ---- File dialogs ---------------------------------------------------------------------------

CString CCanvas::GetBasicFormPath(int) {
  CString path;
  if (m_pFrame) m_pFrame->GetFullPathBasicChtForm(path);
  return path;
}

CString CCanvas::GetChartDataFolder() {
  // Backslashes in the part added; the current directory keeps its own separators.
  CString folder = widgetlegacy::LoadKitString(kChartDataFolder);
  folder.Replace('/', '\\');
  return legacykit::GetCurrentDirectoryA() + folder;
}

INT_PTR CCanvas::RunFileDialog(CFileDialog& dialog) { return dialog.DoModal(); }

// The dialogs never change the process's current directory: the settings files are found
// through it.
CString CCanvas::AskChartDataFile(int bSave, int bSimulation) {
  // Set anew at the start of a call, and created if need be, so the dialog opens in the data
  // folder.
  m_strChartDataFolder = GetChartDataFolder();
  ::SHCreateDirectoryEx(nullptr, m_strChartDataFolder, nullptr);
  UINT filter = kOpenDataFilter;
  // Opening uses one filter for both kinds of data; saving has one for each.
  if (bSave) filter = bSimulation ? kSaveSimulationDataFilter : kSaveChartDataFilter;
  const char* extension = bSimulation ? "ssd" : "scd";
  CString proposed;
  if (bSave) proposed.Format("%s.%s", bSimulation ? "Simulation_data" : "ChartForm_data", extension);
  const DWORD flags = OFN_HIDEREADONLY | (bSave ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
  CFileDialog dialog(bSave ? FALSE : TRUE, extension, bSave ? static_cast<LPCSTR>(proposed) : nullptr, flags,
                     widgetlegacy::LoadKitString(filter), this);
  dialog.m_ofn.lpstrInitialDir = m_strChartDataFolder;
  // After Cancel the path is empty and the title of the previous file is kept.
  if (RunFileDialog(dialog) != IDOK) return CString();
  const CString path = dialog.GetPathName();
  if (!FolderOf(path).IsEmpty()) m_strChartDataFolder = FolderOf(path);
  const int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
  CString title = path.Mid(slash + 1);
  // Drops a dot and three letters: Simulation_data.ssd becomes Simulation_data. A name of four
  // characters or fewer stays whole.
  if (title.GetLength() > 4) title = title.Left(title.GetLength() - 4);
  m_strChartDataTitle = title;
  return path;
}

CString CCanvas::AskChartFormFile(int bSave) {
  // The folder of the basic form is only the starting point; afterwards the folder of the last
  // file chosen is used.
  if (m_strChartFormFolder.IsEmpty()) m_strChartFormFolder = FolderOf(GetBasicFormPath(0));
  if (!m_strChartFormFolder.IsEmpty()) ::SHCreateDirectoryEx(nullptr, m_strChartFormFolder, nullptr);
  CString proposed;
  if (bSave) proposed.Format("%s.%s", "ChartForm", "qcf");
  const DWORD flags = OFN_HIDEREADONLY | (bSave ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
  CFileDialog dialog(bSave ? FALSE : TRUE, "qcf", bSave ? static_cast<LPCSTR>(proposed) : nullptr, flags,
                     widgetlegacy::LoadKitString(kChartFormFilter), this);
  // Filter indexes start at 1, so this preselects the second entry.
  dialog.m_ofn.nFilterIndex = 2;
  dialog.m_ofn.lpstrInitialDir = m_strChartFormFolder;
  if (RunFileDialog(dialog) != IDOK) return CString();
  const CString path = dialog.GetPathName();
  if (!FolderOf(path).IsEmpty()) m_strChartFormFolder = FolderOf(path);
  return path;
}

// Gives the first request that has been sent, in list order. If none is in that state it falls
// back to the last entry, whatever its state, so a result does not prove that a request is
// waiting. An empty list gives null.
CHART_REQUEST* CCanvas::FindWaitingReference() {
  if (m_RefRequests.IsEmpty()) return nullptr;
  for (INT_PTR i = 0; i < m_RefRequests.GetSize(); ++i) {
    auto* request = static_cast<CHART_REQUEST*>(m_RefRequests[i]);
    if (request && request->state == CHART_REQUEST_SENT) return request;
  }
  return static_cast<CHART_REQUEST*>(m_RefRequests[m_RefRequests.GetSize() - 1]);
}
