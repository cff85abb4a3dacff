// The order input control set: the description's defaults, the enable rules, and the
// manager that builds the row, refreshes it and reads it back.
#include <cstring>
#include <initializer_list>

#include "basekit/kitdata.h"
#include "common/symbolfields.h"
#include "dealpad/controlset.h"
#include "dealpad/ordercontrols.h"

namespace {

void SetInfo(TRADE_CONTROL_INFO& info, int nTitleID, int dwTitleStyle, int nCtrlID, int dwCtrlStyle) {
  info.nTitleID = nTitleID;
  info.dwTitleStyle = dwTitleStyle;
  info.nCtrlID = nCtrlID;
  info.dwCtrlStyle = dwCtrlStyle;
}

constexpr int kAll = 0xFFFF;
constexpr int kTitleStyle = 0x56000000;
constexpr int kComboStyle = 0x16310003;
constexpr int kEditStyle = 0x56010000;
constexpr int kListComboStyle = 0x50210003;

bool In(int v, std::initializer_list<int> values) {
  for (int x : values)
    if (v == x) return true;
  return false;
}
bool InChars(char c, const char* chars) { return c != 0 && std::strchr(chars, c) != nullptr; }

// The deal kind carries a price (rule P); the price combo never for market 'G'.
bool RuleP(char k, int dk, int nOverTime, bool bCombo) {
  if (bCombo && k == 'G') return false;
  if (dk == -2) return InChars(k, "124689EGLS");
  if (InChars(k, "1289")) return nOverTime == 1 ? dk == 82 : In(dk, {0, 5, 100, 200});
  if (InChars(k, "46ES")) return In(dk, {0, 5, 10, 20});
  if (k == 'L') return dk == 0;
  if (k == 'G') return In(dk, {0, 1, 100, 200});
  return false;
}

}  // namespace

TRADE_CONTROL_SET::TRADE_CONTROL_SET() {
  std::memset(static_cast<void*>(this), 0, sizeof *this);
  nTradeKind = -1;
  SetInfo(DealKind, kAll, kTitleStyle, 0, kComboStyle);
  SetInfo(DealCondition, kAll, kTitleStyle, 0, kComboStyle);
  SetInfo(DealCount.Info, kAll, kTitleStyle, 0, kEditStyle);
  DealCount.nReserved = 1;
  DealCount.nUpperLimit = 999999999;
  DealCount.nSpinID = kAll;
  SetInfo(CountSelect.Info, 0, 0, kAll, kComboStyle);
  CountSelect.nButtonID = 6000;
  CountSelect.bFollowKindColor = 1;
  SetInfo(DealPrice.Info, kAll, kTitleStyle, 0, kEditStyle);
  DealPrice.nSpinID = kAll;
  SetInfo(PriceSelect.Info, kAll, kTitleStyle, kAll, kComboStyle);
  PriceSelect.nButtonID = 6001;
  PriceSelect.bFollowKindColor = 1;
  SetInfo(CountKind, kAll, 0x50000000, 0, kComboStyle);
  SetInfo(LoanDate, kAll, kTitleStyle, 0, 0x50000002);
  SetInfo(LoanKind, kAll, kComboStyle, 0, 0);
  SetInfo(StopPrice.Info, kAll, kTitleStyle, 0, kEditStyle);
  StopPrice.nSpinID = kAll;
  SetInfo(StopSelect.Info, kAll, kTitleStyle, kAll, kComboStyle);
  StopSelect.nButtonID = 6001;
  StopSelect.bFollowKindColor = 1;
}

