#pragma once
// CXTFlatComboBox: a combo box drawn flat: a one-pixel frame and a flat drop button that
// rise under the mouse and sink while the list is open; optionally the edit completes
// what the user types from the list.
#include "toolkitex/xtglobals.h"

class TOOLKITEX_API CXTFlatComboBox : public CComboBox {
  DECLARE_DYNAMIC(CXTFlatComboBox)
 public:
  CXTFlatComboBox();
  ~CXTFlatComboBox() override;

  // FALSE shows the system look again.
  void DisableFlatLook(BOOL bDisable);
  BOOL IsFlat() const { return m_bFlatLook; }
  // Completion of typed text from the list (edit combos only).
  void EnableAutoCompletion(BOOL bEnable = TRUE) { m_bAutoComp = bEnable; }
  BOOL IsAutoCompletion() const { return m_bAutoComp; }

  // The state last drawn: 0 flat, 1 raised (mouse over or focused), 2 pressed (list open).
  int GetDrawState() const { return m_nState; }
  // Draws the flat frame and drop button over what the control painted.
  virtual void DrawCombo(CDC* pDC, int nState, COLORREF clrTopLeft, COLORREF clrBottomRight);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  afx_msg void OnPaint();
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  DECLARE_MESSAGE_MAP()

 protected:
  int CurrentState() const;
  void Redraw();
  void CompleteEditText();

  BOOL m_bFlatLook;
  BOOL m_bAutoComp;
  BOOL m_bHover;
  BOOL m_bTracking;
  BOOL m_bHasFocus;
  int m_nState;
  CString m_strLastTyped;
};
