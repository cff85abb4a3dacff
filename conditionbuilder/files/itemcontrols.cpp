// The windows of an item's controls, made while an item is read with a parent window and
// read back when it is copied: coloured labels, edits, choice lists, coloured check boxes,
// toggle buttons, labelled inputs and pictures.
#include <cstdlib>
#include <memory>

#include "conditionbuilder/conditionfiles.h"
#include "conditionbuilder/itemwindows.h"
#include "conditionbuilder/labelledinputs.h"
#include "conditionbuilder/window.h"
#include "legacykit.h"
#include "platform/afxstdctl.h"
#include "platform/winnls.h"
#include "widgetlegacy/colors.h"

namespace {

// Control rectangles are below the form's fixed top row.
constexpr int kTopRowHeight = 35;
constexpr int kListDropHeight = 200;
constexpr char kImageFolder[] = ".\\TivLang\\Conditionbuilder\\Wizard\\Image\\";

COLORREF FaceColor() { return legacykit::TIV_AFX_DATA::GetData().clrBtnFace; }

// A picture's name stays inside the Image folder: no folder separator, drive colon or
// parent step as a character of its own (trail bytes of double-byte characters do not count).
bool IsPlainPictureName(const CString& name) {
  if (name.IsEmpty() || name.Find("..") >= 0) return false;
  for (int i = 0; i < name.GetLength(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(name[i]);
    if (::IsDBCSLeadByte(byte)) {
      ++i;
      continue;
    }
    if (byte == '\\' || byte == '/' || byte == ':') return false;
  }
  return true;
}

// The check box of an entry, which answers BM_GETCHECK and BM_SETCHECK with its own state.
class CItemCheckBox : public widgetlegacy::CColorButton {
 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == BM_GETCHECK) return GetCheck() ? BST_CHECKED : BST_UNCHECKED;
    if (message == BM_SETCHECK) {
      SetCheck(wParam == BST_CHECKED ? 1 : 0);
      return 0;
    }
    return widgetlegacy::CColorButton::WindowProc(message, wParam, lParam);
  }
};

void Recolour(CONDITION_CONTROL* control) {
  CWnd* window = control->Window;
  if (window == nullptr || !::IsWindow(window->GetSafeHwnd())) return;
  switch (control->Type) {
    case 1:
    case 2:
    case 7:
    case 9:
      static_cast<widgetlegacy::CColorStatic*>(window)->SetBkColor(FaceColor());
      break;
    case 5: {
      auto* check = static_cast<widgetlegacy::CColorButton*>(window);
      check->SetTextColor(0);
      check->SetCtlColor(FaceColor(), FaceColor());
      break;
    }
    default:
      break;
  }
  window->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

}  // namespace

