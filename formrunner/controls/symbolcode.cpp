// CQVSelItemCodeCtrl: the script-visible symbol code control over formwidgets' symbol picker,
// and the factory rows of the symbol choice.
#include "formparts/accountinputs.h"
#include "formparts/orderinputs.h"
#include "formrunner/screen.h"
#include "formrunner/symbolcontrols.h"

namespace {

using platform::AutomationClass;
using platform::AutomationMember;

// {BC5ECCBE-E73C-44C3-835C-61CBE39714BE}
constexpr CLSID kCodeClsid = {0xBC5ECCBE, 0xE73C, 0x44C3, {0x83, 0x5C, 0x61, 0xCB, 0xE3, 0x97, 0x14, 0xBE}};
// {6EB8E607-14E3-496E-A35F-6413BF7E6976}
constexpr IID kCodeDispatch = {0x6EB8E607, 0x14E3, 0x496E, {0xA3, 0x5F, 0x64, 0x13, 0xBF, 0x7E, 0x69, 0x76}};
// {8CECD5D8-9A8E-4615-91CF-874E0E77995B}
constexpr IID kCodeEvents = {0x8CECD5D8, 0x9A8E, 0x4615, {0x91, 0xCF, 0x87, 0x4E, 0x0E, 0x77, 0x99, 0x5B}};

// InvokeMember reads its arguments by position to match these lists, so the two change together.
// ShowWindow has a row here but no case of its own there; it is handled by the shared window
// members.
const AutomationClass kCodeClass{
    "QVSelItemCodeCtrl",
    kCodeClsid,
    kCodeDispatch,
    kCodeEvents,
    {
        {"SetFullCode", AutomationMember::kMethod, VT_EMPTY, {VT_BSTR}},
        {"SetShortCode", AutomationMember::kMethod, VT_EMPTY, {VT_BSTR, VT_I4}},
        {"GetNationCode", AutomationMember::kMethod, VT_BSTR, {}},
        {"GetFullCode", AutomationMember::kMethod, VT_BSTR, {}},
        {"GetExchangeFullCode", AutomationMember::kMethod, VT_BSTR, {}},
        {"GetShortCode", AutomationMember::kMethod, VT_BSTR, {}},
        {"GetCodeInfoParam", AutomationMember::kMethod, VT_I4, {}},
        {"GetDisplayShortCode", AutomationMember::kMethod, VT_BSTR, {}},
        {"EnableWindow", AutomationMember::kMethod, VT_EMPTY, {VT_BOOL}},
        {"ShowWindow", AutomationMember::kMethod, VT_EMPTY, {VT_BOOL}},
        {"SetFocus", AutomationMember::kMethod, VT_EMPTY, {}},
        {"GetOrderCode", AutomationMember::kMethod, VT_BSTR, {}},
        {"GetExchangeCode", AutomationMember::kMethod, VT_BSTR, {}},
        {"ChangeSetCategory", AutomationMember::kMethod, VT_EMPTY, {VT_I4}},
        {"SetJongInfoMode", AutomationMember::kMethod, VT_EMPTY, {VT_BOOL, VT_I4}},
    },
    {
        {"OnChangeCode", VT_EMPTY, {VT_BSTR}},
        {"OnExchangeCombo", VT_EMPTY, {VT_BSTR}},
    },
};
FORMRUNNER_REGISTER_CLASS(kCodeClass);

// Used as the host window's child ID. The object's own control ID goes to the picker in OnCreate
// instead.
constexpr DWORD kNoId = static_cast<DWORD>(-1);

}  // namespace

// The control is a host window around the picker that OnCreate builds inside it. Codes set by
// script, binding or saved state go down through the inherited picker calls, and the picker
// reports changes back through OnChangeCode and OnExchangeCombo, which pass them on to the screen
// and its scripts.
IMPLEMENT_DYNAMIC(CQVSelItemCodeCtrl, CWnd)

BEGIN_MESSAGE_MAP(CQVSelItemCodeCtrl, CWnd)
ON_WM_CREATE()
ON_WM_SETFOCUS()
ON_WM_SIZE()
END_MESSAGE_MAP()

CQVSelItemCodeCtrl::CQVSelItemCodeCtrl() : CScriptControl(kCodeClass, this) {}

