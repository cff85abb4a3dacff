#pragma once
// Spin controls, masked edits, the coloured edit window with its spin and its number-edit
// wrappers, and the integer and range edits on the coloured edit.
#include "platform/afxcmn.h"
#include "toolkitex/xtmaskedit.h"
#include "widgetbase/ifbasecontrol.h"
#include "widgetbase/vcedit.h"
#include "widgetplus/common.h"
#include "widgetplus/wp_editnum.h"
#include "widgetplus/wp_numedit.h"

#ifndef WM_TIV_SPIN_CHANGED
#define WM_TIV_SPIN_CHANGED 4002  // to the parent after a spin step: wParam direction, lParam the host
#endif

// ---- Spin controls ----------------------------------------------------------------------

// The basic spin button, placed where a spin takes part in the screens' colour and layout
// handling (the basic spin button already carries the mix-in).
class WIDGETPLUS_API CCustomSpinCtrl : public CSpinButton {
  DECLARE_DYNAMIC(CCustomSpinCtrl)
 public:
  CCustomSpinCtrl();
  ~CCustomSpinCtrl() override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()
};

// An up-down control that stops at its ends, draws the arrow that cannot move further as
// disabled, sits flush with its buddy edit and follows numbers typed into that edit.
class WIDGETPLUS_API CDisableSpinButtonCtrl : public CSpinButtonCtrl {
  DECLARE_DYNAMIC(CDisableSpinButtonCtrl)
 public:
  CDisableSpinButtonCtrl();
  ~CDisableSpinButtonCtrl() override;

  virtual void Init();
  bool SetAutoDisable(bool bAutoDisable);
  void CleanUpHook();
  void DisableRect(CDC& dc, const CRect& rc);
  void DrawPressedRect(CDC& dc, const CRect& rc);

  // State as last read (for screens and tests).
  int GetLimitState() const { return m_nLimitState; }
  BOOL IsReversed() const { return m_bReversed; }
  BOOL IsHooked() const { return m_bHooked; }
  int GetBuddySide() const { return m_nBuddySide; }
  // The spin that follows an edit in the buddy table, or null.
  static HWND FollowerOf(HWND hEdit);
  static bool HookInstalled();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PreSubclassWindow() override;
  afx_msg BOOL OnDeltapos(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

  void CreatePens();

 protected:
  HWND m_hBuddy;
  BYTE m_bAutoDisable;
  BYTE m_bHooked;
  BYTE m_bReversed;
  BYTE m_bPressed;
  BYTE m_bVertical;
  RECT m_rcPressed;
  RECT m_rcClient;
  int m_nPos;
  int m_nLower;
  int m_nUpper;
  int m_nBuddySide;
  int m_nLimitState;
  CPen m_penLight;
  CPen m_penDkShadow;
  CPen m_penShadow;
  CPen m_penHighlight;
  CPen m_penFace;
};

// ---- Masked edits -----------------------------------------------------------------------

// A masked edit with its own flat border and a list of characters stripped before the
// text is masked again.
class WIDGETPLUS_API CBaseMaskEdit : public CXTMaskEdit {
  DECLARE_DYNAMIC(CBaseMaskEdit)
 public:
  CBaseMaskEdit();
  ~CBaseMaskEdit() override;

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
  BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
  void SetMaskChar(char ch);
  void DrawValidChar();
  int GetBorderFlag() const { return m_bBorder; }
  const CString& GetStripList() const { return m_strStrip; }

 protected:
  BOOL PreTranslateMessage(MSG* pMsg) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnNcPaint();
  DECLARE_MESSAGE_MAP()

 protected:
  int m_bBorder;
  CString m_strStrip;
};

// The account-number edit of the account edit window.
class WIDGETPLUS_API CXTMaskAcc2Edit : public CXTMaskEdit {
  DECLARE_DYNAMIC(CXTMaskAcc2Edit)
 public:
  CXTMaskAcc2Edit();
  ~CXTMaskAcc2Edit() override;

 private:
  CString m_strKeep1;
  CString m_strKeep2;
};

// ---- Coloured edit and its host window ---------------------------------------------------

// The plain coloured keyboard-protected edit.
class WIDGETPLUS_API CColorEdit : public CVCBaseEdit {
  DECLARE_DYNAMIC(CColorEdit)
 public:
  CColorEdit();
  ~CColorEdit() override;
  HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
};

// A host window holding one coloured edit (id 32824) and, on request, a spin (id 4001) in
// an 18-pixel strip at its right edge. Forwards the edit's notifications under its own id.
// The spin steps in units of the edit's last decimal place; the bounds are values.
class WIDGETPLUS_API CColorEditWnd : public CWnd, public CIFSpinButton {
  DECLARE_DYNCREATE(CColorEditWnd)
 public:
  enum { kEditId = 32824, kSpinId = 4001, kSpinWidth = 18 };

