// CQVComboBox: the script-visible combo, its items from the form or from a table file with a
// data string per item, its events and automatic request, its binding and saved state.
#include "formparts/textobjects.h"
#include "formrunner/controls.h"
#include "formrunner/screen.h"
#include "formrunner/scripthost.h"
#include "platform/afxfile.h"

namespace {

using platform::AutomationClass;
using platform::AutomationMember;

// {7E21F5CE-F416-45C1-BD3E-AEBFED0E5B7C}
constexpr CLSID kComboClsid = {0x7E21F5CE, 0xF416, 0x45C1, {0xBD, 0x3E, 0xAE, 0xBF, 0xED, 0x0E, 0x5B, 0x7C}};
// {D369E3B3-564A-4D13-ABEB-CEADC18A9ACF}
constexpr IID kComboDispatch = {0xD369E3B3, 0x564A, 0x4D13, {0xAB, 0xEB, 0xCE, 0xAD, 0xC1, 0x8A, 0x9A, 0xCF}};
// {DCEB9C05-CE5E-4D01-A2A6-5601AAEBD9E5}
constexpr IID kComboEvents = {0xDCEB9C05, 0xCE5E, 0x4D01, {0xA2, 0xA6, 0x56, 0x01, 0xAA, 0xEB, 0xD9, 0xE5}};

// GetText takes an item index here and gives the displayed text, while GetItemData gives the data
// string kept beside it. InsertString takes the index, the text and the data in that order.
const AutomationClass kComboClass{
    "QVComboBox",
    kComboClsid,
    kComboDispatch,
    kComboEvents,
    {
        {"GetMaxLength", AutomationMember::kMethod, VT_I4, {}},
        {"SetMaxLength", AutomationMember::kMethod, VT_BOOL, {VT_I4}},
        {"GetCurSelText", AutomationMember::kMethod, VT_BSTR, {}},
        {"GetItemData", AutomationMember::kMethod, VT_BSTR, {VT_I4}},
        {"GetCount", AutomationMember::kMethod, VT_I4, {}},
        {"GetCurSel", AutomationMember::kMethod, VT_I4, {}},
        {"SetCurSel", AutomationMember::kMethod, VT_EMPTY, {VT_I4}},
        {"AddString", AutomationMember::kMethod, VT_I4, {VT_BSTR, VT_BSTR}},
        {"DeleteString", AutomationMember::kMethod, VT_I4, {VT_UI4}},
        {"InsertString", AutomationMember::kMethod, VT_I4, {VT_I4, VT_BSTR, VT_BSTR}},
        {"ResetContent", AutomationMember::kMethod, VT_EMPTY, {}},
        {"GetCurSelData", AutomationMember::kMethod, VT_BSTR, {}},
        {"EnableWindow", AutomationMember::kMethod, VT_EMPTY, {VT_BOOL}},
        {"GetText", AutomationMember::kMethod, VT_BSTR, {VT_I4}},
        {"ShowWindow", AutomationMember::kMethod, VT_EMPTY, {VT_BOOL}},
        {"SetFocus", AutomationMember::kMethod, VT_EMPTY, {}},
    },
    {
        {"OnEnter", VT_EMPTY, {}},
        {"OnMaxChar", VT_EMPTY, {}},
        {"OnChar", VT_EMPTY, {}},
        {"OnSelChange", VT_EMPTY, {}},
        {"OnDropDown", VT_EMPTY, {}},
    },
};
FORMRUNNER_REGISTER_CLASS(kComboClass);

// Begins and ends with a backslash, so it joins directly between the current folder and a file
// name.
constexpr char kTableFolder[] = "\\table\\";

// Piece nIndex of a ';'-separated list; "" past its end.
CString Piece(const CString& strList, int nIndex) {
  // Steps over nIndex separators, then cuts up to the next one. For "a;b;c" and index 1, start
  // becomes 2 and end 3, giving "b"; index 3 finds no further separator and gives "".
  int start = 0;
  for (int i = 0; i < nIndex; ++i) {
    const int next = strList.Find(';', start);
    if (next < 0) return CString();
    start = next + 1;
  }
  const int end = strList.Find(';', start);
  return end < 0 ? strList.Mid(start) : strList.Mid(start, end - start);
}

// The piece of a ';'-separated list at nStart, which moves past it; "" past the list's end.
CString NextPiece(const CString& strList, int& nStart) {
  // Strictly greater, because a start equal to the length still stands for a last, empty piece.
  // For "a;b" the start goes 0, 2, 4, and 4 is past the length of 3.
  if (nStart > strList.GetLength()) return CString();
  const int end = strList.Find(';', nStart);
  const int stop = end < 0 ? strList.GetLength() : end;
  const CString piece = strList.Mid(nStart, stop - nStart);
  nStart = stop + 1;
  return piece;
}

CString CurrentFolder() {
  char buffer[MAX_PATH * 2] = {};
  const DWORD n = ::GetCurrentDirectory(sizeof(buffer), buffer);
  // The call returns 0 on failure and the size it needs when the buffer is too small, so only a
  // count below the buffer's size means a valid path.
  return n > 0 && n < sizeof(buffer) ? CString(buffer) : CString();
}

}  // namespace

