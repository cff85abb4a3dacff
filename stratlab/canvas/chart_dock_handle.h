#pragma once
// The grip in a view's corner by which the user drags the view to another place in the
// chart splitter.
#include "platform/afxwin.h"
#include "stratlab/shell/module.h"

class CChartContext;

class STRATLAB_API CChartDockHandle : public CWnd {
 public:
  CChartDockHandle();
  ~CChartDockHandle() override;

  // The drag state of the view's drags, owned from here on.
  void SetContext(CChartContext* pContext);
  CChartContext* GetContext() const { return m_pContext; }
  int IsDragging() const { return m_bDragging; }

  // A drag starts once the pointer moves more than this from the press.
  static constexpr int kDragThreshold = 3;

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 protected:
  CChartContext* m_pContext;
  int m_bPressed;
  int m_bDragging;
  int m_nPressX, m_nPressY;
};
