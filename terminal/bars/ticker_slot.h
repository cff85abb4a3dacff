#pragma once
// One slot of a ticker line: a plain child window that owns the ticker bar shown in its
// place, keeps it as large as itself and hands the line's messages on to it.
#include "terminal.h"
#include "platform/afxwin.h"

inline constexpr UINT kTickerSlotCtrlID = 10241;  // the slot's and the bar's control id

// The plain ticker bar as the slot sees it. Its content, settings and drawing belong to
// the toolbars; the slot uses its number, its border flags, its titles and its reload.
class TERMINAL_API CTickerBarParent : public CWnd {
  DECLARE_DYNAMIC(CTickerBarParent)
 public:
  explicit CTickerBarParent(int nNumber);
  ~CTickerBarParent() override;

  void SetTitles(CString strTitle1, CString strTitle2);
  // Runs the bar's own reload of its settings.
  void InvokeLoadSetting() { LoadSetting(); }
  int GetNumber() const { return m_nNumber; }

  int m_nBorderFlags = 0;  // bit 0: last slot of its line; bit 1 always set
  CString m_strTitle1;
  CString m_strTitle2;

 protected:
  // The plain bar has nothing to reload.
  virtual void LoadSetting() {}

  int m_nNumber;
};

// The watch-list ticker bar (slot kind 0).
class TERMINAL_API CInterestBarParent : public CTickerBarParent {
  DECLARE_DYNAMIC(CInterestBarParent)
 public:
  explicit CInterestBarParent(int nNumber);
  ~CInterestBarParent() override;
};

class TERMINAL_API CChildDockTickerWnd : public CWnd {
 public:
  // nKind 0 makes the watch-list bar, any other value the plain bar; nNumber is
  // line x 10 + position and goes to the bar.
  CChildDockTickerWnd(int nKind, int nNumber);
  ~CChildDockTickerWnd() override;

  // Clears both titles of every bar, then lets it reload its settings.
  void ReloadBars();

  int GetKind() const { return m_nKind; }
  int GetNumber() const { return m_nNumber; }
  int GetBarCount() const { return static_cast<int>(m_arBars.GetSize()); }
  CTickerBarParent* GetBar(int nIndex) const { return static_cast<CTickerBarParent*>(m_arBars.GetAt(nIndex)); }

  CString m_strTitle1;
  CString m_strTitle2;
  int m_nNumber;
  int m_nKind;
  int m_nBorderFlags = 0;  // set by the line before the window is created: 2, or 3 for the last slot

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnPaint();
  afx_msg void OnDestroy();
  afx_msg LRESULT OnBroadcast2524(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSkinChanged(WPARAM wParam, LPARAM lParam);  // 1581
  DECLARE_MESSAGE_MAP()

  // Sends the message to every bar's window in array order; the answers are not used.
  void PassToBars(UINT nMsg, WPARAM wParam, LPARAM lParam);

 protected:
  CPtrArray m_arBars;  // CTickerBarParent*, owned
};