IMPLEMENT_DYNAMIC(CQVComboBox, CColorBaseComboBox)

BEGIN_MESSAGE_MAP(CQVComboBox, CColorBaseComboBox)
ON_CONTROL_REFLECT_EX(CBN_EDITCHANGE, &CQVComboBox::OnEditChange)
ON_CONTROL_REFLECT_EX(CBN_DROPDOWN, &CQVComboBox::OnDropDown)
ON_WM_SIZE()
END_MESSAGE_MAP()

CQVComboBox::CQVComboBox()
    : CScriptControl(kComboClass, this), m_pComboObject(nullptr), m_nMaxLength(0), m_nLastSel(-1) {}

CQVComboBox::~CQVComboBox() {
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

// Type 0 is the list that is always open, type 2 the editable drop-down, and other types the
// drop-down without editing. CBS_NOINTEGRALHEIGHT keeps the open list at the height asked for
// instead of shrinking it to whole rows.
DWORD CQVComboBox::GetWindowStyle() {
  DWORD style = CIFControl::GetWindowStyle() | WS_VSCROLL;
  auto* object = static_cast<formparts::CBaseCombo*>(m_pBaseObject);
  if (object == nullptr) return style;
  switch (object->GetType()) {
    case 0: style |= CBS_SIMPLE | CBS_NOINTEGRALHEIGHT; break;
    case 2: style |= CBS_DROPDOWN; break;
    default: style |= CBS_DROPDOWNLIST; break;
  }
  if (object->GetDataExpress() == 1) style |= CBS_UPPERCASE;
  else if (object->GetDataExpress() == 2) style |= CBS_LOWERCASE;
  return style;
}

// Accepts a single name only: no separators, no drive colon, and no ".." anywhere, so "a..b" is
// refused too. ReadTableFile relies on this before it joins the name to a folder.
BOOL CQVComboBox::IsTableFileName(const CString& strName) {
  if (strName.IsEmpty() || strName.Find("..") >= 0) return FALSE;
  for (const char* p = strName.GetString(); *p != '\0'; ++p)
    if (*p == '\\' || *p == '/' || *p == ':') return FALSE;
  return TRUE;
}

BOOL CQVComboBox::ReadTableFile(const CString& strName, CString* pDisplay, CString* pData) {
  // The name comes from the form: it may name a file of the table folder (or the current one) only.
  if (!IsTableFileName(strName)) {
    WriteScriptLogF("### ComboBox %s: not a file name of the table folder ###", strName.GetString());
    return FALSE;
  }
  CStdioFile file;
  // The table folder is tried first, then the bare name, which is looked up relative to the
  // current folder.
  if (!file.Open(CurrentFolder() + kTableFolder + strName, CFile::modeRead | CFile::typeText) &&
      !file.Open(strName, CFile::modeRead | CFile::typeText))
    return FALSE;
  CString line;
  while (file.ReadString(line)) {
    // The data comes first in a line and the displayed text second: "01;Red" adds "01;" to pData
    // and "Red;" to pDisplay. A missing piece still adds its separator, so the two lists stay in
    // step.
    line.Trim();
    *pData += Piece(line, 0) + ";";
    *pDisplay += Piece(line, 1) + ";";
  }
  file.Close();
  return TRUE;
}

// Expects the window to exist and m_pComboObject to be set. Even with empty lists the selection
// and the style below are still applied.
void CQVComboBox::FillItems(const CString& strDisplay, const CString& strData) {
  if (!strDisplay.IsEmpty() && !strData.IsEmpty()) {
    // Both lists are walked once: a table file of many lines costs its length.
    int shownAt = 0;
    int dataAt = 0;
    for (;;) {
      const CString shown = NextPiece(strDisplay, shownAt);
      const CString data = NextPiece(strData, dataAt);
      // NextPiece gives "" past the end, and that stops the loop. An empty piece inside either
      // list stops it as well, so items after it are not added.
      if (shown.IsEmpty() || data.IsEmpty()) break;
      if (AddString(shown) < 0) break;
      // Added only after the combo took the text, because m_itemData is read with the combo's own
      // item index.
      m_itemData.push_back(data);
    }
  }
  SetCurSel(m_pComboObject->GetCurSel());
  m_nLastSel = 0;
  // Zoom takes this style off again before it resizes such a combo.
  if (m_pComboObject->GetType() == 0) ModifyStyleEx(0, WS_EX_TRANSPARENT);
}

void CQVComboBox::CreateControl(CWnd* pParent) {
  m_pComboObject = static_cast<formparts::CBaseCombo*>(m_pBaseObject);
  formparts::CBaseCombo* object = m_pComboObject;
  if (object == nullptr || pParent == nullptr) return;
  const CRect rect = object->GetComboRect();
  const UINT id = static_cast<UINT>(object->GetCtrlID());
  CColorBaseComboBox::SetTextColor(object->GetTextColor());
  // A negative length in the form stands for 255. OnEditChange compares the typed length with this
  // value.
  m_nMaxLength = object->GetMaxLength() < 0 ? 255 : static_cast<int>(object->GetMaxLength());
  // Source 1 takes both lists from the form object and source 2 reads them from a table file. For
  // other values except 4 no window is made.
  switch (object->GetDataSource()) {
    case 1:
      if (!Create(GetWindowStyle(), rect, pParent, id)) return;
      LimitText(m_nMaxLength);
      FillItems(object->GetData(), object->GetTransData());
      break;
    case 2: {
      if (!Create(GetWindowStyle(), rect, pParent, id)) return;
      CString display, data;
      if (ReadTableFile(object->GetFileName(), &display, &data)) FillItems(display, data);
      break;
    }
    case 4:
      // Created without WS_VISIBLE and without items; a script can fill it through AddString.
      Create(WS_CHILD | CBS_DROPDOWNLIST, rect, pParent, id);
      break;
    default:
      break;
  }
}

// An index out of range gives an empty string, so callers can pass GetCurSel directly even when it
// is -1 for no selection.
CString CQVComboBox::ItemData(int nIndex) const {
  return nIndex >= 0 && nIndex < static_cast<int>(m_itemData.size()) ? m_itemData[static_cast<size_t>(nIndex)]
                                                                      : CString();
}

BOOL CQVComboBox::PreTranslateMessage(MSG* pMsg) {
  // In a combo with an edit field the key goes to that child window, hence the test for children.
  // Returning TRUE ends the message here, so it does not also act as the dialog's default key.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && GetSafeHwnd() != nullptr &&
      (pMsg->hwnd == GetSafeHwnd() || ::IsChild(GetSafeHwnd(), pMsg->hwnd))) {
    CScreenManager::CEntry entry(OwningManager());
    FireKeyedEvent(eventEnter, {});
    return TRUE;
  }
  return CColorBaseComboBox::PreTranslateMessage(pMsg);
}

