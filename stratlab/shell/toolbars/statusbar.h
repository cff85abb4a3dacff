#pragma once
// The chart's status bar: the strip of canvas buttons and four buttons that scroll it
// (first, previous, next, last). The four scroll icons are cut from one bitmap and shared
// by every status bar of the process: the first bar makes them, the last one frees them.
#include "stratlab/shell/toolbars/statusbuttons.h"
#include "stratlab/shell/toolbars/symbolstrip.h"
#include "toolkitex/xtbars.h"

class CCanvas;

enum : UINT {
  ID_STRIP_FIRST = 11008,
  ID_STRIP_PREVIOUS = 11009,
  ID_STRIP_NEXT = 10494,
  ID_STRIP_LAST = 11010,
  ID_STRIP_PANE = 300,
  ID_CHART_STATUS_BAR = 0xE801,
};

class STRATLAB_API CSystemChartStatusBar : public CXTStatusBar {
  DECLARE_DYNAMIC(CSystemChartStatusBar)
 public:
  static constexpr DWORD kStyle = 0x44008200;
  static constexpr DWORD kButtonStyle = 0x54000300;
  static constexpr UINT kClickMsg = 1549;
  static constexpr UINT kTipMsg = 1551;
  static constexpr UINT kCaptionMsg = 1550;

  CSystemChartStatusBar();
  ~CSystemChartStatusBar() override;

  // The bar, its scroll buttons and the strip notifying pNotify; a bar whose buttons or
  // strip cannot be made stays without them (IsCreated 0).
  BOOL CreateBar(CWnd* pParent, CWnd* pNotify);
  int IsCreated() const { return m_bCreated; }
  CJongMokListWnd* GetStrip() const { return m_pStrip; }
  CXTExtendBtnEx& GetScrollButton(int nIndex) { return m_Buttons[nIndex]; }

  // Shows or hides the four scroll buttons; their total width is the sum of their
  // client widths.
  void ShowScrollButtons(BOOL bShow);
  int GetScrollButtonsWidth() const;
  // The colour of the buttons' faces and the strip, after a change of the main colour.
  void ApplyBackColor();
  // Scrolls the strip so that the canvas's button shows when the bar is too narrow.
  void MakeCanvasVisible(CCanvas* pCanvas);
  // The strip and the buttons placed over the bar; the compact layout starts the strip
  // 10 pixels right of the status text.
  void LayoutStrip(BOOL bCompact);

  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

  // The shared icons (four, 14 x 11) and the number of bars that use them.
  static HICON SharedIcon(int nIndex);
  static int SharedIconUsers();

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  void UpdateButtonStates();

  CJongMokListWnd* m_pStrip;
  CXTExtendBtnEx m_Buttons[4];
  int m_bCreated;
  BOOL m_bUsesIcons;
  BOOL m_bCompact;
};
