// The inquiry screen's script window and the library's screen entry.
#include "tradewatch/orderloginquiry.h"

BEGIN_MESSAGE_MAP(CTradewatchScript, CScriptDllBaseWnd)
  ON_WM_CREATE()
END_MESSAGE_MAP()

CTradewatchScript::CTradewatchScript() : CScriptDllBaseWnd("CTradewatchScript") {}

CTradewatchScript::~CTradewatchScript() = default;

int CTradewatchScript::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CScriptDllBaseWnd::OnCreate(lpCreateStruct) == -1) return -1;
  CRect client;
  GetClientRect(&client);
  if (!m_LogWnd.Create(this, client, 1)) return -1;
  m_pSingleChild = &m_LogWnd;  // kept filling the client area
  return 0;
}

extern "C" TRADEWATCH_API _IFDLLScreen* CreateDLLScreen(CWnd* pParent, CRect rect, _IFScreenMgr* pManager,
                                                         CString strName, CSize size) {
  auto* pScreen = new CTradewatchScript;
  // A failed creation deletes the object.
  return pScreen->CreateDLLScreen(pParent, rect, pManager, strName, size);
}