BOOL CQVComboBox::OnEditChange() {
  CScreenManager::CEntry entry(OwningManager());
  // The text already holds the new character. With a limit of 4, typing the fourth raises
  // OnMaxChar and then OnChar.
  if (GetWindowTextLength() >= m_nMaxLength) FireKeyedEvent(eventMaxChar, {});
  // The first handler may have destroyed the window, so it is tested again. Returning FALSE lets
  // the parent handle the notification too.
  if (GetSafeHwnd() != nullptr) FireKeyedEvent(eventChar, {});
  return FALSE;
}

// The flat combo takes the selection change to itself and hands it on to the parent only, past
// the reflection table.
BOOL CQVComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // The base class goes first so that its own handling is complete before the script runs. Its
  // result is returned unchanged.
  const BOOL handled = CColorBaseComboBox::OnChildNotify(message, wParam, lParam, pResult);
  if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE && GetSafeHwnd() != nullptr) OnSelChange();
  return handled;
}

// The script hears of each selection notification, even when the same item is picked again; the
// automatic request goes out only when the index differs from the last one.
BOOL CQVComboBox::OnSelChange() {
  CScreenManager* manager = OwningManager();
  CScreenManager::CEntry entry(manager);
  FireKeyedEvent(eventSelChange, {});
  if (GetSafeHwnd() == nullptr) return FALSE;
  // Read after the event, so a selection made by the handler is the one compared. SetCurSel from a
  // script also updates m_nLastSel, and such a change then sends no request here.
  const int selection = GetCurSel();
  if (selection == m_nLastSel) return FALSE;
  m_nLastSel = selection;
  if (m_pComboObject != nullptr && m_pComboObject->IsAutoREQ() && m_pComboObject->GetTRID() > 0 && manager != nullptr) {
    manager->SendTRRequest(m_pComboObject->GetTRID(), FALSE);
    manager->SetRefocusControl(this);
  }
  return FALSE;
}

