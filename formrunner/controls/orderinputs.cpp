// CQVOrderPrice and CQVOrderCount: the script-visible order price and order count over
// formwidgets' facades, their members, events and bindings.
#include "formparts/orderinputs.h"
#include "formrunner/orderinputs.h"
#include "formrunner/screen.h"

namespace {

using platform::AutomationClass;
using platform::AutomationMember;

constexpr DWORD kInnerStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;

// {600150CB-22CC-4009-B6E0-47B9DD2A2364}
constexpr CLSID kPriceClsid = {0x600150CB, 0x22CC, 0x4009, {0xB6, 0xE0, 0x47, 0xB9, 0xDD, 0x2A, 0x23, 0x64}};
// {FD3EF2A7-7253-462C-A29E-39AD59531DCD}
constexpr IID kPriceDispatch = {0xFD3EF2A7, 0x7253, 0x462C, {0xA2, 0x9E, 0x39, 0xAD, 0x59, 0x53, 0x1D, 0xCD}};
// {BCC9D093-D3E4-437D-AA8B-690DDBC016B0}
constexpr IID kPriceEvents = {0xBCC9D093, 0xD3E4, 0x437D, {0xAA, 0x8B, 0x69, 0x0D, 0xDB, 0xC0, 0x16, 0xB0}};
// {6B61E84F-6C82-4A56-951C-66B008BAECD6}
constexpr CLSID kCountClsid = {0x6B61E84F, 0x6C82, 0x4A56, {0x95, 0x1C, 0x66, 0xB0, 0x08, 0xBA, 0xEC, 0xD6}};
// {40A8F656-19DD-483A-8093-34EDCC2A6E2A}
constexpr IID kCountDispatch = {0x40A8F656, 0x19DD, 0x483A, {0x80, 0x93, 0x34, 0xED, 0xCC, 0x2A, 0x6E, 0x2A}};
// {EC3118D9-7FBA-47B5-AD77-B34CE9CA2C74}
constexpr IID kCountEvents = {0xEC3118D9, 0x7FBA, 0x47B5, {0xAD, 0x77, 0xB3, 0x4C, 0xE9, 0xCA, 0x2C, 0x74}};

const AutomationClass kPriceClass{
    "QVOrderPrice",
    kPriceClsid,
    kPriceDispatch,
    kPriceEvents,
    {
        {"SetHokaType", AutomationMember::kMethod, VT_EMPTY, {VT_I4}},
        {"SetPriceType", AutomationMember::kMethod, VT_EMPTY, {VT_I4, VT_BOOL}},
        {"SetBackColor", AutomationMember::kMethod, VT_EMPTY, {VT_UI4}},
        {"SetValue", AutomationMember::kMethod, VT_EMPTY, {VT_BSTR}},
        {"GetValue", AutomationMember::kMethod, VT_BSTR, {}},
        {"EnableWindow", AutomationMember::kMethod, VT_EMPTY, {VT_BOOL}},
        {"GetPricebyType", AutomationMember::kMethod, VT_I4, {VT_UI4}},
        {"GetPriceType", AutomationMember::kMethod, VT_I4, {}},
        {"ShowWindow", AutomationMember::kMethod, VT_EMPTY, {VT_BOOL}},
        {"SetFocus", AutomationMember::kMethod, VT_EMPTY, {}},
        {"SetFullCode", AutomationMember::kMethod, VT_EMPTY, {VT_BSTR, VT_BSTR}},
    },
    {
        {"OnChange", VT_EMPTY, {}},
        {"OnRcvPrice", VT_EMPTY, {}},
    },
};
FORMRUNNER_REGISTER_CLASS(kPriceClass);

const AutomationClass kCountClass{
    "QVOrderCount",
    kCountClsid,
    kCountDispatch,
    kCountEvents,
    {
        {"SetBackColor", AutomationMember::kMethod, VT_EMPTY, {VT_UI4}},
        {"SetValue", AutomationMember::kMethod, VT_BOOL, {VT_I4}},
        {"GetValue", AutomationMember::kMethod, VT_UI4, {}},
        {"EnableWindow", AutomationMember::kMethod, VT_EMPTY, {VT_BOOL}},
        {"ShowWindow", AutomationMember::kMethod, VT_EMPTY, {VT_BOOL}},
        {"SetFocus", AutomationMember::kMethod, VT_EMPTY, {}},
        {"SetFullCode", AutomationMember::kMethod, VT_EMPTY, {VT_BSTR, VT_BSTR}},
    },
    {
        {"OnChange", VT_EMPTY, {}},
    },
};
FORMRUNNER_REGISTER_CLASS(kCountClass);

// The screen manager's last symbol record handed to the order inputs; NULL without one.
void* CurrentCodeOf(CWnd* pControlWnd) {
  auto* manager = dynamic_cast<CScreenManager*>(pControlWnd != nullptr ? pControlWnd->GetParent() : nullptr);
  return manager != nullptr ? manager->GetCurrentCodeRecord() : nullptr;
}

// The window mode of the form's control mode: 1 edit, 2 editable list, others drop-down list.
long PriceWindowMode(int nControlMode) {
  if (nControlMode == 1) return CScriptPriceWnd::kModeEdit;
  if (nControlMode == 2) return CScriptPriceWnd::kModeEditableList;
  return CScriptPriceWnd::kModeDropList;
}

}  // namespace