CQVSelItemCodeCtrl::~CQVSelItemCodeCtrl() {
  // The picker goes first, with the facade's part of this object still whole.
  DestroyJongCode();
  // The handle is already null if the window was never created or was destroyed along with its
  // parent.
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

// The cast is unchecked, so the base object must be a CBaseJongCode; null stays null.
formparts::CBaseJongCode* CQVSelItemCodeCtrl::CodeObject() const {
  return static_cast<formparts::CBaseJongCode*>(m_pBaseObject);
}

void CQVSelItemCodeCtrl::CreateControl(CWnd* pParent) {
  if (m_pBaseObject == nullptr || pParent == nullptr) return;
  // WM_CREATE is handled inside this call, so on success the picker exists when it returns.
  Create(nullptr, "", GetWindowStyle(), m_pBaseObject->GetRect(), pParent, kNoId);
}

int CQVSelItemCodeCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  formparts::CBaseJongCode* object = CodeObject();
  // Returning -1 from WM_CREATE makes window creation fail, so no host window remains without its
  // picker.
  if (object == nullptr) return -1;
  const int history = object->IsHistoryBtnMode();
  const int itemName = object->IsItemNameWndMode() ? 1 : 0;
  // A part that is switched off gets width 0, whatever length the object stores.
  const int itemWidth = itemName ? object->GetItemNameLength() : 0;
  const int info = object->IsShowItemInfo() ? 1 : 0;
  const int infoWidth = info ? object->GetItemInfoLength() : 0;
  const int overseas = object->IsGtsMode();
  // Mode, style and exchange are set before CreateJongCode, which builds the picker.
  SetMode(history, itemName, overseas, info);
  SetJongCodeStyle(object->GetJongCategory(), object->GetCategoryStyle());
  if (overseas) SetGtsNatExchangeInfo(object->GetNation(), object->GetExchange());
  CRect client;
  GetClientRect(&client);
  // The object is passed twice: as the parent window, and as the CWrapScriptJongCode that is its
  // other base.
  if (!CreateJongCode(this, static_cast<CWrapScriptJongCode*>(this), client, static_cast<UINT>(object->GetCtrlID()),
                      nullptr, nullptr, itemWidth, object->IsShowExchangeCombo(), object->GetCodeType(), infoWidth))
    return -1;
  // Gives the order inputs the picker's record right after creation, without waiting for a first
  // change.
  HandToOrderInputs();
  return 0;
}

// Passes the picker's present record, together with this control's ID, to the order inputs through
// the owning screen. Needed wherever the code can have changed: after creation, in OnChangeCode
// and after LoadValue. Without an owner or object it does nothing.
void CQVSelItemCodeCtrl::HandToOrderInputs() {
  CScreenManager* manager = OwningManager();
  if (manager != nullptr && m_pBaseObject != nullptr) manager->HandCodeToOrderInputs(m_pBaseObject->GetCtrlID(), GetCodeTable());
}

void CQVSelItemCodeCtrl::OnSetFocus(CWnd* pOldWnd) {
  CWnd::OnSetFocus(pOldWnd);
  // Both bases have a SetFocus, so the call is qualified; the picker's version moves the focus on
  // from the host window.
  CWrapScriptJongCode::SetFocus();
}

void CQVSelItemCodeCtrl::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  ChangeSize(cx, cy);
}

// ---- The picker's callbacks -------------------------------------------------------------------

void CQVSelItemCodeCtrl::OnChangeCode(const char* lpszFullCode) {
  CScreenManager* manager = OwningManager();
  formparts::CBaseJongCode* object = CodeObject();
  // Changes reported before the screen is initialized are dropped: no request, no hand-over and no
  // event. LoadValue therefore hands the record over itself.
  if (manager == nullptr || object == nullptr || !manager->IsInitialized()) return;
  CScreenManager::CEntry entry(manager);
  // Copied first, so the event's text does not depend on the picker's buffer after the request and
  // hand-over below.
  const CString code = lpszFullCode != nullptr ? lpszFullCode : "";
  if (object->IsAutoREQ()) {
    // Automatic requests need a positive ID; with 0 or less nothing is sent, though the refocus
    // below still applies.
    if (object->GetTRID() > 0) manager->SendTRRequest(object->GetTRID(), FALSE);
    if (GetScriptWnd() != nullptr) manager->SetRefocusControl(this);
  }
  // Comes before the event, so a script handler finds the order inputs already holding the new
  // record.
  HandToOrderInputs();
  FireKeyedEvent(eventChangeCode, {Text(code)});
}

void CQVSelItemCodeCtrl::OnExchangeCombo(const char* lpszExchange) {
  CScreenManager::CEntry entry(OwningManager());
  // A null exchange is reported as empty text. Unlike OnChangeCode, this event does not wait for
  // the screen to be initialized.
  FireKeyedEvent(eventExchangeCombo, {Text(lpszExchange != nullptr ? lpszExchange : "")});
}

// ---- The binding ------------------------------------------------------------------------------

BOOL CQVSelItemCodeCtrl::SetText(CString strText) { return SetComplexCode(strText); }

// The object's code type picks the form of the value: 2 gives a handle, 1 the full code and
// anything else the short code. Without an object the result is empty.
CString CQVSelItemCodeCtrl::RequestValue() {
  formparts::CBaseJongCode* object = CodeObject();
  if (object == nullptr) return CString();
  const BOOL overseas = object->IsGtsMode();
  switch (object->GetCodeType()) {
    case 2: {
      const auto* record = static_cast<const CODE_TABLE*>(GetCodeTable());
      CString handle;
      // The record travels as a decimal handle in text form; "0" stands for no record.
      handle.Format("%d", record != nullptr ? static_cast<int>(CScriptHandles::Instance().AddSymbol(record)) : 0);
      return handle;
    }
    case 1:
      // In overseas mode the exchange full code takes the place of the full code.
      return overseas ? RecvGetExchangeFullCode() : RecvGetFullCode();
    default:
      // Overseas mode yields empty text here instead of a short code.
      return overseas ? CString() : RecvGetShortCode();
  }
}

