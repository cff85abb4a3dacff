// CInputCtrl and CInputCombo: a label with an edit or with a list of valued choices.
#include <algorithm>

#include "conditionbuilder/labelledinputs.h"
#include "conditionbuilder/window.h"

namespace {

constexpr int kLabelGap = 5;
constexpr int kListDropHeight = 500;

}  // namespace

int ChoiceOfValue(const CStringArray& values, const CString& value) {
  int chosen = 0;
  for (INT_PTR i = 0; i < values.GetSize(); ++i)
    if (values[i].CompareNoCase(value) == 0) chosen = static_cast<int>(i);
  return chosen;
}

int LabelledChildLeft(CWnd* pLabel) {
  CString text;
  pLabel->GetWindowText(text);
  CClientDC dc(pLabel);
  CFont* font = GetConditionbuilderFont();
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  CSize extent(0, 0);
  ::GetTextExtentPoint32(dc.GetSafeHdc(), text, text.GetLength(), &extent);
  if (old != nullptr) dc.SelectObject(old);
  return extent.cx + kLabelGap;
}

// ---- CInputCtrl ----

BEGIN_MESSAGE_MAP(CInputCtrl, widgetlegacy::CColorStatic)
  ON_WM_CREATE()
  ON_WM_SIZE()
END_MESSAGE_MAP()

BOOL CInputCtrl::Create(LPCSTR lpszTitle, LPCSTR lpszValue, DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID) {
  m_strTitle = lpszTitle;
  m_strValue = lpszValue;
  return widgetlegacy::CColorStatic::Create(m_strTitle, dwStyle, rect, pParent, nID);
}

int CInputCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (widgetlegacy::CColorStatic::OnCreate(lpCreateStruct) == -1) return -1;
  // The edit keeps the system font.
  if (!m_wndEdit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_RIGHT, CRect(0, 0, 0, 0), this, 0)) return -1;
  m_wndEdit.SetWindowText(m_strValue);
  return 0;
}

void CInputCtrl::OnSize(UINT nType, int cx, int cy) {
  widgetlegacy::CColorStatic::OnSize(nType, cx, cy);
  if (cx < 0 || cy < 0 || !::IsWindow(m_wndEdit.GetSafeHwnd())) return;
  const int left = LabelledChildLeft(this);
  m_wndEdit.MoveWindow(left, 0, std::max(0, cx - left), cy);
}

CString CInputCtrl::GetValue() const {
  CString text;
  if (::IsWindow(m_wndEdit.GetSafeHwnd())) m_wndEdit.GetWindowText(text);
  return text;
}

// ---- CInputCombo ----

BEGIN_MESSAGE_MAP(CInputCombo, widgetlegacy::CColorStatic)
  ON_WM_CREATE()
  ON_WM_SIZE()
END_MESSAGE_MAP()

BOOL CInputCombo::Create(LPCSTR lpszTitle, LPCSTR lpszValue, const CStringArray& choices, const CStringArray& values,
                         DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID) {
  m_strTitle = lpszTitle;
  m_strValue = lpszValue;
  m_arChoices.Copy(choices);
  m_arValues.Copy(values);
  return widgetlegacy::CColorStatic::Create(m_strTitle, dwStyle, rect, pParent, nID);
}

int CInputCombo::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (widgetlegacy::CColorStatic::OnCreate(lpCreateStruct) == -1) return -1;
  if (!m_wndList.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 0, 0), this, 0)) return -1;
  CFont* font = GetConditionbuilderFont();
  m_wndList.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->GetSafeHandle() : ::GetStockObject(SYSTEM_FONT)));
  for (INT_PTR i = 0; i < m_arChoices.GetSize(); ++i) m_wndList.AddString(m_arChoices[i]);
  if (m_arChoices.GetSize() > 0) m_wndList.SetCurSel(ChoiceOfValue(m_arValues, m_strValue));
  return 0;
}

void CInputCombo::OnSize(UINT nType, int cx, int cy) {
  widgetlegacy::CColorStatic::OnSize(nType, cx, cy);
  if (!::IsWindow(m_wndList.GetSafeHwnd())) return;
  const int left = LabelledChildLeft(this);
  m_wndList.MoveWindow(left, 0, std::max(0, cx - left), kListDropHeight);
}

CString CInputCombo::GetValue() const {
  const int chosen = ::IsWindow(m_wndList.GetSafeHwnd()) ? m_wndList.GetCurSel() : -1;
  return chosen >= 0 && chosen < m_arValues.GetSize() ? m_arValues[chosen] : CString();
}
