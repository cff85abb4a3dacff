// The monitor screen: the splitter with its two panes, the manager's notices, the reload
// from the signal report file, the saved layout and the screen links.
#include "signalmonitor/systemmonitor.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "autoorders/autoorders.h"
#include "basekit/cipher.h"
#include "platform/afxext.h"
#include "platform/winmapping.h"
#include "plotwindows/chartwindow.h"
#include "signalmonitor/panes.h"

namespace {
constexpr UINT kTitleString = 8066;
constexpr int kDefaultUpperHeight = 200;
constexpr int kAccountWidth = sizeof(RISE_SIGNAL_INFO_DETAIL::Account);

// A report record as the file holds it, with the constructor's values.
RISE_SIGNAL_INFO BlankRecord() {
  RISE_SIGNAL_INFO r;
  std::memset(&r, 0, sizeof r);
  r.Detail.SignalSeq = -1;
  return r;
}

// The records of the report file, whole ones only; false when it cannot be opened.
bool ReadReportFile(std::vector<RISE_SIGNAL_INFO>& records) {
  HANDLE hFile = ::CreateFile(CSystemOrderMan::ReportFilePath(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (hFile == INVALID_HANDLE_VALUE) return false;
  const DWORD nSize = ::GetFileSize(hFile, nullptr);
  const size_t nCount = nSize == INVALID_FILE_SIZE ? 0 : nSize / sizeof(RISE_SIGNAL_INFO);
  records.assign(nCount, BlankRecord());
  if (nCount > 0) {
    HANDLE hMapping = ::CreateFileMapping(hFile, nullptr, PAGE_READONLY, 0, 0, nullptr);
    const void* pView = hMapping ? ::MapViewOfFile(hMapping, FILE_MAP_READ, 0, 0, 0) : nullptr;
    if (pView) {
      std::memcpy(records.data(), pView, nCount * sizeof(RISE_SIGNAL_INFO));
      ::UnmapViewOfFile(pView);
    } else {
      records.clear();
    }
    if (hMapping) ::CloseHandle(hMapping);
  }
  ::CloseHandle(hFile);
  return true;
}
}  // namespace

IMPLEMENT_DYNCREATE(CSystemMonitor, CScreenBase)

BEGIN_MESSAGE_MAP(CSystemMonitor, CScreenBase)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CSystemMonitor::CSystemMonitor() : CScreenBase(CScreenBase::GetScreenID("ID_SCREEN_SYSTEMMONITOR")) {
  CSystemOrderMan::AddIFMonitor(this);
}

CSystemMonitor::~CSystemMonitor() {
  CSystemOrderMan::RemoveIFMonitor(this);
  m_pInfoWnd = nullptr;
  m_pOrderWnd = nullptr;
}

CSystemOrderMan* CSystemMonitor::OrderManager() {
  return static_cast<CSystemOrderMan*>(CTivChartWindow::GetSystemOrderMan());
}

CSystemMonitor* FindSystemMonitor(CWnd* pWnd) {
  for (CWnd* p = pWnd; p != nullptr; p = p->GetParent())
    if (auto* pScreen = dynamic_cast<CSystemMonitor*>(p)) return pScreen;
  return nullptr;
}

int CSystemMonitor::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CScreenBase::OnCreate(lpCreateStruct) == -1) return -1;
  SetTitle(monitortext::Resource(kTitleString));
  if (!m_Splitter.CreateStatic(this, 2, 1, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST)) return -1;
  auto* pContext = static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams);
  if (!m_Splitter.CreateView(0, 0, RUNTIME_CLASS(CSignalInfoWnd), CSize(0, 0), pContext) ||
      !m_Splitter.CreateView(1, 0, RUNTIME_CLASS(CSignalOrderWnd), CSize(0, 0), pContext)) {
    m_Splitter.DestroyWindow();
    return 0;
  }
  m_pInfoWnd = static_cast<CSignalInfoWnd*>(m_Splitter.GetPane(0, 0));
  m_pOrderWnd = static_cast<CSignalOrderWnd*>(m_Splitter.GetPane(1, 0));
  m_Splitter.SetRowInfo(0, kDefaultUpperHeight, 0);
  CRect rc;
  GetClientRect(&rc);
  if (!rc.IsRectEmpty()) {
    m_Splitter.MoveWindow(&rc, FALSE);
    m_Splitter.RecalcLayout();
  }
  EnableToolTips(TRUE);
  return 0;
}

