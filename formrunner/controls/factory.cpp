// The script-visible controls by form object type, and the script object of a control.
#include "formparts/textobjects.h"
#include "formrunner/accountcontrols.h"
#include "formrunner/controls.h"
#include "formrunner/orderinputs.h"
#include "formrunner/symbolcontrols.h"

CIFControl* CreatePlainControl(const CString& strType, formparts::CBaseObject* pObject, CWnd** ppSelf) {
  if (pObject == nullptr || ppSelf == nullptr) return nullptr;
  if (CIFControl* input = CreateOrderInputControl(strType, pObject, ppSelf)) return input;  // "OrderPrice", "OrderCount"
  if (CIFControl* symbol = CreateSymbolControl(strType, pObject, ppSelf)) return symbol;
  if (strType == "Button") {
    auto* control = new CQVButton;
    *ppSelf = control;
    return control;
  }
  if (strType == "Static") {
    auto* object = static_cast<formparts::CBaseStatic*>(pObject);
    if (object->IsDrawObject() || object->GetDSPKind() == formparts::kStaticUpDownMark) return nullptr;
    auto* control = new CQVStatic;
    *ppSelf = control;
    return control;
  }
  if (strType == "Edit") {
    auto* control = new CQVEdit;
    *ppSelf = control;
    return control;
  }
  if (strType == "CheckBox") {
    auto* control = new CQVCheckBox;
    *ppSelf = control;
    return control;
  }
  if (strType == "RadioButton") {
    auto* control = new CQVRadioButton;
    *ppSelf = control;
    return control;
  }
  if (strType == "ComboBox") {
    auto* control = new CQVComboBox;
    *ppSelf = control;
    return control;
  }
  if (strType == "DateTime") {
    auto* control = new CQVDateTime;
    *ppSelf = control;
    return control;
  }
  if (strType == "Picture") {
    auto* control = new CQVPicture;
    *ppSelf = control;
    return control;
  }
  if (strType == "AccountNo") {
    auto* control = new CQVAccountNo;
    *ppSelf = control;
    return control;
  }
  if (strType == "PassWord") {
    auto* control = new CQVPassWord;
    *ppSelf = control;
    return control;
  }
  if (strType == "HokaType") {
    auto* control = new CQVHokaType;
    *ppSelf = control;
    return control;
  }
  if (strType == "HtmlView") {
    auto* control = new CQVHtmlViewCtrl;
    *ppSelf = control;
    return control;
  }
  return nullptr;
}

CScriptControl* ScriptControlOf(CIFControl* pControl) { return dynamic_cast<CScriptControl*>(pControl); }
