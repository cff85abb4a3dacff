#pragma once
// CAssistToolBar: the chart frame's drawing-tool bar. It shows one of the two button sets of
// the drawing-tool bar settings with images from one image list per set, shared by every
// bar of the process; buttons that do not fit are offered by a chevron button at its end.
#include "platform/afxbars.h"
#include "platform/afxcmn.h"
#include "stratlab/shell/module.h"
#include "toolkitex/xtbutton.h"

class CAssistToolBar;

enum : UINT {
  ID_ASSIST_TOOLBAR = 59403,
  ID_ASSIST_CHEVRON = 3001,
};

// The chevron at the bar's end: two small chevrons pointing along the bar, pressed while
// the bar's menu is open.
class STRATLAB_API CXTExpandButton : public CXTButton {
 public:
  explicit CXTExpandButton(CAssistToolBar* pBar) : m_pBar(pBar) {}
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

 protected:
  void DrawButtonBitmap(CDC* pDC, UINT nState, CRect& rcItem) override;
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

  CAssistToolBar* m_pBar;
};

class STRATLAB_API CAssistToolBar : public CToolBar {
 public:
  CAssistToolBar();
  ~CAssistToolBar() override;

  // The bar (control id 59403) in the given window style, with its buttons and tool tips.
  BOOL CreateBar(CWnd* pParent, DWORD dwStyle);
  // The shown set's buttons again from the settings; the chevron shows until the next layout.
  void RebuildButtons();
  // Both sets' image lists made again from their current buttons.
  static void RebuildImageLists();
  static CImageList* GetSharedImageList(int nSet);

  int GetButtonSet() const { return m_nButtonSet; }
  void SetButtonSet(int nSet) { m_nButtonSet = nSet ? 1 : 0; }
  int HasCommand(UINT nCommand) const;
  // The first button of the command: its top-right corner on the screen, the height kept
  // within the bar; the point stays as it is without such a button.
  void GetButtonAnchor(UINT nCommand, POINT* pPoint) const;
  int IsMenuShown() const { return m_bMenuShown; }
  BOOL IsVertical() const { return (m_dwStyle & 0x5500) != 0; }
  CXTExpandButton* GetChevron() const { return m_pChevron; }
  CToolTipCtrl& GetTipCtrl() { return m_ToolTip; }
  CString GetTipText() const { return m_strTipText; }
  // Fills the menu with the clipped buttons (the chevron menu's items); their count.
  int FillChevronMenu(CMenu& menu);
  // Shows the chevron when a button is clipped, hides it when all fit.
  void UpdateChevron();

  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
  CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
  void DrawBorders(CDC* pDC, CRect& rect) override;

 protected:
  // The chevron area: the last 12 pixels of the client rectangle along the bar.
  CRect ChevronRect() const;
  BOOL IsButtonClipped(int nIndex) const;
  // Runs the chevron menu at the point; tests replace it.
  virtual void TrackChevronMenu(CMenu& menu, CPoint point);
  // Whether the chart view lets the bar paint (always-shown form, or shown while auto-hidden).
  BOOL IsPaintAllowed() const;
  void ShowTipForCursor();

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnPaint();
  afx_msg void OnNcPaint();
  afx_msg void OnChevron();
  afx_msg void OnUpdateChevron(CCmdUI* pCmdUI);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

  int m_nButtonSet;
  int m_bMenuShown;
  CXTExpandButton* m_pChevron;
  CToolTipCtrl m_ToolTip;
  CString m_strTipText;
  CPoint m_ptLastMouse;
};