BOOL CQVComboBox::OnDropDown() {
  CScreenManager::CEntry entry(OwningManager());
  FireKeyedEvent(eventDropDown, {});
  return FALSE;
}

void CQVComboBox::OnSize(UINT nType, int cx, int cy) {
  CIFBaseControl::SetSizeRate(GetRatioX(), GetRatioY());
  CColorBaseComboBox::OnSize(nType, cx, cy);
}

// The value of the control is the data string of the selected item, not its displayed text;
// without a window or a selection it is empty.
CString* CQVComboBox::GetText(CString* pOut, int /*nFieldType*/, int /*nFieldSize*/, BOOL /*bNext*/) {
  if (pOut == nullptr) return nullptr;
  *pOut = GetSafeHwnd() != nullptr ? ItemData(GetCurSel()) : CString();
  return pOut;
}

void CQVComboBox::SetBindingFont(CFont* pFont) {
  if (GetSafeHwnd() != nullptr) {
    // Shown again only when it was: the hidden list of source 4 stays hidden.
    const BOOL shown = (GetStyle() & WS_VISIBLE) != 0;
    ShowWindow(SW_HIDE);
    SendFont(this, pFont);
    if (shown && m_pBaseObject != nullptr && m_pBaseObject->IsVisible()) ShowWindow(SW_SHOWNA);
  }
  // Kept even without a window.
  CIFControl::SetControlFont(pFont);
}

void CQVComboBox::Zoom(float fRatioX, float fRatioY) {
  // The ratios are stored before the window is tested, so they are kept for a combo that has none.
  m_fRatioX = fRatioX;
  m_fRatioY = fRatioY;
  if (GetSafeHwnd() == nullptr || m_pComboObject == nullptr) return;
  const BOOL shown = (GetStyle() & WS_VISIBLE) != 0;
  ShowWindow(SW_HIDE);
  if (m_pComboObject->GetType() == 0) ModifyStyleEx(WS_EX_TRANSPARENT, 0);
  const CRect combo = m_pComboObject->GetComboRect();
  const int left = static_cast<int>(static_cast<float>(combo.left) * fRatioX);
  const int top = static_cast<int>(static_cast<float>(combo.top) * fRatioY);
  // The edges are scaled and cut to whole pixels first, and the size is their difference, so
  // controls sharing an edge still meet. With left 11, right 20 and ratio 1.5 the edges are 16 and
  // 30 and the width 14, where scaling the width alone would give 13.
  const int width = static_cast<int>(static_cast<float>(combo.right) * fRatioX) - left;
  const int height = static_cast<int>(static_cast<float>(combo.bottom) * fRatioY) - top;
  MoveWindow(left, top, width, height, TRUE);
  CRect client;
  GetClientRect(&client);
  // Measured after the move. The client height less the item height is the border around the
  // field, so the field gets the wanted height less that border: with a form height of 20, ratio
  // 1.5, item height 16 and client height 22 it is 30 + 16 - 22 = 24.
  const int field = static_cast<int>(static_cast<float>(m_pComboObject->GetRect().Height()) * fRatioY +
                                     static_cast<float>(GetItemHeight(-1)) - static_cast<float>(client.Height()));
  SetItemHeight(-1, LOWORD(field));
  if (shown && m_pComboObject->IsVisible()) ShowWindow(SW_SHOWNA);
}

void CQVComboBox::SaveValue(IXMLDOMDocumentPtr pDocument, IXMLDOMElementPtr pParent) {
  if (GetSafeHwnd() == nullptr) return;
  // The index is saved, with -1 for no selection.
  _variant_t value(GetCurSel(), VT_INT);
  WriteSavedValue(pParent, pDocument, value);
}

