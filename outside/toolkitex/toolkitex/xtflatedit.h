#pragma once
// CXTFlatEdit: an edit whose border is drawn flat: a one-pixel frame in the shadow colour,
// in the highlight colour under the mouse or with the focus.
#include "toolkitex/xtglobals.h"

class TOOLKITEX_API CXTFlatEdit : public CEdit {
  DECLARE_DYNAMIC(CXTFlatEdit)
 public:
  CXTFlatEdit();
  ~CXTFlatEdit() override;

  // FALSE shows the system border again.
  void DisableFlatLook(BOOL bDisable);
  BOOL IsFlat() const { return m_bFlatLook; }
  // The state last drawn: 0 flat, 1 raised (mouse over or focused).
  int GetDrawState() const { return m_nState; }
  // Draws the flat frame over the control's own border.
  virtual void DrawBorder(CDC* pDC, int nState);

 protected:
  afx_msg void OnPaint();
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  DECLARE_MESSAGE_MAP()

 protected:

  void Redraw();

  BOOL m_bFlatLook;
  BOOL m_bHover;
  BOOL m_bTracking;
  BOOL m_bHasFocus;
  int m_nState;
};
