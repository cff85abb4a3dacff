// CQVCheckBox and CQVRadioButton: the script-visible check box and the radio groups the
// screen manager forms from consecutive control IDs, with their bindings and saved state.
#include "formparts/buttons.h"
#include "formrunner/controls.h"
#include "formrunner/screen.h"

namespace {

using platform::AutomationClass;
using platform::AutomationMember;

// {3AC6CCAF-2727-42E6-8FA7-C7CD71D2945B}
constexpr CLSID kCheckClsid = {0x3AC6CCAF, 0x2727, 0x42E6, {0x8F, 0xA7, 0xC7, 0xCD, 0x71, 0xD2, 0x94, 0x5B}};
// {DB7AD30C-5185-4F0A-B7EA-2486DD13FF61}
constexpr IID kCheckDispatch = {0xDB7AD30C, 0x5185, 0x4F0A, {0xB7, 0xEA, 0x24, 0x86, 0xDD, 0x13, 0xFF, 0x61}};
// {9808FCF3-A727-4598-AD83-89E089517DAA}
constexpr IID kCheckEvents = {0x9808FCF3, 0xA727, 0x4598, {0xAD, 0x83, 0x89, 0xE0, 0x89, 0x51, 0x7D, 0xAA}};

// GetData takes a flag that picks which of the two data strings is returned; it does not report
// the current state.
const AutomationClass kCheckClass{
    "QVCheckBox",
    kCheckClsid,
    kCheckDispatch,
    kCheckEvents,
    {
        {"SetCheck", AutomationMember::kMethod, VT_EMPTY, {VT_I4}},
        {"GetCheck", AutomationMember::kMethod, VT_I4, {}},
        {"GetData", AutomationMember::kMethod, VT_BSTR, {VT_BOOL}},
        {"EnableWindow", AutomationMember::kMethod, VT_EMPTY, {VT_BOOL}},
        {"SetText", AutomationMember::kMethod, VT_EMPTY, {VT_BSTR}},
        {"ShowWindow", AutomationMember::kMethod, VT_EMPTY, {VT_BOOL}},
        {"SetFocus", AutomationMember::kMethod, VT_EMPTY, {}},
    },
    {
        {"OnClicked", VT_EMPTY, {}},
    },
};
FORMRUNNER_REGISTER_CLASS(kCheckClass);

// {2410EB0E-BEA5-4A19-AA05-E240778778AF}
constexpr CLSID kRadioClsid = {0x2410EB0E, 0xBEA5, 0x4A19, {0xAA, 0x05, 0xE2, 0x40, 0x77, 0x87, 0x78, 0xAF}};
// {EE8DB75E-1598-4B6D-A334-E56DEDDB74E0}
constexpr IID kRadioDispatch = {0xEE8DB75E, 0x1598, 0x4B6D, {0xA3, 0x34, 0xE5, 0x6D, 0xED, 0xDB, 0x74, 0xE0}};
// {38EDE98B-96FA-4221-A793-73850CE72CAE}
constexpr IID kRadioEvents = {0x38EDE98B, 0x96FA, 0x4221, {0xA7, 0x93, 0x73, 0x85, 0x0C, 0xE7, 0x2C, 0xAE}};

// SetCheck has no argument here, unlike the check box's: a script can choose a radio button but
// not clear it. Clearing happens when another button of the group is chosen.
const AutomationClass kRadioClass{
    "QVRadioButton",
    kRadioClsid,
    kRadioDispatch,
    kRadioEvents,
    {
        {"GetCheck", AutomationMember::kMethod, VT_I4, {}},
        {"SetCheck", AutomationMember::kMethod, VT_EMPTY, {}},
        {"GetCheckData", AutomationMember::kMethod, VT_BSTR, {}},
        {"SetName", AutomationMember::kMethod, VT_EMPTY, {VT_BSTR}},
        {"SetButtonData", AutomationMember::kMethod, VT_EMPTY, {VT_BSTR}},
        {"EnableWindow", AutomationMember::kMethod, VT_EMPTY, {VT_BOOL}},
        {"ShowWindow", AutomationMember::kMethod, VT_EMPTY, {VT_BOOL}},
        {"SetFocus", AutomationMember::kMethod, VT_EMPTY, {}},
    },
    {
        {"OnCheck", VT_EMPTY, {}},
    },
};
FORMRUNNER_REGISTER_CLASS(kRadioClass);

// The screen clips its children: a transparent button gets the screen's colour (the form
// object's face) beneath it instead of what was there before.
bool EraseWithFace(CWnd* pWnd, formparts::CBaseObject* pObject, WPARAM wParam) {
  // False tells the caller to go on with the normal erase. For WM_ERASEBKGND wParam carries the
  // device context, so zero leaves nothing to paint on.
  if (pObject == nullptr || wParam == 0) return false;
  CRect client;
  pWnd->GetClientRect(&client);
  CDC::FromHandle(reinterpret_cast<HDC>(wParam))->FillSolidRect(&client, pObject->GetFaceColor());
  return true;
}

}  // namespace

