// The terminal's document manager and template, the close-all confirmation and the main
// frame's close of work-space screens.
#include "core/app/document_manager.h"

#include <vector>


#include "basekit/screenmsg.h"
#include "core/accounts/account_dialogs.h"
#include "core/mainframe/mainframe.h"
#include "dock.h"

IMPLEMENT_DYNAMIC(CDocManagerEx, CDocManager)
IMPLEMENT_DYNAMIC(CMultiDocTemplateEx, CMultiDocTemplate)

CFrameWnd* CDocManagerEx::OpenNewFrame() {
  if (m_templateList.IsEmpty()) {
    AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
    return nullptr;
  }
  if (m_templateList.GetCount() != 1) return nullptr;
  auto* pTemplate = static_cast<CDocTemplate*>(m_templateList.GetHead());
  if (!pTemplate || !pTemplate->IsKindOf(RUNTIME_CLASS(CMultiDocTemplateEx))) return nullptr;
  return static_cast<CMultiDocTemplateEx*>(pTemplate)->OpenNewFrame();
}

CMultiDocTemplateEx::CMultiDocTemplateEx(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                         CRuntimeClass* pViewClass)
    : CMultiDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {}

CFrameWnd* CMultiDocTemplateEx::OpenNewFrame() {
  CDocument* pDocument = CreateNewDocument();
  if (!pDocument) {
    AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
    return nullptr;
  }
  // A frame that fails half-way must not take the document with it.
  const BOOL bAutoDelete = pDocument->m_bAutoDelete;
  pDocument->m_bAutoDelete = FALSE;
  CFrameWnd* pFrame = CreateNewFrame(pDocument, nullptr);
  pDocument->m_bAutoDelete = bAutoDelete;
  if (!pFrame) {
    delete pDocument;
    return nullptr;
  }
  if (!pDocument->OnNewDocument()) {
    pFrame->DestroyWindow();  // its view goes and takes the document
    return nullptr;
  }
  ++m_nUntitledCount;
  InitialUpdateFrame(pFrame, pDocument, FALSE);
  return pFrame;
}

CFrameWnd* CMultiDocTemplateEx::CreateNewFrame(CDocument* pDoc, CFrameWnd*) {
  if (!m_pFrameClass) return nullptr;
  CCreateContext context;
  context.m_pNewViewClass = m_pViewClass;
  context.m_pCurrentDoc = pDoc;
  context.m_pNewDocTemplate = this;
  CObject* pObject = m_pFrameClass->CreateObject();
  if (!pObject) return nullptr;
  if (!pObject->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
    delete pObject;
    return nullptr;
  }
  auto* pFrame = static_cast<CFrameWnd*>(pObject);
  if (!pFrame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) return nullptr;
  return pFrame;
}

BEGIN_MESSAGE_MAP(CCloseAllScreenConfirmDlg, CDialog)
  ON_BN_CLICKED(CCloseAllScreenConfirmDlg::IDC_CLOSE_ALL_GROUPS, &CCloseAllScreenConfirmDlg::OnCloseAllGroups)
END_MESSAGE_MAP()

CCloseAllScreenConfirmDlg::CCloseAllScreenConfirmDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

BOOL CCloseAllScreenConfirmDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // In front of every window it asks about, the settlement statement (always on top) too.
  SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  if (CWnd* pDefault = GetDlgItem(IDOK)) {
    GotoDlgCtrl(pDefault);
    return FALSE;  // the focus is set
  }
  return TRUE;
}

void CCloseAllScreenConfirmDlg::OnCloseAllGroups() { EndDialog(IDC_CLOSE_ALL_GROUPS); }

// ---------------------------------------------------------------------------------------
// The main frame: the screens of the work space and message 9990.

namespace {

// Request code with which a screen learns that it is about to be closed with others.
constexpr int kRequestCloseWithWorkspace = 9000;

BOOL CALLBACK CollectStation(HWND hWnd, LPARAM lParam) {
  CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
  if (pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CDockStation)))
    reinterpret_cast<CPtrArray*>(lParam)->Add(pWnd);
  return TRUE;
}

