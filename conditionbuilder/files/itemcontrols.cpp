// The windows of an item's controls, made while an item is read with a parent window and
// read back when it is copied. Labels, choice lists, check boxes and edits are the
// standard controls; the coloured, toggle, picture and labelled-input controls take their
// places when they are added.
#include <memory>

#include "conditionbuilder/conditionfiles.h"
#include "platform/afxstdctl.h"

namespace {

// Control rectangles are below the form's fixed top row.
constexpr int kTopRowHeight = 35;

// The later of the choices whose value is the control's, ignoring case; else the first.
int ChosenIndex(const CONDITION_CONTROL& control) {
  int chosen = 0;
  for (INT_PTR i = 0; i < control.Values.GetSize(); ++i)
    if (control.Values[i].CompareNoCase(control.Value) == 0) chosen = static_cast<int>(i);
  return chosen;
}

}  // namespace

void CCBXMLManager::CreateItemControl(CONDITION_CONTROL* pControl, CWnd* pParent) {
  if (pControl == nullptr || pParent == nullptr || pControl->Type < 1 || pControl->Type > 9) return;
  CRect rect = pControl->Rect;
  rect.OffsetRect(0, kTopRowHeight);
  const UINT id = m_nNextControlID++;
  const DWORD visible = WS_CHILD | WS_VISIBLE;
  std::unique_ptr<CWnd> window;
  BOOL made = FALSE;
  switch (pControl->Type) {
    case 3:
    case 7: {
      auto edit = std::make_unique<CEdit>();
      made = edit->Create(visible | WS_BORDER | ES_RIGHT, rect, pParent, id);
      if (made) edit->SetWindowText(pControl->Value);
      window = std::move(edit);
      break;
    }
    case 4:
    case 9: {
      auto combo = std::make_unique<CComboBox>();
      CRect dropped = rect;
      dropped.bottom += 200;
      made = combo->Create(visible | WS_BORDER | WS_VSCROLL | CBS_DROPDOWNLIST, dropped, pParent, id);
      if (made) {
        for (INT_PTR i = 0; i < pControl->List.GetSize(); ++i) combo->AddString(pControl->List[i]);
        combo->SetCurSel(ChosenIndex(*pControl));
      }
      window = std::move(combo);
      break;
    }
    case 5: {
      auto check = std::make_unique<CButton>();
      made = check->Create("", visible | BS_AUTOCHECKBOX, rect, pParent, id);
      if (made) check->SetCheck(atoi(pControl->Value) != 0 ? BST_CHECKED : BST_UNCHECKED);
      window = std::move(check);
      break;
    }
    case 6: {
      auto button = std::make_unique<CButton>();
      made = button->Create(pControl->Title, visible | BS_CENTER, rect, pParent, id);
      window = std::move(button);
      break;
    }
    default: {
      auto label = std::make_unique<CStatic>();
      made = label->Create(pControl->Title, visible | SS_CENTERIMAGE, rect, pParent, id);
      window = std::move(label);
      break;
    }
  }
  if (!made) return;
  CFont* font = pParent->GetFont();
  window->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->GetSafeHandle() : ::GetStockObject(SYSTEM_FONT)));
  pControl->DestroyWindow();
  pControl->Window = window.release();
}

void CCBXMLManager::ReadControlValue(CONDITION_CONTROL* pControl) {
  if (pControl == nullptr) return;
  CWnd* window = pControl->Window;
  const bool live = window != nullptr && ::IsWindow(window->GetSafeHwnd());
  switch (pControl->Type) {
    case 2:
      pControl->Value = pControl->Title;
      break;
    case 3:
      if (live) window->GetWindowText(pControl->Value);
      pControl->Title = pControl->Value;
      break;
    case 7:
      if (live) window->GetWindowText(pControl->Value);
      break;
    case 4:
    case 9: {
      if (!live) break;
      const int chosen = static_cast<CComboBox*>(window)->GetCurSel();
      if (chosen < 0 || chosen >= pControl->Values.GetSize()) break;
      pControl->Value = pControl->Values[chosen];
      if (pControl->Type == 4 && chosen < pControl->List.GetSize()) pControl->Title = pControl->List[chosen];
      break;
    }
    default:
      break;
  }
}

void CCBXMLManager::RecolourControls() {
  if (m_pCurrentItem == nullptr) return;
  auto redraw = [](CONDITION_CONTROL* control) {
    if (control->Window != nullptr && ::IsWindow(control->Window->GetSafeHwnd()))
      control->Window->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  };
  for (INT_PTR i = 0; i < m_pCurrentItem->Input.GetSize(); ++i) redraw(m_pCurrentItem->Input[i]);
  for (INT_PTR i = 0; i < m_pCurrentItem->Condition.GetSize(); ++i) {
    CONDITION_ENTRY* entry = m_pCurrentItem->Condition[i];
    for (INT_PTR j = 0; j < entry->Controls.GetSize(); ++j) redraw(entry->Controls[j]);
    redraw(&entry->CheckBox);
  }
}
