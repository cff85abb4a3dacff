// The chart script screen of user screens and the library's screen entry.
#include <cstdlib>
#include <cstring>
#include <new>

#include "plotwindows/chartcontrol.h"

BEGIN_MESSAGE_MAP(CPlotwindowsScript, CScriptDllBaseWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CPlotwindowsScript::CPlotwindowsScript() { SetClassName("CPlotwindowsScript"); }

CPlotwindowsScript::~CPlotwindowsScript() { delete m_pControl; }

void CPlotwindowsScript::SplitScreenArgument(const CString& strArgument, CString& strName, int& nFlags) {
  const int bar = strArgument.Find('|');
  strName = bar < 0 ? strArgument : strArgument.Left(bar);
  nFlags = 0;
  if (bar >= 0) {
    CString flags = strArgument.Mid(bar + 1);
    const int next = flags.Find('|');
    if (next >= 0) flags = flags.Left(next);
    nFlags = std::atoi(flags);
  }
}

int CPlotwindowsScript::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CScriptDllBaseWnd::OnCreate(lpCreateStruct) == -1) return -1;
  CString name;
  int flags = 0;
  SplitScreenArgument(GetScreenName(), name, flags);
  CRect client;
  GetClientRect(&client);
  m_pControl = new (std::nothrow) CTivChartControl;
  if (m_pControl == nullptr) return 0;
  if (m_pControl->Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_BORDER, client, this, static_cast<UINT>(-1), name,
                         flags) != 0)
    m_pControl->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  return 0;
}

void CPlotwindowsScript::OnSize(UINT nType, int cx, int cy) {
  CScriptDllBaseWnd::OnSize(nType, cx, cy);
  if (m_pControl != nullptr && ::IsWindow(m_pControl->GetSafeHwnd())) m_pControl->MoveWindow(0, 0, cx, cy, TRUE);
}

void CPlotwindowsScript::OnDestroy() {
  if (m_pControl != nullptr) {
    if (::IsWindow(m_pControl->GetSafeHwnd())) m_pControl->DestroyWindow();
    delete m_pControl;
    m_pControl = nullptr;
  }
  CScriptDllBaseWnd::OnDestroy();
}

int CPlotwindowsScript::OnDLLScrnChangeCode(char* lpszCode) {
  if (lpszCode == nullptr || m_pControl == nullptr) return 0;
  const CString text(lpszCode, static_cast<int>(strnlen(lpszCode, 40)));
  CString market = text.Left(9), code = text.Mid(9);
  market.TrimRight();
  code.TrimRight();
  m_pControl->TargetCodeChanged(code, market);
  return 0;
}

extern "C" PLOTWINDOWS_API _IFDLLScreen* CreateDLLScreen(CWnd* pParent, CRect rect, _IFScreenMgr* pManager,
                                                          CString strName, CSize size) {
  auto* pScreen = new (std::nothrow) CPlotwindowsScript;
  if (pScreen == nullptr) return nullptr;
  // A failed creation deletes the object.
  return pScreen->CreateDLLScreen(pParent, rect, pManager, strName, size);
}
