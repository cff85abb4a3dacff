// The combos of the order input control set: deal kind, condition, quantity kind, loan
// kind and price.
#include <cmath>

#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "common/symbolfields.h"
#include "dealpad/ordercontrols.h"
#include "dealpad/ordertexts.h"
#include "dealpad/priceselect.h"

using namespace dealpad;

namespace {
constexpr UINT kStringConditions = 60560;
constexpr int kRequestComboChanged = 17;

CPoint TopRightOf(CWnd* pOwner, unsigned nID) {
  CRect rc;
  CWnd* pItem = pOwner ? pOwner->GetDlgItem(static_cast<int>(nID)) : nullptr;
  if (pItem == nullptr) return CPoint(0, 0);
  pItem->GetWindowRect(&rc);
  return CPoint(rc.right, rc.top);
}
}  // namespace

// ---- Common combo ---------------------------------------------------------------------

CTradeControlComboBox::CTradeControlComboBox(CTradeControlSetMan* pMan, CTradeControlStatic* pTitle)
    : m_pMan(pMan), m_pTitle(pTitle) {}

CTradeControlComboBox::~CTradeControlComboBox() {
  if (m_pTitle) {
    if (::IsWindow(m_pTitle->GetSafeHwnd())) m_pTitle->DestroyWindow();
    delete m_pTitle;
    m_pTitle = nullptr;
  }
}

LRESULT CTradeControlComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    const LRESULT lr = CColorComboBox::WindowProc(message, wParam, lParam);
    if (lr != -1) InitialControl();
    return lr;
  }
  if (message == WM_DESTROY && m_pTitle && ::IsWindow(m_pTitle->GetSafeHwnd())) m_pTitle->DestroyWindow();
  return CColorComboBox::WindowProc(message, wParam, lParam);
}

BOOL CTradeControlComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const BOOL bDone = CColorComboBox::OnChildNotify(message, wParam, lParam, pResult);
  if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE && ::IsWindow(m_hWnd)) {
    SetRedraw(TRUE);
    Report();
    if (::IsWindow(m_hWnd)) {
      if (CWnd* pOwner = GetParent()) {
        MAINFRAME_REQUEST request{kRequestComboChanged, m_hWnd, nullptr};
        pOwner->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&request));
      }
    }
  }
  return bDone;
}

void CTradeControlComboBox::Report() {
  if (m_pMan && GetCurSel() >= 0) m_pMan->OnNotifyItemChange(this, SelectedCode());
}

int CTradeControlComboBox::SelectedCode() {
  const int nSel = GetCurSel();
  return nSel < 0 ? -1 : static_cast<int>(static_cast<LONG_PTR>(GetItemData(nSel)));
}

void CTradeControlComboBox::ApplyState(BOOL bEnable) {
  if (!IsWindowEnabled() != !bEnable) {
    EnableWindow(bEnable);
    SetCurSel(bEnable && GetCount() > 0 ? 0 : -1);
  }
  if (m_pTitle && ::IsWindow(m_pTitle->GetSafeHwnd()) && !m_pTitle->IsWindowEnabled() != !bEnable)
    m_pTitle->EnableWindow(bEnable);
}

int CTradeControlComboBox::RefreshEnableStatus() {
  const int r = CheckEnableStatus();
  ApplyState(r);
  return r;
}

int CTradeControlComboBox::FillList(const char* lpszList) {
  const bool bList = lpszList && *lpszList;
  FillKindCombo(*this, bList ? lpszList : "");
  RefreshEnableStatus();
  return bList ? 1 : 0;
}

bool CTradeControlComboBox::ReadValue(int& nValue) {
  if (!CheckEnableStatus()) {
    nValue = -1;
    return true;
  }
  if (GetCurSel() < 0) return false;
  nValue = SelectedCode();
  return true;
}