void CCBXMLManager::CreateItemControl(CONDITION_CONTROL* pControl, CWnd* pParent) {
  if (pControl == nullptr || pParent == nullptr || pControl->Type < 1 || pControl->Type > 9) return;
  CRect rect = pControl->Rect;
  rect.OffsetRect(0, kTopRowHeight);
  const UINT id = m_nNextControlID++;
  const DWORD visible = WS_CHILD | WS_VISIBLE;
  CFont* font = GetConditionbuilderFont();
  std::unique_ptr<CWnd> window;
  BOOL made = FALSE;
  switch (pControl->Type) {
    case 1:
    case 2: {
      auto label = std::make_unique<widgetlegacy::CColorStatic>();
      made = label->Create(pControl->Title, visible | SS_CENTERIMAGE, rect, pParent, id);
      if (made) label->SetBkColor(FaceColor());
      window = std::move(label);
      break;
    }
    case 3: {
      auto edit = std::make_unique<CEdit>();
      made = edit->Create(visible | WS_BORDER | ES_RIGHT, rect, pParent, id);
      if (made) edit->SetWindowText(pControl->Value);
      window = std::move(edit);
      break;
    }
    case 4: {
      auto combo = std::make_unique<CComboBox>();
      CRect dropped = rect;
      dropped.bottom += kListDropHeight;
      made = combo->Create(visible | WS_BORDER | WS_VSCROLL | CBS_DROPDOWNLIST, dropped, pParent, id);
      if (made) {
        for (INT_PTR i = 0; i < pControl->List.GetSize(); ++i) combo->AddString(pControl->List[i]);
        if (pControl->List.GetSize() > 0) combo->SetCurSel(ChoiceOfValue(pControl->Values, pControl->Value));
      }
      window = std::move(combo);
      break;
    }
    case 5: {
      auto check = std::make_unique<CItemCheckBox>();
      check->SetButtonMode(2);
      check->SetTextColor(0);
      check->SetCtlColor(FaceColor(), FaceColor());
      check->SetFont(font);
      made = check->Create("", visible | BS_AUTOCHECKBOX, rect, pParent, id);
      if (made) check->SetCheck(std::atoi(pControl->Value) != 0 ? 1 : 0);
      window = std::move(check);
      break;
    }
    case 6: {
      auto toggle = std::make_unique<CToggleButton>();
      made = toggle->Create("", visible | BS_CENTER, rect, pParent, id);
      if (made) toggle->SetItems(&pControl->List, &pControl->Values, pControl->Value);
      window = std::move(toggle);
      break;
    }
    case 7: {
      auto input = std::make_unique<CInputCtrl>();
      made = input->Create(pControl->Title, pControl->Value, visible | SS_CENTERIMAGE, rect, pParent, id);
      if (made) input->SetBkColor(FaceColor());
      window = std::move(input);
      break;
    }
    case 8: {
      // A name that would leave the Image folder shows no picture.
      CString path;
      if (IsPlainPictureName(pControl->Value)) path.Format("%s%s", kImageFolder, pControl->Value.GetString());
      auto picture = std::make_unique<CBitmapCtrl>();
      made = picture->Create(path, visible | SS_CENTERIMAGE, rect, pParent, id);
      window = std::move(picture);
      break;
    }
    case 9: {
      auto input = std::make_unique<CInputCombo>();
      made = input->Create(pControl->Title, pControl->Value, pControl->List, pControl->Values, visible | SS_CENTERIMAGE,
                           rect, pParent, id);
      if (made) input->SetBkColor(FaceColor());
      window = std::move(input);
      break;
    }
  }
  if (!made) return;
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
    case 4: {
      if (!live) break;
      const int chosen = static_cast<CComboBox*>(window)->GetCurSel();
      if (chosen < 0 || chosen >= pControl->Values.GetSize()) break;
      pControl->Value = pControl->Values[chosen];
      if (chosen < pControl->List.GetSize()) pControl->Title = pControl->List[chosen];
      break;
    }
    case 6:
      // Without options the record keeps what it had.
      if (live && pControl->List.GetSize() > 0 && pControl->Values.GetSize() > 0)
        static_cast<CToggleButton*>(window)->GetCurrent(pControl->Title, pControl->Value);
      break;
    case 7:
      if (live) pControl->Value = static_cast<CInputCtrl*>(window)->GetValue();
      break;
    case 9:
      if (live) pControl->Value = static_cast<CInputCombo*>(window)->GetValue();
      break;
    default:
      break;
  }
}

void CCBXMLManager::RecolourControls() {
  if (m_pCurrentItem == nullptr) return;
  for (INT_PTR i = 0; i < m_pCurrentItem->Input.GetSize(); ++i) Recolour(m_pCurrentItem->Input[i]);
  for (INT_PTR i = 0; i < m_pCurrentItem->Condition.GetSize(); ++i) {
    CONDITION_ENTRY* entry = m_pCurrentItem->Condition[i];
    for (INT_PTR j = 0; j < entry->Controls.GetSize(); ++j) Recolour(entry->Controls[j]);
    Recolour(&entry->CheckBox);
  }
}
