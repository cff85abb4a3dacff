#pragma once
// The dialogs' template source: while a TemplateScope lives, a resource library is the
// resource handle when the resource chain lacks the dialog's template. The libraries are
// loaded once, the first time a template is missing from the chain.
#include "platform/afxwin.h"

inline HINSTANCE KitResourceLibrary() {
  static HINSTANCE hKit = ::LoadLibrary("kitres.dll");
  return hKit;
}

inline HINSTANCE TerminalResourceLibrary() {
  static HINSTANCE hLang = ::LoadLibrary("termres.dll");
  return hLang;
}

class TemplateScope {
 public:
  TemplateScope(UINT nTemplate, HINSTANCE (*library)()) {
    LPCSTR name = MAKEINTRESOURCE(nTemplate);
    HINSTANCE hChain = AfxFindResourceHandle(name, RT_DIALOG);
    if (hChain && ::FindResource(hChain, name, RT_DIALOG)) return;
    HINSTANCE hLibrary = library();
    if (hLibrary == nullptr || ::FindResource(hLibrary, name, RT_DIALOG) == nullptr) return;
    m_hOld = AfxGetResourceHandle();
    AfxSetResourceHandle(hLibrary);
    m_bSwitched = true;
  }
  ~TemplateScope() {
    if (m_bSwitched) AfxSetResourceHandle(m_hOld);
  }
  TemplateScope(const TemplateScope&) = delete;
  TemplateScope& operator=(const TemplateScope&) = delete;

 private:
  HINSTANCE m_hOld = nullptr;
  bool m_bSwitched = false;
};
