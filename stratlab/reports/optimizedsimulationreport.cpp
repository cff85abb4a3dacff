// The optimisation report pop-up.
#include "stratlab/reports/optimizedsimulationreport.h"

#include <algorithm>
#include <cstring>

#include "legacykit.h"
#include "platform/afxdlgs.h"
#include "platform/afxfile.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/chart_property.h"
#include "stratlab/graphs/optimizedgridcolumnsetdlg.h"
#include "stratlab/objects/stock.h"
#include "stratlab/objects/system.h"
#include "stratlab/reports/optimizedgraphview.h"
#include "stratlab/reports/optimizedreportgrid.h"
#include "stratlab/reports/optimizedreportview.h"
#include "stratlab/reports/printtext.h"
#include "stratlab/shell/chartview.h"

namespace {

constexpr UINT kCaptionsString = 62450;
constexpr UINT kModesString = 62460;
constexpr UINT kPipString = 62749;
constexpr UINT kNoDataString = 62791;  // "no optimisation results: run one from a chart"
constexpr UINT kFaceString = 60230;
constexpr UINT kColumnsBitmap = 9209, kSaveBitmap = 9159, kPrintBitmap = 598;
constexpr int kUsagePipMarket = 9;
constexpr LPARAM kShowAll = 0x80, kShowBatches = 0x100, kFirstDelivery = 0x02, kPageChanged = 0x200;

int DateOf(int64_t stamp) { return static_cast<int>(stamp / 10000000000LL); }

}  // namespace

BEGIN_MESSAGE_MAP(COptimizedSimulationReport, CPopUpViewWnd)
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &COptimizedSimulationReport::OnIdleUpdateCmdUI)
  ON_MESSAGE(WM_TIVCOLORTAB_SELCHANGE, &COptimizedSimulationReport::OnTabChanged)
  ON_BN_CLICKED(kColumnsId, &COptimizedSimulationReport::OnColumns)
  ON_BN_CLICKED(kSaveId, &COptimizedSimulationReport::OnSave)
  ON_BN_CLICKED(kPrintId, &COptimizedSimulationReport::OnPrint)
  ON_BN_CLICKED(kAllId, &COptimizedSimulationReport::OnModeAll)
  ON_BN_CLICKED(kBatchId, &COptimizedSimulationReport::OnModeBatch)
  ON_BN_CLICKED(kPipId, &COptimizedSimulationReport::OnPip)
END_MESSAGE_MAP()

COptimizedSimulationReport::COptimizedSimulationReport() {
  m_bUpdateMainFrame = TRUE;
  m_strCaptions = legacykit::LoadResString(kCaptionsString);
}

COptimizedSimulationReport::~COptimizedSimulationReport() { ReleaseResults(); }

BOOL COptimizedSimulationReport::CreatePopUpWnd(COptimizedSimulationReport** ppSelf) {
  return CreatePopUp(reinterpret_cast<void**>(ppSelf), m_strCaptions, CRect(0, 0, 600, 400));
}

CString COptimizedSimulationReport::GetOwnTitle() const { return legacykit::ConvertStringTable(m_strCaptions, 0); }

CWnd* COptimizedSimulationReport::GetPage(int nPage) {
  CWnd* page = m_tab.GetSafeHwnd() ? m_tab.GetView(nPage) : nullptr;
  return page && ::IsWindow(page->GetSafeHwnd()) ? page : nullptr;
}