namespace dealpad {

bool TradeControlEnabled(const TRADE_CONTROL_SET& set, unsigned nRule, int dk, int ck, bool bHasItems) {
  const int tk = set.nTradeKind;
  const bool bCombo = (nRule & kPriceComboRule) != 0;
  const unsigned nFlag = nRule & ~static_cast<unsigned>(kPriceComboRule);
  if (set.pCodeTable == nullptr) {
    if (!set.bPackageMode) return false;
    const bool bNew = In(tk, {50, 60, 90, 100});
    const bool bWorking = In(tk, {70, 80, 110, 120});
    switch (nFlag) {
      case TCF_DEAL_KIND:
      case TCF_CONDITION: return bNew;
      case TCF_COUNT_KIND: return bWorking;
      case TCF_COUNT: return bNew || (bWorking && ck == 1);
      case TCF_PRICE:
        return In(tk, {50, 60, 70, 90, 100, 110}) &&
               (bCombo ? In(dk, {-2, 0, 5, 10, 20, 100, 200}) : In(dk, {-2, 0, 5, 100, 200}));
      default: return false;
    }
  }
  const char k = MarketKind(set.pCodeTable);
  const bool bWorking = tk == 4 || tk == 5;
  switch (nFlag) {
    case TCF_DEAL_KIND:
    case TCF_CONDITION: return bHasItems && tk >= 0 && tk <= 4;
    case TCF_COUNT_KIND: return bHasItems && bWorking;
    case TCF_LOAN_KIND: return bHasItems && set.nCreditKind != 0 && (tk == 0 || tk == 1);
    case TCF_COUNT:
      if (dk >= 0) return !bWorking || ck == 1;
      if (dk == -1 || InChars(k, "124689EL")) return bWorking && ck == 1;
      return false;
    case TCF_PRICE:
      if (tk == 5) return false;
      if (RuleP(k, dk, set.nOverTimeMode, bCombo)) return true;
      return !bCombo && tk == 4 && dk == -1;
    case TCF_STOP_PRICE: return tk != 5 && k == 'G' && (dk == 1 || dk == 4);
    case TCF_LOAN_DATE:
      return set.nCreditKind == 1 && tk == 1 ? set.bCreditMode == 0 : set.bCreditMode != 0;
    default: return false;
  }
}

bool TradeKindColor(int nTradeKind, COLORREF& clr) {
  const TIV_AFX_DATA& kit = TIV_AFX_DATA::GetData();
  if (In(nTradeKind, {0, 3, 60, 100}))
    clr = kit.clrOrderPanelRed;
  else if (In(nTradeKind, {1, 2, 50, 90}))
    clr = kit.clrOrderPanelBlue;
  else if (In(nTradeKind, {4, 70, 110}))
    clr = kit.clrOrderPanelGreen;
  else if (In(nTradeKind, {5, 80, 120}))
    clr = kit.clrOrderPanelOlive;
  else {
    clr = kit.clrScreenBack;
    return false;
  }
  return true;
}

}  // namespace dealpad

using namespace dealpad;

CTradeControlSetMan::CTradeControlSetMan() = default;
CTradeControlSetMan::~CTradeControlSetMan() { DestoryControls(); }

// ---- Creating -------------------------------------------------------------------------

int CTradeControlSetMan::Create(CWnd* pOwner, TRADE_CONTROL_SET* pSet, int bBringToTop) {
  if (pSet == nullptr || pSet->nCountCtrlKind != 0) return 0;
  m_TradeControlSet = *pSet;
  TRADE_CONTROL_SET& s = m_TradeControlSet;
  m_pDealKind = static_cast<CDealKindComboBox*>(CreateDealKindComboBox(pOwner, &s.DealKind, bBringToTop));
  m_pDealCondition =
      static_cast<CConditionKindCmb*>(CreateConditionKindComboBox(pOwner, &s.DealCondition, bBringToTop));
  if (s.bPackageMode) {
    s.nCountCtrlKind = 2;
    m_pDealCount = CreateDealCountEdit(pOwner, &s.DealCount.Info, bBringToTop);
    m_pDealPrice = CreatePriceComboBox(pOwner, &s.PriceSelect.Info, bBringToTop);
    return 1;
  }
  m_pDealCount = CreateDealCountEdit(pOwner, &s.DealCount.Info, bBringToTop);
  m_pDealPrice = s.nPriceCtrlKind != 0 ? CreatePriceComboBox(pOwner, &s.PriceSelect.Info, bBringToTop)
                                       : CreateDealPriceEdit(pOwner, &s.DealPrice.Info, bBringToTop);
  m_pCountKind = static_cast<CCountKindComboBox*>(CreateCountKindComboBox(pOwner, &s.CountKind, bBringToTop));
  m_pLoanDate = static_cast<CLoanDateTimeCtrl*>(CreateCreditLoanDateCtrl(pOwner, &s.LoanDate, bBringToTop));
  m_pLoanKind = static_cast<CLoanComboBox*>(CreateCreditLoanCombo(pOwner, &s.LoanKind, bBringToTop));
  m_pStopPrice = static_cast<CStopPriceEdit*>(CreateStopPriceEdit(pOwner, &s.StopPrice.Info, bBringToTop));
  return 1;
}

