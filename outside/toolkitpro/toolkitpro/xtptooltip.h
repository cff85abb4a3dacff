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

class TOOLKITPRO_API CXTPToolTipContext : public CCmdTarget {
  DECLARE_DYNAMIC(CXTPToolTipContext)
 public:
  CXTPToolTipContext();
  ~CXTPToolTipContext() override;

  void SetMaxTipWidth(int nWidth) { m_nMaxTipWidth = nWidth; }
  int GetMaxTipWidth() const { return m_nMaxTipWidth; }
  void SetMargin(const CRect& rc) { m_rcMargin = rc; }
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
};