// ---- The check box ----------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CQVCheckBox, CTPBaseButton)

BEGIN_MESSAGE_MAP(CQVCheckBox, CTPBaseButton)
ON_CONTROL_REFLECT(BN_CLICKED, &CQVCheckBox::OnClicked)
ON_WM_SIZE()
END_MESSAGE_MAP()

CQVCheckBox::CQVCheckBox()
    : CScriptControl(kCheckClass, this), m_bVisible(1), m_bInButtonUp(FALSE), m_bClickedInButtonUp(FALSE) {}

// Destroyed at this level so that messages sent during the destruction still reach this class's
// WindowProc and handlers.
CQVCheckBox::~CQVCheckBox() {
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

formparts::CBaseCheckBox* CQVCheckBox::CheckObject() const {
  return static_cast<formparts::CBaseCheckBox*>(m_pBaseObject);
}

// The colours are set before Create and the transparent mode after it, once there is a window.
// When Create fails, the visibility flag and the default check are left alone.
void CQVCheckBox::CreateControl(CWnd* pParent) {
  formparts::CBaseCheckBox* object = CheckObject();
  if (object == nullptr || pParent == nullptr) return;
  // An automatic check box toggles its own state, so OnClicked only has to report the click.
  DWORD style = GetWindowStyle() | BS_AUTOCHECKBOX;
  if (object->GetChkStyle() != 0) style |= BS_PUSHLIKE;
  if (object->IsFixBkgnd()) CTPBaseButton::SetBackColor(object->GetFaceColor());
  CTPBaseButton::SetTextColor(object->GetTextColor());
  if (!Create(object->GetTitle(), style, object->GetRect(), pParent, static_cast<UINT>(object->GetCtrlID()))) return;
  if (!object->IsFixBkgnd()) CTPBaseButton::SetBkMode(TRANSPARENT);
  // IsTransparentBkgnd reads this flag, so a button that starts hidden does not ask for the
  // transparent erase.
  if (!object->IsVisible()) m_bVisible = 0;
  CTPBaseButton::SetCheck(object->GetDefCheck());
}

// Only the value 1 picks the checked data; another value picks the unchecked data, and a missing
// form object gives an empty string.
CString CQVCheckBox::DataFor(BOOL bChecked) const {
  formparts::CBaseCheckBox* object = CheckObject();
  if (object == nullptr) return CString();
  return bChecked == 1 ? object->GetChkTransData() : object->GetUnChkTransData();
}

// The flat button changes its state after its press notification: a click by the mouse is
// raised once the state has changed, so that the handler reads the new state.
LRESULT CQVCheckBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Returning 1 tells Windows that the background is already erased, so the base class does not
  // erase it again.
  if (message == WM_ERASEBKGND && IsTransparentBkgnd() && EraseWithFace(this, m_pBaseObject, wParam)) return 1;
  if (message != WM_LBUTTONUP) return CTPBaseButton::WindowProc(message, wParam, lParam);
  // Only the outermost button-up may clear the flag and raise the click. A nested one, arriving
  // while the first is still in the base class, leaves both to it.
  const BOOL outer = !m_bInButtonUp;
  m_bInButtonUp = TRUE;
  // The press notification arrives inside this call. OnClicked then sees m_bInButtonUp and only
  // records the click, and the base class goes on to change the state.
  const LRESULT result = CTPBaseButton::WindowProc(message, wParam, lParam);
  if (outer) {
    // Both flags are reset before the event is raised, so a click that the script's handler causes
    // is treated as a new one and not recorded for a button-up that has already ended.
    m_bInButtonUp = FALSE;
    if (m_bClickedInButtonUp) {
      m_bClickedInButtonUp = FALSE;
      // Handling the message may have destroyed the window, and then no event is raised.
      if (GetSafeHwnd() != nullptr) RaiseClicked();
    }
  }
  return result;
}