int CTradeControlComboBox::SelectByCode(int nCode) {
  for (int i = 0; i < GetCount(); ++i) {
    if (static_cast<int>(static_cast<LONG_PTR>(GetItemData(i))) == nCode) {
      SetCurSel(i);
      Report();
      return 1;
    }
  }
  return 0;
}

void CTradeControlComboBox::SelectIndex(int nIndex) {
  if (!IsWindowEnabled() || GetCount() == 0 || nIndex < 0 || nIndex >= GetCount()) return;
  SetCurSel(nIndex);
  Report();
}

// ---- The kinds ------------------------------------------------------------------------

namespace {
const TRADE_CONTROL_SET* SetOf(CTradeControlSetMan* pMan) { return pMan ? pMan->GetTradeControlSetInfo() : nullptr; }

void RemoveCode(CComboBox& combo, int nCode) {
  for (int i = combo.GetCount() - 1; i >= 0; --i)
    if (static_cast<int>(static_cast<LONG_PTR>(combo.GetItemData(i))) == nCode) combo.DeleteString(i);
}

void ShowForMarketG(CWnd& combo, const TRADE_CONTROL_SET* s) {
  if (s && s->pCodeTable && MarketKind(s->pCodeTable) == 'G' && !combo.IsWindowVisible()) combo.ShowWindow(SW_SHOW);
}
}  // namespace

int CTradeControlComboBox::EnabledWhenListed(unsigned nFlag) {
  const TRADE_CONTROL_SET* s = SetOf(m_pMan);
  return s && TradeControlEnabled(*s, nFlag, -1, -1, GetCount() > 0) ? 1 : 0;
}

int CDealKindComboBox::CheckEnableStatus() { return EnabledWhenListed(TCF_DEAL_KIND); }

int CDealKindComboBox::SetControl() {
  const TRADE_CONTROL_SET* s = SetOf(m_pMan);
  if (s == nullptr) return FillList(nullptr);
  ShowForMarketG(*this, s);
  const CString list = DealKindList(s->pCodeTable, s->bPackageMode != 0, s->bCreditMode != 0, s->nTradeKind,
                                    s->nOverTimeMode != 0);
  return FillList(list);
}

void CDealKindComboBox::RemoveDealKind(int nCode) { RemoveCode(*this, nCode); }

int CConditionKindCmb::CheckEnableStatus() { return EnabledWhenListed(TCF_CONDITION); }

int CConditionKindCmb::SetControl() {
  const TRADE_CONTROL_SET* s = SetOf(m_pMan);
  if (s == nullptr) return FillList(nullptr);
  ShowForMarketG(*this, s);
  CString list;
  if (s->pCodeTable && !list.LoadString(kStringConditions)) list.Empty();
  return FillList(list);
}

void CConditionKindCmb::RemoveConditionKind(int nCode) { RemoveCode(*this, nCode); }

int CCountKindComboBox::CheckEnableStatus() { return EnabledWhenListed(TCF_COUNT_KIND); }

int CCountKindComboBox::Fill() {
  const TRADE_CONTROL_SET* s = SetOf(m_pMan);
  const bool bList = s && s->pCodeTable && (s->nTradeKind == 4 || s->nTradeKind == 5);
  return FillList(bList ? kQuantityKinds : nullptr);
}

int CLoanComboBox::CheckEnableStatus() { return EnabledWhenListed(TCF_LOAN_KIND); }

int CLoanComboBox::Fill() { return FillList(nullptr); }

// ---- Price combo ----------------------------------------------------------------------

CPriceComboBox::CPriceComboBox(CTradeControlSetMan* pMan, CTradeControlStatic* pTitle)
    : CTradeControlComboBox(pMan, pTitle) {}

CPriceComboBox::~CPriceComboBox() {
  if (m_pSelect) {
    if (::IsWindow(m_pSelect->GetSafeHwnd())) m_pSelect->DestroyWindow();
    delete m_pSelect;
  }
}

