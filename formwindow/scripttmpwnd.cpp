// The embedded window of a user screen.
#include "formwindow/scripttmpwnd.h"

#include "basekit/kitdata.h"
#include "basekit/window_messages.h"
#include "formwindow/outerhosts.h"
#include "outerhosts/openinghost.h"
#include "platform/afxarch.h"
#include "symboltable/symboltable.h"
#include "tablekit/layer.h"
#include "toolkitex/xtglobals.h"

using namespace formwindow;

IMPLEMENT_DYNCREATE(CScriptTmpWnd, CWnd)

BEGIN_MESSAGE_MAP(CScriptTmpWnd, CWnd)
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_DESTROY()
  ON_MESSAGE(kMsgDeferredSize, &CScriptTmpWnd::OnPostMessageSize)
  ON_MESSAGE(WM_TIV_SCRIPT_CODE_CHANGE, &CScriptTmpWnd::OnCodeChange)
END_MESSAGE_MAP()

CScriptTmpWnd::CScriptTmpWnd() = default;

CScriptTmpWnd::~CScriptTmpWnd() {
  ForgetDataIDs();
  delete m_pHost;
  m_pHost = nullptr;
}

BOOL CScriptTmpWnd::CreateWnd(CWnd* pParent, CRect rect, CString strFormName, UINT nID, int nSizeMode) {
  if (!CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, pParent, nID))
    return FALSE;
  auto* host = new CScriptOpeningHost;
  m_pHost = host;
  host->SetFormFailureLogged(TRUE);
  if (!host->Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, this, static_cast<UINT>(-1), strFormName,
                    nSizeMode)) {
    // The window fails with its host.
    m_pHost = nullptr;
    delete host;
    DestroyWindow();
    return FALSE;
  }
  const long id = CWrappingScreen::StaticMakeDataID(static_cast<_ISCRIPTDATA*>(this));
  CWrappingScreen::StaticSetDataValue(id, "S_DATAID", "S_DATAID");
  m_pHost->SendDataID(id);
  m_pHost->BringWindowToTop();
  return TRUE;
}

void CScriptTmpWnd::InitScreen(int bRestored) {
  if (m_pHost != nullptr) m_pHost->InitScreen(bRestored);
}

void* CScriptTmpWnd::GetCodeTable() {
  return m_pHost != nullptr && ::IsWindow(m_pHost->GetSafeHwnd()) ? m_pHost->GetCodeTable() : nullptr;
}

CString CScriptTmpWnd::GetAccountNo() {
  return m_pHost != nullptr && ::IsWindow(m_pHost->GetSafeHwnd()) ? m_pHost->GetAccountNo() : CString();
}

void CScriptTmpWnd::SetAccountNo(CString strAccount) {
  if (m_pHost == nullptr) return;
  const long id = CWrappingScreen::StaticMakeDataID(static_cast<_ISCRIPTDATA*>(this));
  CWrappingScreen::StaticSetDataValue(id, "S_KEJA", strAccount);
  m_pHost->SendDataID(id);
}

void CScriptTmpWnd::Serialize(CArchive& ar, int) {
  if (ar.IsStoring()) {
    ar << 0;
  } else {
    int nVersion = 0;
    ar >> nVersion;
  }
}

void CScriptTmpWnd::OnSendScriptDataID(long nId) {
  CWnd* parent = GetParent();
  if (parent == nullptr) return;
  const CString code = CWrappingScreen::StaticGetDataValue(nId, "S_CODE", FALSE);
  if (!code.IsEmpty()) {
    if (CODE_TABLE* symbol = CCodeTableMan::GetCodeRecord(code, 1))
      parent->SendMessage(WM_BOARD_CHILD_CODE_CLICK, 0, reinterpret_cast<LPARAM>(symbol));
  }
  const CString account = CWrappingScreen::StaticGetDataValue(nId, "S_KEJA", FALSE);
  if (account.IsEmpty()) return;
  CWnd* main = AfxGetMainWnd();
  void* entry = main != nullptr && ::IsWindow(main->GetSafeHwnd())
                    ? reinterpret_cast<void*>(main->SendMessage(WM_TIV_CHECK_ACCOUNT,
                                                                reinterpret_cast<WPARAM>(static_cast<LPCSTR>(account))))
                    : nullptr;
  if (entry == nullptr) return;
  TIV_CLICK_LINK link{};
  link.bFlags[0] = 0x01;
  link.bFlags[1] = 0x02;
  link.bFlags[2] = 0x01;
  link.pOwnerScreen = parent;
  link.pCodeTable = static_cast<CODE_TABLE*>(entry);
  parent->SendMessage(WM_TIV_INTERLOCKING, reinterpret_cast<WPARAM>(&link));
}

void CScriptTmpWnd::OnDestroyScreen() {}

void CScriptTmpWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (m_pHost == nullptr || !::IsWindow(m_pHost->GetSafeHwnd())) return;
  m_nSizeCx = cx;
  m_nSizeCy = cy;
  if (m_bDeferredSize) PostMessage(kMsgDeferredSize);
  else m_pHost->MoveWindow(0, 0, cx, cy);
}

LRESULT CScriptTmpWnd::OnPostMessageSize(WPARAM, LPARAM) {
  if (m_pHost != nullptr && ::IsWindow(m_pHost->GetSafeHwnd())) m_pHost->MoveWindow(0, 0, m_nSizeCx, m_nSizeCy);
  return 0;
}

LRESULT CScriptTmpWnd::OnCodeChange(WPARAM wParam, LPARAM lParam) {
  if (m_pHost == nullptr || !::IsWindow(m_pHost->GetSafeHwnd())) return 1;
  return m_pHost->SendMessage(WM_TIV_SCRIPT_CODE_CHANGE, wParam, lParam);
}

BOOL CScriptTmpWnd::OnEraseBkgnd(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  CXTMemDC memory(pDC, client);
  memory.FillSolidRect(&client, TIV_AFX_DATA::GetData().clrScreenBack);
  return TRUE;
}

void CScriptTmpWnd::OnDestroy() {
  if (m_pHost != nullptr) {
    CScriptBaseWnd* host = m_pHost;
    m_pHost = nullptr;
    if (::IsWindow(host->GetSafeHwnd())) host->DestroyWindow();
    delete host;
  }
  // A script that still holds one of this window's data IDs must not reach it any more.
  ForgetDataIDs();
  CWnd::OnDestroy();
}

void CScriptTmpWnd::ForgetDataIDs() { CWrappingScreen::StaticForgetMaker(static_cast<_ISCRIPTDATA*>(this)); }
