// The edits of the order input control set: quantity, price and stop price, each with
// its spin and select buttons.
#include <cmath>
#include <cstdlib>

#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "common/symbolfields.h"
#include "dealpad/amounts.h"
#include "dealpad/ordercontrols.h"
#include "dealpad/presets.h"
#include "dealpad/priceselect.h"
#include "dealpad/pricesteps.h"

using namespace dealpad;

namespace {
constexpr UINT kSelectAllLater = WM_USER + 0x2F0;  // posted to an edit that took the focus

constexpr UINT kBitmapPriceFutures = 664;
constexpr UINT kBitmapPriceOther = 666;

CString Plain(CString s) {
  s.Remove(',');
  s.Trim();
  return s;
}

bool CodeAllowsZero(const CODE_TABLE* p) { return p && p->szCode[3] == '4'; }
}  // namespace

// ---- Common edit ------------------------------------------------------------------------

CTradeControlEdit::CTradeControlEdit(CTradeControlSetMan* pMan, CTradeControlStatic* pTitle)
    : m_pMan(pMan), m_pTitle(pTitle) {}

CTradeControlEdit::~CTradeControlEdit() {
  DestroyButtons();
  if (m_pTitle) {
    if (::IsWindow(m_pTitle->GetSafeHwnd())) m_pTitle->DestroyWindow();
    delete m_pTitle;
    m_pTitle = nullptr;
  }
}

void CTradeControlEdit::DestroyButtons() {
  if (m_pSpin) {
    if (::IsWindow(m_pSpin->GetSafeHwnd())) m_pSpin->DestroyWindow();
    delete m_pSpin;
    m_pSpin = nullptr;
  }
  if (m_pSelect) {
    if (::IsWindow(m_pSelect->GetSafeHwnd())) m_pSelect->DestroyWindow();
    delete m_pSelect;
    m_pSelect = nullptr;
  }
}

int CTradeControlEdit::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CColorNumEdit::OnCreate(lpCreateStruct) == -1) return -1;
  if (CFont* pFont = &TIV_AFX_DATA::GetData().fontNormal; pFont->GetSafeHandle()) CColorNumEdit::SetFont(pFont, FALSE);
  InitialControl();
  if (CEdit* pEdit = GetEditWnd()) pEdit->SetMargins(1, 3);
  return 0;
}

void CTradeControlEdit::CreateParts(const TRADE_EDIT_INFO& edit, const TRADE_SELECT_INFO& select) {
  CWnd* pOwner = GetParent();
  CFont* pFont = m_pMan ? m_pMan->GetTradeControlSetInfo()->pFont : nullptr;
  if (edit.rcSpin.left != edit.rcSpin.right && m_pSpin == nullptr) {
    m_pSpin = new CTradeSpinButton(this);
    if (!m_pSpin->CreateSpin(static_cast<DWORD>(edit.dwSpinStyle), edit.rcSpin, pOwner,
                             static_cast<UINT>(edit.nSpinID), this)) {
      delete m_pSpin;
      m_pSpin = nullptr;
    } else if (pFont) {
      m_pSpin->SetFont(pFont, FALSE);
    }
  }
  if (select.rcButton.left != select.rcButton.right && m_pSelect == nullptr) {
    m_pSelect = new CTradeSelectButton(this);
    if (!m_pSelect->CreateSelect(select, pOwner, pFont)) {
      delete m_pSelect;
      m_pSelect = nullptr;
    }
  }
  m_bFollowKindColor = select.bFollowKindColor != 0;
}

CString CTradeControlEdit::Text() {
  CString s;
  GetWindowTextA(s);
  return s;
}

void CTradeControlEdit::SelectAll() {
  if (::IsWindow(m_hWnd)) SetSel(0, -1);
}

void CTradeControlEdit::SetSelectBack(COLORREF clr) {
  if (m_pSelect && ::IsWindow(m_pSelect->GetSafeHwnd())) {
    m_pSelect->SetBkColor(clr);
    m_pSelect->Invalidate();
  }
}