CWnd* CTradeControlSetMan::CreateTitleControl(CWnd* pOwner, TRADE_CONTROL_INFO* pInfo, int bBringToTop) {
  if (pOwner == nullptr || pInfo == nullptr) return nullptr;
  const CString strTitle(pInfo->szTitle, static_cast<int>(strnlen(pInfo->szTitle, sizeof pInfo->szTitle)));
  auto* pTitle = new CTradeControlStatic;
  if (!pTitle->Create(strTitle, static_cast<DWORD>(pInfo->dwTitleStyle) | 0x50000200, pInfo->rcTitle, pOwner,
                      static_cast<UINT>(pInfo->nTitleID))) {
    delete pTitle;
    return nullptr;
  }
  CFont* pFont = m_TradeControlSet.pFont ? m_TradeControlSet.pFont : pOwner->GetFont();
  if (pFont) pTitle->SetFont(pFont, FALSE);
  if (bBringToTop) pTitle->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return pTitle;
}

CWnd* CTradeControlSetMan::Finish(CWnd* pOwner, CWnd* pControl, CTradeControlStatic* pTitle, BOOL bCreated,
                                  int bBringToTop) {
  if (!bCreated || !::IsWindow(pControl->GetSafeHwnd())) {
    delete pControl;  // deletes its title too
    return nullptr;
  }
  (void)pTitle;
  CFont* pFont = m_TradeControlSet.pFont ? m_TradeControlSet.pFont : pOwner->GetFont();
  if (pFont) pControl->SetFont(pFont, FALSE);
  if (bBringToTop) pControl->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return pControl;
}

namespace {
// Makers of the row's combos and edits: the object over its title, and its window.
template <class TCombo>
auto ComboMaker(CTradeControlSetMan* pMan, CWnd* pOwner, const TRADE_CONTROL_INFO* pInfo, DWORD dwStyle) {
  return [=](CTradeControlStatic* pTitle, BOOL& bOk) -> CWnd* {
    auto* p = new TCombo(pMan, pTitle);
    bOk = p->Create(dwStyle, pInfo->rcCtrl, pOwner, static_cast<UINT>(pInfo->nCtrlID));
    return p;
  };
}

template <class TEdit>
auto EditMaker(CTradeControlSetMan* pMan, CWnd* pOwner, const TRADE_CONTROL_INFO* pInfo) {
  return [=](CTradeControlStatic* pTitle, BOOL& bOk) -> CWnd* {
    auto* p = new TEdit(pMan, pTitle);
    bOk = p->Create(pOwner, pInfo->rcCtrl, static_cast<UINT>(pInfo->nCtrlID), 0, -1);
    return p;
  };
}

// The deal-kind and condition combos are hidden for trade kinds 4 and 5.
CWnd* HiddenForKinds4And5(CWnd* pDone, int nTradeKind) {
  if (pDone && (nTradeKind == 4 || nTradeKind == 5)) pDone->ShowWindow(SW_HIDE);
  return pDone;
}
}  // namespace

CTradeControlStatic* CTradeControlSetMan::TitleFor(CWnd* pOwner, TRADE_CONTROL_INFO* pInfo, int bBringToTop) {
  if (pOwner == nullptr || pInfo == nullptr || pInfo->nTitleID == 0) return nullptr;
  return static_cast<CTradeControlStatic*>(CreateTitleControl(pOwner, pInfo, bBringToTop));
}