int CPriceComboBox::InitialControl() {
  TRADE_CONTROL_SET* s = m_pMan ? m_pMan->GetTradeControlSetInfo() : nullptr;
  if (s && s->PriceSelect.rcButton.left != s->PriceSelect.rcButton.right && m_pSelect == nullptr) {
    m_pSelect = new CTradeSelectButton(this);
    if (!m_pSelect->CreateSelect(s->PriceSelect, GetParent(), s->pFont)) {
      delete m_pSelect;
      m_pSelect = nullptr;
    }
  }
  return Fill();
}

int CPriceComboBox::CheckEnableStatus() {
  const TRADE_CONTROL_SET* s = SetOf(m_pMan);
  if (s == nullptr) return 0;
  return TradeControlEnabled(*s, TCF_PRICE | kPriceComboRule, m_pMan->GetDealKindValue(),
                             m_pMan->GetCountKindValue(), GetCount() > 0)
             ? 1
             : 0;
}

int CPriceComboBox::RefreshEnableStatus() {
  const int r = CTradeControlComboBox::RefreshEnableStatus();
  if (m_pSelect && ::IsWindow(m_pSelect->GetSafeHwnd()) && !m_pSelect->IsWindowEnabled() != !r)
    m_pSelect->EnableWindow(r);
  return r;
}

int CPriceComboBox::Fill() {
  TRADE_CONTROL_SET* s = m_pMan ? m_pMan->GetTradeControlSetInfo() : nullptr;
  if (s == nullptr) return FillList(nullptr);
  int nIndex = -1;
  const CString list = PriceComboList(s->pCodeTable, s->nPriceCtrlKind, s->nTradeKind, s->bPackageMode != 0, nIndex);
  const int r = FillList(list);
  m_nDefaultIndex = nIndex;
  if (IsWindowEnabled() && nIndex >= 0 && nIndex < GetCount()) SetCurSel(nIndex);
  return r;
}

void CPriceComboBox::Reselect() {
  const bool bAllowed = CheckEnableStatus() != 0;
  SetCurSel(bAllowed && m_nDefaultIndex >= 0 && m_nDefaultIndex < GetCount() ? m_nDefaultIndex : -1);
  RefreshEnableStatus();
  if (bAllowed && IsWindowEnabled() && m_nDefaultIndex >= 0 && m_nDefaultIndex < GetCount())
    SetCurSel(m_nDefaultIndex);
}

bool CPriceComboBox::ReadPrice(int& nValue) {
  if (!CheckEnableStatus()) {
    nValue = -1;
    return true;
  }
  if (GetCurSel() >= 0) {
    nValue = SelectedCode();
    return true;
  }
  CString strText, strShown;
  GetWindowText(strText);
  const TRADE_CONTROL_SET* s = SetOf(m_pMan);
  int v = 0;
  if (!ReadTypedPrice(strText, s ? s->pCodeTable : nullptr, v, strShown)) {
    nValue = -1;
    return false;
  }
  if (strShown != strText) SetWindowText(strShown);
  nValue = v;
  return true;
}

int CPriceComboBox::OnSelectButton(unsigned nButtonID) {
  const TRADE_CONTROL_SET* s = SetOf(m_pMan);
  if (s == nullptr || s->pCodeTable == nullptr) return 0;
  const HWND hSelf = m_hWnd;
  CWnd* pOwner = GetParent();
  NonModalDialog<CPriceSelectGetCurrentDlg> dlg(TopRightOf(pOwner, nButtonID), pOwner);
  dlg.SetJongMokInfo(s->pCodeTable);
  const INT_PTR nResult = dlg.DoModal();
  if (!::IsWindow(hSelf)) return 0;
  if (nResult == IDOK && dlg.GetSelectedPrice() != kNoPricePicked) {
    SetCurSel(-1);
    // The text is a price of the symbol, as the user would type it.
    SetWindowText(PriceEditText(dlg.GetSelectedPrice(), s->pCodeTable));
  }
  SetFocus();
  SetEditSel(0, -1);
  return 1;
}
