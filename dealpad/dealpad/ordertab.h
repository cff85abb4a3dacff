#pragma once
// CXTFlatJumunTab: the flat tab control of order screens. It draws its own tab row in the
// colours of the order side it belongs to (0 buy, 1 sell, 2 and 3 the other sections; 4
// and above the skin's tab colours) and tells its owner of a new selected tab with
// WM_TIV_TAB_SELCHANGED.
#include "basekit/window_messages.h"
#include "platform/afxcmn.h"
#include "toolkitex/xttabctrl.h"

#ifndef DEALPAD_API
#define DEALPAD_API PLATFORM_EXPORT
#endif

class DEALPAD_API CXTFlatJumunTab : public CXTTabCtrl {
  DECLARE_DYNAMIC(CXTFlatJumunTab)
 public:
  CXTFlatJumunTab();
  ~CXTFlatJumunTab() override;

  void SetTopTabHeightGap(int nGap) { m_nTopGap = nGap; }
  void SetBoxDrawMode(bool bBox) { m_bBoxMode = bBox; }
  void SetParent(CTabCtrl* pParentTab) { m_pParentTab = pParentTab; }
  void SetDesignArea(int nArea);
  void SetOutAreaColor(COLORREF clr);
  void SetTabBkColor(COLORREF clr);
  void SetJumunSection(unsigned nSection, bool bApplyColour);

  void OnDrawTop(CDC* pDC, CRect rcClient, CRect rcSel) override;
  void OnDrawBottom(CDC*, CRect, CRect) override {}
  void OnDrawLeft(CDC*, CRect, CRect) override {}
  void OnDrawRight(CDC*, CRect, CRect) override {}
  void OnSelChange() override;

  unsigned GetJumunSection() const { return m_nSection; }
  COLORREF GetTabBkColor() const { return m_clrTabBack; }
  COLORREF GetOutAreaColor() const { return m_clrOutArea; }
  int GetScreenMode() const { return m_nScreenMode; }
  CWnd* GetScreen() const { return m_pScreen; }

  // The colours a tab is drawn with: upper part, lower part, highlight, line under the
  // tab, outline and text.
  struct TabColours {
    COLORREF upper, lower, highlight, line, outline, text;
  };
  TabColours ColoursOf(bool bSelected) const;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg LRESULT OnBroadCastChangeColor(WPARAM, LPARAM) { return 1; }
  DECLARE_MESSAGE_MAP()

  int m_nTopGap = 1;
  COLORREF m_clrOutArea;
  COLORREF m_clrTabBack;
  int m_nDesignArea = 3;
  bool m_bBoxMode = false;
  CTabCtrl* m_pParentTab = nullptr;
  unsigned m_nSection = 4;
  CWnd* m_pScreen = nullptr;
  int m_nScreenMode = 0;
};
