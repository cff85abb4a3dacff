#pragma once
// The base dialogs of the strategy library and the strategy chart: a dialog, a dialog that
// edits one drawing tool, and a property sheet. A dialog or sheet destroyed while its modal
// loop still runs ends that loop with IDCANCEL, so DoModal always answers.
#include "platform/afxdlg.h"
#include "platform/afxprop.h"

#ifndef STRATENGINE_API
#define STRATENGINE_API PLATFORM_EXPORT
#endif

class STRATENGINE_API CDefDlg : public CDialog {
  DECLARE_DYNAMIC(CDefDlg)
 public:
  explicit CDefDlg(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  ~CDefDlg() override;
  BOOL OnInitDialog() override;

  // Moves the dialog's control nID down by dy client pixels (up when negative), keeping its
  // left edge and size, its z-order and the activation; nothing without such a control.
  static void MoveVertCtrlWnd(UINT nID, CWnd* pDialog, int dy);

 protected:
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
};

class STRATENGINE_API CDefToolDlg : public CDefDlg {
  DECLARE_DYNAMIC(CDefToolDlg)
 public:
  CDefToolDlg(UINT nIDTemplate, CObject* pToolObj, CWnd* pParentWnd = nullptr);
  ~CDefToolDlg() override;
  CObject* GetToolObj() const { return m_pToolObj; }

 protected:
  CObject* m_pToolObj;  // not owned
  DECLARE_MESSAGE_MAP()
};

class STRATENGINE_API CDefPropertySheet : public CPropertySheet {
  DECLARE_DYNAMIC(CDefPropertySheet)
 public:
  explicit CDefPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr);
  ~CDefPropertySheet() override;
  BOOL OnInitDialog() override;

 protected:
  afx_msg void OnDestroy();
  int m_nReserved;  // 0 while constructed and again once destroyed
  DECLARE_MESSAGE_MAP()
};
