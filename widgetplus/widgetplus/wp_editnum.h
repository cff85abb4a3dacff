#pragma once
// Formatted number edit: fixed integer and decimal digits with thousands separators while
// typing, values set and read as digit strings; or a masked date or time field typed in
// place. CEditNumPlus adds a value range.
#include "platform/afxwin.h"
#include "widgetplus/common.h"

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

#include "widgetbase/vcedit.h"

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