// A notification outside a button-up, from the keyboard for instance, is raised at once. One
// inside it waits for WindowProc.
void CQVCheckBox::OnClicked() {
  if (m_bInButtonUp) {
    m_bClickedInButtonUp = TRUE;
    return;
  }
  RaiseClicked();
}

// A check box only tells the script. It sends no request and sets no refocus, as the radio
// button's Choose does.
void CQVCheckBox::RaiseClicked() {
  CScreenManager* manager = OwningManager();
  CScreenManager::CEntry entry(manager);
  FireKeyedEvent(eventClicked, {});
}

void CQVCheckBox::OnSize(UINT nType, int cx, int cy) {
  // The rate is set before the base class handles the new size, so that whatever it works out from
  // the rate uses the current ratio.
  CIFBaseControl::SetSizeRate(GetRatioX(), GetRatioY());
  CTPBaseButton::OnSize(nType, cx, cy);
}

// Gives the form's data string for the current state, not the caption. A control without a window
// counts as unchecked.
CString* CQVCheckBox::GetText(CString* pOut, int /*nFieldType*/, int /*nFieldSize*/, BOOL /*bNext*/) {
  if (pOut == nullptr) return nullptr;
  *pOut = DataFor(GetSafeHwnd() != nullptr && CTPBaseButton::GetCheck() == 1);
  return pOut;
}

BOOL CQVCheckBox::IsTransparentBkgnd() {
  return m_bVisible && m_pBaseObject != nullptr && !m_pBaseObject->IsFixBkgnd();
}

// The font goes to the window and is also kept by CIFControl.
void CQVCheckBox::SetBindingFont(CFont* pFont) {
  SendFont(this, pFont);
  CIFControl::SetControlFont(pFont);
}

void CQVCheckBox::SaveValue(IXMLDOMDocumentPtr pDocument, IXMLDOMElementPtr pParent) {
  if (GetSafeHwnd() == nullptr) return;
  // The state is stored as a number, not as the data string, and LoadValue gives it straight back
  // to SetCheck.
  _variant_t value(static_cast<int>(CTPBaseButton::GetCheck()), VT_INT);
  WriteSavedValue(pParent, pDocument, value);
}

void CQVCheckBox::LoadValue(IXMLDOMElementPtr pParent) {
  if (GetSafeHwnd() == nullptr) return;
  const _variant_t value = ReadSavedValue(pParent);
  // VT_NULL means that no value was saved, so the form's default stays. The state is set directly,
  // without going through RaiseClicked.
  if (value.vt != VT_NULL) CTPBaseButton::SetCheck(static_cast<int>(ArgLong(value)));
}