void CSystemMonitor::OnDestroy() {
  // The panes go with their windows; notices after this find none.
  m_pInfoWnd = nullptr;
  m_pOrderWnd = nullptr;
  CScreenBase::OnDestroy();
}

void CSystemMonitor::OnSize(UINT nType, int cx, int cy) {
  CScreenBase::OnSize(nType, cx, cy);
  if (::IsWindow(m_Splitter.GetSafeHwnd())) m_Splitter.MoveWindow(0, 0, cx, cy, TRUE);
}

BOOL CSystemMonitor::OnEraseBkgnd(CDC*) { return TRUE; }

void CSystemMonitor::OnInitialScreenBase(int n) {
  CScreenBase::OnInitialScreenBase(n);
  GetSystemChartInfo();
  if (m_pInfoWnd && m_pOrderWnd) {
    if (n == 0) {
      m_pOrderWnd->SetSelectedTab(0);
      m_pInfoWnd->RefreshAll(0);
    } else {
      m_pInfoWnd->RefreshAll(-1);
    }
  }
  SetSystemSignalInfo(kReloadBoth);
}

CPtrArray* CSystemMonitor::GetRiseSignalArray() {
  if (!m_pSignalArray)
    if (CSystemOrderMan* pMan = OrderManager()) m_pSignalArray = pMan->GetSignalArray();
  return m_pSignalArray;
}

void CSystemMonitor::GetSystemChartInfo() {
  if (CSystemOrderMan* pMan = OrderManager()) m_pSystemArray = pMan->GetSystemInfoArray();
}

void CSystemMonitor::SetSystemSignalInfo(int nKind) {
  std::vector<RISE_SIGNAL_INFO> records;
  if (!ReadReportFile(records)) return;
  const bool bSignals = nKind == kReloadBoth || nKind == kReloadSignals;
  const bool bOrders = nKind == kReloadBoth || nKind == kReloadOrders;
  if (bSignals && m_pInfoWnd) m_pInfoWnd->ClearSignals();
  if (bOrders && m_pOrderWnd) m_pOrderWnd->ClearOrders();
  CZMCLibrary cipher;
  BOOL bSignalAdded = FALSE, bOrderAdded = FALSE;
  for (RISE_SIGNAL_INFO& record : records) {
    cipher.Encryption(record.Detail.Account, kAccountWidth, 0);
    if (bSignals && m_pInfoWnd && m_pInfoWnd->AddSignal(record)) bSignalAdded = TRUE;
    if (bOrders && m_pOrderWnd && m_pOrderWnd->AddOrder(record)) bOrderAdded = TRUE;
  }
  if (bSignals && m_pInfoWnd) m_pInfoWnd->EndSignals(bSignalAdded);
  if (bOrders && m_pOrderWnd) m_pOrderWnd->EndOrders(bOrderAdded);
}