void CQVComboBox::LoadValue(IXMLDOMElementPtr pParent) {
  if (GetSafeHwnd() == nullptr) return;
  const _variant_t value = ReadSavedValue(pParent);
  if (value.vt == VT_NULL) return;
  SetCurSel(static_cast<int>(ArgLong(value)));
  // Read back from the combo, which may have refused the index. Bringing m_nLastSel in line keeps
  // the loaded item from counting as a change later.
  m_nLastSel = GetCurSel();
}

HRESULT CQVComboBox::InvokeMember(DISPID id, WORD /*flags*/, std::vector<VARIANT>& args, VARIANT* result) {
  if (GetSafeHwnd() == nullptr) {
    // A combo without its window reaches nothing: neutral results.
    if (id < memberGetMaxLength || id > memberSetFocus) return DISP_E_MEMBERNOTFOUND;
    return S_OK;
  }
  switch (id) {
    case memberGetMaxLength:
      PutLong(result, m_nMaxLength > 0 ? m_nMaxLength : 0);
      return S_OK;
    case memberSetMaxLength: {
      const LONG length = ArgLong(args[0]);
      const BOOL ok = SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(length), 0) != CB_ERR;
      // OnEditChange raises OnMaxChar by this value, so it must follow the limit set in the
      // window.
      if (ok) m_nMaxLength = length;
      result->vt = VT_BOOL;
      result->boolVal = ok ? VARIANT_TRUE : VARIANT_FALSE;
      return S_OK;
    }
    case memberGetCurSelText: {
      const int selection = GetCurSel();
      // No selection is an error to the script here, while GetCurSelData answers it with an empty
      // string.
      if (selection < 0) return E_FAIL;
      CString text;
      GetLBText(selection, text);
      PutText(result, text);
      return S_OK;
    }
    case memberGetItemData:
      PutText(result, ItemData(ArgLong(args[0])));
      return S_OK;
    case memberGetCount:
      PutLong(result, GetCount());
      return S_OK;
    case memberGetCurSel:
      PutLong(result, GetCurSel());
      return S_OK;
    case memberSetCurSel:
      SetCurSel(ArgLong(args[0]));
      m_nLastSel = GetCurSel();
      return S_OK;
    case memberAddString: {
      // The result is 1 or 0 for success, not the new item's index. The data is stored only when
      // the text was added, so the two lists keep the same order.
      if (AddString(ArgText(args[0])) < 0) {
        PutLong(result, 0);
        return S_OK;
      }
      m_itemData.push_back(ArgText(args[1]));
      PutLong(result, 1);
      return S_OK;
    }
    case memberDeleteString: {
      const int index = static_cast<int>(ArgLong(args[0]));
      if (DeleteString(static_cast<UINT>(index)) < 0) {
        PutLong(result, 0);
        return S_OK;
      }
      // The data of the deleted item goes with it, or later items would answer with their
      // neighbour's data. The list may hold fewer entries than the combo, hence the test.
      if (index >= 0 && index < static_cast<int>(m_itemData.size())) m_itemData.erase(m_itemData.begin() + index);
      PutLong(result, 1);
      return S_OK;
    }
    case memberInsertString: {
      const int index = static_cast<int>(ArgLong(args[0]));
      // The combo reports the position it really used: for index -1 it appends, so with three
      // items at is 3. The data goes in at that place and not at the requested index.
      const int at = InsertString(index, ArgText(args[1]));
      if (at < 0) {
        PutLong(result, 0);
        return S_OK;
      }
      // Limited to the end of the data list, because inserting beyond it is undefined.
      const size_t slot = static_cast<size_t>(at) <= m_itemData.size() ? static_cast<size_t>(at) : m_itemData.size();
      m_itemData.insert(m_itemData.begin() + static_cast<std::ptrdiff_t>(slot), ArgText(args[2]));
      PutLong(result, 1);
      return S_OK;
    }
    case memberResetContent:
      ResetContent();
      // Cleared together with the items; data left behind would be paired with items added later.
      m_itemData.clear();
      return S_OK;
    case memberGetCurSelData:
      PutText(result, ItemData(GetCurSel()));
      return S_OK;
    case memberGetText: {
      const int index = static_cast<int>(ArgLong(args[0]));
      // An index outside the list is reported as an error before the text is asked for.
      if (index < 0 || index >= GetCount()) return E_FAIL;
      CString text;
      GetLBText(index, text);
      PutText(result, text);
      return S_OK;
    }
    default:
      // EnableWindow, ShowWindow and SetFocus are handled there, since they need nothing
      // particular to a combo.
      return InvokeWindowMember(this, id, args);
  }
}
