#pragma once
// The strategy window's user-module pane: which of the installation's modules the strategy
// uses, by name, until its check list comes.
#include <vector>

#include "autoshared/document.h"
#include "platform/afxwin.h"

namespace autostudio {

class CScriptUserModulePane : public CWnd {
 public:
  BOOL Create(CWnd* pParent, autoshared::_USER_MODULES* pModules);
  void SetUsingUserModule(autoshared::_USER_MODULE* pModule);
  int IsUsingUserModule(autoshared::_USER_MODULE* pModule) const;
  // The list again from the modules (names no module has any more are dropped).
  void RefreshUserModules();

 private:
  autoshared::_USER_MODULES* m_pModules = nullptr;
  std::vector<CString> m_used;
};

}  // namespace autostudio
