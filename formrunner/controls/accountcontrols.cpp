// CQVAccountNo and CQVPassWord: the script-visible account and password controls over the
// formwidgets facades, and the screen manager's pairing of the two.
#include "formrunner/accountcontrols.h"

#include "formparts/accountinputs.h"
#include "formrunner/screen.h"
#include "formrunner/tr.h"

namespace {

using platform::AutomationClass;
using platform::AutomationMember;

// {82D3C0D7-BDCF-4094-8010-4B8B055F9A31}
constexpr CLSID kAccountClsid = {0x82D3C0D7, 0xBDCF, 0x4094, {0x80, 0x10, 0x4B, 0x8B, 0x05, 0x5F, 0x9A, 0x31}};
// {E56F9140-FB2B-4ED9-9348-0F691A513B05}
constexpr IID kAccountDispatch = {0xE56F9140, 0xFB2B, 0x4ED9, {0x93, 0x48, 0x0F, 0x69, 0x1A, 0x51, 0x3B, 0x05}};
// {08AD6E60-B1C6-428F-9C1F-6DDFD231CB0A}
constexpr IID kAccountEvents = {0x08AD6E60, 0xB1C6, 0x428F, {0x9C, 0x1F, 0x6D, 0xDF, 0xD2, 0x31, 0xCB, 0x0A}};

const AutomationClass kAccountClass{
    "QVAccountNo",
    kAccountClsid,
    kAccountDispatch,
    kAccountEvents,
    {
        {"SetAccount", AutomationMember::kMethod, VT_BOOL, {VT_BSTR}},
        {"GetCurrentAccKind", AutomationMember::kMethod, VT_BSTR, {}},
        {"GetCurrentComboMode", AutomationMember::kMethod, VT_I4, {}},
        {"GetAccountNum", AutomationMember::kMethod, VT_I4, {}},
        {"RecvGetAccount", AutomationMember::kMethod, VT_BSTR, {}},
        {"ShowWindow", AutomationMember::kMethod, VT_EMPTY, {VT_BOOL}},
        {"EnableWindow", AutomationMember::kMethod, VT_EMPTY, {VT_BOOL}},
        {"SetFocus", AutomationMember::kMethod, VT_EMPTY, {}},
        {"GetAccountName", AutomationMember::kMethod, VT_BSTR, {}},
    },
    {
        {"OnAccComboChanged", VT_BOOL, {VT_BSTR}},
        {"OnAccEditChanged", VT_EMPTY, {}},
    },
};
FORMRUNNER_REGISTER_CLASS(kAccountClass);

// {93615D48-3AE1-4C8A-91C2-7F5042A6FDA1}
constexpr CLSID kPasswordClsid = {0x93615D48, 0x3AE1, 0x4C8A, {0x91, 0xC2, 0x7F, 0x50, 0x42, 0xA6, 0xFD, 0xA1}};
// {60FE9D2E-4DB2-437D-8D3F-6F479C4969EA}
constexpr IID kPasswordDispatch = {0x60FE9D2E, 0x4DB2, 0x437D, {0x8D, 0x3F, 0x6F, 0x47, 0x9C, 0x49, 0x69, 0xEA}};
// {EECB62DE-40A9-4AA3-9908-559EB5A88297}
constexpr IID kPasswordEvents = {0xEECB62DE, 0x40A9, 0x4AA3, {0x99, 0x08, 0x55, 0x9E, 0xB5, 0xA8, 0x82, 0x97}};

const AutomationClass kPasswordClass{
    "QVPassWord",
    kPasswordClsid,
    kPasswordDispatch,
    kPasswordEvents,
    {
        {"SendSetPass", AutomationMember::kMethod, VT_BOOL, {VT_BSTR}},
        {"RecvGetPass", AutomationMember::kMethod, VT_BSTR, {}},
        {"ShowWindow", AutomationMember::kMethod, VT_EMPTY, {VT_BOOL}},
        {"EnableWindow", AutomationMember::kMethod, VT_EMPTY, {VT_BOOL}},
        {"SetFocus", AutomationMember::kMethod, VT_EMPTY, {}},
        {"IsConfirmPass", AutomationMember::kMethod, VT_I4, {}},
        {"SetScriptReqPass", AutomationMember::kMethod, VT_EMPTY, {}},
        {"SetSel", AutomationMember::kMethod, VT_EMPTY, {VT_I4, VT_I4}},
    },
    {
        {"OnPassEditChanged", VT_BOOL, {VT_BSTR}},
        {"OnVerifyPassWord", VT_EMPTY, {VT_BSTR}},
        {"OnBtnClick", VT_EMPTY, {}},
        {"OnEnterKey", VT_EMPTY, {}},
    },
};
FORMRUNNER_REGISTER_CLASS(kPasswordClass);

void PutBool(VARIANT* pResult, BOOL bValue) {
  if (pResult == nullptr) return;
  VariantInit(pResult);
  pResult->vt = VT_BOOL;
  pResult->boolVal = bValue ? VARIANT_TRUE : VARIANT_FALSE;
}

}  // namespace

