// CQVNationCtrl and CQVExchangeCtrl: the script-visible nation and exchange controls over
// formwidgets' combos, their partner link and their change notification.
#include "formparts/accountinputs.h"
#include "formrunner/screen.h"
#include "formrunner/symbolcontrols.h"

namespace {

using platform::AutomationClass;
using platform::AutomationMember;

// {8D910C0D-A5A4-456C-9E27-9DD94D8C7722}
constexpr CLSID kExchangeClsid = {0x8D910C0D, 0xA5A4, 0x456C, {0x9E, 0x27, 0x9D, 0xD9, 0x4D, 0x8C, 0x77, 0x22}};
// {4616DA65-076E-4AD7-AA88-6E06B5B7D5FC}
constexpr IID kExchangeDispatch = {0x4616DA65, 0x076E, 0x4AD7, {0xAA, 0x88, 0x6E, 0x06, 0xB5, 0xB7, 0xD5, 0xFC}};
// {0D164136-8403-4E79-82DC-83686D150F8F}
constexpr IID kExchangeEvents = {0x0D164136, 0x8403, 0x4E79, {0x82, 0xDC, 0x83, 0x68, 0x6D, 0x15, 0x0F, 0x8F}};
// {5A3BF498-0BDF-4AB8-BFCE-1D2224019A31}
constexpr CLSID kNationClsid = {0x5A3BF498, 0x0BDF, 0x4AB8, {0xBF, 0xCE, 0x1D, 0x22, 0x24, 0x01, 0x9A, 0x31}};
// {AD7B3449-1465-4A95-8FDF-762783FA4F9C}
constexpr IID kNationDispatch = {0xAD7B3449, 0x1465, 0x4A95, {0x8F, 0xDF, 0x76, 0x27, 0x83, 0xFA, 0x4F, 0x9C}};
// {B3E2D134-38F6-41B9-AE47-E8AE9C31020B}
constexpr IID kNationEvents = {0xB3E2D134, 0x38F6, 0x41B9, {0xAE, 0x47, 0xE8, 0xAE, 0x9C, 0x31, 0x02, 0x0B}};

const AutomationClass kExchangeClass{
    "QVExchangeCtrl",
    kExchangeClsid,
    kExchangeDispatch,
    kExchangeEvents,
    {
        {"SetExchangeCode", AutomationMember::kMethod, VT_EMPTY, {VT_BSTR}},
        {"GetExchangeCode", AutomationMember::kMethod, VT_BSTR, {}},
        {"EnableWindow", AutomationMember::kMethod, VT_EMPTY, {VT_BOOL}},
        {"ShowWindow", AutomationMember::kMethod, VT_EMPTY, {VT_BOOL}},
        {"SetFocus", AutomationMember::kMethod, VT_EMPTY, {}},
        {"GetCount", AutomationMember::kMethod, VT_I4, {}},
        {"SetCurSel", AutomationMember::kMethod, VT_EMPTY, {VT_I4}},
    },
    {
        {"OnCreate", VT_EMPTY, {}},
        {"OnChange", VT_EMPTY, {}},
    },
};
FORMRUNNER_REGISTER_CLASS(kExchangeClass);

const AutomationClass kNationClass{
    "QVNationCtrl",
    kNationClsid,
    kNationDispatch,
    kNationEvents,
    {
        {"SetNationCode", AutomationMember::kMethod, VT_EMPTY, {VT_BSTR}},
        {"GetNationCode", AutomationMember::kMethod, VT_BSTR, {}},
        {"EnableWindow", AutomationMember::kMethod, VT_EMPTY, {VT_BOOL}},
        {"ShowWindow", AutomationMember::kMethod, VT_EMPTY, {VT_BOOL}},
        {"SetFocus", AutomationMember::kMethod, VT_EMPTY, {}},
    },
    {
        {"OnCreate", VT_EMPTY, {}},
        {"OnChange", VT_EMPTY, {}},
    },
};
FORMRUNNER_REGISTER_CLASS(kNationClass);

constexpr DWORD kControlStyleMask = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER;

// The partner control's window of that control ID among the screen manager's children.
CWnd* SiblingOf(CWnd* pSelf, int nCtrlID) {
  CWnd* parent = pSelf->GetParent();
  if (nCtrlID <= 0 || parent == nullptr) return nullptr;
  HWND sibling = ::GetDlgItem(parent->GetSafeHwnd(), nCtrlID);
  return sibling != nullptr ? CWnd::FromHandlePermanent(sibling) : nullptr;
}

}  // namespace

