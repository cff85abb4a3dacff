// CQVHokaType: the script-visible price-type control over the formwidgets facade.
#include "formparts/orderinputs.h"
#include "formrunner/accountcontrols.h"
#include "formrunner/screen.h"

namespace {

using platform::AutomationClass;
using platform::AutomationMember;

// {6F7E0B20-E201-42CA-8114-55509595C476}
constexpr CLSID kHokaClsid = {0x6F7E0B20, 0xE201, 0x42CA, {0x81, 0x14, 0x55, 0x50, 0x95, 0x95, 0xC4, 0x76}};
// {2EB76FB2-EF7A-4B6C-B5F6-4E0E1F3ED562}
constexpr IID kHokaDispatch = {0x2EB76FB2, 0xEF7A, 0x4B6C, {0xB5, 0xF6, 0x4E, 0x0E, 0x1F, 0x3E, 0xD5, 0x62}};
// {647E63DA-7EA3-4BEC-8B40-28982A3A6F75}
constexpr IID kHokaEvents = {0x647E63DA, 0x7EA3, 0x4BEC, {0x8B, 0x40, 0x28, 0x98, 0x2A, 0x3A, 0x6F, 0x75}};

// GetValue is declared VT_UI4, so InvokeMember fills that variant type by hand. ShowWindow has no
// case there and goes to InvokeWindowMember. OnSelectChange carries the selected code as its one
// argument.
const AutomationClass kHokaClass{
    "QVHokaType",
    kHokaClsid,
    kHokaDispatch,
    kHokaEvents,
    {
        {"SetHokaTypeMode", AutomationMember::kMethod, VT_EMPTY, {VT_I4, VT_BOOL, VT_BOOL}},
        {"GetValue", AutomationMember::kMethod, VT_UI4, {}},
        {"ShowWindow", AutomationMember::kMethod, VT_EMPTY, {VT_BOOL}},
        {"EnableWindow", AutomationMember::kMethod, VT_EMPTY, {VT_BOOL}},
        {"SetFocus", AutomationMember::kMethod, VT_EMPTY, {}},
        {"SetFullCode", AutomationMember::kMethod, VT_EMPTY, {VT_BSTR, VT_BSTR}},
        {"SetValue", AutomationMember::kMethod, VT_EMPTY, {VT_I4}},
    },
    {
        {"OnSelectChange", VT_EMPTY, {VT_I4}},
    },
};
FORMRUNNER_REGISTER_CLASS(kHokaClass);

}  // namespace

IMPLEMENT_DYNAMIC(CQVHokaType, CWnd)

BEGIN_MESSAGE_MAP(CQVHokaType, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CQVHokaType::CQVHokaType() : CScriptControl(kHokaClass, this), m_pHokaObject(nullptr), m_fListRatio(-1.0f) {}

CQVHokaType::~CQVHokaType() {
  // The combo goes first, with the facade part of this object still whole.
  if (CScriptHokaTypeCmb* combo = GetCombo(); combo != nullptr && combo->GetSafeHwnd() != nullptr)
    combo->DestroyWindow();
  // The outer window goes second, when its combo child is already gone.
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

void CQVHokaType::CreateControl(CWnd* pParent) {
  // The pointer must be set before Create, because WM_CREATE arrives inside that call and OnCreate
  // fails without it. An object of another type gives null, and no window is made.
  m_pHokaObject = dynamic_cast<formparts::CBaseHokaType*>(m_pBaseObject);
  if (m_pHokaObject == nullptr || pParent == nullptr) return;
  if (!Create(nullptr, "", GetWindowStyle(), m_pHokaObject->GetRect(), pParent,
              static_cast<UINT>(m_pHokaObject->GetCtrlID())))
    return;
  // Reached only with a complete control: when OnCreate returns -1, Create fails and the method
  // has already returned.
  m_pHokaObject->SetJongCodeID(m_pHokaObject->GetJongCodeCtrlID());
}

int CQVHokaType::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  if (m_pHokaObject == nullptr) return -1;
  // The cast selects the facade part of this object to go with the new combo. The combo takes the
  // same control ID as this window, which causes no clash because the two have different parents.
  if (!CreateHokaType(this, static_cast<CWrappingScriptHokaTypeCmb*>(this), m_pHokaObject->GetComboRect(),
                      static_cast<UINT>(m_pHokaObject->GetCtrlID()), m_pHokaObject->GetTradeKind(),
                      m_pHokaObject->IsOTMarket(), m_pHokaObject->IsDaejuOrderMode()))
    return -1;
  // The permanent lookup yields null for a window without a lasting MFC object, and the class test
  // guards the downcast. Under any other parent the code table stays unset until SetCodeTable is
  // called.
  auto* parent = CWnd::FromHandlePermanent(lpCreateStruct->hwndParent);
  if (parent != nullptr && parent->IsKindOf(RUNTIME_CLASS(CScreenManager)))
    CWrappingScriptHokaTypeCmb::SetCodeTable(static_cast<CScreenManager*>(parent)->GetCurrentCodeRecord());
  return 0;
}

// Computes the height that includes the dropped list: the form's combo height times the vertical
// zoom, plus the visible height. With a combo height of 100, a ratio of 1.5 and cy of 20 the
// result is 170. The value -1 marks a control that was never zoomed and counts as 1; the exact
// float comparison works because the constructor stores that very constant.
int CQVHokaType::ListExtent(int cy) const {
  if (m_pHokaObject == nullptr) return cy;
  const float ratio = m_fListRatio == -1.0f ? 1.0f : m_fListRatio;
  return static_cast<int>(static_cast<float>(m_pHokaObject->GetComboRect().Height()) * ratio + static_cast<float>(cy));
}

void CQVHokaType::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // The visible height and the list extent are passed separately, since the height of a Windows
  // combo box also covers its drop-down part.
  MoveHokaCombo(cx, cy, ListExtent(cy));
}