HRESULT CQVCheckBox::InvokeMember(DISPID id, WORD /*flags*/, std::vector<VARIANT>& args, VARIANT* result) {
  // Without a window the setters that test this do nothing and GetCheck answers 0; they still
  // return S_OK, so the script goes on.
  const bool live = GetSafeHwnd() != nullptr;
  switch (id) {
    case memberSetCheck:
      if (live) CTPBaseButton::SetCheck(static_cast<int>(ArgLong(args[0])));
      return S_OK;
    case memberGetCheck:
      PutLong(result, live ? CTPBaseButton::GetCheck() : 0);
      return S_OK;
    case memberGetData:
      PutText(result, DataFor(ArgLong(args[0])));
      return S_OK;
    case memberSetText:
      if (!live) return S_OK;
      // A shown button is hidden while its text changes, so that the area beneath is painted again
      // and the old caption does not show through a transparent background. SW_SHOWNA brings it
      // back without activating it.
      if (IsWindowVisible()) {
        ShowWindow(SW_HIDE);
        CTPBaseButton::SetWindowText(ArgText(args[0]));
        ShowWindow(SW_SHOWNA);
      } else {
        CTPBaseButton::SetWindowText(ArgText(args[0]));
      }
      return S_OK;
    case memberShowWindow:
      ShowControl(this, ArgLong(args[0]));
      // Kept in step with the window, since IsTransparentBkgnd decides by this flag.
      m_bVisible = ArgLong(args[0]) != 0;
      return S_OK;
    default:
      return InvokeWindowMember(this, id, args);
  }
}

// ---- The radio button -------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CQVRadioButton, CTPBaseButton)

BEGIN_MESSAGE_MAP(CQVRadioButton, CTPBaseButton)
ON_CONTROL_REFLECT(BN_CLICKED, &CQVRadioButton::OnClicked)
ON_WM_SIZE()
END_MESSAGE_MAP()

CQVRadioButton::CQVRadioButton()
    : CScriptControl(kRadioClass, this),
      m_pRadioObject(nullptr),
      m_pHead(nullptr),
      m_nSelIndex(0),
      m_nIndex(0),
      m_nLastSel(-1),
      m_bVisible(1),
      m_nFollowers(0) {}