void RaiseNationExchangeChange(CScriptControl* pScript, CIFControl* pControl) {
  formparts::CBaseObject* object = pControl->GetBaseObject();
  auto* parent = object != nullptr ? static_cast<CWnd*>(object->GetParent()) : nullptr;
  CScreenManager* manager = nullptr;
  if (parent != nullptr && parent->IsKindOf(RUNTIME_CLASS(CScreenManager)) &&
      CScreenManager::IsLive(static_cast<CScreenManager*>(parent)))
    manager = static_cast<CScreenManager*>(parent);
  CScreenManager::CEntry entry(manager);
  pScript->FireKeyedEvent(CQVExchangeCtrl::eventChange, {});
  if (object == nullptr || manager == nullptr || !object->IsAutoREQ()) return;
  if (object->GetTRID() > 0) manager->SendTRRequest(object->GetTRID(), FALSE);
  manager->SetRefocusControl(pControl);
}

// ---- The exchange control ---------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CQVExchangeCtrl, CWnd)

BEGIN_MESSAGE_MAP(CQVExchangeCtrl, CWnd)
ON_WM_CREATE()
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CQVExchangeCtrl::CQVExchangeCtrl() : CScriptControl(kExchangeClass, this) {}

CQVExchangeCtrl::~CQVExchangeCtrl() {
  if (m_pCombo != nullptr && m_pCombo->GetSafeHwnd() != nullptr) m_pCombo->DestroyWindow();
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

const char* CQVExchangeCtrl::NationOfFlag(int nFlag) {
  switch (nFlag) {
    case 1:
      return "";
    case 2:
      return "USA";
    case 4:
      return "TWN";
    case 8:
      return "CHN";
    case 16:
      return "IDN";
    case 32:
      return "VNM";
    default:
      return nullptr;
  }
}

void CQVExchangeCtrl::CreateControl(CWnd* pParent) {
  if (m_pBaseObject == nullptr || pParent == nullptr) return;
  Create(nullptr, "", GetWindowStyle() & kControlStyleMask, m_pBaseObject->GetRect(), pParent,
         static_cast<UINT>(m_pBaseObject->GetCtrlID()));
}

int CQVExchangeCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  CRect client;
  GetClientRect(&client);
  if (m_pBaseObject == nullptr) return -1;
  if (!CreateExchangeWnd(client, this, static_cast<CWrappingScriptExchange*>(this),
                         static_cast<UINT>(m_pBaseObject->GetCtrlID()), 0))
    return -1;
  auto* object = dynamic_cast<formparts::CBaseExchange*>(m_pBaseObject);
  if (object == nullptr) return -1;
  const int partner = object->GetNationCtrlID();
  if (partner > 0) {
    if (auto* nation = dynamic_cast<CWrappingScriptNation*>(SiblingOf(this, partner))) {
      SetWrapNation(nation);
      nation->SetWrapExchange(static_cast<CWrappingScriptExchange*>(this));
      nation->LoadNatExchangeData();
    }
  } else {
    SetWrapNation(nullptr);
    if (const char* text = NationOfFlag(object->GetNationCode())) SetNationData(text);
  }
  return 0;
}

void CQVExchangeCtrl::OnSetFocus(CWnd* pOldWnd) {
  CWnd::OnSetFocus(pOldWnd);
  CWrappingScriptExchange::SetFocus();
}

void CQVExchangeCtrl::OnExchangeChange() { RaiseNationExchangeChange(this, this); }

CString* CQVExchangeCtrl::GetText(CString* pOut, int /*nFieldType*/, int /*nFieldSize*/, BOOL /*bNext*/) {
  if (pOut != nullptr) *pOut = RecvExchageCode();
  return pOut;
}

void CQVExchangeCtrl::SetControlFont(CFont* pFont) {
  if (GetSafeHwnd() == nullptr) return;
  HiddenWhile(this, m_pBaseObject, [&] {
    SendFont(this, pFont);
    SetExchangeFont(pFont);
  });
}

void CQVExchangeCtrl::Zoom(float fRatioX, float fRatioY) {
  if (GetSafeHwnd() == nullptr) return;
  HiddenWhile(this, m_pBaseObject, [&] {
    CIFControl::Zoom(fRatioX, fRatioY);
    MoveExchangeCombo(fRatioX, fRatioY);
  });
}

