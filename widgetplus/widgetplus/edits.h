#pragma once
// Edits: the formatted number, date and time edits, the integer and range edits on the
// plain, masked and coloured edits, the coloured edit window with its spin and its number
// wrappers, the masked and account-number edits, the password and serial-number edits with
// their keyboard-protection launcher, and the spin controls.
#include "platform/afxcmn.h"
#include "platform/afxwin.h"
#include "toolkitex/xtmaskedit.h"
#include "widgetbase/ifbasecontrol.h"
#include "widgetbase/vcedit.h"
#include "widgetplus/common.h"

// ---- Formatted number edits -------------------------------------------------------------

// Text rules of the number edit, without a window.
namespace wpnum {
// Splits at the first '.': the integer part and, with decimals, the '.' and at most
// nDecimals characters after it.
WIDGETPLUS_API void SplitNumber(const CString& strText, int nDecimals, CString& strInt, CString& strFrac);
WIDGETPLUS_API CString DeleteComma(const CString& strText);
WIDGETPLUS_API CString InsComma(const CString& strText);
// The comma formatter's result for a typed text.
WIDGETPLUS_API CString FormatTyped(const CString& strText, int nDigits, int nDecimals, int bComma);
// Fixed-width digit string of a shown number (empty for an empty text).
WIDGETPLUS_API CString NineMode(const CString& strText, int nDigits, int nDecimals);
// Whether a masked date (mode 2) or time (3: hh:mm, other: hh:mm:ss) text is possible.
WIDGETPLUS_API bool CheckDayTime(const CString& strText, int nMode);
// Mask typing of one key at the selection [start, end]: false when the key is left to
// the edit; otherwise changed tells whether the text (and caret) took a new, possible
// value.
WIDGETPLUS_API bool MaskKey(CString& strText, int nStart, int nEnd, UINT nKey, int nMode, int& nCaret,
                            bool& bChanged);
}  // namespace wpnum

class WIDGETPLUS_API CEditNum : public CEdit {
  DECLARE_DYNAMIC(CEditNum)
 public:
  CEditNum();
  ~CEditNum() override;

  void SetInitNumEdit(int nDigits, int nDecimals, int bNegative);
  void SetInitNumEdit(int nDigits, int nDecimals) { SetInitNumEdit(nDigits, nDecimals, 0); }
  void SetInitNumEdit(int nType);
  void EnableComma(int bComma) { m_bComma = (BYTE)(bComma ? 1 : 0); }
  void SetText(const char* lpszDigits);
  int Get9mode(CString& strOut);
  int GetDayTime(CString& strOut);
  int GetMode() const { return m_nMode; }

 protected:
  CString InsComma(CString strText);
  CString DeleteComma(CString strText);
  void GetUpperNum(const CString& strText, CString& strInt, CString& strFrac);
  void InsertItemComma();
  BOOL CheckDayTime(const CString& strText);
  // Mask typing; FALSE when the key is left to the edit.
  BOOL SetDayTime(UINT nKey);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnUpdate();
  DECLARE_MESSAGE_MAP()

 protected:
  CString m_strWork;
  CString m_strLast;
  int m_nDecimals;
  int m_nDigits;
  int m_nMode;
  int m_bNegative;
  BYTE m_bComma;
};

// Number edit with a range. The maximum holds while typing; a value below the minimum
// is refused (the field emptied) when the user leaves the field or presses Enter, so
// every value of the range can be typed digit by digit. A bound of -1 is unset.
class WIDGETPLUS_API CEditNumPlus : public CEditNum {
  DECLARE_DYNAMIC(CEditNumPlus)
 public:
  CEditNumPlus();
  ~CEditNumPlus() override;

  void SetMinMaxRange(int nMin, int nMax, int nDecimals, int bGroup, int bNegative);
  void ApplyMinimum();

 protected:
  BOOL PreTranslateMessage(MSG* pMsg) override;
  afx_msg void OnUpdatePlus();
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  DECLARE_MESSAGE_MAP()

 protected:
  int m_nMin;
  int m_nMax;
  int m_nBoundDecimals;
  int m_bSkipUpdate;
  int m_bBoundGroup;
};

// The number edit on the coloured keyboard-protected edit. SetText keeps the sign of
// negative numbers when negatives are allowed, and shows the text unchanged in a mode
// of 0 or less.
class WIDGETPLUS_API CColorEditNum : public CVCBaseEdit {
  DECLARE_DYNAMIC(CColorEditNum)
 public:
  CColorEditNum();
  ~CColorEditNum() override;

  void SetInitNumEdit(int nDigits, int nDecimals, int bNegative);
  void SetInitNumEdit(int nDigits, int nDecimals) { SetInitNumEdit(nDigits, nDecimals, 0); }
  void SetInitNumEdit(int nType);
  void EnableComma(int bComma) { m_bComma = (BYTE)(bComma ? 1 : 0); }
  void SetText(const char* lpszDigits);
  int Get9mode(CString& strOut);
  int GetDayTime(CString& strOut);
  BOOL InitControls() override;

