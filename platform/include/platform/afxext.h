#pragma once
// The framework's extensions (control bars, splitters and the like arrive here); the
// extension-library support is part of afxwin.h.
#include "platform/afxwin.h"
#include "platform/afxdlgs.h"
#include "platform/afxsplitter.h"
#include "platform/afxbars.h"

// ---- Printing ----------------------------------------------------------------------------
// The state of one print job that CView::OnFilePrint hands to the view's printing
// virtuals. Pages are numbered from 1; the page range lives in the print dialog's record.

struct PLATFORM_AFX_API CPrintInfo {
  CPrintInfo();
  ~CPrintInfo();
  CPrintInfo(const CPrintInfo&) = delete;
  CPrintInfo& operator=(const CPrintInfo&) = delete;

  CPrintDialog* m_pPD;         // the print dialog (owned); its m_pd.hDC is the job's DC
  BOOL m_bDirect = FALSE;      // no dialog: the application's chosen printer
  BOOL m_bPreview = FALSE;
  BOOL m_bContinuePrinting = TRUE;  // OnPrepareDC clears it to end the job
  UINT m_nCurPage = 1;
  UINT m_nNumPreviewPages = 1;
  CString m_strPageDesc;       // "Page %u" / "Pages %u-%u"
  LPVOID m_lpUserData = nullptr;
  CRect m_rectDraw;            // the printable page in logical units, set before OnPrint
  int m_nJobNumber = 0;

  void SetMinPage(UINT nMinPage) { m_pPD->m_pd.nMinPage = static_cast<WORD>(nMinPage); }
  void SetMaxPage(UINT nMaxPage) { m_pPD->m_pd.nMaxPage = static_cast<WORD>(nMaxPage); }
  UINT GetMinPage() const { return m_pPD->m_pd.nMinPage; }
  UINT GetMaxPage() const { return m_pPD->m_pd.nMaxPage; }
  // The range chosen in the dialog, else the whole document.
  UINT GetFromPage() const;
  UINT GetToPage() const;
};

// ---- Form views ----------------------------------------------------------------------------
// A view made of a dialog template: the dialog is created as a child window of the frame,
// its controls exchange data through DoDataExchange and the dialog manager moves the focus
// between them. The template's size is the view's scroll size.

class PLATFORM_AFX_API CFormView : public CScrollView {
  DECLARE_DYNAMIC(CFormView)
 protected:
  explicit CFormView(LPCSTR lpszTemplateName);
  explicit CFormView(UINT nIDTemplate);

 public:
  ~CFormView() override;

  BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
              UINT nID, CCreateContext* pContext = nullptr) override;
  void OnInitialUpdate() override;
  void OnDraw(CDC* pDC) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
  void OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd) override;

  LPCSTR m_lpszTemplateName;

 protected:
  BOOL SaveFocusControl();  // remembers the focused control; TRUE when it is one of ours
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg LRESULT HandleInitDialog(WPARAM, LPARAM);

  CCreateContext* m_pCreateContext = nullptr;
  HWND m_hWndFocus = nullptr;  // the control that last had the focus
  DECLARE_MESSAGE_MAP()
};
