#pragma once
// Tip, roll-over and drop-down buttons of the older control library, and the combo whose
// list widens to its longest item.
#include "basekit/window_messages.h"
#include "platform/afxcmn.h"
#include "platform/afxstdctl.h"
#include "toolkitex/xtbutton.h"
#include "toolkitex/xtcoolmenu.h"
#include "toolkitex/xtflatcombo.h"
#include "widgetlegacy/common.h"

namespace widgetlegacy {

// A toolkit button with a delayed tool tip shared by every tip button of the process.
class WIDGETLEGACY_API CXTTipButton : public CXTButton {
  DECLARE_DYNCREATE(CXTTipButton)
 public:
  CXTTipButton();
  ~CXTTipButton() override;

  void SetToolTipText(const char* lpszText) { m_strTipText = lpszText ? lpszText : ""; }
  void SetEnableToolTip(BOOL bEnable);
  void SetEnableToolTip(BOOL bEnable, const char* lpszText);
  COLORREF GetColorFace() override;

  int m_bEnableTip;
  CString m_strTipText;
  static CToolTipCtrl m_ToolTip;
  static HWND m_hOldHwnd;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void MakeTip();
  void Relay(UINT message, WPARAM wParam, LPARAM lParam, CPoint pt);
  void OnTipTimer();
};

// A tip button painted in the second face colour.
class WIDGETLEGACY_API CXTTipButton2 : public CXTTipButton {
  DECLARE_DYNCREATE(CXTTipButton2)
 public:
  COLORREF GetColorFace() override;
};

// An owner-drawn image-and-text button that lights up under the mouse.
class WIDGETLEGACY_API CXTRollOverButton : public CXTTipButton {
  DECLARE_DYNCREATE(CXTRollOverButton)
 public:
  CXTRollOverButton();
  ~CXTRollOverButton() override;

  BOOL SetBitmaps(UINT nBitmapID, int cx, int cy, CPoint ptMask = CPoint(-1, -1));
  UINT GetCurrentBitmapID() const { return (UINT)m_nBitmapID; }
  BOOL HasImage() const { return m_bHasImage; }
  int SetImageOffset(int nOffset);
  int SetTextOffset(int nOffset);
  CPoint SetImagePos(CPoint pt);
  CPoint SetTextPos(CPoint pt);
  void SetColorTab(COLORREF clr);
  void SetTransBackColor(COLORREF clr) { m_crTransBack = clr; }
  void SetSelectCheck(BOOL b);
  BOOL GetSelectCheck() const { return m_bSelectCheck; }
  void SetNewCheck(BOOL b) { m_bNewCheck = b; }
  BOOL GetNewCheck() const { return m_bNewCheck; }
  void SetSemiFlat(BOOL b) { m_bSemiFlat = b; }
  void SetChangeColor(BOOL b) { m_bChangeColor = b; }
  void SetOnlyImageBtn(BOOL b) { m_bOnlyImage = b; }
  void Redraw();
  void CheckPointForCentering(CPoint& pt, int cx, int cy);
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

  COLORREF m_crTransBack;
  int m_nBitmapID;
  BOOL m_bAutoPos;
  CPoint m_ptImage;
  CPoint m_ptText;
  int m_nImageOffset;
  int m_nTextOffset;
  int m_nImageCx, m_nImageCy;
  BYTE m_bColorTab;
  COLORREF m_crColorTab;
  BOOL m_bFramed;
  UINT m_nLastAction, m_nLastState;
  BOOL m_bHover;
  BOOL m_bTracking;
  BOOL m_bHasImage;
  BOOL m_bSelectCheck;
  BOOL m_bCheckBox;
  BOOL m_bNewCheck;
  BOOL m_bSemiFlat;
  BOOL m_bChangeColor;
  BOOL m_bOnlyImage;
  CPoint m_ptMask;

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The toolkit menu hook that measures the drop-down menus.
class WIDGETLEGACY_API CPopupSubMenu : public CXTCoolMenu {
 public:
  CPopupSubMenu() : CXTCoolMenu(FALSE) {}
  BOOL OnMeasureItem(LPMEASUREITEMSTRUCT lpMIS) override;
};

// Shows only the images of menu entries.
class WIDGETLEGACY_API CImageCoolMenu : public CXTCoolMenu {
 public:
  explicit CImageCoolMenu(int = 0) : CXTCoolMenu(FALSE) {}
  void DrawMenuText(CDC* pDC, CRect rect, CString strText, COLORREF clrColor) override;
  BOOL OnMeasureItem(LPMEASUREITEMSTRUCT lpMIS) override;
};
#define WM_TEXTDROPDOWN_ALLOWLIST 6525

// A split button for toolbars: an image main button and an arrow that drops a menu.
class WIDGETLEGACY_API CToolBarDropDownBtn : public CWnd {
 public:
  CToolBarDropDownBtn();
  ~CToolBarDropDownBtn() override;

