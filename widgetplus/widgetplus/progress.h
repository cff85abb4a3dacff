#pragma once
// Progress: the drawn progress bars, the progress window with its stop button and the
// progress dialog.
#include "basekit/window_messages.h"
#include "platform/afxcmn.h"
#include "platform/afxdlg.h"
#include "platform/afxwin.h"
#include "toolkitex/xtbutton.h"
#include "widgetplus/common.h"

#ifndef PBM_SETTEXTCOLOR
#define PBM_SETTEXTCOLOR (WM_USER + 100)  // lParam: colour; CLR_DEFAULT = inverted
#endif
#ifndef PBM_SETSHOWTEXT
#define PBM_SETSHOWTEXT (WM_USER + 101)  // wParam: BOOL
#endif

// A progress bar that paints itself with a centred caption in inverted colours: the
// caption set as window text, or the percentage when none is set. It answers the
// progress-bar messages itself. An empty range paints nothing and counts as 0 %.
class WIDGETPLUS_API CTextProgressCtrl : public CProgressCtrl {
  DECLARE_DYNAMIC(CTextProgressCtrl)
 public:
  CTextProgressCtrl();
  ~CTextProgressCtrl() override;

  COLORREF SetBarColour(COLORREF clr);
  COLORREF SetBgColour(COLORREF clr);
  COLORREF SetTextColour(COLORREF clr);
  COLORREF GetBarColour() const { return m_crBar; }
  COLORREF GetBgColour() const { return m_crBk; }
  COLORREF GetTextColour() const { return m_crText; }
  void SetShowText(BOOL bShow);
  BOOL GetShowText() const { return m_bShowText; }
  int GetBarLength() const { return m_nBarWidth; }
  const CString& GetKeptText() const { return m_strText; }
  // The caption painted now ("" when none is shown).
  CString CaptionText() const;
  // Position as a fraction of the range; 0 for an empty range.
  double Fraction() const;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT SetPosition(int nPos);
  int BarLength(int nPos) const;
  void Paint();
  // One of the colours takes clr, repainting a live bar; returns the colour it had.
  COLORREF ReplaceColour(COLORREF& slot, COLORREF clr);

  COLORREF m_crText;
  int m_nPos = 0;
  int m_nStep = 1;
  int m_nMax = 100;
  int m_nMin = 0;
  CString m_strText;
  BOOL m_bShowText = TRUE;
  int m_nBarWidth = -1;
  COLORREF m_crBar;
  COLORREF m_crBk;
};

// A simple percentage bar with a grey frame, repainted on whole-percent steps.
class WIDGETPLUS_API CColorTextProgress : public CStatic {
  DECLARE_DYNAMIC(CColorTextProgress)
 public:
  CColorTextProgress();
  ~CColorTextProgress() override;

  void SetValue(int nCurrent, int nMax);
  void SetBkColor(COLORREF clr);
  void SetBarColor(COLORREF clr) { m_crBar = clr; }
  int GetPercent() const { return m_nPercent; }

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()

  COLORREF m_crBk;
  COLORREF m_crBar;
  CString m_strPercent;
  CRect m_rcClient;
  int m_nPercent = 0;
};

// A bordered child window with a text progress bar and a stop button. Its caption is a
// format with one integer (the percentage). The button sends 2024 to the owner and
// destroys the window. The window rectangle is in the parent's coordinates; the children
// are laid out inside it from its own top-left corner.
class WIDGETPLUS_API CProgressWnd : public CWnd {
  DECLARE_DYNCREATE(CProgressWnd)
 public:
  enum { kProgressId = 9001, kCancelId = 1500 };
  CProgressWnd();
  ~CProgressWnd() override;

  void SetWndSize(const CRect& rect) { m_rcWnd = rect; }
  void SetProgessTitle(const CString& strFormat) { m_strFormat = strFormat; }
  void SetRefDailyData(BOOL bRef) { m_bRefDailyData = bRef; }
  BOOL CreateCtrl(CWnd* pParent, const CString& strFormat, BOOL bChild);
  void MoveWndSize(const CRect& rect);
  void SetMaxCount(int nMax);
  void SetCurrentCount(int nCurrent, int nMax);
  void SetCurrentCount(int nCurrent, int nMax, double dWeight, int nStage);
  void SetWindowText(LPCSTR lpszText);
  BOOL ResisterClass();

  CTextProgressCtrl& Progress() { return m_progress; }
  CXTButton& CancelButton() { return m_btnCancel; }
  CWnd* GetOwnerWnd() const { return m_pOwnerWnd; }
  CString Caption(int nValue) const;
  // Places of the two children for a window rectangle, in the window's client coordinates.
  static CRect ProgressRect(const CRect& rcWnd);
  static CRect ButtonRect(const CRect& rcWnd);

 protected:
  afx_msg void OnCancel();
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  CTextProgressCtrl m_progress;
  CXTButton m_btnCancel;
  CWnd* m_pOwnerWnd = nullptr;
  CString m_strFormat;
  CRect m_rcWnd;
  int m_bChild = 0;
  int m_bRefDailyData = 0;
};

// The progress window as a dialog of the library's template 15253.
class WIDGETPLUS_API CProgressDlg : public CDialog {
  DECLARE_DYNAMIC(CProgressDlg)
 public:
  enum { IDD = 15253, kProgressId = 522 };
  explicit CProgressDlg(CWnd* pParent = nullptr);
  CProgressDlg(const CString& strFormat, CWnd* pParent);
  ~CProgressDlg() override;

  void SetMaxCount(int nMax);
  void SetCurrentCount(int nCurrent, int nMax);
  void DestroyDlg();

  CTextProgressCtrl m_progress;
  CString m_strFormat;
  CWnd* m_pParent = nullptr;  // the constructor's, else the main window

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
};