  CColorEditWnd();
  ~CColorEditWnd() override;

  // Spin callback.
  BOOL DeltaPos(NMHDR* pNMHDR, LRESULT* pResult) override;
  void SetEditFocus() override;
  void SetEditSel() override;

  virtual void OnEnChange();
  virtual void OnEnErrspace();
  virtual void OnEnHScroll();
  virtual void OnEnKillfocus();
  virtual void OnEnMaxText();
  virtual void OnEnSetfocus();
  virtual void OnEnUpdate();
  virtual void OnEnVScroll();
  virtual void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
  virtual void OnDynamicSize();
  virtual void SetSpin(int nStep, int nMin, int nMax);
  virtual BOOL Create(CWnd* pParent, RECT rect, UINT nID, int bSpin, int nEditStyle);
  virtual void EnableWindow(BOOL bEnable);
  virtual void SetWindowTextA(LPCSTR lpszText);
  virtual void GetWindowTextA(CString& rString);
  virtual void SetFocus();
  virtual void SetSel(int nStart, int nEnd);
  virtual void Undo();
  virtual void SetLimitText(UINT nMax);
  virtual void LimitText(long nChars);
  virtual void AddSpinCtrl();
  virtual BOOL ResisterClass();
  virtual int OnCreate(LPCREATESTRUCT lpCreateStruct);
  virtual void OnSize(UINT nType, int cx, int cy);
  virtual LRESULT OnBroadCastChangeColor(WPARAM wParam, LPARAM lParam);
  virtual LRESULT ChangeSpinButton(WPARAM nDirection, LPARAM lParam);

  void SetBkColor(COLORREF clr);
  void SetEditWnd(CEdit* pEdit);
  CEdit* GetEditWnd() const { return m_pEdit; }
  CSpinButton* GetSpinCtrl() const { return m_pSpin; }
  CToolTipCtrl* GetToolTip() const { return m_pToolTip; }
  // Decimal places of the spin's steps; -1 takes those of the current text.
  void SetSpinDecimals(int nDecimals) { m_nSpinDecimals = nDecimals; }
  int GetSpinDecimals() const { return m_nSpinDecimals; }
  void GetSpin(int& nStep, int& nMin, int& nMax) const { nStep = m_nSpinStep; nMin = m_nSpinMin; nMax = m_nSpinMax; }

  // The text one spin step gives: value in units of 10^-decimals, stepped to the next
  // multiple of the step, clamped to the bounds (given as values).
  static CString StepText(const CString& strText, int nDirection, int nStep, int nMin, int nMax, int nDecimals);

  static LPCSTR ClassName() { return "ColorEditWnd_Class"; }

 protected:
  BOOL PreTranslateMessage(MSG* pMsg) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void Forward(UINT nCode);
  // Creates the inner edit of the class; the default a CColorEdit.
  virtual CEdit* NewInnerEdit();
  virtual void SetUpInnerEdit(CEdit*) {}
  void DestroyParts();
  DECLARE_MESSAGE_MAP()

 protected:
  unsigned long m_dwEditStyle;
  int m_bSpin;
  CEdit* m_pEdit;
  CSpinButton* m_pSpin;
  CCustomSpinCtrl m_spin;
  CFont* m_pFont;
  CToolTipCtrl* m_pToolTip;
  int m_nSpinMin;
  int m_nSpinMax;
  int m_nSpinStep;
  COLORREF m_clrBack;
  int m_nSpinDecimals;
  int m_bCallSetSpin;  // the host's own creation calls SetSpin(1, 0, 100)
  int m_bOwnEdit;      // the inner edit was made by NewInnerEdit with new
};

// ---- Integer and range edits on the coloured edit ----------------------------------------

// The integer edit through the keyboard-protected edit. On focus loss an empty text counts
// as not a number (verbose mode writes the minimum).
class WIDGETPLUS_API CColorEditIntNum : public CColorEdit {
  DECLARE_DYNAMIC(CColorEditIntNum)
 public:
  CColorEditIntNum();
  ~CColorEditIntNum() override;

  virtual void GetRange(int& nMax, int& nMin);
  virtual void SetRange(int a, int b);
  virtual int Verbose();
  virtual void Verbose(int bVerbose);
  virtual int IsValid(const CString& strText);
  virtual int IsValid();
  virtual void SetValue(int nValue);
  virtual int GetValue();
  void SetDefaultText(CString strText);
  void SetKillFocus(int bKillFocus) { m_bKillFocus = bKillFocus; }
  // The focus-loss rule without the default handling.
  void ApplyFocusLoss();

