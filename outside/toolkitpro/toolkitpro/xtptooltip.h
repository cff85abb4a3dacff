#pragma once
// Tool tips of the current edition: a context that shows tips for the parts of a window
// (the window answers which tool is under the mouse), with a title and a description,
// and a small markup for rich tip texts: <b>…</b>, <i>…</i>, <br/> and
// <color value="#RRGGBB">…</color>; other tags are dropped.
#include "toolkitpro/xtpglobals.h"

// The text of a markup as one plain text (line breaks for <br/>).
TOOLKITPRO_API CString XTPMarkupToPlainText(LPCSTR lpszMarkup);

class TOOLKITPRO_API CXTPMarkupContext {
 public:
  CXTPMarkupContext();
  ~CXTPMarkupContext();
  // Draws the markup in rect with pDC's font and text colour; returns the size it used.
  CSize DrawMarkup(CDC* pDC, LPCSTR lpszMarkup, const CRect& rect);
  CSize MeasureMarkup(CDC* pDC, LPCSTR lpszMarkup, int nMaxWidth = 32767);

 private:
  CSize Render(CDC* pDC, LPCSTR lpszMarkup, const CRect& rect, BOOL bDraw);
};

class CXTPToolTipContext;

// The tool information a window's hit test fills for a context that has a tip window of its
// own: the platform's record (a text from malloc, which the context frees) with a title and
// a description.
struct XTP_TOOLTIP_TOOLINFO_EX : TOOLINFO {
  CString strTitle;
  CString strDescription;
};

// A context's own tip window: a pop-up beside the tool that the mouse cannot hit, sized and
// drawn by overridable steps (the base: a title line over the description, on the info
// colours, inside the context's margins).
class TOOLKITPRO_API CXTPToolTipContextToolTip : public CWnd {
  DECLARE_DYNAMIC(CXTPToolTipContextToolTip)
 public:
  struct TOOLITEM {
    HWND hOwner = nullptr;
    INT_PTR nHit = -1;
    CRect rcTool;  // in the owner's client coordinates
    CString strText;
    CString strTitle;
    CString strDescription;
  };
  static constexpr UINT_PTR kDelayTimer = 1;

  explicit CXTPToolTipContextToolTip(CXTPToolTipContext* pContext);
  ~CXTPToolTipContextToolTip() override;
  CXTPToolTipContext* GetContext() const { return m_pContext; }
  // Shows the tool's tip to the right of its owner (left when the screen ends); FALSE, with
  // the tip hidden, when its size is empty.
  BOOL ShowTool(const TOOLITEM& item);
  void HideTool();
  BOOL IsTipVisible() const;
  const TOOLITEM& GetTool() const { return m_tool; }
  // The tool waiting for the delay to pass.
  const TOOLITEM& GetPendingTool() const { return m_pending; }
  // The size of a tool's tip (empty: no tip) and its drawing: the background over the whole
  // window, then the entry inside the context's margins.
  virtual CSize GetToolSize(TOOLITEM* pItem);
  virtual void DrawBackground(CDC* pDC, TOOLITEM* pItem, CRect rc);
  virtual void DrawEntry(CDC* pDC, TOOLITEM* pItem, CRect rc);
  CFont* GetFont();
  CFont* GetTitleFont();

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  DECLARE_MESSAGE_MAP()

  BOOL EnsureWindow(HWND hOwner);
  // The delay before the tool's tip shows (at once for none).
  void Schedule(const TOOLITEM& item, UINT nDelay);
  void CancelPending();

  CXTPToolTipContext* m_pContext;
  TOOLITEM m_tool;
  TOOLITEM m_pending;
  CFont m_font;
  CFont m_fontTitle;
  friend class CXTPToolTipContext;
};

class TOOLKITPRO_API CXTPToolTipContext : public CCmdTarget {
  DECLARE_DYNAMIC(CXTPToolTipContext)
 public:
  CXTPToolTipContext();
  ~CXTPToolTipContext() override;

  void SetMaxTipWidth(int nWidth) { m_nMaxTipWidth = nWidth; }
  int GetMaxTipWidth() const { return m_nMaxTipWidth; }
  void SetMargin(const CRect& rc) { m_rcMargin = rc; }
  CRect GetMargin() const { return m_rcMargin; }
  UINT GetDelayTime() const { return m_nDelay; }
  // Style bits of the tips beyond the look (kept with the context).
  void ModifyToolTipStyle(DWORD dwRemove, DWORD dwAdd) { m_dwToolTipStyle = (m_dwToolTipStyle & ~dwRemove) | dwAdd; }
  DWORD GetToolTipStyle() const { return m_dwToolTipStyle; }
  // A tip window of the context's own, which the context then owns: the tools come from the
  // owner's hit test (OnToolHitTest, given an XTP_TOOLTIP_TOOLINFO_EX), and a tool's tip shows
  // after the delay once the mouse rests on it.
  void SetToolTip(CXTPToolTipContextToolTip* pToolTip);
  CXTPToolTipContextToolTip* GetToolTip() const { return m_pToolTip; }
  void ShowTitleAndDescription(BOOL bShow = TRUE) { m_bShowTitleAndDescription = bShow; }
  void ShowImage(BOOL bShow) { m_bShowImage = bShow; }
  void SetDelayTime(UINT nDelay) { m_nDelay = nDelay; }
  void EnableMarkup(BOOL bEnable = TRUE) { m_bMarkup = bEnable; }
  // The look of the tips (the toolkit's style numbers); kept, the stand-in draws one look.
  void SetStyle(int nStyle) { m_nStyle = nStyle; }
  int GetStyle() const { return m_nStyle; }
  BOOL IsShowTitleAndDescription() const { return m_bShowTitleAndDescription; }
  BOOL IsShowImage() const { return m_bShowImage; }
  // The title of the tool under the mouse now.
  CString GetShownTitle() const;

  // A tool of the owner window: its area and tip texts.
  void AddTool(CWnd* pOwner, UINT nID, const CRect& rect, LPCSTR lpszTip, LPCSTR lpszTitle = nullptr);
  void RemoveTool(CWnd* pOwner, UINT nID);
  void UpdateTipText(CWnd* pOwner, UINT nID, LPCSTR lpszTip);
  // The owner passes every message here; mouse moves over its tools show the tip.
  void FilterToolTipMessage(CWnd* pOwner, UINT message, WPARAM wParam, LPARAM lParam);
  void CancelToolTips();
  // The tool under the mouse now (0 none) and the text the tip shows.
  UINT GetCurrentTool() const { return m_nCurrent; }
  CString GetShownText() const;

 protected:
  struct Tool {
    HWND hOwner;
    UINT nID;
    CRect rect;
    CString strTip;
    CString strTitle;
  };
  CArray<Tool, const Tool&> m_tools;
  CToolTipCtrl m_tip;
  HWND m_hTipOwner;
  UINT m_nCurrent;
  int m_nMaxTipWidth;
  CRect m_rcMargin;
  BOOL m_bShowTitleAndDescription;
  BOOL m_bShowImage;
  BOOL m_bMarkup;
  UINT m_nDelay;
  int m_nStyle = 0;
  DWORD m_dwToolTipStyle = 0;
  CXTPToolTipContextToolTip* m_pToolTip = nullptr;

 private:
  void FilterHitTest(CWnd* pOwner, UINT message, LPARAM lParam);
};