// ---- The account control ------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CQVAccountNo, CWnd)

BEGIN_MESSAGE_MAP(CQVAccountNo, CWnd)
ON_WM_SIZE()
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CQVAccountNo::CQVAccountNo() : CScriptControl(kAccountClass, this) {}

CQVAccountNo::~CQVAccountNo() {
  // The account window goes first, with the facade part of this object still whole.
  DestroyAccNoWnd();
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

formparts::CBaseAccountNo* CQVAccountNo::AccountObject() const {
  return static_cast<formparts::CBaseAccountNo*>(m_pBaseObject);
}

void CQVAccountNo::CreateControl(CWnd* pParent) {
  if (m_pBaseObject == nullptr || pParent == nullptr) return;
  Create(nullptr, "", GetWindowStyle(), m_pBaseObject->GetRect(), pParent,
         static_cast<UINT>(m_pBaseObject->GetCtrlID()));
}

BOOL CQVAccountNo::LoadAccountWnd(CWrappingScriptPassWnd* pPasswordFacade) {
  formparts::CBaseAccountNo* object = AccountObject();
  if (object == nullptr || GetSafeHwnd() == nullptr) return FALSE;
  CRect client;
  GetClientRect(&client);
  return LoadAccWnd(GetWindowStyle(), client, this, static_cast<CWrappingScriptAccWnd*>(this), pPasswordFacade,
                    static_cast<UINT>(object->GetCtrlID()), object->GetAccComboStyle(), object->IsShowTrust(), 0,
                    object->IsAccNameWndMode());
}

void CQVAccountNo::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  ChangeSize(cx, cy);
}

void CQVAccountNo::OnSetFocus(CWnd* pOldWnd) {
  CWnd::OnSetFocus(pOldWnd);
  CWrappingScriptAccWnd::SetFocus();
}

CString* CQVAccountNo::GetText(CString* pOut, int /*nFieldType*/, int /*nFieldSize*/, BOOL /*bNext*/) {
  if (pOut == nullptr) return nullptr;
  RecvGetAccNo(*pOut);
  if (pOut->IsEmpty()) throw CQVException(OnGetDataErrorMsg());
  return pOut;
}

void CQVAccountNo::SetBindingFont(CFont* pFont) {
  if (GetSafeHwnd() == nullptr) return;
  HiddenWhile(this, m_pBaseObject, [&] {
    SendFont(this, pFont);
    SetAccountFont(pFont);
  });
}

void CQVAccountNo::Zoom(float fRatioX, float fRatioY) {
  HiddenWhile(this, m_pBaseObject, [&] {
    CIFControl::Zoom(fRatioX, fRatioY);
    SetResizeRate(fRatioX, fRatioY);
  });
}

int CQVAccountNo::OnAccComboChanged(const char* lpszAccount) {
  CScreenManager* manager = OwningManager();
  if (manager == nullptr) return 0;
  CScreenManager::CEntry entry(manager);
  return FireKeyedEventWithResult(eventAccComboChanged, {Text(lpszAccount != nullptr ? lpszAccount : "")});
}

