// The filtered account combo.
#include <cstring>

#include "basekit/window_messages.h"
#include "dealpad/accountfilter.h"
#include "dealpad/ordertexts.h"
#include "widgetplus/accounts.h"

namespace dealpad {

CString KejaItemText(const char* pNumber15, const char* pName80) {
  // The number is a fixed field of 15: zero bytes of its padding count as blanks.
  char number[16];
  for (int i = 0; i < 15; ++i) number[i] = pNumber15[i] != '\0' ? pNumber15[i] : ' ';
  number[15] = '\0';
  CString text(number);
  text.Insert(3, '-');
  text.Insert(6, '-');
  text.Insert(text.GetLength() < 13 ? text.GetLength() : 13, "  ");
  text += CString(pName80, static_cast<int>(strnlen(pName80, 80)));
  return text;
}

bool KejaFilterAdmits(unsigned nFilter, const KEJA_DETAIL& r) {
  if (nFilter & 0x2000) return r.cStatus[2] == 'Y';
  switch (r.cKind) {
    case '1': return (nFilter & 0x80000) != 0;
    case '2': return (nFilter & 0x40000) != 0;
    case '3': case '8': return (nFilter & 0x20000) != 0;
    case '5': return (nFilter & 0x10000) != 0;
    case '6': return (nFilter & 0x100000) != 0;
    default: return false;
  }
}

}  // namespace dealpad

BEGIN_MESSAGE_MAP(CFlatKejaCombo, CColorComboBox)
  ON_WM_CREATE()
END_MESSAGE_MAP()

CFlatKejaCombo::CFlatKejaCombo() = default;
CFlatKejaCombo::~CFlatKejaCombo() = default;

BOOL CFlatKejaCombo::Create(CWnd* pParent, const CRect& rect, UINT nID) {
  return CComboBox::Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, rect, pParent, nID);
}

int CFlatKejaCombo::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CColorComboBox::OnCreate(lpCreateStruct) == -1) return -1;
  SetKejaCombo(m_nRequestedFilter, nullptr, 1);
  return 0;
}

void CFlatKejaCombo::SetKejaCombo(unsigned nFilter, CWnd* pBuddy, int bIncludeFlagged) {
  if (nFilter == m_nCurrentFilter) return;
  ResetContent();
  CWnd* pMain = AfxGetMainWnd();
  const auto* table = pMain ? reinterpret_cast<const KEJA_TABLE*>(pMain->SendMessage(WM_TIV_GET_ACCOUNT_TABLE)) : nullptr;
  for (int i = 0; table != nullptr && table->pRecords != nullptr && i < table->nCount; ++i) {
    const KEJA_DETAIL& r = table->pRecords[i];
    if (r.cStatus[0] == 'Y' && !bIncludeFlagged) continue;
    const char cls = r.cStatus[1];
    const long bit = cls == 'N' ? 1 : cls == 'Y' ? 2 : cls == 'K' ? 4 : 0;
    if ((m_nShownClasses & bit) == 0) continue;
    if (dealpad::KejaFilterAdmits(nFilter, r)) AddKeja(r.szAccNo, r.szAccName);
  }
  const BOOL bAny = GetCount() > 0;
  EnableWindow(bAny);
  if (pBuddy != nullptr) pBuddy->EnableWindow(bAny);
  SetCurSel(0);
  m_nRequestedFilter = m_nCurrentFilter = nFilter;
}

int CFlatKejaCombo::AddKeja(const char* pNumber, const char* pName) {
  CColorComboBox::AddString(dealpad::KejaItemText(pNumber, pName));
  return 0;
}

BOOL CFlatKejaCombo::NumberOfText(CString strText, CString& strNumber) {
  strText.Remove('-');
  strText.Remove('_');
  if (strText.GetLength() <= 14) return FALSE;
  strNumber = strText.Left(15);
  return TRUE;
}

CString CFlatKejaCombo::TextOf(int nIndex, bool bSelected) {
  CString text;
  if (bSelected && !GetDroppedState()) {
    GetWindowText(text);
    return text;
  }
  if (nIndex >= 0 && nIndex < GetCount()) GetLBText(nIndex, text);
  return text;
}

int CFlatKejaCombo::GetCurrentKejaNum(CString& strNumber) {
  CString number;
  if (!NumberOfText(TextOf(GetCurSel(), true), number)) return 0;
  strNumber = number;
  return 1;
}

int CFlatKejaCombo::GetCurrentKejaNum(char* pBuffer) {
  CString number;
  if (pBuffer == nullptr || !GetCurrentKejaNum(number)) return 0;
  std::memcpy(pBuffer, static_cast<LPCSTR>(number), 15);
  return 1;
}

int CFlatKejaCombo::GetKejaNum(int nIndex, CString& strNumber) {
  CString number;
  if (!NumberOfText(TextOf(nIndex, false), number)) return 0;
  strNumber = number;
  return 1;
}

int CFlatKejaCombo::GetKejaNum(int nIndex, char* pBuffer) {
  CString number;
  if (pBuffer == nullptr || !GetKejaNum(nIndex, number)) return 0;
  std::memcpy(pBuffer, static_cast<LPCSTR>(number), 15);
  return 1;
}

int CFlatKejaCombo::GetCurrKejaKind() {
  char number[16] = {};
  if (!GetCurrentKejaNum(number)) return PB_GUBUN_0;
  return GetKejaKind(number);
}

int CFlatKejaCombo::FindKejaIndex(CString& strAccount) {
  strAccount.Remove('-');
  for (int i = 0; i < GetCount(); ++i) {
    CString number;
    if (GetKejaNum(i, number) && number.Left(strAccount.GetLength()) == strAccount &&
        number.Mid(strAccount.GetLength()).Trim().IsEmpty())
      return i;
  }
  return -1;
}

int CFlatKejaCombo::SetCurrentKeja(CString& strAccount) {
  strAccount.TrimRight(' ');
  const int index = FindKejaIndex(strAccount);
  if (index >= 0) SetCurSel(index);
  Invalidate();
  return index >= 0 ? 1 : 0;
}