CQVRadioButton::~CQVRadioButton() {
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

// The head keeps a null m_pHead, which is how the other methods recognise it. A follower writes
// the count into the head and the last call wins, so it must end as the number of buttons after
// the head. Join before CreateControl, which uses m_pHead for the tab stop, the index and the
// default selection.
void CQVRadioButton::JoinGroup(CQVRadioButton* pHead, int nFollowers) {
  m_pHead = pHead == this ? nullptr : pHead;
  if (m_pHead != nullptr) m_pHead->m_nFollowers = nFollowers;
}

// The head's form object is set in its CreateControl, so the answer is 0 until then.
int CQVRadioButton::HeadID() const {
  const CQVRadioButton* head = Group();
  return head->m_pRadioObject != nullptr ? head->m_pRadioObject->GetCtrlID() : 0;
}

void CQVRadioButton::CreateControl(CWnd* pParent) {
  m_pRadioObject = static_cast<formparts::CBaseRadio*>(m_pBaseObject);
  formparts::CBaseRadio* object = m_pRadioObject;
  if (object == nullptr || pParent == nullptr) return;
  DWORD style = GetWindowStyle() | BS_AUTORADIOBUTTON;
  if (object->GetSelGroup() == 1) style |= WS_GROUP;
  // XOR toggles the bit: it takes the tab stop from a follower only because GetWindowStyle is
  // expected to have set it. The group is then entered through its head.
  if (m_pHead != nullptr) style ^= WS_TABSTOP;
  if (object->IsFixBkgnd()) CTPBaseButton::SetBackColor(object->GetFaceColor());
  CTPBaseButton::SetTextColor(object->GetTextColor());
  if (!Create(object->GetTitle(), style, object->GetRect(), pParent, static_cast<UINT>(object->GetCtrlID()))) return;
  if (!object->IsFixBkgnd()) CTPBaseButton::SetBkMode(TRANSPARENT);
  // Set before Select can run, because Select copies it into the group as the chosen data.
  m_strData = object->GetTransData();
  if (m_pHead != nullptr) {
    // The index is the distance between control IDs: with head 200, button 202 has index 2. The
    // head must have been created first, as its form object is read here; otherwise the index is 0
    // and the button takes no part in the default selection.
    m_nIndex = m_pHead->m_pRadioObject != nullptr ? object->GetCtrlID() - m_pHead->m_pRadioObject->GetCtrlID() : 0;
    if (m_nIndex < 1) return;
    const int defSelect = m_pHead->m_pRadioObject->GetDefSelect();
    // With a default of 2 only the follower with index 2 selects itself. A negative default counts
    // as 0, which no follower has; the head covers that case below.
    if (m_nIndex == (defSelect < 0 ? 0 : defSelect)) Select();
  } else {
    m_nIndex = 0;
    if (object->GetDefSelect() < 1) Select();
  }
  if (!object->IsVisible()) m_bVisible = 0;
}

// The group's selection lives in the head: the index, the data and the last selection. Returns
// whether the index changed, which Choose uses to drop repeated clicks.
BOOL CQVRadioButton::Select() {
  CQVRadioButton* group = Group();
  group->m_nSelIndex = m_nIndex;
  group->m_strSelData = m_strData;
  const int previous = group->m_nLastSel;
  const BOOL changed = previous != m_nIndex;
  group->m_nLastSel = m_nIndex;
  CWnd* parent = GetParent();
  if (previous != -1 && parent != nullptr) {
    // The earlier button is found by its ID: with head 200 and previous index 1, window 201 is
    // cleared. Consecutive IDs are therefore required. If the same button is chosen again this
    // clears the button itself, so SetCheck(1) has to come afterwards.
    if (HWND before = ::GetDlgItem(parent->GetSafeHwnd(), HeadID() + previous))
      ::SendMessage(before, BM_SETCHECK, 0, 0);
  }
  CTPBaseButton::SetCheck(1);
  return changed;
}

// The common path for a click, the script's SetCheck and a loaded value. CreateControl uses Select
// instead, so the default selection raises no event.
void CQVRadioButton::Choose() {
  CScreenManager* manager = OwningManager();
  CScreenManager::CEntry entry(manager);
  // Choosing the button that is already selected ends here, with no event and no request.
  if (!Select() || manager == nullptr) return;
  manager->SetRefocusControl(this);
  // While the screen is still being set up the selection and the refocus count, but neither the
  // script nor a request is started.
  if (!manager->IsInitialized()) return;
  FireKeyedEvent(eventCheck, {});
  // The automatic request and its ID come from the head's form object, whichever button was
  // chosen.
  formparts::CBaseRadio* head = Group()->m_pRadioObject;
  if (head != nullptr && head->IsAutoREQ() && head->GetTRID() > 0) manager->SendTRRequest(head->GetTRID(), FALSE);
}

void CQVRadioButton::OnClicked() { Choose(); }

// No click is held back here as in the check box: Select sets the new state itself before the
// event is raised.
LRESULT CQVRadioButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND && IsTransparentBkgnd() && EraseWithFace(this, m_pBaseObject, wParam)) return 1;
  return CTPBaseButton::WindowProc(message, wParam, lParam);
}

void CQVRadioButton::OnSize(UINT nType, int cx, int cy) {
  CIFBaseControl::SetSizeRate(GetRatioX(), GetRatioY());
  CTPBaseButton::OnSize(nType, cx, cy);
}

// Only the head answers, with the data of the chosen button. A follower gives an empty string, so
// the group has a single value.
CString* CQVRadioButton::GetText(CString* pOut, int /*nFieldType*/, int /*nFieldSize*/, BOOL /*bNext*/) {
  if (pOut == nullptr) return nullptr;
  *pOut = m_pHead == nullptr ? m_strSelData : CString();
  return pOut;
}

void CQVRadioButton::EnableControl(BOOL bEnable) {
  if (m_pBaseObject != nullptr) m_pBaseObject->SetEnable(bEnable);
  CWnd* parent = GetParent();
  if (GetSafeHwnd() == nullptr || parent == nullptr) return;
  const int id = GetDlgCtrlID();
  // The head switches the whole group and a follower only itself. With ID 200 and two followers
  // the loop covers 200, 201 and 202; an ID without a window is skipped.
  for (int i = 0; i <= (m_pHead == nullptr ? m_nFollowers : 0); ++i)
    if (HWND button = ::GetDlgItem(parent->GetSafeHwnd(), id + i)) ::EnableWindow(button, bEnable);
}

BOOL CQVRadioButton::IsTransparentBkgnd() {
  return m_bVisible && m_pBaseObject != nullptr && !m_pBaseObject->IsFixBkgnd();
}

