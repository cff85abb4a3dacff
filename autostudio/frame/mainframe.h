#pragma once
// The studio's main frame: a toolkit MDI frame under the editor window class, which the
// terminal and the engine find it by. It keeps the reference tables for the whole run and
// takes the terminal's account list.
#include "platform/afxwin.h"
#include "tables/referencetables.h"
#include "toolkitpro.h"

namespace autostudio {

class CMainFrame : public CXTPMDIFrameWnd {
  DECLARE_DYNCREATE(CMainFrame)
 public:
  CMainFrame();
  ~CMainFrame() override;

  // The studio's frame, when one exists.
  static CMainFrame* Get();

  const CObjectInfoTable& GetObjectInfo() const { return m_objectInfo; }
  const COptionTable& GetOptionTable() const { return m_optionTable; }
  const CAccountList& GetAccountList() const { return m_accounts; }

  // Registers the editor window class (double clicks, icon 150); FALSE without a class.
  static BOOL RegisterEditorClass(LPCSTR lpszClass);

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void OnUpdateFrameTitle(BOOL bAddToTitle) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  CObjectInfoTable m_objectInfo;
  COptionTable m_optionTable;
  CAccountList m_accounts;
  CString m_strBaseTitle;
};

}  // namespace autostudio
