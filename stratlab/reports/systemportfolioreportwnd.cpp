// The portfolio report pop-up.
#include "stratlab/reports/systemportfolioreportwnd.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "legacykit.h"
#include "platform/afxdlgs.h"
#include "platform/atomicfile.h"
#include "platform/detail/paths.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/graphs/savedreport.h"
#include "stratlab/graphs/simoptfileman.h"
#include "stratlab/graphs/systemperformancedlg.h"
#include "stratlab/graphs/systemportfoliolistdlg.h"
#include "stratlab/objects/stock.h"
#include "stratlab/objects/system.h"
#include "stratlab/reports/printtext.h"
#include "stratlab/reports/systemportfoliographview.h"
#include "stratlab/reports/systemportfolioreportview.h"
#include "stratlab/reports/systemportfoliostrategyview.h"
#include "stratlab/reports/systemportfoliotermview.h"
#include "stratlab/shell/chartview.h"

namespace {

constexpr UINT kCaptionsString = 62449;
constexpr UINT kUnitsString = 61154;
constexpr UINT kCannotOpenString = 62486;
constexpr UINT kEntryGoneString = 62707;
constexpr UINT kFaceString = 60230;
constexpr UINT kNoDataString = 62792;  // "no strategy chosen: choose the strategies to combine"
constexpr UINT kSaveBitmap = 9159, kPrintBitmap = 598, kRefreshBitmap = 848;
constexpr int kCaptionSelect = 5, kCaptionYuan = 8;

CString SystemMoney() { return legacykit::ConvertStringTable(legacykit::LoadResString(kUnitsString), 1); }

}  // namespace

BEGIN_MESSAGE_MAP(CSystemPortfolioReportWnd, CPopUpViewWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_GETMINMAXINFO()
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &CSystemPortfolioReportWnd::OnIdleUpdateCmdUI)
  ON_BN_CLICKED(kSelectId, &CSystemPortfolioReportWnd::OnSelectStrategies)
  ON_BN_CLICKED(kSaveId, &CSystemPortfolioReportWnd::OnExportText)
  ON_BN_CLICKED(kPrintId, &CSystemPortfolioReportWnd::OnPrint)
  ON_BN_CLICKED(kYuanId, &CSystemPortfolioReportWnd::OnYuanUnit)
  ON_BN_CLICKED(kRefreshId, &CSystemPortfolioReportWnd::OnRefreshFromCharts)
END_MESSAGE_MAP()

CSystemPortfolioReportWnd::CSystemPortfolioReportWnd() {
  m_bUpdateMainFrame = FALSE;
  m_strCaptions = legacykit::LoadResString(kCaptionsString);
  m_strUnit = SystemMoney();
  m_brush.CreateSolidBrush(XT_AUX_DATA::GetData().clr3DFace);
  m_pViewClasses[kPageReport] = RUNTIME_CLASS(CSystemPortfolioReportView);
  m_pViewClasses[kPageStrategy] = RUNTIME_CLASS(CSystemPortfolioStrategyView);
  m_pViewClasses[kPageTerm] = RUNTIME_CLASS(CSystemPortfolioTermView);
  m_pViewClasses[kPageGraph] = RUNTIME_CLASS(CSystemPortfolioGraphView);
}

CSystemPortfolioReportWnd::~CSystemPortfolioReportWnd() {
  m_periods.Free();
  FreeEntries();
}

BOOL CSystemPortfolioReportWnd::CreatePopUpWnd(CSystemPortfolioReportWnd** ppSelf) {
  return CreatePopUp(reinterpret_cast<void**>(ppSelf), m_strCaptions, CRect(0, 0, 600, 400));
}

CString CSystemPortfolioReportWnd::GetOwnTitle() const { return GetCaption(0); }

CString CSystemPortfolioReportWnd::GetCaption(int nItem) const {
  return legacykit::ConvertStringTable(m_strCaptions, nItem);
}