void CQVRadioButton::SetBindingFont(CFont* pFont) {
  SendFont(this, pFont);
  CIFControl::SetControlFont(pFont);
}

void CQVRadioButton::SaveValue(IXMLDOMDocumentPtr pDocument, IXMLDOMElementPtr pParent) {
  // The head saves the one index that stands for the group; followers write nothing.
  if (m_pHead != nullptr || GetSafeHwnd() == nullptr) return;
  _variant_t value(static_cast<long>(m_nSelIndex), VT_I4);
  WriteSavedValue(pParent, pDocument, value);
}

void CQVRadioButton::LoadValue(IXMLDOMElementPtr pParent) {
  if (m_pHead != nullptr || GetSafeHwnd() == nullptr) return;
  const _variant_t value = ReadSavedValue(pParent);
  if (value.vt == VT_NULL) return;
  CWnd* parent = GetParent();
  const int index = static_cast<int>(ArgLong(value));
  // An index past the last follower would reach an unrelated control, so it is dropped and the
  // current selection stays.
  if (index < 0 || index > m_nFollowers || parent == nullptr) return;
  // FromHandlePermanent returns only an object already attached to the window, never a temporary
  // wrapper, and the cast then rejects a control that is not a radio button.
  CWnd* wnd = CWnd::FromHandlePermanent(::GetDlgItem(parent->GetSafeHwnd(), GetDlgCtrlID() + index));
  if (auto* button = dynamic_cast<CQVRadioButton*>(wnd)) button->Choose();
}

HRESULT CQVRadioButton::InvokeMember(DISPID id, WORD /*flags*/, std::vector<VARIANT>& args, VARIANT* result) {
  const bool live = GetSafeHwnd() != nullptr;
  switch (id) {
    case memberGetCheck:
      // The head gives the index of the chosen button, 0 being itself; a follower answers -1.
      PutLong(result, m_pHead == nullptr ? m_nSelIndex : -1);
      return S_OK;
    case memberSetCheck:
      if (live) Choose();
      return S_OK;
    case memberGetCheckData:
      PutText(result, m_pHead == nullptr ? m_strSelData : CString());
      return S_OK;
    case memberSetName: {
      if (!live || m_pRadioObject == nullptr) return S_OK;
      const CString text = ArgText(args[0]);
      CString shown;
      GetWindowText(shown);
      if (shown != text) CTPBaseButton::SetWindowText(text);
      // Moved away and back: the transparent background is painted again.
      CRect rect = m_pRadioObject->GetRect();
      CRect wider = rect;
      // One pixel more on the left makes the first move a real change, and the second restores the
      // form's rectangle.
      --wider.left;
      MoveWindow(&wider);
      MoveWindow(&rect);
      return S_OK;
    }
    case memberSetButtonData: {
      m_strData = ArgText(args[0]);
      CQVRadioButton* group = Group();
      // The group holds a copy of the chosen button's data, so changing the data of that button
      // must renew the copy.
      if (group->m_nLastSel == m_nIndex) group->m_strSelData = m_strData;
      return S_OK;
    }
    case memberShowWindow: {
      const LONG show = ArgLong(args[0]);
      m_bVisible = show != 0;
      // Visibility is also stored in the form object, and this happens even when there is no
      // window.
      if (m_pBaseObject != nullptr) m_pBaseObject->SetVisible(show);
      if (live) ShowWindow(show != 0 ? SW_SHOWNA : SW_HIDE);
      return S_OK;
    }
    default:
      return InvokeWindowMember(this, id, args);
  }
}

// The casts let the caller pass controls of other kinds. A button that is not a radio button is
// ignored, and a head that is not one counts as null, which leaves the button as its own head.
void JoinRadioGroup(CIFControl* pButton, CIFControl* pHead, int nFollowers) {
  auto* button = dynamic_cast<CQVRadioButton*>(pButton);
  if (button == nullptr) return;
  button->JoinGroup(dynamic_cast<CQVRadioButton*>(pHead), nFollowers);
}