BOOL COptimizedSimulationReport::CreateChildControls() {
  m_strTitle = legacykit::ConvertStringTable(m_strCaptions, 0);
  SetWindowText(m_strTitle);
  CFont* font = legacykit::TIV_AFX_DATA::GetData().GetStandardFont();
  const CRect none(0, 0, 0, 0);
  const DWORD button = WS_CHILD | WS_VISIBLE | BS_CENTER;
  if (!m_btnColumns.Create("", button, none, this, kColumnsId) || !m_btnSave.Create("", button, none, this, kSaveId) ||
      !m_btnPrint.Create("", button, none, this, kPrintId))
    return FALSE;
  if (!m_label.Create("", WS_CHILD | WS_VISIBLE | WS_BORDER | SS_CENTERIMAGE | SS_CENTER, none, this, kLabelId))
    return FALSE;
  const CString modes = legacykit::LoadResString(kModesString);
  if (!m_radioAll.Create(legacykit::ConvertStringTable(modes, 0), WS_CHILD | WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON,
                         none, this, kAllId) ||
      !m_radioBatch.Create(legacykit::ConvertStringTable(modes, 1), WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, none,
                           this, kBatchId))
    return FALSE;
  if (!m_chkPip.Create(legacykit::LoadResString(kPipString), WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX | BS_LEFT | BS_VCENTER,
                       none, this, kPipId))
    return FALSE;
  if (legacykit::TIV_AFX_DATA::GetData().nLibraryUsage != kUsagePipMarket) m_chkPip.ShowWindow(SW_HIDE);
  if (font) {
    for (CWnd* control : {static_cast<CWnd*>(&m_label), static_cast<CWnd*>(&m_radioAll),
                          static_cast<CWnd*>(&m_radioBatch), static_cast<CWnd*>(&m_chkPip)})
      control->SetFont(font);
  }
  const struct {
    widgetlegacy::CXTRollOverButton* button;
    UINT bitmap;
  } pictures[] = {{&m_btnSave, kSaveBitmap}, {&m_btnPrint, kPrintBitmap}, {&m_btnColumns, kColumnsBitmap}};
  for (const auto& p : pictures) {
    p.button->SetBitmaps(p.bitmap, 15, 15);
    p.button->SetImageOffset(0);
    p.button->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  }
  m_radioAll.SetCheck(BST_CHECKED);
  m_radioBatch.SetCheck(BST_UNCHECKED);
  m_radioAll.ShowWindow(SW_HIDE);
  m_radioBatch.ShowWindow(SW_HIDE);

  if (!m_tab.Create(WS_CHILD | WS_VISIBLE, none, this, kTabId)) return FALSE;
  m_tab.ModifyStyle(0, TCS_BOTTOM);
  if (font) m_tab.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()), TRUE);
  m_tab.SetPadding(CSize(6, 2));
  m_tab.ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
  m_tab.AddView(legacykit::ConvertStringTable(m_strCaptions, 1), RUNTIME_CLASS(COptimizedReportView), nullptr, nullptr,
                kPageResults, kPageResults);
  m_tab.AddView(legacykit::ConvertStringTable(m_strCaptions, 2), RUNTIME_CLASS(COptimizedGraphView), nullptr, nullptr,
                kPageGraphs, kPageGraphs);
  for (int i = 0; i < m_tab.GetViewCount(); ++i)
    if (CWnd* view = m_tab.GetView(i)) view->SendMessage(WM_INITIALUPDATE);
  m_tab.SetActiveView(kPageResults);
  Layout();
  return TRUE;
}

void COptimizedSimulationReport::Layout() {
  if (GetSafeHwnd() == nullptr) return;
  GetClientRect(&m_rectClient);
  if (m_tab.GetSafeHwnd())
    m_tab.MoveWindow(0, 30, m_rectClient.Width(), std::max(0, static_cast<int>(m_rectClient.Height()) - 30));
  CClientDC dc(this);
  int x = 5;
  if (m_label.GetSafeHwnd()) {
    // Without results the label says so.
    const CString shown = m_strLabel.IsEmpty() ? legacykit::LoadResString(kNoDataString) : m_strLabel;
    const int width = dc.GetTextExtent(shown).cx;
    m_label.MoveWindow(5, 5, width, 20);
    m_label.SetWindowText(shown);
    m_label.Invalidate();
    x = width + 10;
  }
  for (CButton* radio : {&m_radioAll, &m_radioBatch}) {
    if (radio->GetSafeHwnd() == nullptr || !(radio->GetStyle() & WS_VISIBLE)) continue;
    CString text;
    radio->GetWindowText(text);
    const int width = dc.GetTextExtent(text).cx;
    radio->MoveWindow(x, 5, width + 10, 20);
    x += width + 15;
  }
  if (m_chkPip.GetSafeHwnd()) {
    CString text;
    m_chkPip.GetWindowText(text);
    m_chkPip.MoveWindow(x, 5, dc.GetTextExtent(text).cx + 15, 20);
  }
  const int right = m_rectClient.Width();
  if (m_btnPrint.GetSafeHwnd()) m_btnPrint.MoveWindow(right - 20, 5, 20, 20);
  if (m_btnSave.GetSafeHwnd()) m_btnSave.MoveWindow(right - 40, 5, 20, 20);
  if (m_btnColumns.GetSafeHwnd()) m_btnColumns.MoveWindow(right - 60, 5, 20, 20);
}