void CQVHokaType::OnSetFocus(CWnd* pOldWnd) {
  CWnd::OnSetFocus(pOldWnd);
  // The outer window keeps no focus for itself. The qualified name selects the facade's method, as
  // CWnd has a SetFocus too.
  CWrappingScriptHokaTypeCmb::SetFocus();
}

CString* CQVHokaType::GetText(CString* pOut, int /*nFieldType*/, int /*nFieldSize*/, BOOL /*bNext*/) {
  if (pOut == nullptr) return nullptr;
  int code = -1;
  // A failed read and a negative code both become 0, so the caller gets "0" when nothing is
  // selected and cannot tell that from a real code 0.
  if (!CWrappingScriptHokaTypeCmb::GetValue(code) || code < 0) code = 0;
  pOut->Format("%d", code);
  return pOut;
}

void CQVHokaType::EnableControl(BOOL bEnable) {
  // The form object records the state as well, so that it agrees with the combo whether the change
  // comes from the form or from the script.
  if (m_pBaseObject != nullptr) m_pBaseObject->SetEnable(bEnable);
  CWrappingScriptHokaTypeCmb::EnableWindow(bEnable);
}

// The qualification is essential: without it the method would call itself without end.
void CQVHokaType::SetCodeTable(void* pCodeTable) { CWrappingScriptHokaTypeCmb::SetCodeTable(pCodeTable); }

void CQVHokaType::SetBindingFont(CFont* pFont) {
  if (GetSafeHwnd() == nullptr) return;
  SendFont(this, pFont);
  HiddenWhile(this, m_pBaseObject, [&] { SetHokaFont(pFont); });
}

void CQVHokaType::Zoom(float fRatioX, float fRatioY) {
  HiddenWhile(this, m_pBaseObject, [&] {
    // The ratio is stored before the base class zooms, because a WM_SIZE raised during that call
    // reaches OnSize, and ListExtent must already see the new value.
    m_fListRatio = fRatioY;
    CIFControl::Zoom(fRatioX, fRatioY);
  });
}

void CQVHokaType::OnSelectChange(int nCode) {
  CScreenManager* manager = OwningManager();
  if (manager == nullptr) return;
  // The entry lives to the end of the method and so spans both the manager's update and the script
  // event. The price condition is set first, so a handler runs with the manager already informed.
  CScreenManager::CEntry entry(manager);
  if (m_pHokaObject != nullptr) manager->SetOrderPriceCondition(nCode, m_pHokaObject->GetJongCodeCtrlID());
  FireKeyedEvent(eventSelectChange, {Long(nCode)});
}

HRESULT CQVHokaType::InvokeMember(DISPID id, WORD /*flags*/, std::vector<VARIANT>& args, VARIANT* result) {
  auto arg = [&args](size_t i) -> const VARIANT& { return args[i]; };
  switch (id) {
    case memberSetHokaTypeMode:
      SetHokaTypeMode(ArgLong(arg(0)), ArgLong(arg(1)) != 0, ArgLong(arg(2)) != 0);
      return S_OK;
    case memberGetValue: {
      int code = -1;
      // Same fallback as in GetText. Here it also protects the unsigned result, in which -1 would
      // read as 4294967295.
      if (!CWrappingScriptHokaTypeCmb::GetValue(code) || code < 0) code = 0;
      // A caller that wants no return value may pass null. VariantInit only marks the variant
      // empty and does not release earlier contents, so it must not hold any.
      if (result != nullptr) {
        VariantInit(result);
        result->vt = VT_UI4;
        result->ulVal = static_cast<ULONG>(code);
      }
      return S_OK;
    }
    case memberEnableWindow:
      // Goes through EnableControl rather than straight to the combo, so the form object follows
      // the script's choice.
      EnableControl(ArgLong(arg(0)) != 0);
      return S_OK;
    case memberSetFocus:
      CWrappingScriptHokaTypeCmb::SetFocus();
      return S_OK;
    case memberSetFullCode:
      SetFullCode(ArgText(arg(0)));
      return S_OK;
    case memberSetValue:
      CWrappingScriptHokaTypeCmb::SetValue(ArgLong(arg(0)));
      return S_OK;
    default:
      return InvokeWindowMember(this, id, args);
  }
}
