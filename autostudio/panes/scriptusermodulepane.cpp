// The user-module pane's record of the modules in use.
#include "panes/scriptusermodulepane.h"

#include <algorithm>

namespace autostudio {

BOOL CScriptUserModulePane::Create(CWnd* pParent, autoshared::_USER_MODULES* pModules) {
  m_pModules = pModules;
  return CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), pParent, 0);
}

void CScriptUserModulePane::SetUsingUserModule(autoshared::_USER_MODULE* pModule) {
  if (pModule != nullptr && !IsUsingUserModule(pModule)) m_used.push_back(pModule->strName);
}

int CScriptUserModulePane::IsUsingUserModule(autoshared::_USER_MODULE* pModule) const {
  return pModule != nullptr && std::find(m_used.begin(), m_used.end(), pModule->strName) != m_used.end() ? 1 : 0;
}

void CScriptUserModulePane::RefreshUserModules() {
  if (m_pModules == nullptr) return;
  m_used.erase(std::remove_if(m_used.begin(), m_used.end(),
                              [this](const CString& name) { return m_pModules->FindModule(name) < 0; }),
               m_used.end());
}

}  // namespace autostudio