void CSystemMonitor::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    int nUpper = kDefaultUpperHeight, nMin = 0;
    if (::IsWindow(m_Splitter.GetSafeHwnd())) m_Splitter.GetRowInfo(0, nUpper, nMin);
    ar << static_cast<int32_t>(1) << static_cast<int32_t>(1)
       << static_cast<int32_t>(m_pInfoWnd ? m_pInfoWnd->GetSelectedTab() : 0)
       << static_cast<int32_t>(m_pOrderWnd ? m_pOrderWnd->GetSelectedTab() : 0) << static_cast<int32_t>(nUpper);
  } else {
    int32_t nMajor = 0, nMinor = 0, nUpperTab = 0, nLowerTab = 0;
    ar >> nMajor >> nMinor >> nUpperTab >> nLowerTab;
    if (m_pInfoWnd) m_pInfoWnd->SelectTab(nUpperTab);
    if (m_pOrderWnd && ::IsWindow(m_pOrderWnd->m_Tab.GetSafeHwnd())) m_pOrderWnd->m_Tab.SetCurSel(nLowerTab);
    if (!(nMajor == 1 && nMinor == 0)) {
      int32_t nHeight = 0;
      ar >> nHeight;
      if (::IsWindow(m_Splitter.GetSafeHwnd())) {
        m_Splitter.SetRowInfo(0, nHeight, 0);
        m_Splitter.RecalcLayout();
      }
    }
  }
  CScreenBase::Serialize(ar);
}

int CSystemMonitor::GetScreenLinkInfo(void* pLinkInfo, HWND hWnd) {
  if (!hWnd || !pLinkInfo) return 0;
  int nAnswer = m_pInfoWnd ? m_pInfoWnd->GetScreenLinkInfo(pLinkInfo, hWnd) : 0;
  if (nAnswer == 0 && m_pOrderWnd) nAnswer = m_pOrderWnd->GetScreenLinkInfo(pLinkInfo, hWnd);
  return nAnswer;
}

LRESULT CSystemMonitor::OnSystemRiseSignalInfo(WPARAM wParam, LPARAM) {
  const auto* pRecord = reinterpret_cast<const RISE_SIGNAL_INFO*>(wParam);
  if (!pRecord || !m_pInfoWnd || !m_pOrderWnd) return 0;
  // Every monitor deciphers its own copy: the manager's record stays as it was handed over.
  RISE_SIGNAL_INFO record = *pRecord;
  CZMCLibrary().Encryption(record.Detail.Account, kAccountWidth, 0);
  m_pInfoWnd->AddLiveSignal(record);
  m_pOrderWnd->AddLiveOrder(record);
  return 0;
}

LRESULT CSystemMonitor::OnAcceptOrder(WPARAM wParam, LPARAM) {
  const auto* pRecord = reinterpret_cast<const RISE_SIGNAL_INFO*>(wParam);
  if (!pRecord || !m_pOrderWnd) return 0;
  RISE_SIGNAL_INFO record = *pRecord;
  CZMCLibrary().Encryption(record.Detail.Account, kAccountWidth, 0);
  m_pOrderWnd->UpdateOrder(record);
  return 0;
}

LRESULT CSystemMonitor::OnSystemDelete(WPARAM wParam, LPARAM) {
  if (m_pInfoWnd) m_pInfoWnd->OnStrategyDelete(static_cast<int>(wParam));
  return 0;
}

LRESULT CSystemMonitor::OnSystemPositionString(WPARAM wParam, LPARAM) {
  if (m_pInfoWnd) m_pInfoWnd->OnStrategyPosition(static_cast<int>(wParam));
  return 0;
}

LRESULT CSystemMonitor::OnSystemModify(WPARAM wParam, LPARAM lParam) {
  if (!m_pSystemArray) GetSystemChartInfo();
  if (!m_pSystemArray || !m_pInfoWnd) return 0;
  m_pInfoWnd->OnStrategyModify(static_cast<int>(wParam), static_cast<int>(lParam));
  return 0;
}

LRESULT CSystemMonitor::OnAddOrderMsg(WPARAM wParam, LPARAM lParam) {
  const auto* pText = reinterpret_cast<const char*>(wParam);
  if (!pText || lParam <= 0 || !m_pInfoWnd) return 0;
  m_pInfoWnd->AddOrderMessage(CString(pText, static_cast<int>(lParam)));
  return 0;
}
