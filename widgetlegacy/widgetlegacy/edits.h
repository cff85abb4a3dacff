#pragma once
// Edits of the older control library: the numeric edit with its number, date and time
// modes and its clamping form, the combos with a range-limited edit, the integer edits
// with a range and the masked date and time edits.
#include "platform/afxwin.h"
#include "platform/afxstdctl.h"
#include "platform/afxtime.h"
#include "toolkitex/xtflatcombo.h"
#include "widgetlegacy/common.h"

namespace widgetlegacy {

// ---- Numeric edit ----------------------------------------------------------------------

class WIDGETLEGACY_API CNumEdit : public CEdit {
 public:
  CNumEdit();
  ~CNumEdit() override;

  // Number mode: digits of the whole number (1 to 79; other values allow 80), digits
  // after the point, and whether "-" may be typed.
  void SetInitNumEdit(int nDigits, int nDecimals, int nMinus);
  void SetInitNumEdit(int nDigits, int nDecimals);
  // Date (2: "____/__/__") or time (3: "__:__", others "__:__:__") mode.
  void SetInitNumEdit(int nMode);
  // Fractional notation: base (above 1) and digits between the apostrophe and the point.
  void SetBases(int nBase, int nBaseDigits);
  // Shows a digit string in the edit's mode.
  void SetText(const char* lpszDigits);
  // Fixed-width digit form of the value (maximum digits long, decimals implied).
  int Get9mode(CString& strOut);
  // Digits of a date or time text, "_" read as "0".
  int GetDayTime(CString& strOut);

  int GetMode() const { return m_nMode; }
  int GetDecimals() const { return m_nDecimals; }
  int GetMaxDigits() const { return m_nMaxDigits; }

 protected:
  // Thousands separators and digit limits after a change (number mode).
  void InsertItemComma();
  // Integer part and fraction (with its separator) of a text.
  void GetUpperNum(const CString& strText, CString& strUpper, CString& strFraction) const;
  static CString DeleteComma(const CString& strText);
  static CString InsComma(const CString& strText);
  // Whether a date or time text names a possible date or time.
  BOOL CheckDayTime(const CString& strText) const;
  // Template editing of the date and time modes; TRUE when the key was taken.
  void TemplateChar(UINT nChar);
  BOOL TemplateKey(UINT nChar);
  void ApplyTemplate(const CString& strText, int nCaret);
  BOOL IsNumberMode() const { return m_nMode == 1; }

  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnUpdate();
  DECLARE_MESSAGE_MAP()

 protected:
  CString m_strText;           // window text at the start of a key
  CString m_strLastFormatted;  // text the separator formatting wrote last
  int m_nDecimals;
  int m_nMaxDigits;
  int m_nMode;                 // 1 number, 2 date, 3 HH:MM, others HH:MM:SS
  int m_bMinus;
  int m_nBase;
  int m_nBaseDigits;
};

// The numeric edit clamped to a minimum and a maximum.
class WIDGETLEGACY_API CNumEditPlus : public CNumEdit {
 public:
  CNumEditPlus();
  ~CNumEditPlus() override;
  void SetMinMaxRange(int nMin, int nMax, int nDecimals, int nConvFlag, int nMinus);
  int GetMin() const { return m_nMin; }
  int GetMax() const { return m_nMax; }

 protected:
  afx_msg void OnUpdatePlus();
  DECLARE_MESSAGE_MAP()

 protected:

  int m_nMin;
  int m_nMax;
  int m_nDispDecimals;
  int m_nConvFlag;
  BOOL m_bClamping;  // a replacement is being written
};

// ---- Combos with a range-limited edit ----------------------------------------------------

// The edit child (1001) of a combo, taking back changes that leave the range.
class WIDGETLEGACY_API CComboNumRangeEdit : public CEdit {
 public:
  CComboNumRangeEdit();
  ~CComboNumRangeEdit() override;
  void SetMinMaxRange(UINT nMin, UINT nMax);
  int GetMin() const { return m_nMin; }
  int GetMax() const { return m_nMax; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnUpdate();
  DECLARE_MESSAGE_MAP()

 protected:

  int m_nMin;
  int m_nMax;
  int m_bUndoGuard;
  CString m_strAccepted;  // the text after the last change within the range
  CString m_strBefore;    // the text before that change
};

// A combo box hosting a range edit in its edit child: made with the drop-down style, the
// edit attached to the child when the combo is created.
template <class TCombo, class TEdit>
class CRangeEditComboT : public TCombo {
 public:
  BOOL Create(CWnd* pParentWnd, const RECT& rect, UINT nID);
  using TCombo::Create;
  void SubClassEdit();
  TEdit& GetEdit() { return m_edit; }

 protected:
  // Whether the attached edit takes ES_NUMBER.
  virtual BOOL NumbersOnly() const { return TRUE; }
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  // The selected entry's text into the edit; FALSE when no entry is selected.
  BOOL TakeSelection();
  // The edit focused with its whole text selected.
  void FocusEdit();
  // Sends the combo's command to its parent's parent; unanswered, the edit's last change
  // is taken back. Then FocusEdit.
  void ConfirmToGrandparent();

  TEdit m_edit;
};

extern template class WIDGETLEGACY_API CRangeEditComboT<CXTFlatComboBox, CComboNumRangeEdit>;
extern template class WIDGETLEGACY_API CRangeEditComboT<CXTFlatComboBox, CNumEditPlus>;
extern template class WIDGETLEGACY_API CRangeEditComboT<CComboBox, CComboNumRangeEdit>;

class WIDGETLEGACY_API CEditCombo : public CRangeEditComboT<CXTFlatComboBox, CComboNumRangeEdit> {
  DECLARE_DYNCREATE(CEditCombo)
 public:
  CEditCombo();
  ~CEditCombo() override;
  void SetMinMaxValue(UINT nMin, UINT nMax);

 protected:
  afx_msg void OnSelEndOk();
  DECLARE_MESSAGE_MAP()
};

class WIDGETLEGACY_API CEditCombo2 : public CRangeEditComboT<CXTFlatComboBox, CNumEditPlus> {
  DECLARE_DYNCREATE(CEditCombo2)
 public:
  CEditCombo2();
  ~CEditCombo2() override;
  void SetMinMaxRange(int nMin, int nMax, int nDecimals, int nConvFlag, int nMinus);

 protected:
  // The number edit keeps its own key rules (decimals, sign): no ES_NUMBER.
  BOOL NumbersOnly() const override { return FALSE; }
  afx_msg void OnSelEndOk();
  DECLARE_MESSAGE_MAP()
};

class WIDGETLEGACY_API CPeriodInputCombo : public CRangeEditComboT<CXTFlatComboBox, CComboNumRangeEdit> {
  DECLARE_DYNCREATE(CPeriodInputCombo)
 public:
  CPeriodInputCombo();
  ~CPeriodInputCombo() override;
  void SetMinMaxValue(UINT nMin, UINT nMax);

 protected:
  void Confirm();
  afx_msg void OnEditCommand();
  afx_msg void OnSelEndOk();
  DECLARE_MESSAGE_MAP()
};

class WIDGETLEGACY_API CDateInputCombo : public CRangeEditComboT<CXTFlatComboBox, CComboNumRangeEdit> {
  DECLARE_DYNCREATE(CDateInputCombo)
 public:
  CDateInputCombo();
  ~CDateInputCombo() override;
  void SetMinMaxValue(UINT nMin, UINT nMax);

 protected:
  afx_msg void OnEditCommand();
  DECLARE_MESSAGE_MAP()
};

class WIDGETLEGACY_API CPeriodInputComboBox : public CRangeEditComboT<CComboBox, CComboNumRangeEdit> {
  DECLARE_DYNCREATE(CPeriodInputComboBox)
 public:
  CPeriodInputComboBox();
  ~CPeriodInputComboBox() override;
  void SetMinMaxValue(UINT nMin, UINT nMax);