void CSystemPortfolioReportWnd::PostNcDestroy() {
  // The base clears the opener's pointer, then deletes the window.
  CPopUpViewWnd::PostNcDestroy();
}

int CSystemPortfolioReportWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CPopUpViewWnd::OnCreate(lpCreateStruct) == -1) return -1;
  SetWindowText(GetCaption(0));
  return 0;
}

BOOL CSystemPortfolioReportWnd::CreateChildControls() {
  const CRect none(0, 0, 0, 0);
  const DWORD button = WS_CHILD | WS_VISIBLE | BS_CENTER;
  if (!m_btnSelect.Create(GetCaption(kCaptionSelect), button, none, this, kSelectId) ||
      !m_btnSave.Create("", button, none, this, kSaveId) || !m_btnPrint.Create("", button, none, this, kPrintId) ||
      !m_btnRefresh.Create("", button, none, this, kRefreshId))
    return FALSE;
  if (!m_chkYuan.Create(GetCaption(kCaptionYuan), WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, none, this, kYuanId))
    return FALSE;
  if (!m_stNoData.Create(legacykit::LoadResString(kNoDataString), WS_CHILD | SS_CENTERIMAGE, none, this, kNoDataId))
    return FALSE;
  if (CFont* font = legacykit::TIV_AFX_DATA::GetData().GetStandardFont()) {
    m_btnSelect.SetFont(font);
    m_chkYuan.SetFont(font);
    m_stNoData.SetFont(font);
  }
  const struct {
    widgetlegacy::CXTRollOverButton* button;
    UINT bitmap;
    int size;
  } pictures[] = {{&m_btnSave, kSaveBitmap, 15}, {&m_btnPrint, kPrintBitmap, 15}, {&m_btnRefresh, kRefreshBitmap, 16}};
  for (const auto& p : pictures) {
    p.button->SetBitmaps(p.bitmap, p.size, p.size);
    p.button->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  }
  m_chkYuan.ShowWindow(SW_HIDE);
  if (!CreateReportTab(m_tab)) return FALSE;
  for (int page = 0; page < kPages; ++page)
    m_tab.AddView(GetCaption(page + 1), m_pViewClasses[page], nullptr, nullptr, page, page);
  for (int i = 0; i < m_tab.GetViewCount(); ++i)
    if (CWnd* view = m_tab.GetView(i)) view->SendMessage(WM_INITIALUPDATE);
  m_tab.SetActiveView(kPageReport);
  Layout();
  Recalculate();
  return TRUE;
}

CWnd* CSystemPortfolioReportWnd::GetPage(int nPage) {
  CWnd* page = m_tab.GetSafeHwnd() ? m_tab.GetView(nPage) : nullptr;
  return page && ::IsWindow(page->GetSafeHwnd()) ? page : nullptr;
}

void CSystemPortfolioReportWnd::Layout() {
  if (GetSafeHwnd() == nullptr) return;
  GetClientRect(&m_rectClient);
  if (m_tab.GetSafeHwnd())
    m_tab.MoveWindow(0, 30, m_rectClient.Width(), std::max(0, static_cast<int>(m_rectClient.Height()) - 30));
  CClientDC dc(this);
  CFont* font = legacykit::TIV_AFX_DATA::GetData().GetStandardFont();
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  int x = 5;
  if (m_btnSelect.GetSafeHwnd()) {
    const int width = dc.GetTextExtent(GetCaption(kCaptionSelect)).cx;
    m_btnSelect.MoveWindow(5, 5, width, 20);
    x = width + 10;
  }
  if (m_chkYuan.GetSafeHwnd()) m_chkYuan.MoveWindow(x, 5, dc.GetTextExtent(GetCaption(kCaptionYuan)).cx, 20);
  if (m_stNoData.GetSafeHwnd()) {
    CString text;
    m_stNoData.GetWindowText(text);
    m_stNoData.MoveWindow(x, 5, dc.GetTextExtent(text).cx, 20);
  }
  if (old) dc.SelectObject(old);
  const int right = m_rectClient.right;
  if (m_btnPrint.GetSafeHwnd()) m_btnPrint.MoveWindow(right - 20, 5, 20, 20);
  if (m_btnSave.GetSafeHwnd()) m_btnSave.MoveWindow(right - 40, 5, 20, 20);
  if (m_btnRefresh.GetSafeHwnd()) m_btnRefresh.MoveWindow(right - 60, 5, 20, 20);
}

