#pragma once
// What the frame parts' files share and do not publish.
#include "toolkitpro_frame.h"

#if TOOLKITPRO_FRAME_PARTS

namespace tkframe {

// Posted by a bar to itself to lay out again once the current message is done.
constexpr UINT kDelayedLayout = WM_APP + 0x3E7;

// The window classes of bars, dock bars and pop-ups.
LPCSTR BarClass();
LPCSTR PopupClass();

// Removes the '&' of mnemonics ("&&" stays one '&').
CString StripMnemonic(const CString& text);

// A screen DC with the regular font selected, for measuring.
class MeasureDC {
 public:
  MeasureDC();
  ~MeasureDC();
  CDC* operator->() { return &m_dc; }
  CDC* Get() { return &m_dc; }

 private:
  CDC m_dc;
  HDC m_hScreen;
  CGdiObject* m_pOld;
};

// The paint manager a bar draws with.
CXTPPaintManager* GetPaintManagerFor(CXTPCommandBars* pBars);

// Draws a right-pointing or downward triangle centred in a rectangle.
void DrawTriangle(CDC* pDC, const CRect& rc, COLORREF clr, BOOL bDown);


// A command-state update of one control.
class CXTPControlCmdUI : public CCmdUI {
 public:
  explicit CXTPControlCmdUI(CXTPControl* pControl) : m_pControl(pControl) {}
  void Enable(BOOL bOn = TRUE) override;
  void SetCheck(int nCheck = 1) override;
  void SetRadio(BOOL bOn = TRUE) override { SetCheck(bOn ? 1 : 0); }
  void SetText(LPCSTR lpszText) override;

 private:
  CXTPControl* m_pControl;
};

}  // namespace tkframe

// The small frame of a floating bar, owned by the site.
class CXTPFloatingFrame : public CWnd {
 public:
  explicit CXTPFloatingFrame(CXTPCommandBar* pBar);
  ~CXTPFloatingFrame() override;
  BOOL CreateFrame(CWnd* pOwner, const CRect& rect);
  CXTPCommandBar* GetBar() const { return m_pBar; }
  // The frame rectangle around a bar of cx by cy with its top-left at pt.
  static CRect CalcFrameRect(CPoint pt, CSize size);
  void FitToBar();
  void ReleaseBar() { m_pBar = nullptr; }

 protected:
  void PostNcDestroy() override;
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnClose();
  afx_msg void OnDestroy();
  afx_msg void OnMove(int x, int y);
  afx_msg void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  CXTPCommandBar* m_pBar;
  DECLARE_MESSAGE_MAP()
};

#endif  // TOOLKITPRO_FRAME_PARTS