CPoint CTradeControlEdit::PickerCorner(unsigned nButtonID) {
  CWnd* pOwner = GetParent();
  CWnd* pItem = pOwner ? pOwner->GetDlgItem(static_cast<int>(nButtonID)) : nullptr;
  CRect rc;
  if (pItem == nullptr) return CPoint(0, 0);
  pItem->GetWindowRect(&rc);
  return CPoint(rc.right, rc.top);
}

void CTradeControlEdit::EnableWindow(BOOL bEnable) {
  CColorNumEdit::EnableWindow(bEnable);
  if (m_pTitle && ::IsWindow(m_pTitle->GetSafeHwnd())) m_pTitle->EnableWindow(TRUE);
  if (m_pSpin && ::IsWindow(m_pSpin->GetSafeHwnd())) m_pSpin->EnableWindow(bEnable);
  if (m_pSelect && ::IsWindow(m_pSelect->GetSafeHwnd())) m_pSelect->EnableWindow(bEnable);
}

int CTradeControlEdit::RefreshEnableStatus() {
  const int r = CheckEnableStatus();
  if (!IsWindowEnabled() != !r) OnStateChange(r);
  const BOOL bState = IsWindowEnabled();
  CWnd* parts[] = {m_pTitle, m_pSpin, m_pSelect};
  for (CWnd* p : parts)
    if (p && ::IsWindow(p->GetSafeHwnd()) && !p->IsWindowEnabled() != !bState) p->EnableWindow(bState);
  return r;
}

void CTradeControlEdit::OnEnChange() {
  if (CWnd* pOwner = GetParent())
    pOwner->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), EN_CHANGE), reinterpret_cast<LPARAM>(pOwner->m_hWnd));
  if (::IsWindow(m_hWnd) && !m_bQuiet) OnValueChanged();
}

void CTradeControlEdit::ClearQuietly() {
  // A reset is no change of the user's: the other controls are refreshed on their own.
  m_bQuiet = true;
  SetWindowTextA("");
  m_bQuiet = false;
}

BOOL CTradeControlEdit::OnCommand(WPARAM wParam, LPARAM lParam) {
  const BOOL bDone = CColorNumEdit::OnCommand(wParam, lParam);
  // Focus by keyboard or by a click: the whole text, once the click has placed the caret.
  if (LOWORD(wParam) == kEditId && HIWORD(wParam) == EN_SETFOCUS && ::IsWindow(m_hWnd))
    PostMessage(kSelectAllLater, 0, 0);
  return bDone;
}

LRESULT CTradeControlEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kSelectAllLater) {
    SelectAll();
    return 0;
  }
  if (message == WM_SETFOCUS) {
    const LRESULT lr = CColorNumEdit::WindowProc(message, wParam, lParam);
    SetFocus();
    return lr;
  }
  if (message == WM_DESTROY) DestroyButtons();
  return CColorNumEdit::WindowProc(message, wParam, lParam);
}

int CTradeControlEdit::InitialFrom(TRADE_EDIT_INFO TRADE_CONTROL_SET::*pEdit,
                                   TRADE_SELECT_INFO TRADE_CONTROL_SET::*pSelect) {
  if (m_pMan) {
    TRADE_CONTROL_SET* s = m_pMan->GetTradeControlSetInfo();
    CreateParts(s->*pEdit, s->*pSelect);
  }
  Reset();
  return 1;
}

int CTradeControlEdit::EnabledAtKinds(unsigned nFlag) {
  if (m_pMan == nullptr) return 0;
  return TradeControlEnabled(*m_pMan->GetTradeControlSetInfo(), nFlag, m_pMan->GetDealKindValue(),
                             m_pMan->GetCountKindValue(), true)
             ? 1
             : 0;
}

// ---- Quantity ---------------------------------------------------------------------------

int CDealCountEdit::InitialControl() {
  return InitialFrom(&TRADE_CONTROL_SET::DealCount, &TRADE_CONTROL_SET::CountSelect);
}

int CDealCountEdit::CheckEnableStatus() { return EnabledAtKinds(TCF_COUNT); }

