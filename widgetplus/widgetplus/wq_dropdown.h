#pragma once
// Text button with a drop-down arrow: the arrow opens a sub-menu of a menu resource and
// the chosen command goes to the owner as WM_COMMAND.
#include "platform/afxwin.h"
#include "widgetplus/common.h"
#include "widgetplus/buttons.h"
#include "widgetplus/wp_rollover.h"

// Asked of the owner before the menu opens: the position to check (negative: none).
#define WM_TIV_QUERY_DROPDOWN_CHECK 6524

class WIDGETPLUS_API CTextDropDownBtn : public CWnd {
  DECLARE_DYNCREATE(CTextDropDownBtn)
 public:
  enum { IDC_MAIN_BTN = 1122, IDC_ARROW_BTN = 1123 };

  CTextDropDownBtn();
  ~CTextDropDownBtn() override;

  int Create(DWORD dwStyle, LPCTSTR lpszText, const RECT& rect, CRect rcArrow, CWnd* pParent, UINT nID);
  void SetMainBtnText(CString strText);
  void SetMainBtnWidth(int nWidth);
  void SetSubMenu(UINT nMenuID, int nSubMenu);
  void SetUseArrow(int bUse) { m_bUseCheck = bUse; }
  void SetBitmapArrow(UINT nBitmapID, int cx, int cy, COLORREF clrMask);
  int EnableWindow(int bEnable);

  CPublicCustomButton& MainButton() { return m_btnMain; }
  CXTRollOverButton& ArrowButton() { return m_btnArrow; }

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  INT_PTR OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) const override;

 protected:
  afx_msg void OnArrow();
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

  CPublicCustomButton m_btnMain;
  CXTRollOverButton m_btnArrow;
  CWnd* m_pOwner = nullptr;
  UINT m_nMenuID = 0;
  int m_nSubMenu = 0;
  int m_bUseCheck = 1;
};