template <class TMake>
CWnd* CTradeControlSetMan::CreateTitled(CWnd* pOwner, TRADE_CONTROL_INFO* pInfo, int bBringToTop, TMake make) {
  CTradeControlStatic* pTitle = TitleFor(pOwner, pInfo, bBringToTop);
  if (pTitle == nullptr) return nullptr;
  BOOL bOk = FALSE;
  CWnd* p = make(pTitle, bOk);
  return Finish(pOwner, p, pTitle, bOk, bBringToTop);
}

CWnd* CTradeControlSetMan::CreateDealKindComboBox(CWnd* pOwner, TRADE_CONTROL_INFO* pInfo, int bBringToTop) {
  CWnd* pDone =
      CreateTitled(pOwner, pInfo, bBringToTop, ComboMaker<CDealKindComboBox>(this, pOwner, pInfo, 0x50210003));
  return HiddenForKinds4And5(pDone, m_TradeControlSet.nTradeKind);
}

CWnd* CTradeControlSetMan::CreateConditionKindComboBox(CWnd* pOwner, TRADE_CONTROL_INFO* pInfo, int bBringToTop) {
  CWnd* pDone =
      CreateTitled(pOwner, pInfo, bBringToTop, ComboMaker<CConditionKindCmb>(this, pOwner, pInfo, 0x50210003));
  return HiddenForKinds4And5(pDone, m_TradeControlSet.nTradeKind);
}

CWnd* CTradeControlSetMan::CreateCountKindComboBox(CWnd* pOwner, TRADE_CONTROL_INFO* pInfo, int bBringToTop) {
  return CreateTitled(pOwner, pInfo, bBringToTop, ComboMaker<CCountKindComboBox>(this, pOwner, pInfo, 0x40210003));
}

CWnd* CTradeControlSetMan::CreateCreditLoanCombo(CWnd* pOwner, TRADE_CONTROL_INFO* pInfo, int bBringToTop) {
  return CreateTitled(pOwner, pInfo, bBringToTop, ComboMaker<CLoanComboBox>(this, pOwner, pInfo, 0x50210003));
}

CWnd* CTradeControlSetMan::CreatePriceComboBox(CWnd* pOwner, TRADE_CONTROL_INFO* pInfo, int bBringToTop) {
  const int nKind = m_TradeControlSet.nPriceCtrlKind;
  const DWORD dwStyle = nKind == 2   ? 0x50210003u
                        : nKind == 1 ? 0x50210002u
                                     : static_cast<DWORD>(m_TradeControlSet.PriceSelect.Info.dwCtrlStyle);
  return CreateTitled(pOwner, pInfo, bBringToTop, ComboMaker<CPriceComboBox>(this, pOwner, pInfo, dwStyle));
}

CWnd* CTradeControlSetMan::CreateCreditLoanDateCtrl(CWnd* pOwner, TRADE_CONTROL_INFO* pInfo, int bBringToTop) {
  return CreateTitled(pOwner, pInfo, bBringToTop, [&](CTradeControlStatic* pTitle, BOOL& bOk) -> CWnd* {
    auto* p = new CLoanDateTimeCtrl(pTitle);
    bOk = p->Create(0x50010000, pInfo->rcCtrl, pOwner, static_cast<UINT>(pInfo->nCtrlID));
    return p;
  });
}

CWnd* CTradeControlSetMan::CreateDealCountEdit(CWnd* pOwner, TRADE_CONTROL_INFO* pInfo, int bBringToTop) {
  return CreateTitled(pOwner, pInfo, bBringToTop, EditMaker<CDealCountEdit>(this, pOwner, pInfo));
}

CWnd* CTradeControlSetMan::CreateDealPriceEdit(CWnd* pOwner, TRADE_CONTROL_INFO* pInfo, int bBringToTop) {
  return CreateTitled(pOwner, pInfo, bBringToTop, EditMaker<CDealPriceEdit>(this, pOwner, pInfo));
}

CWnd* CTradeControlSetMan::CreateStopPriceEdit(CWnd* pOwner, TRADE_CONTROL_INFO* pInfo, int bBringToTop) {
  return CreateTitled(pOwner, pInfo, bBringToTop, EditMaker<CStopPriceEdit>(this, pOwner, pInfo));
}

