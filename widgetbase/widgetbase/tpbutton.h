#pragma once
// Flat owner-drawn buttons (push buttons, check boxes, radio buttons with their groups),
// statics with an own text and back colour or a transparent background, and the small
// flat drop-down button.
#include "platform/afxwin.h"
#include "widgetbase/ifbasecontrol.h"

class WIDGETBASE_API CTPBaseButton : public CButton, public CIFBaseControl {
  DECLARE_DYNAMIC(CTPBaseButton)
 public:
  CTPBaseButton();
  ~CTPBaseButton() override;

  void SetBkMode(int nMode);
  int GetBkMode() const { return m_nBkMode; }
  void SetCheck(int nCheck);
  int GetCheck() const;
  void SetRadioGroupArray(CPtrArray* pArray);
  CPtrArray* GetRadioGroupArray() { return &m_arrRadioGroup; }
  // The group walk from nID downwards; see CheckRadioGroup.
  void GetMyGroupArray(int nID, CPtrArray& arrOut);
  void CheckRadioGroup();
  void ChangeCheckStatus();
  void SetWindowText(LPCSTR lpszText);
  void SetTextColor(COLORREF clrText) override;
  void SetBackColor(COLORREF clrBack) override;
  CFont* GetControlFont() const;
  int GetTextHeight(CFont* pFont) const;
  CRect GetCheckRect(int nTextHeight, int nTop) const;
  UINT GetTextFormat() const;
  void RepaintParentWindow();
  void ModifyButtonStyle();
  BOOL IsCheckKind() const { return m_bCheckKind; }
  BOOL IsRadioKind() const { return m_bRadioKind; }
  // The push-button state DrawBtnDefault uses for the item state.
  int GetPushState(UINT nItemState) const;
  // Strokes of the check mark in a box of that height.
  static int CheckMarkStrokes(int nHeight) { return nHeight >= 3 ? nHeight / 6 + 1 : 0; }

  virtual BOOL InitControls();
  virtual void DrawBtnDefault(DRAWITEMSTRUCT* pDIS);
  virtual void DrawCheckRadioBtn(DRAWITEMSTRUCT* pDIS);
  virtual void DrawStyleCheck(CDC* pDC, CRect rc, int bEnabled);
  virtual void DrawStyleRadio(CDC* pDC, CRect rc, int bEnabled);
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  DECLARE_MESSAGE_MAP()

  int m_nBkMode;
  CBrush m_brBack;
  CWnd* m_pOwnerScreen;
  int m_bStyleConverted;
  int m_bCheckKind, m_bRadioKind, m_bFocus;
  CPtrArray m_arrRadioGroup;
  int m_nCheck;
  int m_bTracking, m_bHover;
};

class WIDGETBASE_API CTPStatic : public CStatic, public CIFBaseControl {
  DECLARE_DYNAMIC(CTPStatic)
 public:
  CTPStatic();
  ~CTPStatic() override;

  void SetBkMode(int nMode);
  int GetBkMode() const { return m_nBkMode; }
  void SetWindowText(LPCSTR lpszText);
  void SetTextColor(COLORREF clrText) override;
  void SetBackColor(COLORREF clrBack) override;
  HBRUSH GetBkBrush();
  void RedrawAllWindow();
  void RepaintParentWindow();
  virtual BOOL InitControls();

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  DECLARE_MESSAGE_MAP()

  int m_nBkMode;
  CBrush m_brBack;
};

class WIDGETBASE_API CDropButton : public CButton {
  DECLARE_DYNAMIC(CDropButton)
 public:
  CDropButton();
  ~CDropButton() override;

  void ReceiveMouseMsgWnd(CWnd* pWnd) { m_pReceiver = pWnd; }
  void SetMouseStatus(int bPressed, int bHover);
  void SetDrawBaseRect(CRect rc) {
    m_rcBase = rc;
    m_bBaseRect = 1;
  }
  virtual BOOL InitControls();
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
  int GetDrawState() const;

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Forward(UINT message, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  RECT m_rcBase;
  int m_bBaseRect;
  CWnd* m_pReceiver;
  int m_bPressed, m_bHover, m_bTracking;
};