void CSystemPortfolioReportWnd::OnSize(UINT nType, int cx, int cy) {
  CPopUpViewWnd::OnSize(nType, cx, cy);
  if (cx != 0 || cy != 0) Layout();
}

void CSystemPortfolioReportWnd::OnPaint() {
  CPaintDC dc(this);
  dc.FillRect(m_rectClient, &m_brush);
}

void CSystemPortfolioReportWnd::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
  lpMMI->ptMinTrackSize.x = 640;
  lpMMI->ptMinTrackSize.y = 480;
  CPopUpViewWnd::OnGetMinMaxInfo(lpMMI);
}

void CSystemPortfolioReportWnd::OnDestroy() {
  m_periods.Free();
  FreeEntries();
  if (m_tab.GetSafeHwnd()) m_tab.DeleteAllViews();
  m_brush.DeleteObject();
  CPopUpViewWnd::OnDestroy();
}

LRESULT CSystemPortfolioReportWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam) {
  if (CWnd* graph = GetPage(kPageGraph)) graph->SendMessage(WM_IDLEUPDATECMDUI, wParam, lParam);
  return 0;
}

// ---- Entries and the combination ---------------------------------------------------------

SavedReport* CSystemPortfolioReportWnd::GetEntry(int nEntry) const {
  return nEntry >= 0 && nEntry < m_entries.GetSize() ? static_cast<SavedReport*>(m_entries.GetAt(nEntry)) : nullptr;
}

void CSystemPortfolioReportWnd::FreeEntries() {
  for (INT_PTR i = 0; i < m_entries.GetSize(); ++i) delete static_cast<SavedReport*>(m_entries.GetAt(i));
  m_entries.RemoveAll();
}

int CSystemPortfolioReportWnd::IsConvertToYuan() const { return m_bYuan && m_bYuanBoxShown ? 1 : m_bMixed; }

void CSystemPortfolioReportWnd::DeriveUnit() {
  const CString money = SystemMoney();
  m_bMixed = 0;
  m_strUnit.Empty();
  bool foreignExchange = false;
  for (INT_PTR i = 0; i < m_entries.GetSize(); ++i) {
    const SavedReport* entry = GetEntry(static_cast<int>(i));
    if (entry->BasicData.MarketKind == '9') foreignExchange = true;
    if (i == 0) {
      m_strUnit = entry->BasicData.MoneyName;
    } else if (!m_bMixed && entry->BasicData.MoneyName != m_strUnit) {
      m_bMixed = 1;
      m_strUnit = money;
    }
  }
  m_bYuanBoxShown = !foreignExchange && m_strUnit.CompareNoCase(money) != 0;
  if (m_chkYuan.GetSafeHwnd()) {
    m_chkYuan.ShowWindow(m_bYuanBoxShown ? SW_SHOW : SW_HIDE);
    Layout();
  }
}

void CSystemPortfolioReportWnd::SetReportList(CPtrArray* pEntries) {
  m_periods.Free();
  FreeEntries();
  if (m_chkYuan.GetSafeHwnd()) m_chkYuan.SetCheck(BST_UNCHECKED);
  m_bYuan = 0;
  m_bPipUnit = 0;
  if (pEntries)
    for (INT_PTR i = 0; i < pEntries->GetSize(); ++i)
      if (pEntries->GetAt(i)) m_entries.Add(pEntries->GetAt(i));
  DeriveUnit();
}

