// CToggleButton: a flat button that steps through valued options.
#include "conditionbuilder/itemwindows.h"
#include "toolkitex/xtglobals.h"

BEGIN_MESSAGE_MAP(CToggleButton, widgetlegacy::CXTTipButton2)
  ON_WM_CREATE()
  ON_CONTROL_REFLECT_EX(BN_CLICKED, &CToggleButton::OnClicked)
END_MESSAGE_MAP()

CToggleButton::CToggleButton() = default;
CToggleButton::~CToggleButton() = default;

int CToggleButton::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (widgetlegacy::CXTTipButton2::OnCreate(lpCreateStruct) == -1) return -1;
  SetXButtonStyle(BS_XT_FLAT, TRUE);
  return 0;
}

void CToggleButton::SetItems(const CStringArray* pCaptions, const CStringArray* pValues, LPCSTR lpszValue) {
  m_pCaptions = pCaptions;
  m_pValues = pValues;
  if (m_pValues == nullptr) return;
  for (INT_PTR i = 0; i < m_pValues->GetSize(); ++i) {
    if (m_pValues->GetAt(i).CompareNoCase(lpszValue ? lpszValue : "") == 0) {
      m_nPosition = static_cast<int>(i);
      ShowCaption();
      return;
    }
  }
}

namespace {

// The entry at position modulo the list's own count; empty for no list or an empty one.
CString Cyclic(const CStringArray* list, int position) {
  if (list == nullptr || list->GetSize() == 0) return CString();
  const INT_PTR count = list->GetSize();
  INT_PTR index = position % count;
  if (index < 0) index += count;
  return list->GetAt(index);
}

}  // namespace

void CToggleButton::GetCurrent(CString& strCaption, CString& strValue) const {
  strCaption = Cyclic(m_pCaptions, m_nPosition);
  strValue = Cyclic(m_pValues, m_nPosition);
}

void CToggleButton::ShowCaption() {
  if (m_pCaptions == nullptr || m_pCaptions->GetSize() == 0 || !::IsWindow(GetSafeHwnd())) return;
  SetWindowText(Cyclic(m_pCaptions, m_nPosition));
}

BOOL CToggleButton::OnClicked() {
  // The position wraps at a multiple of both counts, which leaves both options as they
  // would be, and never overflows.
  if (m_pCaptions != nullptr && m_pCaptions->GetSize() > 0) {
    const INT_PTR values = m_pValues != nullptr && m_pValues->GetSize() > 0 ? m_pValues->GetSize() : 1;
    m_nPosition = static_cast<int>((static_cast<INT_PTR>(m_nPosition) + 1) % (m_pCaptions->GetSize() * values));
  }
  ShowCaption();
  return FALSE;
}