void COptimizedSimulationReport::OnSize(UINT nType, int cx, int cy) {
  CPopUpViewWnd::OnSize(nType, cx, cy);
  Layout();
}

void COptimizedSimulationReport::OnPaint() {
  CPaintDC dc(this);
  dc.FillSolidRect(m_rectClient, legacykit::TIV_AFX_DATA::GetData().clrScreenBack);
}

void COptimizedSimulationReport::OnDestroy() {
  ReleaseResults();
  if (m_tab.GetSafeHwnd()) m_tab.DeleteAllViews();
  CPopUpViewWnd::OnDestroy();
}

void COptimizedSimulationReport::ReleaseResults() {
  m_pCanvas = nullptr;
  delete m_pHeader;
  m_pHeader = nullptr;
  CSimOptFileMan::FreeOptimizeRows(m_arrRows);
}

int COptimizedSimulationReport::CountBarDays(const CCanvas* pCanvas, int nPrevious) {
  CStock* stock = pCanvas ? pCanvas->GetMainStock() : nullptr;
  CDataObjectArray* bars = stock ? stock->GetStockDynamicList() : nullptr;
  if (bars == nullptr || bars->GetSize() <= 1) return nPrevious;
  LONG first = 0, last = 0;
  ULONG time = 0;
  legacykit::SeparateDateTime(first, time, bars->GetAt(0).secondKey);
  legacykit::SeparateDateTime(last, time, bars->GetAt(bars->GetSize() - 1).secondKey);
  return CountReportDays(static_cast<int>(first), static_cast<int>(last));
}

int COptimizedSimulationReport::SetSystemData(CCanvas* pCanvas, int nFlags) {
  if (nFlags & 0x30) return 0;
  if ((nFlags & 0xC00) && m_pCanvas != nullptr) {
    const HWND given = pCanvas ? pCanvas->GetSafeHwnd() : nullptr;
    if (given != m_pCanvas->GetSafeHwnd()) return 0;
  }
  ReleaseResults();
  m_strLabel.Empty();
  CStock* stock = pCanvas ? pCanvas->GetMainStock() : nullptr;
  if (pCanvas && (nFlags & 0x03) && stock) {
    m_pCanvas = pCanvas;
    CStratlabChart* frame = pCanvas->GetFrame();
    CSystem* system = stock->GetSystemChart();
    if (frame == nullptr || frame->GetChartMode() != 1) {
      m_radioAll.ShowWindow(SW_HIDE);
      m_radioBatch.ShowWindow(SW_HIDE);
    } else {
      m_nDays = CountBarDays(pCanvas, m_nDays);
      if (system == nullptr) {
        m_radioAll.ShowWindow(SW_HIDE);
        m_radioBatch.ShowWindow(SW_HIDE);
      } else {
        const CHART_PROPERTY property = stock->GetChartProperty();
        CString item(property.code.name, static_cast<int>(strnlen(property.code.name, sizeof property.code.name)));
        item.TrimRight();
        m_basicData = SimBasicData();
        m_basicData.PriceUnit = property.code.priceDecimals;
        m_basicData.BasePrice = property.code.basePriceUnit;
        m_basicData.ExchangeRate = property.code.hostValue8;
        m_basicData.MarketKind = static_cast<char>('0' + (stock->GetMarketKind() % 10));
        if (property.code.priceUnit > 0) m_basicData.PriceScale = property.code.priceUnit;
        m_basicData.ItemName = item;
        m_pHeader = new OptimizeResultHeader;
        if (CSimOptFileMan::LoadOptimizeResult(pCanvas->GetSafeHwnd(), *m_pHeader, m_arrRows)) {
          m_strLabel.Format("%s [%s]", static_cast<LPCSTR>(item), static_cast<LPCSTR>(m_pHeader->name));
          m_nHeaderKind = m_pHeader->mode;
          if (m_nHeaderKind == 1) {
            m_radioAll.ShowWindow(SW_SHOW);
            m_radioBatch.ShowWindow(SW_SHOW);
          } else {
            m_nMode = 0;
            m_radioAll.SetCheck(BST_CHECKED);
            m_radioBatch.SetCheck(BST_UNCHECKED);
            m_radioAll.ShowWindow(SW_HIDE);
            m_radioBatch.ShowWindow(SW_HIDE);
          }
        } else {
          m_radioAll.ShowWindow(SW_HIDE);
          m_radioBatch.ShowWindow(SW_HIDE);
          delete m_pHeader;
          m_pHeader = nullptr;
        }
      }
    }
  } else {
    m_radioAll.ShowWindow(SW_HIDE);
    m_radioBatch.ShowWindow(SW_HIDE);
  }
  Layout();
  std::fill(std::begin(m_bPageShown), std::end(m_bPageShown), FALSE);
  const int page = m_tab.GetSafeHwnd() ? m_tab.GetActiveIndex() : -1;
  if (page >= 0 && page < kPages) m_bPageShown[page] = TRUE;
  SendToPage(nFlags | (m_nMode ? kShowBatches : kShowAll));
  return 0;
}