void CTradeControlSetMan::DestoryControls() {
  CWnd** controls[] = {reinterpret_cast<CWnd**>(&m_pDealKind), reinterpret_cast<CWnd**>(&m_pDealCondition),
                       &m_pDealCount, &m_pDealPrice, reinterpret_cast<CWnd**>(&m_pCountKind),
                       reinterpret_cast<CWnd**>(&m_pLoanDate), reinterpret_cast<CWnd**>(&m_pLoanKind),
                       reinterpret_cast<CWnd**>(&m_pStopPrice)};
  for (CWnd** pp : controls) {
    CWnd* p = *pp;
    if (p == nullptr) continue;
    *pp = nullptr;
    if (::IsWindow(p->GetSafeHwnd())) p->DestroyWindow();
    delete p;
  }
}

// ---- Refreshing -----------------------------------------------------------------------

namespace {
CTradeControlEdit* AsEdit(CWnd* p) { return dynamic_cast<CTradeControlEdit*>(p); }
CPriceComboBox* AsPriceCombo(CWnd* p) { return dynamic_cast<CPriceComboBox*>(p); }
}  // namespace

void CTradeControlSetMan::ResetLoanDate() {
  if (m_pLoanDate == nullptr || !::IsWindow(m_pLoanDate->GetSafeHwnd())) return;
  const COleDateTime lower(1970, 1, 5, 0, 0, 0), upper(2037, 12, 31, 0, 0, 0);
  m_pLoanDate->SetRange(&lower, &upper);
  m_pLoanDate->SetFormat("yyyy/MM/dd");
  m_pLoanDate->SetTime(COleDateTime::GetCurrentTime());
  const TRADE_CONTROL_SET& s = m_TradeControlSet;
  const bool bEnable = TradeControlEnabled(s, TCF_LOAN_DATE, -1, -1, true) && s.pCodeTable != nullptr;
  m_pLoanDate->EnableWindow(bEnable);
  if (CTradeControlStatic* pTitle = m_pLoanDate->GetTitle())
    pTitle->EnableWindow(s.pCodeTable != nullptr && s.nCreditKind != 0);
  m_pLoanDate->Invalidate();
}

void CTradeControlSetMan::RefreshControl() {
  if (m_pDealKind) m_pDealKind->SetControl();
  if (m_pDealCondition) m_pDealCondition->SetControl();
  if (m_pCountKind) m_pCountKind->Fill();
  if (CTradeControlEdit* p = AsEdit(m_pDealCount)) p->Reset();
  if (CPriceComboBox* p = AsPriceCombo(m_pDealPrice))
    p->Fill();
  else if (CTradeControlEdit* pe = AsEdit(m_pDealPrice))
    pe->Reset();
  ResetLoanDate();
  if (m_pLoanKind) m_pLoanKind->Fill();
  if (m_pStopPrice) m_pStopPrice->Reset();
}

void CTradeControlSetMan::RefreshColor() {
  COLORREF clr = 0;
  if (!TradeKindColor(m_TradeControlSet.nTradeKind, clr)) m_TradeControlSet.nTradeKind = 0;
  CTradeControlEdit* pCount = AsEdit(m_pDealCount);
  if (pCount && m_TradeControlSet.CountSelect.bFollowKindColor) pCount->SetSelectBack(clr);
  if (CPriceComboBox* p = AsPriceCombo(m_pDealPrice)) {
    if (CTradeSelectButton* pButton = p->GetSelectButton()) {
      pButton->SetBkColor(clr);
      pButton->Invalidate();
    }
  } else if (CTradeControlEdit* pe = AsEdit(m_pDealPrice)) {
    if (m_TradeControlSet.PriceSelect.bFollowKindColor) pe->SetSelectBack(clr);
  }
  if (m_pStopPrice && m_TradeControlSet.StopSelect.bFollowKindColor) m_pStopPrice->SetSelectBack(clr);
}

void CTradeControlSetMan::SetJongMokChange(CODE_TABLE* pCode) {
  m_TradeControlSet.pCodeTable = m_TradeControlSet.bPackageMode ? nullptr : pCode;
  RefreshControl();
}

