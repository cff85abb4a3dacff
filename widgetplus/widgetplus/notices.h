#pragma once
// Notices: the HTML control of notice windows and the notice tip window.
#include "basekit/window_messages.h"
#include "platform/afxhtml.h"
#include "platform/afxwin.h"
#include "platform/winglobal.h"
#include "toolkitex/xttipwnd.h"
#include "widgetplus/common.h"

// ---- HTML control -----------------------------------------------------------------------

// The framework's HTML view as a plain child control. A page may talk to the program in
// two ways: an "app:" link hands its rest to OnAppCmd, and a form whose first field is
// nScreenNumber asks the parent (21024) to open that screen. Both are honoured only for
// pages from the notice source, and a screen only when the menu table holds it as a
// screen; anything else is ignored.
class WIDGETPLUS_API CHtmlCtrl : public CHtmlView {
  DECLARE_DYNCREATE(CHtmlCtrl)
 public:
  // Tells whether a screen number may be opened from a page.
  typedef BOOL (*PFN_SCREEN_CHECK)(int nScreenNo);

  CHtmlCtrl();
  ~CHtmlCtrl() override;

  // Replaces the static placeholder nID of pParent by the control, same place and id.
  BOOL CreateFromStatic(UINT nID, CWnd* pParent);

  // Form decoding: "%xx" with two hex digits is that byte, '+' a space; anything else,
  // a '%' without two hex digits included, stays as it is.
  static CString DeCodeStr(const CString& strText);

  // The pages allowed to open screens and send "app:" commands: a folder (a path as the
  // system writes it, resolved against the program folder) or an address prefix with a
  // scheme ("https://host/notice/"). Empty (the default) allows no page.
  void SetNoticeSource(LPCSTR lpszSource);
  CString GetNoticeSource() const { return m_strNoticeSource; }
  // Whether a page address lies in the notice source.
  BOOL IsNoticePage(LPCSTR lpszUrl) const;

  // The check of screen numbers for every control of the process; NULL restores the
  // default, which looks the number up in the menu table of the symbol master.
  static void SetScreenCheck(PFN_SCREEN_CHECK pfnCheck);
  static BOOL IsOpenableScreen(int nScreenNo);
  // The menu-table lookup of the default check.
  static BOOL IsMenuScreen(int nScreenNo);

  virtual void OnAppCmd(LPCSTR lpszWhere);
  void OnBeforeNavigate2(LPCSTR lpszURL, DWORD nFlags, LPCSTR lpszTargetFrameName, CByteArray& baPostedData,
                         LPCSTR lpszHeaders, BOOL* pbCancel) override;
  void OnNavigateComplete2(LPCSTR strURL) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void PostNcDestroy() override;
  // The form fields of a navigation: the posted bytes, or for a local address without
  // posted data the query after '?', as a GET form sends them.
  static CString FormText(LPCSTR lpszURL, const CByteArray& baPostedData);

  afx_msg void OnDestroy();
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  afx_msg void OnParentNotify(UINT message, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 protected:
  CString m_strReserved;      // kept for derived classes
  CString m_strNoticeSource;  // as set
  CString m_strSourceKey;     // resolved folder ("/.../") or lower-cased prefix
  BOOL m_bSourceIsPath;
};

// ---- Notice tip window ------------------------------------------------------------------

// A top-most notice at the bottom-right corner of the work area: a red title, lines of
// black text and a close box. It closes after the given time, on losing the focus, or
// when the close box is clicked.
class WIDGETPLUS_API CTivTipWnd : public CXTTipWindow {
  DECLARE_DYNAMIC(CTivTipWnd)
 public:
  CTivTipWnd();
  ~CTivTipWnd() override;

  // The point is not used; with bShift the notice moves left by half its width.
  BOOL ShowTipWindow(const CPoint& point, CWnd* pParentWnd, DWORD dwTipStyle = TWS_XT_DROPSHADOW, UINT nDelay = 0,
                     bool bShift = false) override;
  void GetTexts(CString& strTitle, CString& strText) const;
  // The window rectangle (screen) into m_rcWindow.
  void InitPos();
  BOOL ResisterClass();

  CRect GetCloseRect() const { return m_rcClose; }
  // Where the first text line is drawn (client).
  int FirstLineTop() const;

 protected:
  void DrawTip(CDC* pDC) override;

  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnPaint();
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  DECLARE_MESSAGE_MAP()

 protected:
  CBitmap m_bmpClose;  // bitmap 569, 11 x 14
  CRect m_rcClose;     // client coordinates
  CSize m_sizeNotice;  // the notice without its shadow
};
