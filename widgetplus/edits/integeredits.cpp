// Integer and range edits on the plain edit, the masked edit and the vertically centred edit.
#include "widgetplus/edits.h"

#include "integerrules.h"

using namespace wpint;

namespace {

// What both integer edits do, each on its own window text.
template <class Edit>
int CheckAndRefocus(Edit& e, IntRules rules, const CString& strText) {
  int code = rules.CheckFull(strText, nullptr);
  if (rules.verbose && code != WPNUM_VALID && e.GetParent()) e.GetParent()->SetFocus();
  return code;
}

template <class Edit>
int CheckTypedText(Edit& e, IntRules rules) {
  CString text, corrected;
  e.GetWindowText(text);
  int code = rules.CheckTyping(text, &corrected);
  if (!corrected.IsEmpty()) e.SetWindowText(corrected);
  return code;
}

template <class Edit>
int TypedValue(Edit& e, IntRules rules) {
  CString text;
  e.GetWindowText(text);
  long long v = 0;
  if (rules.CheckTyping(text, nullptr) != WPNUM_VALID) return 0;
  return ParseWhole(text, v) ? (int)v : 0;
}

// After a typed character: an invalid text is selected whole.
template <class Edit>
void SelectIfInvalid(Edit& e, int code) {
  if (code != WPNUM_VALID) {
    e.SetSel(0, -1);
    e.SendMessage(EM_SCROLLCARET, 0, 0);
  }
}

// Focus loss: an empty field takes its default back and keeps the focus (with no default
// there is nothing to insist on); otherwise verbose mode corrects the text. True when the
// focus is kept.
template <class Edit>
bool KeepsFocusOnLoss(Edit& e, IntRules rules, const CString& strDefault, bool fixNonNumbers) {
  CString text;
  e.GetWindowText(text);
  if (text.IsEmpty() && !strDefault.IsEmpty()) {
    e.SetWindowText(strDefault);
    e.SetFocus();
    e.SetSel(0, -1);
    return true;
  }
  CString out;
  if (rules.verbose && rules.Correct(text, fixNonNumbers, out)) e.SetWindowText(out);
  return false;
}

}  // namespace

// ---- CIntegerEditT: the steps of CEditIntNum and CTivMaskEdit --------------------------

BEGIN_TEMPLATE_MESSAGE_MAP(CIntegerEditT, TEdit, TEdit)
  ON_WM_CHAR()
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

template <class TEdit>
void CIntegerEditT<TEdit>::GetRange(int& nMax, int& nMin) {
  nMax = m_nMax;
  nMin = m_nMin;
}
template <class TEdit>
void CIntegerEditT<TEdit>::SetRange(int a, int b) {
  IntRules{m_bVerbose, m_nMin, m_nMax}.SetRange(a, b);
}
template <class TEdit>
int CIntegerEditT<TEdit>::Verbose() {
  return m_bVerbose;
}
template <class TEdit>
void CIntegerEditT<TEdit>::Verbose(int bVerbose) {
  m_bVerbose = bVerbose;
}

template <class TEdit>
int CIntegerEditT<TEdit>::IsValid(const CString& strText) {
  return CheckAndRefocus(*this, IntRules{m_bVerbose, m_nMin, m_nMax}, strText);
}
template <class TEdit>
int CIntegerEditT<TEdit>::IsValid() {
  return CheckTypedText(*this, IntRules{m_bVerbose, m_nMin, m_nMax});
}

template <class TEdit>
void CIntegerEditT<TEdit>::SetValue(int nValue) {
  this->SetWindowText(Num(nValue));
}
template <class TEdit>
int CIntegerEditT<TEdit>::GetValue() {
  return TypedValue(*this, IntRules{m_bVerbose, m_nMin, m_nMax});
}

template <class TEdit>
void CIntegerEditT<TEdit>::SetDefaultText(CString strText) {
  m_strDefault = strText;
  if (this->m_hWnd) this->SetWindowText(m_strDefault);
}