void CDealCountEdit::Reset() {
  ClearQuietly();
  if (m_pMan) {
    const TRADE_CONTROL_SET* s = m_pMan->GetTradeControlSetInfo();
    if (s->pCodeTable)
      SetInitNumEdit(MarketKind(s->pCodeTable) == 'G' ? 10 : 9, 0);
    else if (s->bPackageMode && s->nTradeKind >= 50 && s->nTradeKind <= 120)
      SetInitNumEdit(9, 0);
  }
  RefreshEnableStatus();
}

void CDealCountEdit::OnStateChange(BOOL bEnable) {
  CColorNumEdit::EnableWindow(bEnable);
  ClearQuietly();
}

bool CDealCountEdit::ReadValue(int& nValue) {
  if (!IsWindowEnabled()) {
    nValue = 0;
    return true;
  }
  const CString s = Plain(Text());
  if (s.IsEmpty()) return false;
  for (int i = 0; i < s.GetLength(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  const long long v = std::atoll(s);
  if (v <= 0 || v > 2147483647LL) return false;
  nValue = static_cast<int>(v);
  return true;
}

int CDealCountEdit::WriteValue(int nValue) {
  CString s;
  s.Format("%d", nValue);
  SetWindowTextA(s);
  return 1;
}

int CDealCountEdit::OnValueChanged() {
  if (m_pMan) m_pMan->OnNotifyItemChange(this, std::atoi(Plain(Text())));
  return 0;
}

int CDealCountEdit::OnSpinStep(int nStep) {
  if (m_pMan == nullptr) return 0;
  const TRADE_CONTROL_SET* s = m_pMan->GetTradeControlSetInfo();
  if (s->pCodeTable == nullptr && !s->bPackageMode) return 0;
  const int nUnit = GetTradeUnit(s->pCodeTable);
  const int v = QuantitySpinStep(std::atoi(Plain(Text())), nStep, nUnit, s->DealCount.nUpperLimit);
  if (nStep != 0) {
    if (v >= 1)
      WriteValue(v);
    else
      SetWindowTextA("");
  }
  SetFocus();
  SelectAll();
  return 1;
}

int CDealCountEdit::OnSelectButton(unsigned nButtonID) {
  if (m_pMan == nullptr) return 0;
  CODE_TABLE* pCode = m_pMan->GetJongMokInfo();
  if (pCode == nullptr) return 0;
  const char k = MarketKind(pCode);
  const int nKind = (k == '4' || k == '6' || k == 'E' || k == 'S') ? 1 : 0;
  const HWND hSelf = m_hWnd;
  CWnd* pOwner = GetParent();
  NonModalDialog<CNumSelectDlg> dlg(PickerCorner(nButtonID), nKind, 1, "", pOwner);
  const INT_PTR nResult = dlg.DoModal();
  if (!::IsWindow(hSelf)) return 0;
  if (nResult == IDOK && dlg.GetSelectedNum() != kNoNumberPicked) WriteValue(dlg.GetSelectedNum());
  SetFocus();
  SelectAll();
  return 1;
}

// ---- Price and stop price -------------------------------------------------------------

int CDealPriceEdit::InitialControl() {
  return InitialFrom(&TRADE_CONTROL_SET::DealPrice, &TRADE_CONTROL_SET::PriceSelect);
}

int CStopPriceEdit::InitialControl() {
  return InitialFrom(&TRADE_CONTROL_SET::StopPrice, &TRADE_CONTROL_SET::StopSelect);
}

int CDealPriceEdit::CheckEnableStatus() { return EnabledAtKinds(TCF_PRICE); }

int CStopPriceEdit::CheckEnableStatus() { return EnabledAtKinds(TCF_STOP_PRICE); }

void CDealPriceEdit::Reset() {
  ClearQuietly();
  const TRADE_CONTROL_SET* s = m_pMan ? m_pMan->GetTradeControlSetInfo() : nullptr;
  if (s && s->pCodeTable) {
    const CODE_TABLE* p = s->pCodeTable;
    const int d = PriceDecimals(p);
    UINT nPicture = kBitmapPriceOther;
    switch (MarketKind(p)) {
      case '4':
      case '6':
      case 'E':
        SetInitNumEdit(8, d, 0);
        nPicture = kBitmapPriceFutures;
        break;
      case 'G':
        SetInitNumEdit(17, d, 0);
        nPicture = kBitmapPriceFutures;
        break;
      case 'S':
        SetInitNumEdit(17, d, CCodeTableMan::IsSpread(const_cast<CODE_TABLE*>(p)) ? 1 : 0);
        break;
      default:
        SetInitNumEdit(8, 0, 0);
        break;
    }
    if (s->PriceSelect.bMarketBitmap && m_pSelect) m_pSelect->SetStrip(nPicture);
  }
  RefreshEnableStatus();
}

double CDealPriceEdit::AskSpinPrice(LPARAM lParam) {
  double dPrice = 0;
  if (CWnd* pOwner = GetParent())
    pOwner->SendMessage(WM_TIV_QUERY_SPIN_PRICE, reinterpret_cast<WPARAM>(&dPrice), lParam);
  return dPrice;
}

void CDealPriceEdit::OnStateChange(BOOL bEnable) {
  CColorNumEdit::EnableWindow(bEnable);
  if (!bEnable) {
    ClearQuietly();
    return;
  }
  const double dPrice = AskSpinPrice(1000);
  CODE_TABLE* pCode = m_pMan ? m_pMan->GetJongMokInfo() : nullptr;
  const int d = dPrice == 0 || pCode == nullptr ? 0 : PriceDecimals(pCode);
  SetWindowTextA(ConvertDoubleToString(dPrice, d, TRUE));
}

bool CDealPriceEdit::ReadValue(int& nValue) {
  if (!IsWindowEnabled()) {
    nValue = 0;
    return true;
  }
  CODE_TABLE* pCode = m_pMan ? m_pMan->GetJongMokInfo() : nullptr;
  long v = 0;
  if (!ReadPriceEditText(Text(), pCode, v)) return false;
  nValue = static_cast<int>(v);
  return true;
}

int CDealPriceEdit::WriteValue(int nValue) {
  if (!IsWindowEnabled()) return 0;
  CODE_TABLE* pCode = m_pMan ? m_pMan->GetJongMokInfo() : nullptr;
  SetWindowTextA(PriceEditText(nValue, pCode));
  return 1;
}

int CDealPriceEdit::OnValueChanged() {
  int v = 0;
  (void)ReadValue(v);
  return 0;
}

int CDealPriceEdit::OnSpinStep(int nStep) {
  CODE_TABLE* pCode = m_pMan ? m_pMan->GetJongMokInfo() : nullptr;
  if (pCode == nullptr) return 0;
  const double scale = std::pow(10.0, PriceDecimals(pCode));
  double p = std::atof(Plain(Text()));
  if (p == 0 && !CodeAllowsZero(pCode)) p = AskSpinPrice(0);
  const double dBase = CalcDoubleValidNumber(p * scale) / scale;
  const double dNew = GetHokaPrice(pCode, dBase, nStep);
  CString digits;
  digits.Format("%ld", static_cast<long>(CalcDoubleValidNumber(dNew * scale)));
  SetWindowTextA(PriceEditText(std::atol(digits), pCode));
  SetFocus();
  SelectAll();
  return 1;
}

int CDealPriceEdit::OnSelectButton(unsigned nButtonID) {
  CODE_TABLE* pCode = m_pMan ? m_pMan->GetJongMokInfo() : nullptr;
  if (pCode == nullptr) return 0;
  const HWND hSelf = m_hWnd;
  CWnd* pOwner = GetParent();
  NonModalDialog<CPriceSelectGetCurrentDlg> dlg(PickerCorner(nButtonID), pOwner);
  dlg.SetJongMokInfo(pCode);
  const INT_PTR nResult = dlg.DoModal();
  if (!::IsWindow(hSelf)) return 0;
  if (nResult == IDOK && dlg.GetSelectedPrice() != kNoPricePicked)
    SetWindowTextA(PriceEditText(dlg.GetSelectedPrice(), pCode));
  SetFocus();
  SelectAll();
  return 1;
}