 protected:
  afx_msg void OnDestroy();
  afx_msg void OnEditCommand();
  DECLARE_MESSAGE_MAP()
};

// ---- Integer edits with a range --------------------------------------------------------

class WIDGETLEGACY_API CIntNumEdit : public CEdit {
 public:
  CIntNumEdit();
  ~CIntNumEdit() override;

  // First receives the maximum, second the minimum.
  virtual void GetRange(int& nMax, int& nMin);
  // Absolute values; the larger becomes the maximum.
  virtual void SetRange(int nA, int nB);
  virtual int Verbose();
  virtual int Verbose(int bStrict);
  // 0 valid, 1 out of range, 2 empty or not a plain integer.
  virtual int IsValid(const CString& strText);
  virtual int IsValid();
  virtual void SetValue(int nValue);
  virtual int GetValue();

  void SetDefaultText(CString strText);
  CString GetDefaultText() const { return m_strDefault; }

 protected:
  // Steps of losing the focus; bKeepFocus FALSE for the second form.
  void HandleKillFocus(CWnd* pNewWnd, BOOL bKeepFocusWhenEmpty);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  DECLARE_MESSAGE_MAP()

 protected:

  int m_bStrict;
  int m_nMin;
  int m_nMax;
  CString m_strDefault;
};

// Left empty, it shows the default text selected and lets the focus go.
class WIDGETLEGACY_API CIntNumEdit2 : public CIntNumEdit {
 public:
  CIntNumEdit2();
  ~CIntNumEdit2() override;

 protected:
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  DECLARE_MESSAGE_MAP()
};

// A strict integer edit whose default text is its minimum; Enter notifies the parent.
class WIDGETLEGACY_API CNumRangeEdit : public CIntNumEdit {
 public:
  CNumRangeEdit();
  ~CNumRangeEdit() override;
  void SetMinMaxRange(UINT nA, UINT nB);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// ---- Masked date and time edits --------------------------------------------------------

class WIDGETLEGACY_API CMaskEdit : public CEdit {
 public:
  CMaskEdit();
  ~CMaskEdit() override;

  CString GetShadowText() const { return m_strShadow; }
  CString GetDefaultText() const { return m_strDefault; }

 protected:
  // The mask in use: date or time rules, the mask and the template shown where no text is.
  void UseMask(int bDateMode, LPCSTR lpszMask, LPCSTR lpszTemplate);
  // Default and shadow text become the text, which is shown.
  void SetMaskedText(const CString& strText);
  // TRUE when the printable character may be typed at the caret (may type a literal first).
  BOOL CheckChar(UINT nChar);
  void TypeInternal(UINT nChar);
  // Shadow text of the mask's length (the template where it has no text yet).
  void EnsureShadow();
  void PreSubclassWindow() override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  DECLARE_MESSAGE_MAP()

 protected:
  int m_bUseMask;
  int m_bDateMode;
  CString m_strShadow;
  CString m_strMask;
  CString m_strTemplate;
  int m_bInternal;
  CString m_strHours;
  CString m_strMins;
  CString m_strSecs;
  CString m_strDefault;
};

class WIDGETLEGACY_API CDateEdit : public CMaskEdit {
 public:
  CDateEdit();
  ~CDateEdit() override;
  void SetDate(COleDateTime& dt);
  COleDateTime GetDate();
};

class WIDGETLEGACY_API CTimeEdit : public CMaskEdit {
 public:
  CTimeEdit();
  ~CTimeEdit() override;
  void SetTime(CString strTime);
  void SetTime(COleDateTime& dt);
  COleDateTime GetTime();
  CString GetTimeStr();
  void SetHours(int nHours);
  void SetMins(int nMins);
  void SetSecs(int nSecs);
};

}  // namespace widgetlegacy