void COptimizedSimulationReport::SendToPage(LPARAM lFlags) {
  if (CWnd* page = m_tab.GetSafeHwnd() ? m_tab.GetActiveView() : nullptr; page && ::IsWindow(page->GetSafeHwnd()))
    page->SendMessage(WM_TIV_OPTIMIZE_UPDATE, reinterpret_cast<WPARAM>(m_pCanvas), lFlags);
}

LRESULT COptimizedSimulationReport::OnTabChanged(WPARAM, LPARAM) {
  LPARAM flags = kPageChanged | (m_nMode ? kShowBatches : kShowAll);
  const int page = m_tab.GetActiveIndex();
  if (page >= 0 && page < kPages && !m_bPageShown[page]) {
    flags |= kFirstDelivery;
    m_bPageShown[page] = TRUE;
  }
  SendToPage(flags);
  return 0;
}

void COptimizedSimulationReport::OnMode(int nMode) {
  if (m_radioAll.GetSafeHwnd()) {
    m_radioAll.SetCheck(nMode == 0 ? BST_CHECKED : BST_UNCHECKED);
    m_radioBatch.SetCheck(nMode == 1 ? BST_CHECKED : BST_UNCHECKED);
  }
  if (nMode == m_nMode) return;
  m_nMode = nMode;
  SendToPage(m_nMode ? 0x10A : 0x8A);
}

void COptimizedSimulationReport::OnPip() {
  if (CWnd* page = m_tab.GetSafeHwnd() ? m_tab.GetActiveView() : nullptr)
    page->PostMessage(WM_TIV_OPTIMIZE_PIP, m_chkPip.GetCheck() == BST_CHECKED ? 1 : 0, 0);
}

LRESULT COptimizedSimulationReport::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam) {
  const bool graphs = m_tab.GetSafeHwnd() && m_tab.GetActiveIndex() == kPageGraphs;
  for (CWnd* button : {static_cast<CWnd*>(&m_btnSave), static_cast<CWnd*>(&m_btnPrint), static_cast<CWnd*>(&m_btnColumns)})
    if (button->GetSafeHwnd()) button->ShowWindow(graphs ? SW_HIDE : SW_SHOW);
  if (CWnd* page = m_tab.GetSafeHwnd() ? m_tab.GetActiveView() : nullptr; page && ::IsWindow(page->GetSafeHwnd()))
    page->SendMessage(WM_IDLEUPDATECMDUI, wParam, lParam);
  return 0;
}