void CQVAccountNo::OnAccEditChanged() {
  CScreenManager* manager = OwningManager();
  if (manager == nullptr) return;
  CScreenManager::CEntry entry(manager);
  FireKeyedEvent(eventAccEditChanged, {});
}

HRESULT CQVAccountNo::InvokeMember(DISPID id, WORD /*flags*/, std::vector<VARIANT>& args, VARIANT* result) {
  auto arg = [&args](size_t i) -> const VARIANT& { return args[i]; };
  switch (id) {
    case memberSetAccount:
      PutBool(result, SendSetAccNo(ArgText(arg(0))) != 0);
      return S_OK;
    case memberGetCurrentAccKind:
      PutText(result, RecvGetCurrentAccKind());
      return S_OK;
    case memberGetCurrentComboMode:
      PutLong(result, RecvGetCurrentComboMode());
      return S_OK;
    case memberGetAccountNum:
      PutLong(result, RecvGetAccCount());
      return S_OK;
    case memberRecvGetAccount: {
      CString account;
      RecvGetAccNo(account);
      PutText(result, account);
      return S_OK;
    }
    case memberEnableWindow: {
      const BOOL enable = ArgLong(arg(0)) != 0;
      if (m_pBaseObject != nullptr) m_pBaseObject->SetEnable(enable);
      CWrappingScriptAccWnd::EnableWindow(enable);
      return S_OK;
    }
    case memberSetFocus:
      CWrappingScriptAccWnd::SetFocus();
      return S_OK;
    case memberGetAccountName:
      PutText(result, GetCurrentAccName());
      return S_OK;
    default:
      return InvokeWindowMember(this, id, args);
  }
}

// ---- The password control -----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CQVPassWord, CWnd)

BEGIN_MESSAGE_MAP(CQVPassWord, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CQVPassWord::CQVPassWord() : CScriptControl(kPasswordClass, this), m_pAccount(nullptr), m_pOwner(nullptr) {}

CQVPassWord::~CQVPassWord() {
  DestroyPassWnd();
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

formparts::CBasePassWord* CQVPassWord::PasswordObject() const {
  return static_cast<formparts::CBasePassWord*>(m_pBaseObject);
}

void CQVPassWord::CreateControl(CWnd* pParent) {
  if (m_pBaseObject == nullptr || pParent == nullptr) return;
  m_pOwner = pParent;
  if (!Create(nullptr, "", GetWindowStyle(), m_pBaseObject->GetRect(), pParent,
              static_cast<UINT>(m_pBaseObject->GetCtrlID())))
    m_pOwner = nullptr;
}

int CQVPassWord::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  formparts::CBasePassWord* object = PasswordObject();
  if (object == nullptr) return -1;
  CRect client;
  GetClientRect(&client);
  if (!LoadPassWnd(GetWindowStyle(), client, this, static_cast<CWrappingScriptPassWnd*>(this),
                   static_cast<UINT>(object->GetCtrlID()), object->IsCommitBtnMode())) {
    if (m_pAccount != nullptr && m_pAccount->GetSafeHwnd() != nullptr) m_pAccount->DestroyWindow();
    m_pAccount = nullptr;
    return -1;
  }
  if (m_pAccount == nullptr) {
    DestroyPassWnd();
    return -1;  // a password control stands only beside its account control
  }
  m_pAccount->LoadAccountWnd(this);
  return 0;
}

void CQVPassWord::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  ChangeSize(cx, cy);
}

void CQVPassWord::OnSetFocus(CWnd* pOldWnd) {
  CWnd::OnSetFocus(pOldWnd);
  CWrappingScriptPassWnd::SetFocus();
}

CString* CQVPassWord::GetText(CString* pOut, int /*nFieldType*/, int /*nFieldSize*/, BOOL /*bNext*/) {
  if (pOut == nullptr) return nullptr;
  *pOut = RecvGetPass();
  if (pOut->IsEmpty()) throw CQVException(OnGetDataErrorMsg());
  return pOut;
}

void CQVPassWord::SetBindingFont(CFont* pFont) {
  SendFont(this, pFont);
  SetPassFont(pFont);
}

