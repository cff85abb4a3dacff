#pragma once
// The small bordered value tip that rides along an axis: a value beside a vertical axis or
// a date under a horizontal one, kept inside the band it was given. A heap object that
// deletes itself when its window is destroyed.
#include "platform/afxwin.h"
#include "stratlab/shell/module.h"

class STRATLAB_API CHorzPosValueTipWnd : public CStatic {
 public:
  CHorzPosValueTipWnd();

  // The band beside a vertical axis (clip 2 pixels larger right and below).
  BOOL CreateForY(int nLeft, int nTop, int nRight, int nBottom, CWnd* pParent);
  // The band under a horizontal axis, starting 3 pixels lower.
  BOOL CreateForX(int nLeft, int nTop, int nRight, int nBottom, CWnd* pParent);
  void ShowAtY(LPCSTR lpszText, int nY);
  void ShowAtX(LPCSTR lpszText, int nX);
  void MoveAndShowAtY(LPCSTR lpszText, int nY, int nLeft, int nTop, int nRight, int nBottom);
  void MoveAndShowAtX(LPCSTR lpszText, int nX, int nLeft, int nTop, int nRight, int nBottom);

  const CRect& GetArea() const { return m_rcArea; }
  const CRect& GetClip() const { return m_rcClip; }

 protected:
  BOOL CreateTip(CWnd* pParent);
  void PlaceTip(LPCSTR lpszText, int nPos, bool bVertical);
  void PostNcDestroy() override;
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()

  CRect m_rcArea;
  CRect m_rcClip;
};