 protected:
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  DECLARE_MESSAGE_MAP()

 protected:
  int m_bVerbose;
  int m_nMin;
  int m_nMax;
  CString m_strDefault;
  int m_bKillFocus;
};

// The range edit through the keyboard-protected edit: the maximum holds while typing, the
// minimum when the user leaves the field or presses Enter. A bound of -1 is unset.
class WIDGETPLUS_API CColorEditNumRange : public CColorEdit {
  DECLARE_DYNAMIC(CColorEditNumRange)
 public:
  CColorEditNumRange();
  ~CColorEditNumRange() override;

  void SetMinMaxRange(int nMin, int nMax);
  void GetMinMaxRange(int& nMin, int& nMax) const { nMin = m_nMin; nMax = m_nMax; }
  // Raises a non-empty text below the minimum to the minimum.
  void ApplyMinimum();

 protected:
  BOOL PreTranslateMessage(MSG* pMsg) override;
  afx_msg BOOL OnUpdate();
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  DECLARE_MESSAGE_MAP()

 protected:
  int m_nMin;
  int m_nMax;
  int m_bSkipUpdate;
};

// ---- Wrappers of the host window ---------------------------------------------------------

class WIDGETPLUS_API CColorIntNumEdit : public CColorEditWnd {
  DECLARE_DYNCREATE(CColorIntNumEdit)
 public:
  CColorIntNumEdit();
  ~CColorIntNumEdit() override;

  int GetValue();
  void SetValue(int nValue);
  int IsValid(const CString& strText);
  int IsValid();
  int Verbose();
  void Verbose(int bVerbose);
  void GetRange(int& nMax, int& nMin);
  void SetRange(int a, int b);
  void SetDefaultText(CString strText);
  CColorEditIntNum* Inner() { return &m_edit; }

 protected:
  CEdit* NewInnerEdit() override { return &m_edit; }
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  DECLARE_MESSAGE_MAP()

  CColorEditIntNum m_edit;
  int m_nMin;
  int m_nMax;
  CString m_strDefault;
};

class WIDGETPLUS_API CColorNumRangeEdit : public CColorEditWnd {
  DECLARE_DYNCREATE(CColorNumRangeEdit)
 public:
  CColorNumRangeEdit();
  ~CColorNumRangeEdit() override;
  void SetMinMaxRange(unsigned nMin, unsigned nMax);
  CColorEditNumRange* Inner() { return &m_edit; }

 protected:
  CEdit* NewInnerEdit() override { return &m_edit; }
  CColorEditNumRange m_edit;
};

class WIDGETPLUS_API CColorNumEdit : public CColorEditWnd {
  DECLARE_DYNCREATE(CColorNumEdit)
 public:
  CColorNumEdit();
  ~CColorNumEdit() override;

  // The spin then steps in units of the last decimal place.
  void SetInitNumEdit(int nDigits, int nDecimals, int bNegative);
  void SetInitNumEdit(int nDigits, int nDecimals) { SetInitNumEdit(nDigits, nDecimals, 0); }
  void SetInitNumEdit(int nType);
  void SetText(const char* lpszDigits);
  int Get9mode(CString& strOut);
  int GetDayTime(CString& strOut);
  void EnableComma(int bComma);
  void OnSetFocus();
  void OnUpdate();
  CColorEditNum* InnerNum() { return m_pNum; }

 protected:
  CEdit* NewInnerEdit() override { return m_pNum; }
  bool Ready() const { return m_pNum != nullptr && ::IsWindow(m_pNum->GetSafeHwnd()); }
  explicit CColorNumEdit(CColorEditNum* pNum);
  CColorEditNum m_edit;
  CColorEditNum* m_pNum;
};

class WIDGETPLUS_API CColorNumPlusEdit : public CColorNumEdit {
  DECLARE_DYNCREATE(CColorNumPlusEdit)
 public:
  CColorNumPlusEdit();
  ~CColorNumPlusEdit() override;
  void SetMinMaxRange(int nMin, int nMax, int nDecimals, int bGroup, int bNegative);
  void OnUpdateReflect();

 protected:
  CColorEditNumPlus m_plus;
};

// The account edit: a number-only masked edit "000-00-000000".
class WIDGETPLUS_API CAccEdit : public CColorEditWnd {
  DECLARE_DYNCREATE(CAccEdit)
 public:
  CAccEdit();
  ~CAccEdit() override;
  // Puts the prompt back.
  void SetMaskedText();
  CXTMaskAcc2Edit* Inner() { return &m_edit; }

 protected:
  CEdit* NewInnerEdit() override { return &m_edit; }
  void SetUpInnerEdit(CEdit* pEdit) override;
  CXTMaskAcc2Edit m_edit;
};