BOOL COptimizedSimulationReport::RunColumnDialog() {
  COptimizedGridColumnSetDlg dialog(nullptr);
  return dialog.DoModal() == IDOK;
}

void COptimizedSimulationReport::OnColumns() {
  const BOOL saved = RunColumnDialog();
  if (CWnd* main = AfxGetMainWnd()) main->SetActiveWindow();
  if (!saved) return;
  if (CWnd* page = m_tab.GetSafeHwnd() ? m_tab.GetActiveView() : nullptr) page->SendMessage(WM_TIV_OPTGRID_SETUP, 0, 0);
}

CString COptimizedSimulationReport::BuildSaveText() {
  CString label;
  if (m_label.GetSafeHwnd()) m_label.GetWindowText(label);
  CString text;
  text.Format("***** %s *****\r\n", static_cast<LPCSTR>(label));
  if (m_tab.GetActiveIndex() == kPageResults)
    if (auto* view = dynamic_cast<COptimizedReportView*>(GetPage(kPageResults))) view->GetGrid().GetTextTable(text);
  return text;
}

BOOL COptimizedSimulationReport::WriteSaveText(const CString& strPath, const CString& strText, CString* pError) {
  CFile file;
  CFileException error;
  if (!file.Open(strPath, CFile::modeCreate | CFile::modeWrite, &error)) {
    if (pError) {
      char text[512] = {};
      error.GetErrorMessage(text, sizeof text);
      *pError = text;
    }
    return FALSE;
  }
  try {
    file.Write(strText.GetString(), static_cast<UINT>(strText.GetLength()));
    file.Close();
  } catch (CException* e) {
    if (pError) {
      char text[512] = {};
      e->GetErrorMessage(text, sizeof text);
      *pError = text;
    }
    e->Delete();
    file.Abort();
    return FALSE;
  }
  return TRUE;
}

CString COptimizedSimulationReport::AskSavePath() {
  char current[1024] = {};
  ::GetCurrentDirectoryA(sizeof current, current);
  CFileDialog dialog(FALSE, "txt", "OptimizedSystem.txt", OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                     "Text File(*.txt)|*.txt||", this);
  CString folder;
  folder.Format("%s\\Data\\", current);
  dialog.m_ofn.lpstrInitialDir = folder;
  const INT_PTR answer = dialog.DoModal();
  if (CWnd* main = AfxGetMainWnd()) main->SetActiveWindow();
  ::SetCurrentDirectoryA(current);
  return answer == IDOK ? dialog.GetPathName() : CString();
}

void COptimizedSimulationReport::ReportSaveError(const CString& strError) {
  legacykit::ScreenMsgBox(5, 0, this, MB_OK | MB_ICONSTOP, strError);
}

void COptimizedSimulationReport::OnSave() {
  const CString path = AskSavePath();
  if (path.IsEmpty()) return;
  BeginWaitCursor();
  CString error;
  const BOOL written = WriteSaveText(path, BuildSaveText(), &error);
  EndWaitCursor();
  if (!written) ReportSaveError(error);
}

BOOL COptimizedSimulationReport::PrintReportText(const CString& strText, LPCSTR lpszDocName, LPCSTR lpszSubTitle) {
  CPrintText printer;
  printer.SetText(strText);
  return printer.Print(this, lpszDocName, lpszSubTitle, 0, 1);
}

void COptimizedSimulationReport::OnPrint() {
  CString label;
  if (m_label.GetSafeHwnd()) m_label.GetWindowText(label);
  CString text = label + "\r\n\r\n";
  if (m_tab.GetActiveIndex() == kPageResults)
    if (auto* view = dynamic_cast<COptimizedReportView*>(GetPage(kPageResults))) view->GetGrid().GetTextTable(text);
  PrintReportText(text, legacykit::ConvertStringTable(m_strCaptions, 0), legacykit::ConvertStringTable(m_strCaptions, 1));
}