CString* CQVSelItemCodeCtrl::GetText(CString* pOut, int /*nFieldType*/, int /*nFieldSize*/, BOOL /*bNext*/) {
  // A null target is allowed and is returned unchanged; nothing is read from the picker then.
  if (pOut != nullptr) *pOut = RequestValue();
  return pOut;
}

// Acts on the picker, not the host window. The qualification is needed because CWnd has an
// EnableWindow too.
void CQVSelItemCodeCtrl::EnableControl(BOOL bEnable) { CWrapScriptJongCode::EnableWindow(bEnable); }

void CQVSelItemCodeCtrl::SetControlFont(CFont* pFont) {
  // The host window and the picker each need the font, so it is given to both.
  SendFont(this, pFont);
  SetJongCodeFont(pFont);
}

void CQVSelItemCodeCtrl::Zoom(float fRatioX, float fRatioY) {
  CIFControl::Zoom(fRatioX, fRatioY);
  SetResizeRate(fRatioX, fRatioY);
}

void CQVSelItemCodeCtrl::SaveValue(IXMLDOMDocumentPtr pDocument, IXMLDOMElementPtr pParent) {
  // The full code is saved whatever the object's code type, because LoadValue restores it through
  // SendSetFullCode.
  const _variant_t value(static_cast<const char*>(RecvGetFullCode()));
  WriteSavedValue(pParent, pDocument, value);
}

void CQVSelItemCodeCtrl::LoadValue(IXMLDOMElementPtr pParent) {
  const _variant_t value = ReadSavedValue(pParent);
  // With no saved value the picker keeps its present code.
  if (value.vt == VT_NULL) return;
  SendSetFullCode(ArgText(value));
  HandToOrderInputs();
}

// ---- Script members ---------------------------------------------------------------------------

HRESULT CQVSelItemCodeCtrl::InvokeMember(DISPID id, WORD /*flags*/, std::vector<VARIANT>& args, VARIANT* result) {
  // There is no bounds check, so the argument vector must hold as many values as the member's row
  // declares.
  auto arg = [&args](size_t i) -> const VARIANT& { return args[i]; };
  // Covers the whole switch, including any change callback that runs while a code is being set.
  CScreenManager::CEntry entry(OwningManager());
  switch (id) {
    case memberSetFullCode:
      SendSetFullCode(ArgText(arg(0)));
      return S_OK;
    case memberSetShortCode:
      SendSetShortCode(ArgText(arg(0)), ArgLong(arg(1)));
      return S_OK;
    case memberGetNationCode:
      PutText(result, RecvGetNationCode());
      return S_OK;
    case memberGetFullCode:
      PutText(result, RecvGetFullCode());
      return S_OK;
    case memberGetExchangeFullCode:
      PutText(result, RecvGetExchangeFullCode());
      return S_OK;
    case memberGetShortCode:
      PutText(result, RecvGetShortCode());
      return S_OK;
    case memberGetCodeInfoParam: {
      const auto* record = static_cast<const CODE_TABLE*>(GetCodeTable());
      // Registers the record and returns its handle, the same kind of number RequestValue gives
      // for code type 2; 0 means no record.
      PutLong(result, record != nullptr ? CScriptHandles::Instance().AddSymbol(record) : 0);
      return S_OK;
    }
    case memberGetDisplayShortCode:
      PutText(result, RecvGetDisplayCode());
      return S_OK;
    case memberEnableWindow:
      // The state is recorded in the object as well as applied to the picker, so the two agree.
      if (m_pBaseObject != nullptr) m_pBaseObject->SetEnable(ArgLong(arg(0)) != 0);
      EnableControl(ArgLong(arg(0)) != 0);
      return S_OK;
    case memberSetFocus:
      CWrapScriptJongCode::SetFocus();
      return S_OK;
    case memberGetOrderCode:
      PutText(result, RecvGetOrderCode());
      return S_OK;
    case memberGetExchangeCode:
      PutText(result, RecvGetExchangeCode());
      return S_OK;
    case memberChangeSetCategory:
      ChangeSetCategory(static_cast<UINT>(ArgLong(arg(0))));
      return S_OK;
    case memberSetJongInfoMode:
      return S_OK;
    default:
      // Members without a case above, ShowWindow among them, are passed to the shared window
      // handling.
      return InvokeWindowMember(this, id, args);
  }
}

// ---- The factory rows -------------------------------------------------------------------------

CIFControl* CreateSymbolControl(const CString& strType, formparts::CBaseObject* pObject, CWnd** ppSelf) {
  // Maps a type name to the function that makes its control. A new symbol control needs a row here
  // before it can be created by name through this function.
  static const ControlFactoryRow kRows[] = {
      {"JongCode", MakeControl<CQVSelItemCodeCtrl>},
      {"Nation", MakeControl<CQVNationCtrl>},
      {"Exchange", MakeControl<CQVExchangeCtrl>},
  };
  return CreateFromRows(kRows, strType, pObject, ppSelf);
}