void CQVPassWord::Zoom(float fRatioX, float fRatioY) {
  HiddenWhile(this, m_pBaseObject, [&] {
    CIFControl::Zoom(fRatioX, fRatioY);
    SetResizeRate(fRatioX, fRatioY);
  });
}

int CQVPassWord::OnPassEditChanged(const char* lpszText) {
  CScreenManager* manager = OwningManager();
  if (manager == nullptr) return 0;
  CScreenManager::CEntry entry(manager);
  return FireKeyedEventWithResult(eventPassEditChanged, {Text(lpszText != nullptr ? lpszText : "")});
}

void CQVPassWord::OnVerifyPassWord(CString strMessage) {
  CScreenManager* manager = OwningManager();
  if (manager == nullptr) return;
  CScreenManager::CEntry entry(manager);
  if (m_pOwner != nullptr) manager->ShowStatus(strMessage);
  FireKeyedEvent(eventVerifyPassWord, {Text(strMessage)});
}

void CQVPassWord::OnBtnClick() {
  CScreenManager* manager = OwningManager();
  if (manager == nullptr) return;
  CScreenManager::CEntry entry(manager);
  FireKeyedEvent(eventBtnClick, {});
}

void CQVPassWord::OnEnterKey() {
  CScreenManager* manager = OwningManager();
  if (manager == nullptr) return;
  CScreenManager::CEntry entry(manager);
  FireKeyedEvent(eventEnterKey, {});
  if (m_pBaseObject == nullptr || !m_pBaseObject->IsAutoREQ() || m_pBaseObject->GetTRID() <= 0) return;
  if (CBaseTRManager* tr = manager->GetTRManager()) tr->SendRequestByTR(m_pBaseObject->GetTRID(), FALSE);
  manager->SetRefocusControl(this);
}

HRESULT CQVPassWord::InvokeMember(DISPID id, WORD /*flags*/, std::vector<VARIANT>& args, VARIANT* result) {
  auto arg = [&args](size_t i) -> const VARIANT& { return args[i]; };
  switch (id) {
    case memberSendSetPass: {
      CString password = ArgText(arg(0));
      PutBool(result, SendSetPass(password) != 0);
      WpSecureZero(password.GetBuffer(password.GetLength()), static_cast<size_t>(password.GetLength()));
      password.ReleaseBuffer(0);
      return S_OK;
    }
    case memberRecvGetPass:
      PutText(result, RecvGetPass());
      return S_OK;
    case memberShowWindow: {
      const BOOL show = ArgLong(arg(0)) != 0;
      if (m_pBaseObject != nullptr) m_pBaseObject->SetVisible(show);
      if (GetSafeHwnd() != nullptr) ShowWindow(show ? SW_SHOWNA : SW_HIDE);
      return S_OK;
    }
    case memberEnableWindow: {
      const BOOL enable = ArgLong(arg(0)) != 0;
      if (m_pBaseObject != nullptr) m_pBaseObject->SetEnable(enable);
      CWrappingScriptPassWnd::EnableWindow(enable);
      return S_OK;
    }
    case memberSetFocus:
      CWrappingScriptPassWnd::SetFocus();
      return S_OK;
    case memberIsConfirmPass:
      PutLong(result, GetIsConfirmPass());
      return S_OK;
    case memberSetScriptReqPass:
      SetScriptReqPass();
      return S_OK;
    case memberSetSel:
      SetSel(ArgLong(arg(0)), ArgLong(arg(1)));
      return S_OK;
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

// ---- Pairing ------------------------------------------------------------------------------------

void LoadAccountAlone(CIFControl* pAccount) {
  if (auto* account = dynamic_cast<CQVAccountNo*>(pAccount); account != nullptr && !account->HasAccountWnd())
    account->LoadAccountWnd(nullptr);
}

void PairWithAccount(CIFControl* pPassword, CIFControl* pAccount) {
  auto* password = dynamic_cast<CQVPassWord*>(pPassword);
  if (password != nullptr) password->SetAccountControl(dynamic_cast<CQVAccountNo*>(pAccount));
}