void CSystemPortfolioReportWnd::Recalculate() {
  m_periods.Free();
  m_dMaxDrawDown = m_periods.Combine(m_entries, m_bPipUnit, IsConvertToYuan());
  for (int page = 0; page < kPages; ++page)
    if (auto* view = dynamic_cast<CSystemPortfolioPageView*>(GetPage(page))) view->RefreshView();
  if (m_stNoData.GetSafeHwnd()) m_stNoData.ShowWindow(m_entries.GetSize() == 0 ? SW_SHOW : SW_HIDE);
}

void CSystemPortfolioReportWnd::CollectPortfolioCanvases(CPtrArray& canvases) {
  CPtrArray& frames = CStratlabChart::GetFrameList();
  for (INT_PTR f = 0; f < frames.GetSize(); ++f) {
    auto* frame = static_cast<CStratlabChart*>(frames.GetAt(f));
    if (frame == nullptr || !::IsWindow(frame->GetSafeHwnd())) continue;
    CObList* list = frame->GetCanvasList();
    for (POSITION pos = list->GetHeadPosition(); pos;) {
      auto* canvas = dynamic_cast<CCanvas*>(list->GetNext(pos));
      CStock* stock = canvas ? canvas->GetMainStock() : nullptr;
      CSystem* system = stock ? stock->GetSystemChart() : nullptr;
      if (system && system->GetExecuteLang()) canvases.Add(canvas);
    }
  }
}

INT_PTR CSystemPortfolioReportWnd::RunListDialog(CSystemPortfolioListDlg& dialog) { return dialog.DoModal(); }

void CSystemPortfolioReportWnd::OnSelectStrategies() {
  CSystemPortfolioListDlg dialog(this);
  CollectPortfolioCanvases(dialog.m_arrCanvases);
  CPtrArray saved;
  CSimOptFileMan files;
  files.ListSavedReports(&saved);
  dialog.m_pSavedReports = &saved;
  RunListDialog(dialog);
  for (INT_PTR i = 0; i < saved.GetSize(); ++i) delete static_cast<SavedReportEntry*>(saved.GetAt(i));
  saved.RemoveAll();
  if (CWnd* main = AfxGetMainWnd()) main->SetActiveWindow();
}

void CSystemPortfolioReportWnd::OnYuanUnit() {
  m_bYuan = m_chkYuan.GetCheck() == BST_CHECKED ? 1 : 0;
  OnRefreshFromCharts();
}

void CSystemPortfolioReportWnd::OnRefreshFromCharts() {
  if (m_entries.GetSize() == 0) return;
  CPtrArray canvases;
  CollectPortfolioCanvases(canvases);
  // Rebuilt copies replace the entries only when every chart entry could be rebuilt.
  std::vector<std::unique_ptr<SavedReport>> rebuilt(m_entries.GetSize());
  for (INT_PTR i = 0; i < m_entries.GetSize(); ++i) {
    const SavedReport* entry = GetEntry(static_cast<int>(i));
    if (entry->nMajor != -1 || entry->nMinor != -1) continue;
    bool open = false;
    for (INT_PTR c = 0; c < canvases.GetSize() && !open; ++c) open = canvases.GetAt(c) == entry->pCanvas;
    auto fresh = std::make_unique<SavedReport>();
    fresh->nUser = entry->nUser;
    fresh->nMajor = fresh->nMinor = -1;
    fresh->pCanvas = entry->pCanvas;
    if (!open || !BuildSimBasicData(fresh.get())) {
      ShowMessage(legacykit::LoadResString(kEntryGoneString));
      return;
    }
    rebuilt[i] = std::move(fresh);
  }
  for (INT_PTR i = 0; i < m_entries.GetSize(); ++i)
    if (rebuilt[i]) GetEntry(static_cast<int>(i))->Swap(*rebuilt[i]);
  DeriveUnit();
  Recalculate();
}