template <class TEdit>
void CIntegerEditT<TEdit>::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (!IsDigitKey(nChar)) return;
  TEdit::OnChar(nChar, nRepCnt, nFlags);
  SelectIfInvalid(*this, IsValid());
}

template <class TEdit>
void CIntegerEditT<TEdit>::OnKillFocus(CWnd* pNewWnd) {
  if (KeepsFocusOnLoss(*this, IntRules{m_bVerbose, m_nMin, m_nMax}, m_strDefault, CorrectsNonNumbers())) return;
  if (!FocusGoesToChild(this, pNewWnd)) TEdit::OnKillFocus(pNewWnd);
}

template class CIntegerEditT<CEdit>;
template class CIntegerEditT<CXTMaskEdit>;

// ---- CEditIntNum and CTivMaskEdit -----------------------------------------------------

IMPLEMENT_DYNAMIC(CEditIntNum, CEdit)
CEditIntNum::CEditIntNum() = default;
CEditIntNum::~CEditIntNum() = default;

// A masked edit corrects only numbers outside the range, never a non-number.
IMPLEMENT_DYNAMIC(CTivMaskEdit, CXTMaskEdit)
CTivMaskEdit::CTivMaskEdit() = default;
CTivMaskEdit::~CTivMaskEdit() = default;

// ---- CRangeEditT: the steps of CEditNumRange and CVCRangeNumEdit ----------------------

BEGIN_TEMPLATE_MESSAGE_MAP(CRangeEditT, TEdit, TEdit)
  ON_CONTROL_REFLECT(EN_UPDATE, &ThisClass::OnUpdate)
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

template <class TEdit>
void CRangeEditT<TEdit>::ApplyMinimum() {
  if (!this->m_hWnd) return;
  CString text, out;
  this->GetWindowText(text);
  if (ClampMinimum(text, m_nMin, MinimumHolds(), out)) {
    m_bSkipUpdate = 1;
    this->SetWindowText(out);
    m_bSkipUpdate = 0;
  }
}

template <class TEdit>
void CRangeEditT<TEdit>::OnUpdate() {
  if (m_bSkipUpdate) return;
  CString text, out;
  this->GetWindowText(text);
  if (ClampTyping(text, m_nMax, MaximumHolds(), out)) {
    m_bSkipUpdate = 1;
    this->SetWindowText(out);
    this->SetSel(out.GetLength(), out.GetLength());
    m_bSkipUpdate = 0;
  }
}

template <class TEdit>
void CRangeEditT<TEdit>::OnKillFocus(CWnd* pNewWnd) {
  ApplyMinimum();
  TEdit::OnKillFocus(pNewWnd);
}

template class CRangeEditT<CEdit>;
template class CRangeEditT<CVCEdit>;

// ---- CEditNumRange ----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CEditNumRange, CEdit)

CEditNumRange::CEditNumRange() : CRangeEditT(-1, -1) {}
CEditNumRange::~CEditNumRange() = default;

void CEditNumRange::SetMinMaxRange(int nMin, int nMax) {
  m_nMin = nMin;
  m_nMax = nMax;
}

BOOL CEditNumRange::PreTranslateMessage(MSG* pMsg) {
  if (ConsumeRangeEditKey(*this, pMsg, [this] { ApplyMinimum(); })) return TRUE;
  return CEdit::PreTranslateMessage(pMsg);
}

// ---- CVCRangeNumEdit --------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CVCRangeNumEdit, CVCEdit)

CVCRangeNumEdit::CVCRangeNumEdit() : CRangeEditT(0, 0) {}
CVCRangeNumEdit::~CVCRangeNumEdit() = default;

void CVCRangeNumEdit::SetMinMaxValue(int nMin, int nMax) {
  m_nMin = nMin;
  m_nMax = nMax;
}

BOOL CVCRangeNumEdit::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) ApplyMinimum();
  if (IsLeadByteKey(pMsg)) return TRUE;
  return CVCEdit::PreTranslateMessage(pMsg);
}