// The dock stations among the frame's descendants; with bCurrentOnly the shown one (the
// current group's).
void CollectStations(HWND hFrame, BOOL bCurrentOnly, CPtrArray& stations) {
  if (!hFrame) return;  // a null parent would enumerate every top-level window
  CPtrArray all;
  ::EnumChildWindows(hFrame, CollectStation, reinterpret_cast<LPARAM>(&all));
  for (INT_PTR i = 0; i < all.GetSize(); ++i) {
    auto* pStation = static_cast<CDockStation*>(all[i]);
    // The station's own visibility: the frame itself may still be hidden.
    if (!bCurrentOnly || (pStation->GetStyle() & WS_VISIBLE)) stations.Add(pStation);
  }
}

// The windows the frame owns that show something on their own beside the work space: the
// strategy report windows (frames of their own) and the settlement statement.
struct OwnedWindows {
  HWND hOwner;
  HWND hStatement;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectOwnedWindow(HWND hWnd, LPARAM lParam) {
  auto* owned = reinterpret_cast<OwnedWindows*>(lParam);
  if (::GetWindow(hWnd, GW_OWNER) != owned->hOwner || !::IsWindowVisible(hWnd)) return TRUE;
  CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
  const bool frame = pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)) &&
                     !pWnd->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd));
  if (frame || hWnd == owned->hStatement) owned->found.push_back(hWnd);
  return TRUE;
}

}  // namespace

std::vector<HWND> CMainFrame::OwnedScreenWindows() {
  OwnedWindows owned{m_hWnd, GetSettlementWindowHandle(), {}};
  if (m_hWnd != nullptr) ::EnumThreadWindows(::GetCurrentThreadId(), CollectOwnedWindow, reinterpret_cast<LPARAM>(&owned));
  return owned.found;
}

int CMainFrame::CountWorkspaceScreens() {
  CPtrArray stations;
  CollectStations(m_hWnd, FALSE, stations);
  int nCount = 0;
  for (INT_PTR i = 0; i < stations.GetSize(); ++i) {
    CPtrArray screens;
    nCount += static_cast<CDockStation*>(stations[i])->GetScreenList(screens);
  }
  return nCount;
}

void CMainFrame::CloseWorkspaceScreens(int bCurrentGroupOnly) {
  CPtrArray stations;
  CollectStations(m_hWnd, bCurrentGroupOnly == 1, stations);
  int nGroup = 0;
  if (bCurrentGroupOnly == 1 && stations.GetSize() > 0) nGroup = static_cast<CDockStation*>(stations[0])->GetGroup();
  // Every screen concerned hears first, then the stations close them.
  CPtrArray screens;
  for (INT_PTR i = 0; i < stations.GetSize(); ++i) static_cast<CDockStation*>(stations[i])->GetScreenList(screens);
  for (INT_PTR i = 0; i < screens.GetSize(); ++i) {
    auto* pScreen = static_cast<CWnd*>(screens[i]);
    if (!pScreen || !::IsWindow(pScreen->GetSafeHwnd())) continue;
    MAINFRAME_REQUEST request{kRequestCloseWithWorkspace, m_hWnd, nullptr};
    pScreen->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&request));
  }
  for (INT_PTR i = 0; i < stations.GetSize(); ++i) {
    auto* pStation = static_cast<CDockStation*>(stations[i]);
    if (::IsWindow(pStation->GetSafeHwnd())) pStation->TerminateAllScreen();
  }
  // The report windows and the settlement statement belong to no group: they close as well.
  for (HWND hWnd : OwnedScreenWindows())
    if (::IsWindow(hWnd)) ::SendMessage(hWnd, WM_CLOSE, 0, 0);
  SelectScreenGroup(nGroup);
}

LRESULT CMainFrame::OnCloseAllScreens(WPARAM, LPARAM) {
  if (CountWorkspaceScreens() == 0 && OwnedScreenWindows().empty()) {
    CloseWorkspaceScreens(0);
    return 1;
  }
  CCloseAllScreenConfirmDlg dlg(this);
  const INT_PTR nResult = dlg.DoModal();
  if (nResult == IDOK)
    CloseWorkspaceScreens(1);
  else if (nResult == CCloseAllScreenConfirmDlg::IDC_CLOSE_ALL_GROUPS)
    CloseWorkspaceScreens(0);
  else
    return 0;
  return 1;
}
