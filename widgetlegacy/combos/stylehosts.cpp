// Host windows that create a style control inside a window known only by its handle.
#include "widgetlegacy/colors.h"
#include "widgetlegacy/combos.h"

namespace widgetlegacy {

// OnDestroy is reached only through this map, while PostNcDestroy is virtual and needs no entry.
BEGIN_MESSAGE_MAP(CExportCtrl, CWnd)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CExportCtrl::CExportCtrl() : m_ppOwnerSlot(nullptr), m_pInner(nullptr) {}

CExportCtrl::~CExportCtrl() = default;

// Creates the host window first, because CreateControl needs it as parent and reads its client
// area. Success returns 1 without writing to the owner's slot; if no inner control results, the
// slot is set to null and 0 is returned.
int CExportCtrl::CreateEXT(CWnd** ppOwnerSlot, CWnd* pParent, const RECT& rect, UINT nID, long lInit) {
  LPCSTR cls = AfxRegisterWndClass(0);
  if (!CreateEx(0, cls, "", WS_CHILD | WS_VISIBLE, rect, pParent, nID)) return 0;
  SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  m_ppOwnerSlot = ppOwnerSlot;
  m_pInner = CreateControl(lInit);
  if (!m_pInner) {
    if (m_ppOwnerSlot) *m_ppOwnerSlot = nullptr;
    return 0;
  }
  m_pInner->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  m_pInner->ShowWindow(SW_SHOW);
  return 1;
}

// Derived hosts supply the control; with this default, CreateEXT reports failure.
CWnd* CExportCtrl::CreateControl(long) { return nullptr; }

long CExportCtrl::GetCurSel() { return -1; }

// WM_DESTROY reaches a parent before its children, so the inner window usually still exists.
// Clearing the pointer makes the derived GetCurSel methods answer -1 from here on.
void CExportCtrl::OnDestroy() {
  if (m_pInner) {
    if (::IsWindow(m_pInner->GetSafeHwnd())) m_pInner->DestroyWindow();
    delete m_pInner;
    m_pInner = nullptr;
  }
  CWnd::OnDestroy();
}

// The host frees itself after its last window message, so it must be allocated with new and not
// used after destruction.
void CExportCtrl::PostNcDestroy() { delete this; }

namespace {

template <class Combo>
Combo* MakeStyleCombo(CWnd* pHost) {
  auto* combo = new Combo(20);
  CRect rc;
  pHost->GetClientRect(&rc);
  // A combo's creation height includes its drop-down list: a client area 24 high gives 424,
  // leaving 400 for the list.
  rc.bottom += 400;
  if (!combo->Create(WS_CHILD | WS_VISIBLE | WS_HSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, rc, pHost,
                     pHost->GetDlgCtrlID())) {
    delete combo;
    return nullptr;
  }
  return combo;
}

}  // namespace

CWnd* CATLLineWeightCombo::CreateControl(long lInit) {
  auto* combo = MakeStyleCombo<CLineWeightComboBox>(this);
  // The 0 leaves out the ninth entry, so an lInit outside 0 to 7 selects the first thickness.
  if (combo) combo->RegisterDefaultItem(static_cast<int>(lInit), 0);
  return combo;
}

long CATLLineWeightCombo::GetCurSel() {
  // The cast relies on CreateControl having stored a combo in m_pInner.
  return m_pInner ? static_cast<CComboBox*>(m_pInner)->GetCurSel() : -1;
}

CWnd* CATLLineStyleCombo::CreateControl(long lInit) {
  auto* combo = MakeStyleCombo<CLineStyleComboBox>(this);
  if (combo) combo->RegisterDefaultItem(static_cast<int>(lInit));
  return combo;
}

long CATLLineStyleCombo::GetCurSel() {
  return m_pInner ? static_cast<CComboBox*>(m_pInner)->GetCurSel() : -1;
}

// Unlike the combos, the picker gets exactly the client area. Its initial value is set only once
// its window exists.
CWnd* CATLColorPicker::CreateControl(long lInit) {
  auto* picker = new CTivColorPickerEx;
  CRect rc;
  GetClientRect(&rc);
  if (!picker->Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, rc, this, GetDlgCtrlID())) {
    delete picker;
    return nullptr;
  }
  picker->RegisterDefaultItem(static_cast<DWORD>(lInit));
  picker->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  picker->ShowWindow(SW_SHOW);
  return picker;
}

long CATLColorPicker::GetCurSel() {
  return m_pInner ? static_cast<long>(static_cast<CTivColorPicker*>(m_pInner)->GetCurSel()) : -1;
}

}  // namespace widgetlegacy
