#pragma once
// The document manager and the one document template of the terminal: their addition is
// a child frame that opens hidden, to be handed a screen and a place by its caller. And
// the confirmation asked before all screens are closed.
#include "terminal.h"

class TERMINAL_API CDocManagerEx : public CDocManager {
  DECLARE_DYNAMIC(CDocManagerEx)
 public:
  // No template: the framework's "failed to create" box and null; one template: its new
  // hidden frame; several templates: null.
  CFrameWnd* OpenNewFrame();
};

class TERMINAL_API CMultiDocTemplateEx : public CMultiDocTemplate {
  DECLARE_DYNAMIC(CMultiDocTemplateEx)
 public:
  CMultiDocTemplateEx(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                      CRuntimeClass* pViewClass);

  // A new document with a new frame that has had its initial update but is not shown;
  // null (and nothing left behind) when any step fails.
  CFrameWnd* OpenNewFrame();
  // The frame loaded from the template's resource with no parent window given.
  CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) override;
};

// Dialog 942: close the screens of the current work group (IDOK, the default), of all
// groups (3) or nothing (IDCANCEL, also Escape).
class TERMINAL_API CCloseAllScreenConfirmDlg : public CDialog {
 public:
  enum { IDD = 942 };
  enum { IDC_CLOSE_ALL_GROUPS = 3 };  // the button's id is also the dialog's result
  explicit CCloseAllScreenConfirmDlg(CWnd* pParent = nullptr);

 protected:
  // The focus starts on the default button, so Enter closes the least.
  BOOL OnInitDialog() override;
  afx_msg void OnCloseAllGroups();
  DECLARE_MESSAGE_MAP()
};
