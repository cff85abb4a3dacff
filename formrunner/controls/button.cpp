// CQVButton: the script-visible button over the formwidgets facade, its click styles and
// its binding.
#include "formparts/buttons.h"
#include "formrunner/controls.h"
#include "formrunner/screen.h"

namespace {

using platform::AutomationClass;
using platform::AutomationMember;

// Used for both the control's own window and the inner button that OnCreate puts in it.
// WS_CLIPCHILDREN keeps the outer window from painting over the inner one.
constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;

// {29883043-9591-4B7A-8B08-B2590430880C}
constexpr CLSID kButtonClsid = {0x29883043, 0x9591, 0x4B7A, {0x8B, 0x08, 0xB2, 0x59, 0x04, 0x30, 0x88, 0x0C}};
// {0410A66E-0C6B-41FD-848D-D3E78E172FB8}
constexpr IID kButtonDispatch = {0x0410A66E, 0x0C6B, 0x41FD, {0x84, 0x8D, 0xD3, 0xE7, 0x8E, 0x17, 0x2F, 0xB8}};
// {0B20D5CD-32A3-44B6-A789-EEFBEAAF7D08}
constexpr IID kButtonEvents = {0x0B20D5CD, 0x32A3, 0x44B6, {0xA7, 0x89, 0xEE, 0xFB, 0xEA, 0xAF, 0x7D, 0x08}};

// InvokeMember reads arguments by position, so the argument types of an entry must agree with what
// its case reads. EnableWindow and ShowWindow have no case there and take the default branch.
const AutomationClass kButtonClass{
    "QVButton",
    kButtonClsid,
    kButtonDispatch,
    kButtonEvents,
    {
        {"Text", AutomationMember::kProperty, VT_BSTR, {}},
        {"GetText", AutomationMember::kMethod, VT_BSTR, {}},
        {"SetText", AutomationMember::kMethod, VT_EMPTY, {VT_BSTR}},
        {"Click", AutomationMember::kMethod, VT_EMPTY, {}},
        {"ShowWindow", AutomationMember::kMethod, VT_EMPTY, {VT_BOOL}},
        {"EnableWindow", AutomationMember::kMethod, VT_EMPTY, {VT_BOOL}},
        {"GetTextColor", AutomationMember::kMethod, VT_UI4, {}},
        {"SetTextColor", AutomationMember::kMethod, VT_EMPTY, {VT_UI4}},
        {"SetFocus", AutomationMember::kMethod, VT_EMPTY, {}},
        {"GetTop", AutomationMember::kMethod, VT_I4, {VT_I4}},
        {"GetLeft", AutomationMember::kMethod, VT_I4, {VT_I4}},
        {"GetBottom", AutomationMember::kMethod, VT_I4, {VT_I4}},
        {"GetRight", AutomationMember::kMethod, VT_I4, {VT_I4}},
        {"SetBitmap", AutomationMember::kMethod, VT_EMPTY, {VT_I4}},
        {"SetFaceColor", AutomationMember::kMethod, VT_EMPTY, {VT_UI4}},
    },
    {
        {"OnClicked", VT_EMPTY, {}},
    },
};
FORMRUNNER_REGISTER_CLASS(kButtonClass);

}  // namespace

IMPLEMENT_DYNAMIC(CQVButton, CWnd)