// ---- CQVOrderPrice ----------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CQVOrderPrice, CWnd)

BEGIN_MESSAGE_MAP(CQVOrderPrice, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CQVOrderPrice::CQVOrderPrice() : CScriptControl(kPriceClass, this) {}

CQVOrderPrice::~CQVOrderPrice() {
  // The inner window goes first, with this control's facade part still whole.
  delete m_pPriceWnd;
  m_pPriceWnd = nullptr;
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

formparts::CBaseOrderPrice* CQVOrderPrice::PriceObject() const {
  return static_cast<formparts::CBaseOrderPrice*>(m_pBaseObject);
}

void CQVOrderPrice::CreateControl(CWnd* pParent) {
  formparts::CBaseOrderPrice* object = PriceObject();
  if (object == nullptr || pParent == nullptr) return;
  if (!Create(nullptr, "", GetWindowStyle(), object->GetRect(), pParent, static_cast<UINT>(object->GetCtrlID())))
    return;
  if (object->GetJongCodeCtrlID() != 0) object->SetJongCodeID(object->GetJongCodeCtrlID());
}

int CQVOrderPrice::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  formparts::CBaseOrderPrice* object = PriceObject();
  if (object == nullptr) return -1;
  CRect client;
  GetClientRect(&client);
  if (!CreateOrderPrice(this, static_cast<CWrappingScriptPriceWnd*>(this), client,
                        static_cast<UINT>(object->GetCtrlID()), PriceWindowMode(object->GetControlMode()),
                        object->IsShowBtn()))
    return -1;
  if (object->GetJongCodeCtrlID() != 0)
    SendCode(CurrentCodeOf(this));
  else if (!object->GetFullCode().IsEmpty())
    CWrappingScriptPriceWnd::SetFullCode(object->GetFullCode());
  return 0;
}

void CQVOrderPrice::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  MovePriceWnd(cx, cy);
}

void CQVOrderPrice::OnSetFocus(CWnd* pOldWnd) {
  CWnd::OnSetFocus(pOldWnd);
  CWrappingScriptPriceWnd::SetFocus();
}

void CQVOrderPrice::OnEditChange() {
  CScreenManager* manager = OwningManager();
  if (manager == nullptr) return;
  CScreenManager::CEntry entry(manager);
  FireKeyedEvent(eventChange, {});
}

void CQVOrderPrice::OnRcvPrice() {
  CScreenManager* manager = OwningManager();
  if (manager == nullptr) return;
  CScreenManager::CEntry entry(manager);
  FireKeyedEvent(eventRcvPrice, {});
}

void CQVOrderPrice::SetFaceColor(COLORREF clr) {
  if (m_pBaseObject != nullptr) m_pBaseObject->SetFaceColor(clr);
  SetBackColor(clr);
}

CString* CQVOrderPrice::GetText(CString* pOut, int, int, BOOL) {
  if (pOut == nullptr) return nullptr;
  CWrappingScriptPriceWnd::GetValue(*pOut);
  return pOut;
}

void CQVOrderPrice::EnableControl(BOOL bEnable) {
  if (m_pBaseObject != nullptr) m_pBaseObject->SetEnable(bEnable);
  CWrappingScriptPriceWnd::EnableWindow(bEnable);
}

void CQVOrderPrice::SetControlFont(CFont* pFont) {
  if (GetSafeHwnd() == nullptr) return;
  SendFont(this, pFont);
  HiddenWhile(this, m_pBaseObject, [&] { SetPriceFont(pFont); });
}

void CQVOrderPrice::SetCodeTable(void* pCodeTable) { SendCode(pCodeTable); }

LONG CQVOrderPrice::GetCurrentPrice() { return static_cast<LONG>(CWrappingScriptPriceWnd::GetCurrentPrice()); }

HRESULT CQVOrderPrice::InvokeMember(DISPID id, WORD, std::vector<VARIANT>& args, VARIANT* result) {
  auto arg = [&args](size_t i) -> const VARIANT& { return args[i]; };
  switch (id) {
    case memberSetHokaType:
      SetHokaType(ArgLong(arg(0)));
      return S_OK;
    case memberSetPriceType:
      SetPriceType(ArgLong(arg(0)), ArgLong(arg(1)));
      return S_OK;
    case memberSetBackColor:
      SetBackColor(static_cast<COLORREF>(ArgLong(arg(0))));
      return S_OK;
    case memberSetValue:
      CWrappingScriptPriceWnd::SetValue(ArgText(arg(0)));
      return S_OK;
    case memberGetValue: {
      CString value;
      CWrappingScriptPriceWnd::GetValue(value);
      PutText(result, value);
      return S_OK;
    }
    case memberEnableWindow:
      EnableControl(ArgLong(arg(0)) != 0);
      return S_OK;
    case memberGetPricebyType:
      PutLong(result, static_cast<LONG>(GetPricebyType(ArgLong(arg(0)))));
      return S_OK;
    case memberGetPriceType:
      PutLong(result, static_cast<LONG>(GetPriceType()));
      return S_OK;
    case memberSetFocus:
      CWrappingScriptPriceWnd::SetFocus();
      return S_OK;
    case memberSetFullCode:
      CWrappingScriptPriceWnd::SetFullCode(ArgText(arg(0)));
      return S_OK;
    default:
      return InvokeWindowMember(this, id, args);
  }
}

