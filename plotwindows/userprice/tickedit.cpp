// CIntNumEditEX: the tick edit of the user price settings, a signed integer within a range.
#include "plotwindows/userprice.h"

#include <cstdio>

BEGIN_MESSAGE_MAP(CIntNumEditEX, CEditIntNum)
  ON_WM_CHAR()
END_MESSAGE_MAP()

CIntNumEditEX::CIntNumEditEX() = default;
CIntNumEditEX::~CIntNumEditEX() = default;

void CIntNumEditEX::SetLimits(int nMin, int nMax) {
  m_nMin = nMin;
  m_nMax = nMax;
}

int CIntNumEditEX::Check(const CString& strText, int nMin, int nMax, int* pValue) {
  if (strText.IsEmpty()) return WPNUM_NOT_A_NUMBER;
  CString digits = strText;
  const bool bNegative = digits.Remove('-') > 0;
  int nValue = 0;
  char rest[64] = {};
  int nRead = 1;  // "-" alone reads as 0
  if (!digits.IsEmpty()) {
    if (digits.GetLength() >= static_cast<int>(sizeof rest)) return WPNUM_NOT_A_NUMBER;
    nRead = std::sscanf(digits.GetString(), "%d%63s", &nValue, rest);
    if (nRead < 1) return WPNUM_NOT_A_NUMBER;
  }
  if (bNegative) nValue = -nValue;
  if (pValue != nullptr) *pValue = nValue;
  if (nValue > nMax || nValue < nMin) return WPNUM_OUT_OF_RANGE;
  return nRead == 2 ? WPNUM_NOT_A_NUMBER : WPNUM_VALID;
}

int CIntNumEditEX::IsValid(const CString& strText) { return Check(strText, m_nMin, m_nMax, nullptr); }

int CIntNumEditEX::IsValid() {
  CString text;
  GetWindowText(text);
  return IsValid(text);
}

int CIntNumEditEX::GetValue() {
  CString text;
  GetWindowText(text);
  int nValue = 0;
  const int nCode = Check(text, m_nMin, m_nMax, &nValue);
  if (nCode == WPNUM_OUT_OF_RANGE) return nValue > m_nMax ? m_nMax : m_nMin;
  return nCode == WPNUM_VALID ? nValue : 0;
}

void CIntNumEditEX::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  const bool bDigit = nChar >= '0' && nChar <= '9';
  if (!bDigit && nChar != VK_BACK && !(m_bMinus && nChar == '-')) return;
  CEdit::OnChar(nChar, nRepCnt, nFlags);
  CString text;
  GetWindowText(text);
  int nValue = 0;
  if (Check(text, m_nMin, m_nMax, &nValue) != WPNUM_OUT_OF_RANGE) return;
  CString bound;
  bound.Format("%d", nValue > m_nMax ? m_nMax : m_nMin);
  SetWindowText(bound);
  SetSel(0, -1);
}
