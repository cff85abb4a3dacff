#pragma once
// CTabBaseCtrl: the toolkit's tab control with one view per tab, painted flat: gradient
// tab faces, the selected tab in the skin's colours, an optional box around the page, and
// a tab height that follows the screen's vertical size ratio.
#include "platform/afxcmn.h"
#include "toolkitpro.h"
#include "widgetbase/ifbasecontrol.h"

class WIDGETBASE_API CTabBaseCtrl : public CXTTabCtrl, public CIFBaseControl {
  DECLARE_DYNAMIC(CTabBaseCtrl)
 public:
  CTabBaseCtrl();
  ~CTabBaseCtrl() override;

  void SetTopTabHeightGap(int nGap) { m_nTopTabHeightGap = nGap; }
  void SetBoxDrawMode(int nMode) { m_nBoxDrawMode = nMode; }
  int GetBoxDrawMode() const { return m_nBoxDrawMode; }
  CFont* GetControlFont() const { return LookupControlFont(m_pOwnerScreen, TRUE); }
  CRect GetPageRect() const { return CRect(m_rcPage); }
  // The tab height for a ratio: int(21 x r + 0.5), at least 1.
  static int CalcTabHeight(double dRate);

  virtual void InitControls();
  virtual void DrawStyleTop(CDC* pDC, CRect rc);
  virtual void DrawStyleBottom(CDC* pDC, CRect rc);
  virtual void DrawStyleLeft(CDC* pDC, CRect rc);
  virtual void DrawStyleRight(CDC* pDC, CRect rc);
  virtual void DrawBodyBox(CDC* pDC, CRect rc);
  virtual COLORREF GetSelectColorBkGnd();
  virtual COLORREF* GetSelectColorGradient(int& nCount);
  virtual CPen* GetSelectPenBorder();
  virtual CPen* GetBodyBoxPenBorder();
  virtual COLORREF GetBodyBoxColorBkGnd();
  void OnSelChange() override;

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void DrawTab(CDC* pDC, int nItem, bool bSelected, CRect rcItem, bool bBottom);
  // The tabs in a row above (or below) the page, then the page's box; m_rcPage the page.
  void DrawRowOfTabs(CDC* pDC, CRect rcClient, bool bBottom);
  void ApplyTabHeight();
  DECLARE_MESSAGE_MAP()

  RECT m_rcPage;
  int m_nBoxDrawMode;
  int m_nTopTabHeightGap;
  CWnd* m_pOwnerScreen;
  int m_bScreenResize;
};
