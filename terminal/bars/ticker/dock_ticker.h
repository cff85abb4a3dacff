#pragma once
// The ticker control of the ticker toolbar: one or two lines of cells, each cell with its
// ticker bar, and the column of four picture buttons (settings, notice, relogin, automatic
// trading) of which three blink when the core asks.
#include "terminal.h"
#include "platform/afxwin.h"

class CTickerBarParent;
class CXTRollOverButton;

namespace ticker {
inline constexpr UINT kNoticeBlinkTimer = 331;
inline constexpr UINT kAutoTradeBlinkTimer = 332;
inline constexpr UINT kReloginBlinkTimer = 333;
inline constexpr UINT kFirstLineID = 9023;
inline constexpr int kNoticeBlinkSteps = 16;
inline constexpr UINT kRequestMonitor = 1034;

// Lines whose Line_Check is 1 (computed and stored process-wide).
TERMINAL_API int CountTickerLines();
// The stored count, -1 before the first CountTickerLines.
TERMINAL_API int GetTickerLineCount();
// 42 with two lines, else 22; counts the lines first when they were never counted.
TERMINAL_API int GetTickerHeight();
// The bitmap of a button column (0 settings, 1 notice lit, 2 notice plain, 3 auto lit,
// 4 auto plain, 5 relogin lit, 6 relogin plain) for a skin and variant.
TERMINAL_API UINT ButtonBitmap(int nColumn, int nSkin, int nVariant);
// The background of the three windows by skin.
TERMINAL_API COLORREF TickerBackColor(int nSkin);
}  // namespace ticker

// A cell or a line: owns its child windows (a cell its bar, a line its cells), paints the
// skin's background where they leave it, and destroys and deletes them with its window.
class TERMINAL_API CTickerOwnerWnd : public CWnd {
 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnPaint();
  afx_msg void OnDestroy();

  void AddChild(CWnd* pChild) { m_arChildren.Add(pChild); }
  int GetChildCount() const { return static_cast<int>(m_arChildren.GetSize()); }
  CWnd* GetChild(int nIndex) const { return static_cast<CWnd*>(m_arChildren.GetAt(nIndex)); }
  // Sends the message to each child that has a window.
  void SendToChildren(UINT nMsg, WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  CPtrArray m_arChildren;  // CWnd*, owned
};

// One cell: owns its bar.
class TERMINAL_API CChildDockTickerWnd : public CTickerOwnerWnd {
 public:
  CChildDockTickerWnd(int nKind, int nNumber);
  ~CChildDockTickerWnd() override;

  // Copies the titles to every bar, then lets it reload its settings.
  void ReloadBars();

  int GetKind() const { return m_nKind; }
  int GetNumber() const { return m_nNumber; }
  int GetBarCount() const { return GetChildCount(); }
  CTickerBarParent* GetBar(int nIndex) const;

  CString m_strTitle1;
  CString m_strTitle2;
  int m_nNumber;
  int m_nKind;
  int m_nBorderFlags = 0;  // set by the line before the window is created: 2, or 3 for the last cell

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg LRESULT OnBroadcast2524(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSkinChanged(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

// One line: owns its cells.
class TERMINAL_API CDockTickerSubWnd : public CTickerOwnerWnd {
 public:
  CDockTickerSubWnd(int nLine, int nOrdinal, int nLineCount);
  ~CDockTickerSubWnd() override;

  void ReloadCells();
  int GetLine() const { return m_nLine; }
  int GetOrdinal() const { return m_nOrdinal; }
  int GetCellCount() const { return GetChildCount(); }
  CChildDockTickerWnd* GetCell(int i) const { return static_cast<CChildDockTickerWnd*>(GetChild(i)); }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg LRESULT OnBroadcast2524(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSkinChanged(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 protected:
  int m_nLine;
  int m_nOrdinal;
  int m_nLineCount;
};

class TERMINAL_API CDockTicker : public CWnd {
 public:
  enum Button { kSettings = 0, kNotice = 1, kRelogin = 2, kAutoTrade = 3 };

  CDockTicker();
  ~CDockTicker() override;

  BOOL Create(CWnd* pParent, const RECT& rect);
  void SetInToolbar(int bInToolbar) { m_bInToolbar = bInToolbar; }
  int IsInToolbar() const { return m_bInToolbar; }
  void ReloadTickerLayout();
  void RestartBars();
  void SetNoticeBlink(int nPeriod, int bOn);
  void SetAutoTradeBlink(int nPeriod, int bOn);
  void SetReloginBlink(int nPeriod, int bOn);
  void ClearLines();

  int GetLineCount() const { return static_cast<int>(m_arLines.GetSize()); }
  CDockTickerSubWnd* GetLine(int i) const { return static_cast<CDockTickerSubWnd*>(m_arLines.GetAt(i)); }
  // The button of a set (kSettings..kAutoTrade) and variant (0 one line, 1 two lines).
  CXTRollOverButton* GetButton(int nButton, int nVariant) const { return m_pButtons[nButton][nVariant]; }
  // The bitmap last given to a button of the active variant.
  UINT GetButtonImage(int nButton) const { return m_nShownImage[nButton]; }
  int IsNoticeLit() const { return m_bNoticeLit; }
  int IsAutoTradeLit() const { return m_bAutoTradeLit; }
  int IsReloginLit() const { return m_bReloginLit; }
  int GetNoticeSteps() const { return m_nNoticeSteps; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnPaint();
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM);
  afx_msg void OnSettingsButton(UINT nID);
  afx_msg void OnNoticeButton(UINT nID);
  afx_msg void OnAutoTradeButton(UINT nID);
  afx_msg void OnReloginButton(UINT nID);
  afx_msg LRESULT OnSkinChanged(WPARAM, LPARAM);
  afx_msg LRESULT OnBroadcast2524(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 protected:
  void BuildLines();
  void LayOut(int cx);
  void ApplyImages();
  void ApplyImage(int nButton);
  int Variant() const;
  void SendMonitorRequest(int nSelector);

  CPtrArray m_arLines;  // CDockTickerSubWnd*, owned
  CXTRollOverButton* m_pButtons[4][2] = {};
  UINT m_nShownImage[4] = {};
  int m_bNoticeLit = 0;
  int m_bAutoTradeLit = 0;
  int m_bReloginLit = 0;
  int m_nNoticeSteps = 0;
  int m_bBuilt = 0;
  int m_bInToolbar = 0;
};