void CTradeControlSetMan::SetTradeKind(int nTradeKind) {
  m_TradeControlSet.nTradeKind = nTradeKind;
  RefreshColor();
  RefreshControl();
}

void CTradeControlSetMan::SetOverTimeMarketMode(int nMode) {
  m_TradeControlSet.nOverTimeMode = nMode;
  RefreshControl();
  if (m_pDealKind) m_pDealKind->Invalidate();
}

void CTradeControlSetMan::SetCreditJumunMode(int nCreditKind, int bCreditMode) {
  m_TradeControlSet.bCreditMode = bCreditMode ? 1 : 0;
  m_TradeControlSet.nCreditKind = nCreditKind;
  ResetLoanDate();
  if (m_pLoanKind) {
    m_pLoanKind->Fill();
    m_pLoanKind->Invalidate();
  }
}

// ---- Values ---------------------------------------------------------------------------

namespace {
int ComboValue(CTradeControlComboBox* p) {
  if (p == nullptr || !::IsWindow(p->GetSafeHwnd())) return kNoControl;
  if (!p->IsWindowEnabled() || p->GetCurSel() < 0) return -1;
  return p->SelectedCode();
}
}  // namespace

int CTradeControlSetMan::GetDealKindValue() { return ComboValue(m_pDealKind); }
int CTradeControlSetMan::GetDealConditionValue() { return ComboValue(m_pDealCondition); }
int CTradeControlSetMan::GetCountKindValue() { return ComboValue(m_pCountKind); }

int CTradeControlSetMan::GetValue(unsigned nFlag) {
  int v = kNoValue;
  auto combo = [&](CTradeControlComboBox* p) {
    int x = 0;
    if (p && p->ReadValue(x)) v = x;
  };
  switch (nFlag) {
    case TCF_DEAL_KIND: combo(m_pDealKind); break;
    case TCF_CONDITION: combo(m_pDealCondition); break;
    case TCF_COUNT_KIND: combo(m_pCountKind); break;
    case TCF_LOAN_KIND: combo(m_pLoanKind); break;
    case TCF_COUNT:
    case TCF_STOP_PRICE: {
      CTradeControlEdit* p = nFlag == TCF_COUNT ? AsEdit(m_pDealCount) : m_pStopPrice;
      int x = 0;
      if (p && p->ReadValue(x)) v = x;
      break;
    }
    case TCF_PRICE: {
      int x = 0;
      if (CPriceComboBox* p = AsPriceCombo(m_pDealPrice)) {
        if (p->ReadPrice(x)) v = x;
      } else if (CTradeControlEdit* pe = AsEdit(m_pDealPrice)) {
        if (pe->ReadValue(x)) v = x;
      }
      break;
    }
    case TCF_LOAN_DATE: {
      int x = 0;
      if (m_pLoanDate && m_pLoanDate->ReadValue(x)) v = x;
      break;
    }
    default: break;
  }
  return v;
}

void CTradeControlSetMan::SetValue(unsigned nFlag, int nValue) {
  switch (nFlag) {
    case TCF_DEAL_KIND: if (m_pDealKind) m_pDealKind->SelectByCode(nValue); break;
    case TCF_CONDITION: if (m_pDealCondition) m_pDealCondition->SelectByCode(nValue); break;
    case TCF_COUNT_KIND: if (m_pCountKind) m_pCountKind->SelectByCode(nValue); break;
    case TCF_LOAN_KIND: if (m_pLoanKind) m_pLoanKind->SelectByCode(nValue); break;
    case TCF_COUNT:
      if (CTradeControlEdit* p = AsEdit(m_pDealCount)) p->WriteValue(nValue);
      break;
    case TCF_PRICE:
      if (CPriceComboBox* p = AsPriceCombo(m_pDealPrice)) {
        if (m_TradeControlSet.nPriceCtrlKind != 0) p->SelectByCode(nValue);
      } else if (CTradeControlEdit* pe = AsEdit(m_pDealPrice)) {
        pe->WriteValue(nValue);
      }
      break;
    case TCF_LOAN_DATE: if (m_pLoanDate) m_pLoanDate->WriteValue(nValue); break;
    case TCF_STOP_PRICE: if (m_pStopPrice) m_pStopPrice->WriteValue(nValue); break;
    default: break;
  }
}