// ---- CQVOrderCount ----------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CQVOrderCount, CWnd)

BEGIN_MESSAGE_MAP(CQVOrderCount, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
END_MESSAGE_MAP()

CQVOrderCount::CQVOrderCount() : CScriptControl(kCountClass, this) {}

CQVOrderCount::~CQVOrderCount() {
  delete m_pCountWnd;
  m_pCountWnd = nullptr;
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

formparts::CBaseOrderCount* CQVOrderCount::CountObject() const {
  return static_cast<formparts::CBaseOrderCount*>(m_pBaseObject);
}

void CQVOrderCount::CreateControl(CWnd* pParent) {
  formparts::CBaseOrderCount* object = CountObject();
  if (object == nullptr || pParent == nullptr) return;
  if (!Create(nullptr, "", GetWindowStyle(), object->GetRect(), pParent, static_cast<UINT>(object->GetCtrlID())))
    return;
  object->SetJongCodeID(object->GetJongCodeCtrlID());
}

int CQVOrderCount::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  formparts::CBaseOrderCount* object = CountObject();
  if (object == nullptr) return -1;
  CRect client;
  GetClientRect(&client);
  if (!CreateOrderCount(this, static_cast<CWrappingScriptCountWnd*>(this), client,
                        static_cast<UINT>(object->GetCtrlID()), object->IsUseButton(), object->GetBtnWidth()))
    return -1;
  SendCode(CurrentCodeOf(this));
  return 0;
}

void CQVOrderCount::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  MoveCountWnd(cx, cy);
}

void CQVOrderCount::OnEditChange() {
  CScreenManager* manager = OwningManager();
  if (manager == nullptr) return;
  CScreenManager::CEntry entry(manager);
  FireKeyedEvent(eventChange, {});
}

void CQVOrderCount::SetFaceColor(COLORREF clr) {
  if (m_pBaseObject != nullptr) m_pBaseObject->SetFaceColor(clr);
  SetBackColor(clr);
}

CString* CQVOrderCount::GetText(CString* pOut, int, int, BOOL) {
  if (pOut == nullptr) return nullptr;
  int count = 0;
  if (CWrappingScriptCountWnd::GetValue(count))
    pOut->Format("%d", count);
  else
    *pOut = "0";
  return pOut;
}

void CQVOrderCount::EnableControl(BOOL bEnable) {
  if (m_pBaseObject != nullptr) m_pBaseObject->SetEnable(bEnable);
  CWrappingScriptCountWnd::EnableWindow(bEnable);
}

void CQVOrderCount::SetControlFont(CFont* pFont) {
  if (GetSafeHwnd() == nullptr) return;
  SendFont(this, pFont);
  SetCountFont(pFont);
}

void CQVOrderCount::SetCodeTable(void* pCodeTable) { SendCode(pCodeTable); }

HRESULT CQVOrderCount::InvokeMember(DISPID id, WORD, std::vector<VARIANT>& args, VARIANT* result) {
  auto arg = [&args](size_t i) -> const VARIANT& { return args[i]; };
  switch (id) {
    case memberSetBackColor:
      SetBackColor(static_cast<COLORREF>(ArgLong(arg(0))));
      return S_OK;
    case memberSetValue: {
      const int done = CWrappingScriptCountWnd::SetValue(ArgLong(arg(0)));
      if (result != nullptr) {
        result->vt = VT_BOOL;
        result->boolVal = done ? VARIANT_TRUE : VARIANT_FALSE;
      }
      return S_OK;
    }
    case memberGetValue: {
      int count = 0;
      PutLong(result, CWrappingScriptCountWnd::GetValue(count) ? count : 0);
      return S_OK;
    }
    case memberEnableWindow:
      EnableControl(ArgLong(arg(0)) != 0);
      return S_OK;
    case memberSetFocus:
      CWrappingScriptCountWnd::SetFocus();
      return S_OK;
    case memberSetFullCode:
      CWrappingScriptCountWnd::SetFullCode(ArgText(arg(0)));
      return S_OK;
    default:
      return InvokeWindowMember(this, id, args);
  }
}

// ---- Factory rows ------------------------------------------------------------------------------

CIFControl* CreateOrderInputControl(const CString& strType, formparts::CBaseObject* pObject, CWnd** ppSelf) {
  static const ControlFactoryRow kRows[] = {
      {"OrderPrice", MakeControl<CQVOrderPrice>},
      {"OrderCount", MakeControl<CQVOrderCount>},
  };
  return CreateFromRows(kRows, strType, pObject, ppSelf);
}