HRESULT CQVExchangeCtrl::InvokeMember(DISPID id, WORD /*flags*/, std::vector<VARIANT>& args, VARIANT* result) {
  auto arg = [&args](size_t i) -> const VARIANT& { return args[i]; };
  CScreenManager::CEntry entry(OwningManager());
  switch (id) {
    case memberSetExchangeCode:
      SendExchangeCode(ArgText(arg(0)));
      return S_OK;
    case memberGetExchangeCode:
      PutText(result, RecvExchageCode());
      return S_OK;
    case memberEnableWindow:
      if (m_pBaseObject != nullptr) m_pBaseObject->SetEnable(ArgLong(arg(0)) != 0);
      CWrappingScriptExchange::EnableWindow(ArgLong(arg(0)) != 0);
      return S_OK;
    case memberSetFocus:
      CWrappingScriptExchange::SetFocus();
      return S_OK;
    case memberGetCount:
      PutLong(result, GetCount());
      return S_OK;
    case memberSetCurSel:
      SetCurSel(ArgLong(arg(0)));
      return S_OK;
    default:
      return InvokeWindowMember(this, id, args);
  }
}

// ---- The nation control -----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CQVNationCtrl, CWnd)

BEGIN_MESSAGE_MAP(CQVNationCtrl, CWnd)
ON_WM_CREATE()
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CQVNationCtrl::CQVNationCtrl() : CScriptControl(kNationClass, this) {}

CQVNationCtrl::~CQVNationCtrl() {
  if (m_pCombo != nullptr && m_pCombo->GetSafeHwnd() != nullptr) m_pCombo->DestroyWindow();
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

void CQVNationCtrl::CreateControl(CWnd* pParent) {
  if (m_pBaseObject == nullptr || pParent == nullptr) return;
  Create(nullptr, "", GetWindowStyle() & kControlStyleMask, m_pBaseObject->GetRect(), pParent,
         static_cast<UINT>(m_pBaseObject->GetCtrlID()));
}

int CQVNationCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  CRect client;
  GetClientRect(&client);
  if (m_pBaseObject == nullptr) return -1;
  if (!CreateNationWnd(client, this, static_cast<CWrappingScriptNation*>(this), static_cast<UINT>(m_pBaseObject->GetCtrlID())))
    return -1;
  auto* object = dynamic_cast<formparts::CBaseNation*>(m_pBaseObject);
  if (object == nullptr) return -1;
  const int partner = object->GetExchangeCtrlID();
  if (partner > 0) {
    if (auto* exchange = dynamic_cast<CWrappingScriptExchange*>(SiblingOf(this, partner))) {
      SetWrapExchange(exchange);
      exchange->SetWrapNation(static_cast<CWrappingScriptNation*>(this));
      LoadNatExchangeData();
    }
  } else {
    SetWrapExchange(nullptr);
  }
  return 0;
}

void CQVNationCtrl::OnSetFocus(CWnd* pOldWnd) {
  CWnd::OnSetFocus(pOldWnd);
  CWrappingScriptNation::SetFocus();
}

void CQVNationCtrl::OnNationChange() { RaiseNationExchangeChange(this, this); }

CString* CQVNationCtrl::GetText(CString* pOut, int /*nFieldType*/, int /*nFieldSize*/, BOOL /*bNext*/) {
  if (pOut != nullptr) pOut->Empty();
  return pOut;
}

void CQVNationCtrl::SetControlFont(CFont* pFont) {
  if (GetSafeHwnd() == nullptr) return;
  HiddenWhile(this, m_pBaseObject, [&] {
    SendFont(this, pFont);
    SetNationFont(pFont);
  });
}

void CQVNationCtrl::Zoom(float fRatioX, float fRatioY) {
  if (GetSafeHwnd() == nullptr) return;
  HiddenWhile(this, m_pBaseObject, [&] {
    CIFControl::Zoom(fRatioX, fRatioY);
    MoveNationCombo(fRatioX, fRatioY);
  });
}

HRESULT CQVNationCtrl::InvokeMember(DISPID id, WORD /*flags*/, std::vector<VARIANT>& args, VARIANT* result) {
  auto arg = [&args](size_t i) -> const VARIANT& { return args[i]; };
  CScreenManager::CEntry entry(OwningManager());
  switch (id) {
    case memberSetNationCode:
      SendNationCode(ArgText(arg(0)));
      return S_OK;
    case memberGetNationCode:
      PutText(result, RecvNationCode());
      return S_OK;
    case memberEnableWindow:
      if (m_pBaseObject != nullptr) m_pBaseObject->SetEnable(ArgLong(arg(0)) != 0);
      CWrappingScriptNation::EnableWindow(ArgLong(arg(0)) != 0);
      return S_OK;
    case memberSetFocus:
      CWrappingScriptNation::SetFocus();
      return S_OK;
    default:
      return InvokeWindowMember(this, id, args);
  }
}
