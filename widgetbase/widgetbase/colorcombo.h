#pragma once
// The flat combo box and the flat date-time picker: one-pixel frame, own back colour, a
// flat drop button whose width follows the screen's size ratio. The picker hides the
// system control's frame behind a back window that draws frame, back and drop button.
#include "platform/afxcmn.h"
#include "widgetbase/ifbasecontrol.h"
#include "widgetbase/tpbutton.h"
#include "widgetbase/vcedit.h"

#define IDC_DATE_DROPBUTTON 10145

class WIDGETBASE_API CColorBaseComboBox : public CComboBox, public CIFBaseControl {
  DECLARE_DYNAMIC(CColorBaseComboBox)
 public:
  CColorBaseComboBox();
  ~CColorBaseComboBox() override;

  void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
  void SetTextColor(COLORREF clrText) override;
  void SetBackColor(COLORREF clrBack) override;
  void SetRateCxCy(float fCx, float fCy) override { SetSizeRate(fCx, fCy); }
  void GetRateCxCy(float& fCx, float& fCy) const { LookupRateCxCy(m_pOwnerScreen, fCx, fCy); }
  CRect GetDropRect();
  void MoveEditRect(CRect rc);
  void SetDelayDraw();
  void RequestFitList() { m_bFitList = 1; }
  CVCBaseEdit* GetEditPart() const { return m_pEdit; }
  CTPStatic* GetTextStatic() { return &m_static; }
  BOOL IsListMode() const { return m_bListMode; }
  int GetDrawState() const;

  virtual BOOL CreateChildControls();
  virtual BOOL SubClassEdit();
  virtual void DrawBorderLine(CDC* pDC, CRect rc, int bEnabled);
  virtual void DrawStaticRect(CDC* pDC, int bEnabled);
  void MeasureItem(LPMEASUREITEMSTRUCT) override {}
  void DrawItem(LPDRAWITEMSTRUCT) override {}

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void OnSizeChanged();
  void Paint(CDC* pDC);
  void FitListWidth(HWND hList);
  DECLARE_MESSAGE_MAP()

  CVCBaseEdit* m_pEdit;
  int m_bPressed;
  int m_bFitList;
  int m_bListMode;
  int m_bTracking;
  int m_bHover;
  RECT m_rcHover;
  CWnd* m_pOwnerScreen;
  CVCBaseEdit m_edit;
  CTPStatic m_static;
};

class CColorBaseDateTime;

class WIDGETBASE_API CDateBackWnd : public CStatic {
  DECLARE_DYNAMIC(CDateBackWnd)
 public:
  explicit CDateBackWnd(CColorBaseDateTime* pPicker = nullptr);
  ~CDateBackWnd() override;
  CRect GetDropRect();
  void SetMouseStatus(int bPressed, int bHover) {
    m_bPressed = bPressed;
    m_bHover = bHover;
    if (m_hWnd) Invalidate();
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Paint(CDC* pDC);
  DECLARE_MESSAGE_MAP()

  CColorBaseDateTime* m_pPicker;
  int m_bPressed, m_bHover, m_bTracking;
};

class WIDGETBASE_API CColorBaseDateTime : public CDateTimeCtrl, public CIFBaseControl {
  DECLARE_DYNAMIC(CColorBaseDateTime)
 public:
  CColorBaseDateTime();
  ~CColorBaseDateTime() override;

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
  void SetRateCxCy(float fCx, float fCy) override { SetSizeRate(fCx, fCy); }
  void GetRateCxCy(float& fCx, float& fCy) const { LookupRateCxCy(m_pOwnerScreen, fCx, fCy); }
  void SetMouseStatus(int bPressed, int bHover);
  BOOL IsButtonArea(CPoint pt);
  BOOL IsSizingMode() const { return m_bSizing; }
  CRect GetDropRect();
  CRect GetBaseDropRect();
  BOOL CreateBackWnd();
  void DestroyBackWnd();
  void MoveThisWnd();
  void MoveDropBtn(int nHeight);
  virtual BOOL InitControls();
  virtual void CalcInitControl();
  CDateBackWnd* GetBackWnd() const { return m_pBackWnd; }
  CDropButton* GetDropButton() { return &m_dropBtn; }
  // The font height counted for centring: small fonts count int(ry x 4 + h).
  static int CentringFontHeight(int nHeight, float fRateCy);

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

  CWnd* m_pOwnerScreen;
  CDateBackWnd* m_pBackWnd;
  CDropButton m_dropBtn;
  CTPStatic m_coverStatic;
  RECT m_rcBase;
  int m_bSizing, m_bPressed, m_bHover, m_bTracking;
};