 protected:
  void InsertItemComma();
  BOOL SetDayTime(UINT nKey);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnUpdate();
  DECLARE_MESSAGE_MAP()

 protected:
  CString m_strWork;
  CString m_strLast;
  int m_nDecimals;
  int m_nDigits;
  int m_nMode;
  int m_bNegative;
  BYTE m_bComma;
};

// Ranged number on the coloured edit: the maximum holds while typing, the minimum is
// shown in place of a smaller value when the user leaves the field or presses Enter.
// After every update the parent's parent receives WM_USER (wParam the parent's id,
// lParam the parent).
class WIDGETPLUS_API CColorEditNumPlus : public CColorEditNum {
  DECLARE_DYNAMIC(CColorEditNumPlus)
 public:
  CColorEditNumPlus();
  ~CColorEditNumPlus() override;

  void SetMinMaxRange(int nMin, int nMax, int nDecimals, int bGroup, int bNegative);
  void ApplyMinimum();

 protected:
  BOOL PreTranslateMessage(MSG* pMsg) override;
  afx_msg void OnUpdatePlus();
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  void Bound(int nValue);
  DECLARE_MESSAGE_MAP()

 protected:
  int m_nMin;
  int m_nMax;
  int m_nBoundDecimals;
  int m_bSkipUpdate;
  int m_bBoundGroup;
};

// ---- Integer and range edits ------------------------------------------------------------

// Validity codes of the integer edits.
enum { WPNUM_VALID = 0, WPNUM_OUT_OF_RANGE = 1, WPNUM_NOT_A_NUMBER = 2 };

// The integer edits' steps over either edit control (CEdit or CXTMaskEdit): digits only,
// the range check while typing and the verbose correction on focus loss.
template <class TEdit>
class CIntegerEditT : public TEdit {
 public:
  CIntegerEditT() = default;
  ~CIntegerEditT() override = default;

  virtual void GetRange(int& nMax, int& nMin);
  virtual void SetRange(int a, int b);
  virtual int Verbose();
  virtual void Verbose(int bVerbose);
  virtual int IsValid(const CString& strText);
  virtual int IsValid();
  virtual void SetValue(int nValue);
  virtual int GetValue();
  void SetDefaultText(CString strText);

 protected:
  // Whether verbose focus loss also puts the minimum in place of a non-number.
  virtual bool CorrectsNonNumbers() const { return true; }

  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  DECLARE_MESSAGE_MAP()

 protected:
  int m_bVerbose = 0;
  int m_nMin = 0;
  int m_nMax = 10000000;
  CString m_strDefault;
};

extern template class WIDGETPLUS_API CIntegerEditT<CEdit>;
extern template class WIDGETPLUS_API CIntegerEditT<CXTMaskEdit>;

class WIDGETPLUS_API CEditIntNum : public CIntegerEditT<CEdit> {
  DECLARE_DYNAMIC(CEditIntNum)
 public:
  CEditIntNum();
  ~CEditIntNum() override;
};

// The integer edit on the toolkit's masked edit; on focus loss in verbose mode only
// numbers outside the range are corrected.
class WIDGETPLUS_API CTivMaskEdit : public CIntegerEditT<CXTMaskEdit> {
  DECLARE_DYNAMIC(CTivMaskEdit)
 public:
  CTivMaskEdit();
  ~CTivMaskEdit() override;

 protected:
  bool CorrectsNonNumbers() const override { return false; }
};

// The range edits' steps over either edit control (CEdit or CVCEdit): while typing a number
// above the maximum becomes the maximum, on focus loss a non-empty text below the minimum
// becomes the minimum. Each edit says when its bounds hold.
template <class TEdit>
class CRangeEditT : public TEdit {
 public:
  ~CRangeEditT() override = default;

  // Raises a non-empty text below the minimum to the minimum.
  void ApplyMinimum();

 protected:
  CRangeEditT(int nMin, int nMax) : m_nMin(nMin), m_nMax(nMax) {}
  virtual bool MinimumHolds() const = 0;
  virtual bool MaximumHolds() const = 0;

  afx_msg void OnUpdate();
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  DECLARE_MESSAGE_MAP()

 protected:
  int m_nMin;
  int m_nMax;
  int m_bSkipUpdate = 0;
};

extern template class WIDGETPLUS_API CRangeEditT<CEdit>;
extern template class WIDGETPLUS_API CRangeEditT<CVCEdit>;

// Range edit on the plain edit. A bound of -1 is unset and limits nothing.
class WIDGETPLUS_API CEditNumRange : public CRangeEditT<CEdit> {
  DECLARE_DYNAMIC(CEditNumRange)
 public:
  CEditNumRange();
  ~CEditNumRange() override;

