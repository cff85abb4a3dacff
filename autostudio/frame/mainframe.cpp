// The studio's main frame.
#include "frame/mainframe.h"

#include "app/end_to_end_watch.h"
#include "app/settings.h"
#include "app/studioids.h"
#include "app/terminallink.h"

namespace autostudio {

namespace {
CMainFrame* g_pFrame = nullptr;
}

IMPLEMENT_DYNCREATE(CMainFrame, CXTPMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CXTPMDIFrameWnd)
  ON_WM_CREATE()
  ON_WM_COPYDATA()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() {
  if (g_pFrame == this) g_pFrame = nullptr;
}

CMainFrame* CMainFrame::Get() { return g_pFrame; }

BOOL CMainFrame::RegisterEditorClass(LPCSTR lpszClass) {
  if (lpszClass == nullptr || *lpszClass == '\0') return FALSE;
  WNDCLASS wc{};
  HINSTANCE hInst = AfxGetInstanceHandle();
  if (::GetClassInfo(hInst, lpszClass, &wc)) return TRUE;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = AfxGetAfxWndProc();
  wc.hInstance = hInst;
  wc.hIcon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_MAINFRAME));
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = lpszClass;
  return AfxRegisterClass(&wc);
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CXTPMDIFrameWnd::PreCreateWindow(cs)) return FALSE;
  // Without an editor class neither the engine nor the terminal could find the studio.
  if (!RegisterEditorClass(Globals().strEditorClass)) return FALSE;
  cs.lpszClass = Globals().strEditorClass;
  return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CXTPMDIFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
  m_strBaseTitle.LoadString(IDS_BASE_TITLE);
  const CString& folder = Globals().strProgramFolder;
  m_optionTable.LoadNamedIn(kLinkSettings, folder);
  if (!m_objectInfo.Load(folder + "Spot\\ObjectInfo.oit")) {
    AfxMessageBox(m_objectInfo.LastError(), MB_OK | MB_ICONSTOP);
    return -1;
  }
  g_pFrame = this;
  // The terminal answers with its account list (2001) while this request waits.
  SendToParentWith(kLinkSettings, m_hWnd, "ReqAccount", 0, nullptr);
  OnUpdateFrameTitle(FALSE);
  return 0;
}

void CMainFrame::OnUpdateFrameTitle(BOOL) {
  if (GetSafeHwnd() == nullptr) return;
  SetWindowText(m_strBaseTitle.IsEmpty() ? CString("TivSpot Studio") : m_strBaseTitle);
}

BOOL CMainFrame::OnCopyData(CWnd*, COPYDATASTRUCT* pCopyDataStruct) {
  if (pCopyDataStruct == nullptr) return FALSE;
  switch (pCopyDataStruct->dwData) {
    case COPYDATA_ACCOUNT_LIST:
      m_accounts.Update(pCopyDataStruct->lpData, pCopyDataStruct->lpData != nullptr ? pCopyDataStruct->cbData : 0);
      WatchAccountList(m_accounts);
      return TRUE;
    default:
      return FALSE;
  }
}

void CMainFrame::OnDestroy() {
  if (g_pFrame == this) g_pFrame = nullptr;
  CXTPMDIFrameWnd::OnDestroy();
}

}  // namespace autostudio