void CSystemPortfolioReportWnd::ShowMessage(const CString& strText) {
  legacykit::ScreenMsgBox(5, 0, this, MB_OK | MB_ICONSTOP, strText);
}

// ---- Export and printing -----------------------------------------------------------------

CString CSystemPortfolioReportWnd::GetActivePageText() {
  CString text;
  const int page = m_tab.GetSafeHwnd() ? m_tab.GetActiveIndex() : -1;
  if (page == kPageGraph) return text;
  if (auto* view = dynamic_cast<CSystemPortfolioPageView*>(GetPage(page))) view->GetReportText(text);
  return text;
}

CString CSystemPortfolioReportWnd::AskExportPath() {
  const CString current = legacykit::GetCurrentDirectoryA();
  CFileDialog dialog(FALSE, "txt", "CompositionAnalysis.txt", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     "Text File(*.txt)|*.txt||", this);
  CString folder;
  folder.Format("%s\\Data\\", current.GetString());
  legacykit::ConvertSlashToBackSlash(folder);
  dialog.m_ofn.lpstrInitialDir = folder;
  const INT_PTR answer = dialog.DoModal();
  ::SetCurrentDirectoryA(current);
  return answer == IDOK ? dialog.GetPathName() : CString();
}

BOOL CSystemPortfolioReportWnd::WriteExportText(const CString& strPath, const CString& strCaption,
                                                const CString& strBody, CString* pError) {
  CString text;
  text.Format("\r\n%s\r\n\r\n%s", strCaption.GetString(), strBody.GetString());
  const std::string path = platform::ResolvePath(strPath.GetString());
  if (platform::WriteFileAtomically(path, std::string_view(text.GetString(), static_cast<size_t>(text.GetLength()))))
    return TRUE;
  if (pError) pError->Format("%s: %s", strPath.GetString(), std::strerror(errno));
  return FALSE;
}

void CSystemPortfolioReportWnd::OnExportText() {
  const CString path = AskExportPath();
  if (path.IsEmpty()) return;
  BeginWaitCursor();
  CString error;
  const BOOL written = WriteExportText(path, GetCaption(0), GetActivePageText(), &error);
  EndWaitCursor();
  if (!written) ShowMessage(error);
}

BOOL CSystemPortfolioReportWnd::PrintReportText(const CString& strText, LPCSTR lpszDocName, LPCSTR lpszHeading) {
  CPrintText printer;
  const CString face = legacykit::LoadResString(kFaceString);
  lstrcpynA(printer.m_szTitleFace, face, sizeof printer.m_szTitleFace);
  lstrcpynA(printer.m_szFooterFace, face, sizeof printer.m_szFooterFace);
  printer.m_nTitleSize = 10;
  printer.m_nFooterSize = 12;
  printer.SetText(strText);
  return printer.Print(this, lpszDocName, lpszHeading, 0, 1);
}

void CSystemPortfolioReportWnd::OnPrint() {
  const int page = m_tab.GetSafeHwnd() ? m_tab.GetActiveIndex() : -1;
  if (page < 0) return;
  if (page == kPageGraph) {
    if (auto* graph = dynamic_cast<CSystemPortfolioGraphView*>(GetPage(kPageGraph))) graph->PrintPage();
    return;
  }
  PrintReportText(GetActivePageText(), GetCaption(0), GetCaption(page + 1));
}

// ---- One entry's report ------------------------------------------------------------------

void CSystemPortfolioReportWnd::ShowEntryReport(int nEntry) {
  SavedReport* entry = GetEntry(nEntry);
  if (entry == nullptr) return;
  if (entry->nMajor == 1) {
    ShowMessage(legacykit::LoadResString(kCannotOpenString));
    return;
  }
  RunEntryReport(*entry);
}

void CSystemPortfolioReportWnd::RunEntryReport(SavedReport& entry) {
  CSystemPerformanceDlg dialog(nullptr);
  dialog.SetSavedReport(entry);
  dialog.DoModal();
}