int CTradeControlSetMan::GetResult(TRADE_CONTROL_SET& Result, int& nFailedCtrl, int bIgnorePriceError) {
  nFailedCtrl = 0;
  Result.pCodeTable = m_TradeControlSet.pCodeTable;
  int v = 0;
  auto combo = [&](CTradeControlComboBox* p, TRADE_CONTROL_INFO& out, int nFlag) {
    if (p == nullptr) return true;
    if (!p->ReadValue(v)) {
      nFailedCtrl = nFlag;
      return false;
    }
    out.nValue = v;
    return true;
  };
  if (!combo(m_pDealKind, Result.DealKind, TCF_DEAL_KIND)) return 0;
  if (!combo(m_pDealCondition, Result.DealCondition, TCF_CONDITION)) return 0;
  if (CTradeControlEdit* p = AsEdit(m_pDealCount)) {
    if (!p->ReadValue(v)) {
      nFailedCtrl = TCF_COUNT;
      p->SelectAll();
      return 0;
    }
    Result.DealCount.Info.nValue = v;
  }
  if (m_pDealPrice) {
    Result.nPriceCtrlKind = m_TradeControlSet.nPriceCtrlKind;
    bool bFailed = false;
    if (Result.nPriceCtrlKind == 0) {
      if (CTradeControlEdit* pe = AsEdit(m_pDealPrice)) {
        if (pe->ReadValue(v)) {
          Result.DealPrice.Info.nValue = v;
        } else {
          bFailed = true;
          pe->SelectAll();
        }
      }
    } else if (Result.nPriceCtrlKind == 1 || Result.nPriceCtrlKind == 2) {
      if (CPriceComboBox* p = AsPriceCombo(m_pDealPrice)) {
        if (p->ReadPrice(v))
          Result.PriceSelect.Info.nValue = v;
        else
          bFailed = true;
      }
    }
    if (bFailed) {
      nFailedCtrl = TCF_PRICE;
      if (!bIgnorePriceError) return 0;
    }
  }
  if (!combo(m_pCountKind, Result.CountKind, TCF_COUNT_KIND)) return 0;
  if (m_pLoanDate) {
    if (!m_pLoanDate->ReadValue(v)) {
      nFailedCtrl = TCF_LOAN_DATE;
      return 0;
    }
    Result.LoanDate.nValue = v;
  }
  if (!combo(m_pLoanKind, Result.LoanKind, TCF_LOAN_KIND)) return 0;
  if (m_pStopPrice) {
    if (m_pStopPrice->ReadValue(v)) {
      Result.StopPrice.Info.nValue = v;
    } else {
      nFailedCtrl = TCF_STOP_PRICE;
      m_pStopPrice->SelectAll();
      if (!bIgnorePriceError) return 0;
    }
  }
  return 1;
}

void CTradeControlSetMan::SetControlFocus(unsigned nFlag) {
  auto edit = [](CTradeControlEdit* p) {
    if (p == nullptr) return;
    p->SetFocus();
    p->SelectAll();
  };
  switch (nFlag) {
    case TCF_DEAL_KIND: if (m_pDealKind) m_pDealKind->SetFocus(); break;
    case TCF_CONDITION: if (m_pDealCondition) m_pDealCondition->SetFocus(); break;
    case TCF_COUNT_KIND: if (m_pCountKind) m_pCountKind->SetFocus(); break;
    case TCF_COUNT: edit(AsEdit(m_pDealCount)); break;
    case TCF_STOP_PRICE: edit(m_pStopPrice); break;
    case TCF_PRICE:
      if (CPriceComboBox* p = AsPriceCombo(m_pDealPrice))
        p->SetFocus();
      else
        edit(AsEdit(m_pDealPrice));
      break;
    default: break;
  }
}

