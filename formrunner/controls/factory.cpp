// The script-visible controls by form object type, and the script object of a control.
#include "formparts/textobjects.h"
#include "formrunner/accountcontrols.h"
#include "formrunner/controls.h"
#include "formrunner/orderinputs.h"
#include "formrunner/symbolcontrols.h"

CIFControl* CreateFromRows(const ControlFactoryRow* pRows, size_t nRows, const CString& strType,
                           formparts::CBaseObject* pObject, CWnd** ppSelf) {
  if (pObject == nullptr || ppSelf == nullptr) return nullptr;
  for (size_t i = 0; i < nRows; ++i)
    if (strType == pRows[i].pszType) return pRows[i].pMake(pObject, ppSelf);
  return nullptr;
}

namespace {

// A static text the form draws, or an up/down mark, has no window of its own.
CIFControl* MakeStatic(formparts::CBaseObject* pObject, CWnd** ppSelf) {
  auto* object = static_cast<formparts::CBaseStatic*>(pObject);
  if (object->IsDrawObject() || object->GetDSPKind() == formparts::kStaticUpDownMark) return nullptr;
  return MakeControl<CQVStatic>(pObject, ppSelf);
}

const ControlFactoryRow kPlainRows[] = {
    {"Button", MakeControl<CQVButton>},         {"Static", MakeStatic},
    {"Edit", MakeControl<CQVEdit>},             {"CheckBox", MakeControl<CQVCheckBox>},
    {"RadioButton", MakeControl<CQVRadioButton>}, {"ComboBox", MakeControl<CQVComboBox>},
    {"DateTime", MakeControl<CQVDateTime>},     {"Picture", MakeControl<CQVPicture>},
    {"AccountNo", MakeControl<CQVAccountNo>},   {"PassWord", MakeControl<CQVPassWord>},
    {"HokaType", MakeControl<CQVHokaType>},     {"HtmlView", MakeControl<CQVHtmlViewCtrl>},
};

}  // namespace

CIFControl* CreatePlainControl(const CString& strType, formparts::CBaseObject* pObject, CWnd** ppSelf) {
  if (pObject == nullptr || ppSelf == nullptr) return nullptr;
  if (CIFControl* input = CreateOrderInputControl(strType, pObject, ppSelf)) return input;  // "OrderPrice", "OrderCount"
  if (CIFControl* symbol = CreateSymbolControl(strType, pObject, ppSelf)) return symbol;
  return CreateFromRows(kPlainRows, strType, pObject, ppSelf);
}

CScriptControl* ScriptControlOf(CIFControl* pControl) { return dynamic_cast<CScriptControl*>(pControl); }
