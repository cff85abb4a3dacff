#pragma once
// Single-line edits with their text vertically centred, a flat one-pixel frame and an
// own back colour (a read-only edit looks disabled); the spin edit with a flat up-down
// button inside its right edge.
#include "platform/afxcmn.h"
#include "widgetbase/ifbasecontrol.h"
#include "widgetbase/kdefense.h"

class WIDGETBASE_API CVCBaseEdit : public CKeyDefenseEdit, public CIFBaseControl {
  DECLARE_DYNAMIC(CVCBaseEdit)
 public:
  CVCBaseEdit();
  ~CVCBaseEdit() override;

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
  void SetDrawBorderMode(int nMode) { m_nBorderMode = nMode; RedrawAllEditWindow(); }
  int GetDrawBorderMode() const { return m_nBorderMode; }
  void SetWindowText(LPCSTR lpszText);
  void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
  void SetSel(DWORD dwSelection, BOOL bNoScroll = FALSE);
  void SetTextColor(COLORREF clrText) override;
  void SetBackColor(COLORREF clrBack) override;
  int GetEnableStatus() const;
  void RemoveBorderStyle();
  void RedrawAllEditWindow();
  virtual BOOL InitControls();

  // The height of the text as the edit centres it.
  int MeasureTextHeight();
  COLORREF GetDrawBackColor() const;

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void CenterClient(RECT& rc);
  void DrawNcRect();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  BOOL PreTranslateMessage(MSG* pMsg) override;
  DECLARE_MESSAGE_MAP()

  int m_bFrameRecalculated;
  int m_bTemplate;
  int m_bCentred;
  int m_nBorderMode;
  CBrush m_brBack;
  CPen m_penBack;
};

class WIDGETBASE_API CVCEdit : public CVCBaseEdit {
  DECLARE_DYNAMIC(CVCEdit)
 public:
  CVCEdit();
  ~CVCEdit() override;
};

// What a spin button tells its edit.
class CIFSpinButton {
 public:
  virtual BOOL DeltaPos(NMHDR* pNMHDR, LRESULT* pResult) = 0;
  virtual void SetEditFocus() = 0;
  virtual void SetEditSel() = 0;

 protected:
  ~CIFSpinButton() = default;
};

class WIDGETBASE_API CSpinButton : public CSpinButtonCtrl, public CIFBaseControl {
  DECLARE_DYNAMIC(CSpinButton)
 public:
  CSpinButton();
  ~CSpinButton() override;

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
  CWnd* SetBuddy(CWnd* pWndBuddy);
  void SetDefaultWidth(int nWidth) { m_nDefaultWidth = nWidth; }
  int GetDefaultWidth() const { return m_nDefaultWidth; }
  void SetParentWnd(CWnd* pWnd) { m_pParentWnd = pWnd; }
  void SetIFSpinButton(CIFSpinButton* pIF) { m_pIFSpin = pIF; }
  virtual void MoveDefaultWidth();
  // The state of a half (0 upper, 1 lower) as the next paint draws it.
  int GetHalfState(int nHalf) const;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void PreSubclassWindow() override;
  void Paint(CDC* pDC);
  DECLARE_MESSAGE_MAP()

  int m_nDefaultWidth;
  CWnd* m_pParentWnd;
  CIFSpinButton* m_pIFSpin;
  int m_nUnused;
  int m_bPressedAfterDelta;
  int m_bTracking;
  int m_bHover;
  int m_nLastX, m_nLastY;
};

class WIDGETBASE_API CVCSpinEdit : public CVCBaseEdit, public CIFSpinButton {
  DECLARE_DYNAMIC(CVCSpinEdit)
 public:
  CVCSpinEdit();
  ~CVCSpinEdit() override;

  BOOL CreateSpinButtonCtrl(HWND hParent);
  CSpinButton* GetSpinButtonCtrl() { return IsSafeSpinButton() ? &m_spin : nullptr; }
  BOOL IsSafeSpinButton() const { return ::IsWindow(m_spin.GetSafeHwnd()); }
  int SetSpinButtonWidth(int nWidth);
  void CheckSpinButtonWidth(int nEditWidth, int& nWidth) const;
  virtual int GetRightMargin() { return m_nSpinWidth; }
  virtual void CalcInitControl();

  BOOL SetAccel(int nAccel, UDACCEL* pAccel);
  UINT GetAccel(int nAccel, UDACCEL* pAccel) const;
  int SetBase(int nBase);
  UINT GetBase() const;
  CWnd* SetBuddy(CWnd* pWndBuddy);
  CWnd* GetBuddy() const;
  int SetPos(int nPos);
  int GetPos() const;
  void SetRange32(int nLower, int nUpper);
  void GetRange32(int& nLower, int& nUpper) const;

  BOOL DeltaPos(NMHDR* pNMHDR, LRESULT* pResult) override;
  void SetEditFocus() override;
  void SetEditSel() override;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

  int m_nSpinWidth;
  CSpinButton m_spin;
};
