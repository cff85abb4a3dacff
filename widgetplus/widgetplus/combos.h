#pragma once
// Coloured combo box under this library's name, and the combos that widen their
// drop-down list to the widest item each time it opens.
#include "platform/afxwin.h"
#include "widgetbase/colorcombo.h"
#include "widgetplus/common.h"

class WIDGETPLUS_API CColorComboBox : public CColorBaseComboBox {
  DECLARE_DYNAMIC(CColorComboBox)
 public:
  CColorComboBox();
  ~CColorComboBox() override;
  void SetFont(CFont* pFont, BOOL bRedraw = TRUE);

 protected:
  DECLARE_MESSAGE_MAP()
};

class WIDGETPLUS_API CColorAdjustWidthCombo : public CColorComboBox {
  DECLARE_DYNAMIC(CColorAdjustWidthCombo)
 public:
  CColorAdjustWidthCombo();
  ~CColorAdjustWidthCombo() override;

 protected:
  afx_msg void OnDropdown();
  DECLARE_MESSAGE_MAP()
};

class WIDGETPLUS_API CXTAdjustWidthCombo : public CComboBox {
  DECLARE_DYNAMIC(CXTAdjustWidthCombo)
 public:
  CXTAdjustWidthCombo();
  ~CXTAdjustWidthCombo() override;

 protected:
  afx_msg void OnDropdown();
  DECLARE_MESSAGE_MAP()
};

// The list width that shows the widest item of the combo in its own font, with room for
// a vertical scroll bar; 0 for an empty combo.
WIDGETPLUS_API int WpWidestItemWidth(CComboBox* pCombo);

// Drop-down list with its own look: thin frame, a drop button from a three-image strip
// (normal, hover, pressed), the current text centred and shortened.
class WIDGETPLUS_API CCustomComboBox : public CComboBox {
  DECLARE_DYNAMIC(CCustomComboBox)
 public:
  CCustomComboBox();
  ~CCustomComboBox() override;

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, UINT = 0, UINT = 0, UINT = 0,
              int = 0);
  void SetComboID(WORD wID) { m_wComboID = wID; }
  void SetColorKey(COLORREF clr) { m_clrKey = clr; }
  void SetDropBtnImage(UINT nBitmapID, int cx, int cy);
  void OnSizeDynamic(int bDynamic) { m_bDynamicSize = bDynamic; }
  void DrawEventImg(CDC& dc);
  void DrawSelectedItem(CDC& dc);
  // The image drawn for the drop button now: 0 normal, 1 hover, 2 pressed.
  int GetDropImageIndex() const { return !m_bButtonUp ? 2 : (m_bHover ? 1 : 0); }
  CRect GetDropButtonRect() const { return m_rcDropBtn; }

  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
  void MeasureItem(LPMEASUREITEMSTRUCT) override {}
  int CompareItem(LPCOMPAREITEMSTRUCT) override { return 0; }
  void DeleteItem(LPDELETEITEMSTRUCT) override {}

 protected:
  virtual void OnPaint();
  virtual HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  virtual int OnCreate(LPCREATESTRUCT lpCreateStruct);
  virtual void OnSize(UINT nType, int cx, int cy);
  virtual void OnLButtonDown(UINT nFlags, CPoint point);
  virtual void OnLButtonUp(UINT nFlags, CPoint point);
  virtual BOOL OnEraseBkgnd(CDC* pDC);
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 protected:
  CBitmap m_bmp[3];
  BITMAP m_bmpInfo[3];
  COLORREF m_clrKey;
  COLORREF m_clrSelText;
  WORD m_wComboID;
  CImageList m_imgDrop;
  int m_bDynamicSize;
  BYTE m_bListRectPending;
  CRect m_rcList;
  BYTE m_bWidenList;
  int m_bImageLoaded;
  int m_nImageCx, m_nImageCy;
  int m_bTracking;
  int m_bHover;
  int m_bButtonUp;
  CRect m_rcDropBtn;
};
