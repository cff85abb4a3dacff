// CQVStatic: the script-visible static text, its look from the form object and its bound
// values through "OnRcvData".
#include "formparts/textobjects.h"
#include "formrunner/controls.h"
#include "formrunner/screen.h"

namespace {

using platform::AutomationClass;
using platform::AutomationMember;

// {5C5A05E6-9D26-4E6A-9AF8-AB1EBC70F29B}
constexpr CLSID kStaticClsid = {0x5C5A05E6, 0x9D26, 0x4E6A, {0x9A, 0xF8, 0xAB, 0x1E, 0xBC, 0x70, 0xF2, 0x9B}};
// {EAB83DBB-F0BB-4D56-9D51-361E31B6606C}
constexpr IID kStaticDispatch = {0xEAB83DBB, 0xF0BB, 0x4D56, {0x9D, 0x51, 0x36, 0x1E, 0x31, 0xB6, 0x60, 0x6C}};
// {A68003C8-B1BE-4B9E-BECB-B56AA556F93F}
constexpr IID kStaticEvents = {0xA68003C8, 0xB1BE, 0x4B9E, {0xBE, 0xCB, 0xB5, 0x6A, 0xA5, 0x56, 0xF9, 0x3F}};

// Text and TextColor are properties, so one id serves both reading and writing and InvokeMember
// tells them apart by the flags. OnRcvData is the one event with a result: a nonzero answer from
// the script keeps SetText from changing the title.
const AutomationClass kStaticClass{
    "QVStatic",
    kStaticClsid,
    kStaticDispatch,
    kStaticEvents,
    {
        {"Text", AutomationMember::kProperty, VT_BSTR, {}},
        {"TextColor", AutomationMember::kProperty, VT_UI4, {}},
        {"GetText", AutomationMember::kMethod, VT_BSTR, {}},
        {"SetText", AutomationMember::kMethod, VT_EMPTY, {VT_BSTR}},
        {"GetTextColor", AutomationMember::kMethod, VT_UI4, {}},
        {"SetTextColor", AutomationMember::kMethod, VT_EMPTY, {VT_UI4}},
        {"ShowWindow", AutomationMember::kMethod, VT_EMPTY, {VT_BOOL}},
        {"EnableWindow", AutomationMember::kMethod, VT_EMPTY, {VT_BOOL}},
        {"GetStrData", AutomationMember::kMethod, VT_BSTR, {}},
        {"SetStrData", AutomationMember::kMethod, VT_EMPTY, {VT_BSTR}},
        {"GetBKColor", AutomationMember::kMethod, VT_UI4, {}},
        {"SetBKColor", AutomationMember::kMethod, VT_EMPTY, {VT_UI4}},
    },
    {
        {"OnRcvData", VT_I4, {VT_BSTR}},
        {"OnLClicked", VT_EMPTY, {}},
        {"OnDbLClicked", VT_EMPTY, {}},
    },
};
FORMRUNNER_REGISTER_CLASS(kStaticClass);

// Assignment by value and by reference both count as a write; any other flag is treated as a read.
bool IsPut(WORD flags) { return (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0; }

}  // namespace

IMPLEMENT_DYNAMIC(CQVStatic, CTPStatic)

BEGIN_MESSAGE_MAP(CQVStatic, CTPStatic)
ON_MESSAGE(WM_SETTEXT, &CQVStatic::OnSetText)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_SIZE()
END_MESSAGE_MAP()

CQVStatic::CQVStatic() : CScriptControl(kStaticClass, this), m_bVisible(1) {}

CQVStatic::~CQVStatic() {
  // Done here so that the window's last messages still reach this class's handlers.
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

// The cast is unchecked, so the control must be paired with a static's form object. A null pointer
// stays null, and callers test for it.
formparts::CBaseStatic* CQVStatic::StaticObject() const { return static_cast<formparts::CBaseStatic*>(m_pBaseObject); }

DWORD CQVStatic::GetWindowStyle() {
  // SS_CENTERIMAGE centres the text vertically in a static control. Horizontally, 1 means centre
  // and 2 means right; any other value, or a missing form object, gives left.
  DWORD style = CIFControl::GetWindowStyle() | SS_CENTERIMAGE;
  const int align = m_pBaseObject != nullptr ? m_pBaseObject->GetHAlign() : 0;
  style |= align == 1 ? SS_CENTER : align == 2 ? SS_RIGHT : SS_LEFT;
  return style;
}

void CQVStatic::CreateControl(CWnd* pParent) {
  formparts::CBaseStatic* object = StaticObject();
  if (object == nullptr || pParent == nullptr) return;
  // Colours are set before Create so that the first paint already uses them. A face colour is
  // given to the control only for a fixed background; otherwise the text is made transparent once
  // the window exists.
  if (object->IsFixBkgnd()) CTPStatic::SetBackColor(object->GetFaceColor());
  CTPStatic::SetTextColor(object->GetTextColor());
  // Without SS_NOTIFY a static lets mouse messages pass to its parent, and the two click handlers
  // would never run.
  if (!Create(object->GetTitle(), GetWindowStyle() | SS_NOTIFY, object->GetRect(), pParent,
              static_cast<UINT>(object->GetCtrlID())))
    return;
  if (!object->IsFixBkgnd()) SetBkMode(TRANSPARENT);
  // Style 1 gives a thin sunken edge and 2 a dialog frame; other values add nothing here.
  // SWP_FRAMECHANGED makes Windows recompute the frame, since the window already exists.
  const int border = object->GetBorderStyle();
  if (border == 1) ModifyStyleEx(0, WS_EX_STATICEDGE, SWP_FRAMECHANGED);
  else if (border == 2) ModifyStyleEx(0, WS_EX_DLGMODALFRAME, SWP_FRAMECHANGED);
  // The flag has to match the form object, or the hide and show in OnSetText would bring a hidden
  // text onto the screen.
  if (!object->IsVisible()) m_bVisible = 0;
}

void CQVStatic::ApplyTitle(const CString& strText) {
  formparts::CBaseStatic* object = StaticObject();
  if (object == nullptr) return;
  // The object takes the text first and the window then shows what GetTitle returns, so both agree
  // even if the object alters it. Before the window exists the title simply waits for
  // CreateControl.
  object->SetTitle(strText);
  if (GetSafeHwnd() != nullptr) CWnd::SetWindowText(object->GetTitle());
}

void CQVStatic::SetStaticTextColor(COLORREF clr) {
  if (m_pBaseObject != nullptr) m_pBaseObject->SetTextColor(clr);
  CTPStatic::SetTextColor(clr);
  if (GetSafeHwnd() != nullptr) Invalidate();
}

BOOL CQVStatic::SetText(CString strText) {
  // The script sees a received value first. If its handler returns 1 for "1200", the title stays
  // as it was; with 0 the text is shown. Both outcomes report TRUE. The script's own SetText
  // member calls ApplyTitle directly, so setting text inside the handler does not fire the event
  // again.
  if (FireKeyedEventWithResult(eventRcvData, {Text(strText)}) != 0) return TRUE;
  ApplyTitle(strText);
  return TRUE;
}

// Fills the caller's string and returns the same pointer. An object that saves received data, or
// whose kind is a code lookup, answers with its data; others answer with the title. Without a form
// object the string is emptied.
CString* CQVStatic::GetText(CString* pOut, int /*nFieldType*/, int /*nFieldSize*/, BOOL /*bNext*/) {
  if (pOut == nullptr) return nullptr;
  formparts::CBaseStatic* object = StaticObject();
  if (object == nullptr) {
    pOut->Empty();
  } else if (object->IsSaveRcvData() || object->GetDSPKind() == formparts::kStaticCodeLookup) {
    *pOut = object->GetData();
  } else {
    *pOut = object->GetTitle();
  }
  return pOut;
}

BOOL CQVStatic::IsTransparentBkgnd() {
  return m_bVisible && m_pBaseObject != nullptr && !m_pBaseObject->IsFixBkgnd();
}

void CQVStatic::SetBindingFont(CFont* pFont) {
  SendFont(this, pFont);
  CIFBaseControl::SetControlFont(pFont);
}

LRESULT CQVStatic::OnSetText(WPARAM, LPARAM) {
  // Default handles the message with its original parameters and stores the new text. It must run
  // before the repaint below, which would otherwise draw the old one.
  const LRESULT result = Default();
  // A transparent background is repainted from the parent.
  if (m_bVisible) {
    // Hiding makes the parent repaint the area, so the new text is not drawn over the old letters.
    // SW_SHOWNA brings the control back without activating it.
    ShowWindow(SW_HIDE);
    ShowWindow(SW_SHOWNA);
  }
  return result;
}

LRESULT CQVStatic::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The screen clips its children: a transparent text gets the screen's colour (the form
  // object's face) beneath it instead of what was there before.
  if (message == WM_ERASEBKGND && IsTransparentBkgnd()) {
    CRect client;
    GetClientRect(&client);
    CDC::FromHandle(reinterpret_cast<HDC>(wParam))->FillSolidRect(&client, m_pBaseObject->GetFaceColor());
    // Nonzero tells Windows that the background is done, so the base class does not erase over the
    // fill.
    return 1;
  }
  return CTPStatic::WindowProc(message, wParam, lParam);
}

// Shared path of both click handlers: the script event fires first, then the base class processes
// the click. The entry covers both steps. Without an owning manager there is no event, but the
// base handling still runs.
template <typename PassOn>
void CQVStatic::FireThenPassOn(DISPID dispid, PassOn passOn) {
  CScreenManager* manager = OwningManager();
  if (manager == nullptr) return passOn();
  CScreenManager::CEntry entry(manager);
  FireKeyedEvent(dispid, {});
  passOn();
}

void CQVStatic::OnLButtonDown(UINT nFlags, CPoint point) {
  FireThenPassOn(eventLClicked, [&] { CTPStatic::OnLButtonDown(nFlags, point); });
}

void CQVStatic::OnLButtonDblClk(UINT nFlags, CPoint point) {
  FireThenPassOn(eventDbLClicked, [&] { CTPStatic::OnLButtonDblClk(nFlags, point); });
}

void CQVStatic::OnSize(UINT nType, int cx, int cy) {
  // The current ratios are handed over before the base class handles the new size.
  CIFBaseControl::SetSizeRate(GetRatioX(), GetRatioY());
  CTPStatic::OnSize(nType, cx, cy);
}

HRESULT CQVStatic::InvokeMember(DISPID id, WORD flags, std::vector<VARIANT>& args, VARIANT* result) {
  formparts::CBaseStatic* object = StaticObject();
  switch (id) {
    case memberText:
      if (IsPut(flags)) {
        // The assigned value is the last argument. A write without one is ignored and still
        // returns S_OK.
        if (!args.empty()) ApplyTitle(ArgText(args.back()));
      } else {
        CString text;
        // Text is read from the window, whereas the colours below come from the form object.
        // Before the window exists the script gets an empty string.
        if (GetSafeHwnd() != nullptr) GetWindowText(text);
        PutText(result, text);
      }
      return S_OK;
    case memberTextColor:
      if (IsPut(flags)) {
        if (!args.empty()) SetStaticTextColor(static_cast<COLORREF>(ArgLong(args.back())));
      } else {
        PutLong(result, object != nullptr ? static_cast<LONG>(object->GetTextColor()) : 0);
      }
      return S_OK;
    case memberGetText: {
      CString text;
      if (GetSafeHwnd() != nullptr) GetWindowText(text);
      PutText(result, text);
      return S_OK;
    }
    case memberSetText:
      ApplyTitle(ArgText(args[0]));
      return S_OK;
    case memberGetTextColor:
      PutLong(result, object != nullptr ? static_cast<LONG>(object->GetTextColor()) : 0);
      return S_OK;
    case memberSetTextColor:
      SetStaticTextColor(static_cast<COLORREF>(ArgLong(args[0])));
      return S_OK;
    case memberShowWindow:
      // ShowWindow has its own case because OnSetText and IsTransparentBkgnd depend on this flag.
      // It is kept even when there is no window yet.
      m_bVisible = ArgLong(args[0]) != 0;
      if (GetSafeHwnd() != nullptr) ShowWindow(m_bVisible ? SW_SHOWNA : SW_HIDE);
      return S_OK;
    case memberGetStrData:
      PutText(result, object != nullptr ? object->GetData() : CString());
      return S_OK;
    case memberSetStrData:
      // Changes the stored data and not the title, so the visible text remains the same.
      if (object != nullptr) object->SetData(ArgText(args[0]));
      return S_OK;
    case memberGetBKColor:
      PutLong(result, object != nullptr ? static_cast<LONG>(object->GetFaceColor()) : 0);
      return S_OK;
    case memberSetBKColor: {
      const COLORREF clr = static_cast<COLORREF>(ArgLong(args[0]));
      // Both copies are needed: WindowProc erases a transparent text with the object's face
      // colour, while the control keeps its own back colour.
      if (object != nullptr) object->SetFaceColor(clr);
      CTPStatic::SetBackColor(clr);
      if (GetSafeHwnd() != nullptr) Invalidate();
      return S_OK;
    }
    default:
      return InvokeWindowMember(this, id, args);
  }
}
