// CWrappingScriptPriceWnd: the order price window as the script control drives it.
#include <algorithm>
#include <climits>
#include <cmath>

#include "formwidgets/orderprice.h"

namespace {
// The price with its fraction dropped, as the script's 32-bit integer; a missing price or one
// outside that range is INT_MIN.
long WholePrice(double dPrice) {
  // The range is tested before the cast, because converting a double that does not fit into a long
  // is undefined.
  if (dPrice == formwidgets::kMissingPrice || !std::isfinite(dPrice) || dPrice <= INT_MIN || dPrice > INT_MAX)
    return INT_MIN;
  // The fraction is cut toward zero, so 1234.75 gives 1234 and -0.5 gives 0.
  return static_cast<long>(std::trunc(dPrice));
}
}  // namespace

CWrappingScriptPriceWnd::CWrappingScriptPriceWnd() : m_pPriceWnd(nullptr), m_bOwnsWnd(true) {}

// A copy leaves the window alone; the object that created it deletes it.
CWrappingScriptPriceWnd::~CWrappingScriptPriceWnd() {
  if (m_bOwnsWnd) delete m_pPriceWnd;  // destroys its window
  m_pPriceWnd = nullptr;
}

// The copy borrows the window, so the owner must outlive any use of the copy.
CWrappingScriptPriceWnd::CWrappingScriptPriceWnd(const CWrappingScriptPriceWnd& other)
    : m_pPriceWnd(other.m_pPriceWnd), m_bOwnsWnd(false) {}

// The target gives up a window of its own and becomes a borrower, as a copy does.
CWrappingScriptPriceWnd& CWrappingScriptPriceWnd::operator=(const CWrappingScriptPriceWnd& other) {
  if (this == &other) return *this;
  if (m_bOwnsWnd) delete m_pPriceWnd;
  m_pPriceWnd = other.m_pPriceWnd;
  m_bOwnsWnd = false;
  return *this;
}

void CWrappingScriptPriceWnd::OnEditChange() {}
void CWrappingScriptPriceWnd::OnRcvPrice() {}

// Replaces any window created earlier. The callback and both modes must be set before Create,
// because OnCreate builds the children from the modes and refuses without a facade. When Create
// fails the object stays, without a window handle, until the next call or the destructor deletes
// it.
int CWrappingScriptPriceWnd::CreateOrderPrice(CWnd* pParent, void* pCallback, CRect rect, UINT nID, long nMode,
                                              int nButtonMode) {
  if (m_bOwnsWnd) delete m_pPriceWnd;
  m_bOwnsWnd = true;
  m_pPriceWnd = new CScriptPriceWnd;
  m_pPriceWnd->SetWrapClass(pCallback);
  m_pPriceWnd->SetMode(static_cast<int>(nMode));
  m_pPriceWnd->SetBtnMode(nButtonMode);
  return m_pPriceWnd->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, pParent, nID) ? 1 : 0;
}

void CWrappingScriptPriceWnd::MovePriceWnd(int cx, int cy) {
  if (m_pPriceWnd == nullptr || m_pPriceWnd->GetSafeHwnd() == nullptr) return;
  m_pPriceWnd->MoveWindow(0, 0, cx, cy, TRUE);
  // In edit mode there is no list to adjust and the work ends here.
  CComboBox* list = reinterpret_cast<CComboBox*>(m_pPriceWnd->GetComboWnd());
  if (list == nullptr || list->GetSafeHwnd() == nullptr) return;
  // The closed list exactly cy high.
  CRect client;
  list->GetClientRect(&client);
  const int field = list->GetItemHeight(-1);
  // Index -1 is the closed field. Its frame is the client height less the field height: with a
  // client of 22, a field of 16 and cy of 24, the frame is 6 and the field becomes 18. The height
  // is kept at 1 or more.
  list->SetItemHeight(-1, static_cast<UINT>(std::max(1, cy + field - client.Height())));
}

void CWrappingScriptPriceWnd::SendCode(void* pCodeRecord) {
  if (m_pPriceWnd == nullptr || pCodeRecord == nullptr) return;
  m_pPriceWnd->SetCodeTable(pCodeRecord);
  // SetCodeTable returns early for the symbol already held, and in edit mode it does not refresh
  // the enabled state, so this call does both.
  m_pPriceWnd->SetHokaType(0);
}

void CWrappingScriptPriceWnd::SetHokaType(int nHokaType) {
  if (m_pPriceWnd != nullptr) m_pPriceWnd->SetHokaType(nHokaType);
}

void CWrappingScriptPriceWnd::SetPriceType(int nType, int bFollow) {
  if (m_pPriceWnd != nullptr) m_pPriceWnd->SetPriceType(nType, bFollow);
}

void CWrappingScriptPriceWnd::SetBackColor(COLORREF clr) {
  if (m_pPriceWnd != nullptr) m_pPriceWnd->SetBackColor(clr);
}

void CWrappingScriptPriceWnd::SetFocus() {
  if (m_pPriceWnd != nullptr) m_pPriceWnd->SetFocus();
}

void CWrappingScriptPriceWnd::EnableWindow(int bEnable) {
  if (m_pPriceWnd != nullptr) m_pPriceWnd->EnableWindow(bEnable);
}

void CWrappingScriptPriceWnd::SetValue(CString strText) {
  if (m_pPriceWnd != nullptr) m_pPriceWnd->SetValue(strText);
}

long CWrappingScriptPriceWnd::GetValue(CString& strOut) {
  strOut.Empty();
  // The text is in whole units of the symbol's last decimal, and 0 means there is no usable price.
  return m_pPriceWnd != nullptr ? m_pPriceWnd->GetValue(strOut) : 0;
}

long CWrappingScriptPriceWnd::GetCurrentPrice() { return GetPricebyType(formwidgets::kPriceCurrent); }

long CWrappingScriptPriceWnd::GetPricebyType(long nType) {
  // A type out of range, a price not received yet and an absent window all come back as INT_MIN.
  return m_pPriceWnd != nullptr ? WholePrice(m_pPriceWnd->GetPricebyType(static_cast<int>(nType))) : INT_MIN;
}

long CWrappingScriptPriceWnd::GetPriceType() { return m_pPriceWnd != nullptr ? m_pPriceWnd->GetPriceType() : 0; }

void CWrappingScriptPriceWnd::SetFullCode(CString strCode) {
  if (m_pPriceWnd != nullptr) m_pPriceWnd->SetFullCode(strCode);
}

void CWrappingScriptPriceWnd::SetPriceFont(CFont* pFont) {
  if (m_pPriceWnd != nullptr && m_pPriceWnd->GetSafeHwnd() != nullptr)
    m_pPriceWnd->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont != nullptr ? pFont->GetSafeHandle() : nullptr),
                             TRUE);
}