CWnd* CTradeControlSetMan::GetControlWnd(unsigned nFlags) {
  CWnd* controls[] = {m_pDealKind, m_pDealCondition, m_pDealCount, m_pDealPrice,
                      m_pCountKind, m_pLoanDate, m_pLoanKind, m_pStopPrice};
  for (int i = 0; i < 8; ++i)
    if ((nFlags & (1u << i)) && controls[i]) return controls[i];
  return nullptr;
}

void CTradeControlSetMan::EnableControls(HWND, int bEnable) {
  CWnd* combos[] = {m_pDealKind, m_pDealCondition, m_pCountKind, m_pLoanDate, m_pLoanKind};
  for (CWnd* p : combos)
    if (p) p->EnableWindow(bEnable);
  if (CTradeControlEdit* p = AsEdit(m_pDealCount)) p->EnableWindow(bEnable);
  if (CPriceComboBox* p = AsPriceCombo(m_pDealPrice)) {
    p->EnableWindow(bEnable);
    if (p->GetSelectButton()) p->GetSelectButton()->EnableWindow(bEnable);
  } else if (CTradeControlEdit* pe = AsEdit(m_pDealPrice)) {
    pe->EnableWindow(bEnable);
  }
  if (m_pStopPrice) m_pStopPrice->EnableWindow(bEnable);
}

void CTradeControlSetMan::SetControlClear(unsigned nFlags) {
  auto first = [](CTradeControlComboBox* p) {
    if (p == nullptr) return;
    p->SetRedraw(FALSE);
    p->SelectIndex(0);
    p->SetRedraw(TRUE);
    p->Invalidate();
  };
  if (nFlags & TCF_DEAL_KIND) first(m_pDealKind);
  if (nFlags & TCF_CONDITION) first(m_pDealCondition);
  if (nFlags & TCF_COUNT_KIND) first(m_pCountKind);
  if (nFlags & TCF_COUNT)
    if (CTradeControlEdit* p = AsEdit(m_pDealCount)) p->SetWindowTextA("");
  if (nFlags & TCF_STOP_PRICE)
    if (m_pStopPrice) m_pStopPrice->SetWindowTextA("");
  if (nFlags & TCF_PRICE) {
    if (CPriceComboBox* p = AsPriceCombo(m_pDealPrice)) {
      // An editable combo loses its typed text and takes its first item as a list does.
      first(p);
    } else if (CTradeControlEdit* pe = AsEdit(m_pDealPrice)) {
      pe->SetWindowTextA("");
    }
  }
}

void CTradeControlSetMan::OnNotifyItemChange(CWnd* pControl, int nValue) {
  TRADE_CONTROL_SET& s = m_TradeControlSet;
  if (pControl == nullptr) return;
  if (pControl == m_pDealKind)
    s.DealKind.nValue = nValue;
  else if (pControl == m_pDealCount)
    s.DealCount.Info.nValue = nValue;
  else if (pControl == m_pDealPrice)
    s.DealPrice.Info.nValue = nValue;
  else if (pControl == m_pCountKind)
    s.CountKind.nValue = nValue;
  else if (pControl == m_pLoanKind)
    s.LoanKind.nValue = nValue;
  RefreshEnableAll(pControl);
}

void CTradeControlSetMan::RefreshEnableAll(CWnd* pChanged) {
  if (m_pDealKind && pChanged != m_pDealKind) m_pDealKind->RefreshEnableStatus();
  if (CTradeControlEdit* p = AsEdit(m_pDealCount); p && pChanged != p) p->RefreshEnableStatus();
  if (m_pDealPrice && pChanged != m_pDealPrice) {
    if (CPriceComboBox* p = AsPriceCombo(m_pDealPrice))
      p->Reselect();
    else if (CTradeControlEdit* pe = AsEdit(m_pDealPrice))
      pe->RefreshEnableStatus();
  }
  if (m_pCountKind && pChanged != m_pCountKind) m_pCountKind->RefreshEnableStatus();
  if (m_pLoanKind && pChanged != m_pLoanKind) m_pLoanKind->RefreshEnableStatus();
  if (m_pStopPrice && pChanged != m_pStopPrice) m_pStopPrice->RefreshEnableStatus();
}