BEGIN_MESSAGE_MAP(CQVButton, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_ENABLE()
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CQVButton::CQVButton() : CScriptControl(kButtonClass, this) {}

// Three steps in fixed order: inner window, inner object, own window. The own window is destroyed
// here because overrides and handlers of this class are no longer reached once the base
// destructors run.
CQVButton::~CQVButton() {
  // The inner button goes first, with the facade's part of this object still whole.
  if (m_pButton != nullptr && m_pButton->GetSafeHwnd() != nullptr) m_pButton->DestroyWindow();
  delete m_pButton;
  // Cleared before the outer window is destroyed, so code reached from that destruction meets null
  // and not a deleted button.
  m_pButton = nullptr;
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

// The cast is unchecked: m_pBaseObject must be null or point to a CBaseButton. Null stays null,
// and callers test for it.
formparts::CBaseButton* CQVButton::ButtonObject() const {
  return static_cast<formparts::CBaseButton*>(m_pBaseObject);
}

// Create sends WM_CREATE before it returns, so OnCreate builds the inner button within this call.
// The form object must therefore be set beforehand; without it or a parent no window is made.
void CQVButton::CreateControl(CWnd* pParent) {
  if (m_pBaseObject == nullptr || pParent == nullptr) return;
  Create(nullptr, "", kButtonStyle, m_pBaseObject->GetRect(), pParent, static_cast<UINT>(m_pBaseObject->GetCtrlID()));
}

// Picks one of three inner buttons from the form object. An image button wins whatever its style
// is; otherwise style 2 gives the custom button and style 0 the plain one, and another style
// leaves the window without an inner button. Returning -1 makes the window's creation fail, while
// a missing object only leaves the window empty.
int CQVButton::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  formparts::CBaseButton* object = ButtonObject();
  if (object == nullptr) return 0;
  const CRect rect = object->GetRect();
  const UINT id = static_cast<UINT>(object->GetCtrlID());
  if (object->IsBtnUseImage()) {
    SetUseImage(1);
    CreateRollOverBtn(this, static_cast<CWrappingScriptButton*>(this), kButtonStyle, rect, id,
                      object->GetBtnImageStr());
  } else if (object->GetBtnStyle() == 2) {
    SetTextClr(object->GetTextColor());
    SetFaceClr(object->GetFaceColor());
    CreateCustomBtn(object->GetTitle(), kButtonStyle, rect, this, static_cast<CWrappingScriptButton*>(this), id);
  } else if (object->GetBtnStyle() == 0) {
    // The face colour is applied only with a fixed background; the same flag goes to CreateBtn
    // below.
    if (object->IsFixBkgnd()) SetFaceClr(object->GetFaceColor());
    SetTextClr(object->GetTextColor());
    CreateBtn(object->GetTitle(), this, static_cast<CWrappingScriptButton*>(this), kButtonStyle, rect, id,
              object->IsFixBkgnd());
  }
  return 0;
}

void CQVButton::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // The inner button is a separate child window and does not follow its parent's size by itself.
  MoveButton(cx, cy);
}

void CQVButton::OnEnable(BOOL bEnable) {
  CWnd::OnEnable(bEnable);
  // Disabling a parent window blocks input to its children but does not change their own enabled
  // state, so the inner button is told separately.
  EnableBtn(bEnable);
}

// The focus given to the control (after a reply, say) goes on to its inner button.
void CQVButton::OnSetFocus(CWnd* pOldWnd) {
  CWnd::OnSetFocus(pOldWnd);
  SetBtnFocus();
}

// Also the target of the script's Click member. The script's event runs first, then the action
// chosen by the click style.
void CQVButton::OnClicked() {
  formparts::CBaseButton* object = ButtonObject();
  CScreenManager* manager = OwningManager();
  if (object == nullptr || manager == nullptr) return;
  // Lives until the method returns, so it spans both the event handler and the action after it.
  CScreenManager::CEntry entry(manager);
  FireKeyedEvent(eventClicked, {});
  const int style = object->GetBtnClickStyle();
  switch (style) {
    case 1:
    case 2:
      // Styles 1 and 2 send the object's request, with the second argument true for style 2 only.
      // An ID of 0 or less sends nothing, yet the refocus below is still set.
      if (object->GetTRID() > 0) manager->SendTRRequest(object->GetTRID(), style == 2);
      manager->SetRefocusControl(this);
      break;
    case 7:
    case 8:
    case 9:
      // Maps styles 7, 8 and 9 to the results 0, 1 and 2.
      if (_IFBaseForm* host = manager->GetIFBaseForm()) host->OnDlgClose(style - 7);
      break;
    default:
      break;
  }
}