  BOOL Create(DWORD dwBtnStyle, const char* lpszText, RECT rcMain, CRect rcArrow, CWnd* pNotifyWnd, CWnd* pParent,
              UINT nID);
  void SetSubMenu(UINT nMenuID, int nSubMenu) {
    m_nMenuID = nMenuID;
    m_nSubMenu = nSubMenu;
  }
  void SetUseArrow(BOOL b) { m_bUseArrow = b; }
  BOOL EnableWindow(BOOL bEnable = TRUE);
  void SetBitmapArrow(UINT nBitmap, int cx, int cy, CPoint ptMask);
  void SetBitmapMain(UINT nBitmap, int cx, int cy, CPoint ptMask);
  // The tip text of both buttons: the string resource of this control's id.
  INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;

  CXTRollOverButton m_btnMain;
  CXTRollOverButton m_btnArrow;
  CWnd* m_pNotifyWnd;
  UINT m_nMenuID;
  int m_nSubMenu;
  int m_bUseArrow;

 protected:
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  // The menu before it opens: ticks and enabling.
  virtual void PrepareMenu(CMenu* pPopup);
  virtual CWnd* QueryWindow();
  afx_msg void OnArrow();
  DECLARE_MESSAGE_MAP()
};

// The same with two commands whose enabling the owner's parent decides.
class WIDGETLEGACY_API CToolBarDropDownBtn2 : public CToolBarDropDownBtn {
 public:
  CToolBarDropDownBtn2();
  void ShowControl(BOOL bShow);

 protected:
  void PrepareMenu(CMenu* pPopup) override;
  CWnd* QueryWindow() override;
};

// A split button with a text main button.
class WIDGETLEGACY_API CTextDropDownBtn : public CWnd {
 public:
  CTextDropDownBtn();
  ~CTextDropDownBtn() override;

  virtual BOOL Create(DWORD dwBtnStyle, const char* lpszText, RECT rcMain, CRect rcArrow, CWnd* pParent, UINT nID);
  virtual void SetMainBtnWidth(int nWidth);
  virtual void SetMainBtnText(const char* lpszText);
  virtual BOOL EnableWindow(BOOL bEnable = TRUE);
  void SetSubMenu(UINT nMenuID, int nSubMenu) {
    m_nMenuID = nMenuID;
    m_nSubMenu = nSubMenu;
  }
  void SetUseArrow(BOOL b) { m_bUseArrow = b; }
  void SetBitmapArrow(UINT nBitmap, int cx, int cy, CPoint ptMask);
  INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;

  CXTButton m_btnMain;
  CXTRollOverButton m_btnArrow;
  CWnd* m_pNotifyWnd;
  UINT m_nMenuID;
  int m_nSubMenu;
  int m_bUseArrow;

 protected:
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  virtual void PrepareMenu(CMenu* pPopup);
  afx_msg void OnArrow();
  DECLARE_MESSAGE_MAP()
};

// The same with extra menu items (commands 70000 + index) appended at run time.
class WIDGETLEGACY_API CTextDropDownBtn2 : public CTextDropDownBtn {
 public:
  CTextDropDownBtn2();
  void SetMenuList(int nCount, const char* lpszList) {
    m_nMenuCount = nCount;
    m_strMenuList = lpszList ? lpszList : "";
  }
  CString m_strMenuList;
  int m_nMenuCount;

 protected:
  void PrepareMenu(CMenu* pPopup) override;
};

// A flat combo whose drop-down list widens to its longest item.
class WIDGETLEGACY_API CXTAdjustWidthCombo : public CXTFlatComboBox {
 public:
  afx_msg void OnDropdown();
  DECLARE_MESSAGE_MAP()
};

}  // namespace widgetlegacy