  void SetMinMaxRange(int nMin, int nMax);
  void GetMinMaxRange(int& nMin, int& nMax) const { nMin = m_nMin; nMax = m_nMax; }

 protected:
  bool MinimumHolds() const override { return m_nMin != -1; }
  bool MaximumHolds() const override { return m_nMax != -1; }
  // Enter applies the minimum and is reported to the parent.
  BOOL PreTranslateMessage(MSG* pMsg) override;
};

// Range edit on the coloured edit. Bounds start at 0 and hold only while they differ.
class WIDGETPLUS_API CVCRangeNumEdit : public CRangeEditT<CVCEdit> {
  DECLARE_DYNAMIC(CVCRangeNumEdit)
 public:
  CVCRangeNumEdit();
  ~CVCRangeNumEdit() override;

  void SetMinMaxValue(int nMin, int nMax);
  void GetMinMaxValue(int& nMin, int& nMax) const { nMin = m_nMin; nMax = m_nMax; }

 protected:
  bool MinimumHolds() const override { return m_nMin != m_nMax; }
  bool MaximumHolds() const override { return m_nMin != m_nMax; }
  // Enter applies the minimum and goes on to the edit; lead bytes are swallowed.
  BOOL PreTranslateMessage(MSG* pMsg) override;
};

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

// ---- Coloured edit and its host window --------------------------------------------------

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

// ---- Integer and range edits on the coloured edit ---------------------------------------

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

// ---- Wrappers of the host window --------------------------------------------------------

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

// ---- Password and serial-number edits ---------------------------------------------------

// Binds the keyboard-protection library at run time. It is loaded only from the program
// folder, by absolute path; without it every entry stays null and the edits work on
// their plain window text.
class WIDGETPLUS_API CKDefenseLancher : public CObject {
 public:
  typedef int (*PFN_AUTOSTART)(int, int, int);
  typedef int (*PFN_VOID)();
  typedef int (*PFN_EXOPTION)(int, int);
  typedef int (*PFN_ADDEDIT)(HWND, HWND);
  typedef int (*PFN_DELEDIT)(HWND);
  typedef int (*PFN_GETPASSWORD)(HWND, char*, int);
  typedef int (*PFN_SETPASSWORD)(HWND, const char*, int);

  CKDefenseLancher();
  CKDefenseLancher(const CKDefenseLancher& other);
  CKDefenseLancher& operator=(const CKDefenseLancher& other);
  ~CKDefenseLancher() override;

  // False when the library or one of the first four entries is missing. With
  // bKeepLoaded the module is handed to the process and never freed here.
  bool Init(bool bKeepLoaded);
  bool kdfAutoStart();
  // The absolute path the library is loaded from.
  static CString LibraryPath();

  HMODULE m_hModule;
  PFN_AUTOSTART m_pfnAutoStart;
  PFN_VOID m_pfnGetVersion;
  PFN_VOID m_pfnProtectModeOn;
  PFN_VOID m_pfnProtectModeCheck;
  PFN_EXOPTION m_pfnExOption;
  PFN_ADDEDIT m_pfnAddEditCtrl;
  PFN_DELEDIT m_pfnDelEditCtrl;
  PFN_GETPASSWORD m_pfnGetPassword;
  PFN_SETPASSWORD m_pfnSetPassword;

 private:
  void CopyFrom(const CKDefenseLancher& other);
  void Clear();
};

// The launcher the password edits of this library use; not owned, null switches the
// protection off.
WIDGETPLUS_API void SetKDefenseLauncherForEdit(CObject* pLauncher);
WIDGETPLUS_API CKDefenseLancher* GetKDefenseLauncherForEdit();

class WIDGETPLUS_API CPassWordEditExt : public CEdit {
  DECLARE_DYNAMIC(CPassWordEditExt)
 public:
  CPassWordEditExt();
  ~CPassWordEditExt() override;

  BOOL CreateEditWnd(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID, void* pParam);
  // At most nSize - 1 characters into a buffer cleared over nSize bytes; the count.
  int GetWindowText(LPSTR lpszBuffer, int nSize) const;
  void GetWindowText(CString& rString) const;
  int GetWindowTextLength() const;
  void SetWindowText(LPCSTR lpszText);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  DECLARE_MESSAGE_MAP()
};

class WIDGETPLUS_API CColorKejaPasswordEdit : public CVCBaseEdit {
  DECLARE_DYNAMIC(CColorKejaPasswordEdit)
 public:
  CColorKejaPasswordEdit();
  ~CColorKejaPasswordEdit() override;

  BOOL Create(CWnd* pParent, RECT rect, UINT nID, int nUnused = 0, DWORD dwExtraStyle = 0);
  BOOL InitControls() override;
};

class WIDGETPLUS_API CVCOTPSerialEdit : public CVCEdit {
  DECLARE_DYNAMIC(CVCOTPSerialEdit)
 public:
  CVCOTPSerialEdit();
  ~CVCOTPSerialEdit() override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PlainInput();
};