// The incoming text is a condition and is not shown as a caption. A style 2 button is enabled only
// when the text equals its click substring, ignoring case: with "Y" as substring, "y" enables it
// and "N" disables it. Other styles ignore the text, and the result is TRUE in either case.
BOOL CQVButton::SetText(CString strText) {
  formparts::CBaseButton* object = ButtonObject();
  if (object != nullptr && object->GetBtnClickStyle() == 2 && GetSafeHwnd() != nullptr)
    EnableWindow(strText.CompareNoCase(object->GetBtnClickSub()) == 0);
  return TRUE;
}

CString* CQVButton::GetText(CString* pOut, int /*nFieldType*/, int /*nFieldSize*/, BOOL bNext) {
  if (pOut == nullptr) return nullptr;
  pOut->Empty();
  formparts::CBaseButton* object = ButtonObject();
  if (object == nullptr) return pOut;
  const int style = object->GetBtnClickStyle();
  // Style 1 answers an ordinary request (bNext 0) and style 2 a continuing one (bNext 1); other
  // combinations leave the text emptied above.
  if ((style == 1 && bNext == 0) || (style == 2 && bNext == 1)) *pOut = object->GetBtnClickSub();
  return pOut;
}

void CQVButton::EnableControl(BOOL bEnable) {
  formparts::CBaseButton* object = ButtonObject();
  // A style 2 button can be disabled here but not enabled, because SetText decides that from the
  // received text.
  if (bEnable && object != nullptr && object->GetBtnClickStyle() == 2) return;
  if (GetSafeHwnd() != nullptr) EnableWindow(bEnable);
}

// The font goes to both windows; GetControlFont reads it back from the inner button.
void CQVButton::SetControlFont(CFont* pFont) {
  SendFont(this, pFont);
  SetBtnFont(pFont);
}

CFont* CQVButton::GetControlFont() { return GetBtnFont(); }

HRESULT CQVButton::InvokeMember(DISPID id, WORD flags, std::vector<VARIANT>& args, VARIANT* result) {
  formparts::CBaseButton* object = ButtonObject();
  auto arg = [&args](size_t i) -> const VARIANT& { return args[i]; };
  switch (id) {
    case memberText:
      if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        // The qualified call reaches the facade's text. An unqualified SetText would be this
        // class's own, which treats the text as an enabling condition. In a property put the new
        // value is the last argument.
        if (!args.empty()) CWrappingScriptButton::SetText(ArgText(args.back()));
      } else {
        PutText(result, CWrappingScriptButton::GetText());
      }
      return S_OK;
    case memberGetText:
      PutText(result, CWrappingScriptButton::GetText());
      return S_OK;
    case memberSetText:
      CWrappingScriptButton::SetText(ArgText(arg(0)));
      return S_OK;
    case memberClick:
      OnClicked();
      return S_OK;
    case memberGetTextColor:
      PutLong(result, object != nullptr ? static_cast<LONG>(object->GetTextColor()) : 0);
      return S_OK;
    case memberSetTextColor:
      // Stored in the form object as well as shown, since GetTextColor answers from the object and
      // not from the inner button.
      if (object != nullptr) object->SetTextColor(static_cast<COLORREF>(ArgLong(arg(0))));
      SetTextClr(static_cast<COLORREF>(ArgLong(arg(0))));
      return S_OK;
    case memberSetFocus:
      SetBtnFocus();
      return S_OK;
    case memberGetTop:
    case memberGetLeft:
    case memberGetBottom:
    case memberGetRight:
      // The difference is 0 for top, 1 for left, 2 for bottom and 3 for right, so these four IDs
      // must stay consecutive and in this order.
      PutLong(result, ControlEdge(id - memberGetTop, ArgLong(arg(0))));
      return S_OK;
    case memberSetBitmap:
      // Without an image button there is no bitmap to change, and the call does nothing.
      if (object != nullptr && object->IsBtnUseImage()) SetBitMaps(object->GetRect(), ArgLong(arg(0)));
      return S_OK;
    case memberSetFaceColor:
      if (object != nullptr) object->SetFaceColor(static_cast<COLORREF>(ArgLong(arg(0))));
      SetFaceClr(static_cast<COLORREF>(ArgLong(arg(0))));
      return S_OK;
    default:
      return InvokeWindowMember(this, id, args);
  }
}
