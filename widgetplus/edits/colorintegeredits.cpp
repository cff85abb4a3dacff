// Integer and range edits on the coloured keyboard-protected edit.
#include "widgetplus/edits.h"

#include <cstdlib>

#include "integerrules.h"

using namespace wpint;

// ---- CColorEditIntNum --------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CColorEditIntNum, CColorEdit)

BEGIN_MESSAGE_MAP(CColorEditIntNum, CColorEdit)
  ON_WM_CHAR()
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CColorEditIntNum::CColorEditIntNum() : m_bVerbose(0), m_nMin(0), m_nMax(10000000), m_bKillFocus(0) {}
CColorEditIntNum::~CColorEditIntNum() = default;

void CColorEditIntNum::GetRange(int& nMax, int& nMin) {
  nMax = m_nMax;
  nMin = m_nMin;
}

void CColorEditIntNum::SetRange(int a, int b) { IntRules{m_bVerbose, m_nMin, m_nMax}.SetRange(a, b); }

int CColorEditIntNum::Verbose() { return m_bVerbose; }
void CColorEditIntNum::Verbose(int bVerbose) { m_bVerbose = bVerbose; }

int CColorEditIntNum::IsValid(const CString& strText) {
  int nCode = IntRules{m_bVerbose, m_nMin, m_nMax}.CheckFull(strText, nullptr);
  if (m_bVerbose && nCode != WPNUM_VALID && m_hWnd)
    if (CWnd* pParent = GetParent()) pParent->SetFocus();
  return nCode;
}

int CColorEditIntNum::IsValid() {
  CString strText, strCorrected;
  CKeyDefenseEdit::GetWindowText(strText);
  int nCode = IntRules{m_bVerbose, m_nMin, m_nMax}.CheckTyping(strText, &strCorrected);
  if (!strCorrected.IsEmpty()) CKeyDefenseEdit::SetWindowText(strCorrected);
  return nCode;
}

void CColorEditIntNum::SetValue(int nValue) { CVCBaseEdit::SetWindowText(Num(nValue)); }

int CColorEditIntNum::GetValue() {
  if (IsValid() != WPNUM_VALID) return 0;
  CString strText;
  CKeyDefenseEdit::GetWindowText(strText);
  return std::atoi(strText);
}

void CColorEditIntNum::SetDefaultText(CString strText) {
  m_strDefault = strText;
  if (m_hWnd) CVCBaseEdit::SetWindowText(strText);
}

void CColorEditIntNum::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (!IsDigitKey(nChar)) return;
  CColorEdit::OnChar(nChar, nRepCnt, nFlags);
  if (IsValid() != WPNUM_VALID) {
    ::SendMessage(m_hWnd, EM_SETSEL, 0, -1);
    ::SendMessage(m_hWnd, EM_SCROLLCARET, 0, 0);
  }
}

void CColorEditIntNum::ApplyFocusLoss() {
  if (!m_hWnd || !m_bVerbose) return;
  CString strText;
  CKeyDefenseEdit::GetWindowText(strText);
  // An empty text is not a number here: it becomes the minimum like any other.
  CString strOut;
  if (IntRules{m_bVerbose, m_nMin, m_nMax}.Correct(strText, true, strOut)) CVCBaseEdit::SetWindowText(strOut);
}

void CColorEditIntNum::OnKillFocus(CWnd* pNewWnd) {
  ApplyFocusLoss();
  if (FocusGoesToChild(this, pNewWnd)) return;
  CColorEdit::OnKillFocus(pNewWnd);
}

// ---- CColorEditNumRange ------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CColorEditNumRange, CColorEdit)

BEGIN_MESSAGE_MAP(CColorEditNumRange, CColorEdit)
  ON_CONTROL_REFLECT_EX(EN_UPDATE, &CColorEditNumRange::OnUpdate)
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CColorEditNumRange::CColorEditNumRange() : m_nMin(-1), m_nMax(-1), m_bSkipUpdate(0) {}
CColorEditNumRange::~CColorEditNumRange() = default;

void CColorEditNumRange::SetMinMaxRange(int nMin, int nMax) {
  m_nMin = nMin;
  m_nMax = nMax;
}

void CColorEditNumRange::ApplyMinimum() {
  if (!m_hWnd) return;
  CString strText, strOut;
  CKeyDefenseEdit::GetWindowText(strText);
  if (ClampMinimum(strText, m_nMin, m_nMin != -1, strOut)) {
    m_bSkipUpdate = 1;
    CVCBaseEdit::SetWindowText(strOut);
    m_bSkipUpdate = 0;
  }
}

BOOL CColorEditNumRange::OnUpdate() {
  if (m_bSkipUpdate) return FALSE;
  CString strText, strOut;
  CKeyDefenseEdit::GetWindowText(strText);
  if (ClampTyping(strText, m_nMax, m_nMax != -1, strOut)) {
    m_bSkipUpdate = 1;
    CVCBaseEdit::SetWindowText(strOut);
    ::SendMessage(m_hWnd, EM_SETSEL, strOut.GetLength(), strOut.GetLength());
    m_bSkipUpdate = 0;
  }
  return FALSE;
}

void CColorEditNumRange::OnKillFocus(CWnd* pNewWnd) {
  ApplyMinimum();
  CColorEdit::OnKillFocus(pNewWnd);
}

BOOL CColorEditNumRange::PreTranslateMessage(MSG* pMsg) {
  if (ConsumeRangeEditKey(*this, pMsg, [this] { ApplyMinimum(); })) return TRUE;
  return CColorEdit::PreTranslateMessage(pMsg);
}
