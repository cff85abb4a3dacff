#pragma once
// Property sheets of the framework. A CPropertySheet fills its PROPSHEETHEADER m_psh with
// one block of its pages' PROPSHEETPAGE records (BuildPropPageArray) and runs the common
// controls' sheet on it: modal (DoModal), modeless or as a child window (Create). Each
// CPropertyPage is a CDialog attached to the page dialog the sheet creates from the
// page's template when the page is first shown; the sheet's PSN_ notifications become
// the page's virtual functions.
#include "platform/afxcmn.h"
#include "platform/afxwin.h"
#include "platform/prsht.h"

class CPropertySheet;

class PLATFORM_AFX_API CPropertyPage : public CDialog {
  DECLARE_DYNAMIC(CPropertyPage)
 public:
  CPropertyPage();
  // dwSize is the size of the record the page hands to the sheet (PROPSHEETPAGE_V1_SIZE
  // and up).
  explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0, DWORD dwSize = sizeof(PROPSHEETPAGE));
  explicit CPropertyPage(LPCSTR lpszTemplateName, UINT nIDCaption = 0, DWORD dwSize = sizeof(PROPSHEETPAGE));
  // Wizard header texts (the sub-title is not optional here: three numbers are the form
  // above).
  CPropertyPage(UINT nIDTemplate, UINT nIDCaption, UINT nIDHeaderTitle, UINT nIDHeaderSubTitle,
                DWORD dwSize = sizeof(PROPSHEETPAGE));
  ~CPropertyPage() override;

  // The template and the tab's caption (a string id; 0 keeps the template's caption).
  void Construct(UINT nIDTemplate, UINT nIDCaption = 0);
  void Construct(LPCSTR lpszTemplateName, UINT nIDCaption = 0);
  void Construct(UINT nIDTemplate, UINT nIDCaption, UINT nIDHeaderTitle, UINT nIDHeaderSubTitle = 0);

  PROPSHEETPAGE m_psp;
  CString m_strHeaderTitle;
  CString m_strHeaderSubTitle;

  // To the sheet: Apply follows the pages' changes; OK becomes Close and Cancel goes.
  void SetModified(BOOL bChanged = TRUE);
  void CancelToClose();
  // PSM_QUERYSIBLINGS: the first non-zero answer of the sheet's pages.
  LRESULT QuerySiblings(WPARAM wParam, LPARAM lParam);
  CPropertySheet* GetParentSheet() const;

  // The sheet's notifications. OnSetActive exchanges data into the controls (except
  // the first time: OnInitDialog did), OnKillActive out of them; FALSE keeps the
  // page. OnApply calls OnOK, OnReset calls OnCancel. The wizard's OnWizardBack and
  // OnWizardNext answer 0 (the neighbour), -1 (stay) or a page's template id.
  virtual BOOL OnSetActive();
  virtual BOOL OnKillActive();
  virtual BOOL OnApply();
  virtual void OnReset();
  void OnOK() override;
  void OnCancel() override;
  virtual BOOL OnQueryCancel();
  virtual LRESULT OnWizardBack();
  virtual LRESULT OnWizardNext();
  virtual BOOL OnWizardFinish();
  // NULL lets the wizard finish; another window keeps it open with the focus there.
  virtual HWND OnWizardFinishEx();

  // The sheet's page keys (Ctrl+Tab, Ctrl+PageDown ...); the rest goes to the sheet's
  // dialog manager, not the page's.
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  // Prepares the sheet's copy of the record: the page's template is looked up in the
  // modules of the resource chain when its module does not have it.
  virtual void PreProcessPageTemplate(PROPSHEETPAGE& psp, BOOL bWizard);
  LRESULT MapWizardResult(LRESULT lToMap);
  afx_msg LRESULT HandlePageInit(WPARAM wParam, LPARAM lParam);

  CString m_strCaption;
  BOOL m_bFirstSetActive = TRUE;
  friend class CPropertySheet;
  DECLARE_MESSAGE_MAP()

 private:
  void CommonConstruct(LPCSTR lpszTemplateName, UINT nIDCaption);
};

class PLATFORM_AFX_API CPropertySheet : public CWnd {
  DECLARE_DYNAMIC(CPropertySheet)
 public:
  CPropertySheet();
  explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  explicit CPropertySheet(LPCSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  ~CPropertySheet() override;

  void Construct(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  void Construct(LPCSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

  PROPSHEETHEADER m_psh;

  // Modal: the sheet's result is the id of the button that closed it (IDOK, IDCANCEL,
  // ID_WIZFINISH), or what EndDialog gave; -1 when the sheet cannot be made.
  virtual INT_PTR DoModal();
  // Modeless: dwStyle -1 is a captioned pop-up; WS_CHILD makes a sheet inside
  // pParentWnd. A modeless sheet other than a wizard shows no OK, Cancel, Apply or Help.
  virtual BOOL Create(CWnd* pParentWnd = nullptr, DWORD dwStyle = (DWORD)-1, DWORD dwExStyle = 0);

  // Pages may be added before the sheet is made; the sheet's window follows.
  void AddPage(CPropertyPage* pPage);
  void RemovePage(CPropertyPage* pPage);
  void RemovePage(int nPage);
  int GetPageCount() const;
  // An index outside the pages (or an empty slot) throws the invalid-argument exception.
  CPropertyPage* GetPage(int nPage) const;
  int GetPageIndex(CPropertyPage* pPage);
  int GetActiveIndex() const;
  CPropertyPage* GetActivePage() const;
  BOOL SetActivePage(int nPage);
  BOOL SetActivePage(CPropertyPage* pPage);
  void SetTitle(LPCSTR lpszText, UINT nStyle = 0);
  CTabCtrl* GetTabControl() const;
  void EnableStackedTabs(BOOL bStacked) { m_bStacked = bStacked; }
  void MapDialogRect(LPRECT lpRect) const;

  void SetWizardMode();
  BOOL IsWizard() const;
  void SetFinishText(LPCSTR lpszText);
  void SetWizardButtons(DWORD dwFlags);  // posted, as the sheet's loop applies it
  BOOL PressButton(int nButton);
  void EndDialog(int nEndID);

  virtual BOOL OnInitDialog();
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL ContinueModal() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  // Fills m_psh.ppsp (allocated with malloc, freed with free) with the pages' records,
  // each as long as its dwSize says, and m_psh.nPages.
  virtual void BuildPropPageArray();
  afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
  afx_msg void OnClose();

  CPtrArray m_pages;
  CString m_strCaption;
  CWnd* m_pParentWnd = nullptr;
  BOOL m_bStacked = TRUE;
  BOOL m_bModeless = FALSE;
  friend class CPropertyPage;
  DECLARE_MESSAGE_MAP()

 private:
  void CommonConstruct(CWnd* pParentWnd, UINT iSelectPage);
  BOOL RunSheet(DWORD dwStyle, DWORD dwExStyle);
  static int CALLBACK SheetCallback(HWND hwnd, UINT uMsg, LPARAM lParam);
  DWORD m_dwSheetStyle = 0;
  DWORD m_dwSheetExStyle = 0;
  PFNPROPSHEETCALLBACK m_pfnUserCallback = nullptr;
};
