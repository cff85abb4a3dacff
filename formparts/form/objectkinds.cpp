// The one table of object kinds. Each object class adds its entry here.
#include "form/objectkinds.h"

#include <cstring>
#include <iterator>

#include "formparts/accountinputs.h"
#include "formparts/buttons.h"
#include "formparts/containers.h"
#include "formparts/grid.h"
#include "formparts/orderinputs.h"
#include "formparts/panels.h"
#include "formparts/textobjects.h"

namespace formparts {
namespace {

// Instantiated per class, it yields a plain function that fits ObjectKind::create; the class needs
// a default constructor.
template <class T>
CBaseObject* Make() {
  return new T;
}

// These texts are what files hold as a control's Type, so renaming one makes ReadControls skip
// that control in existing files.
const ObjectKind kKinds[] = {
    {"Button", Make<CBaseButton>},
    {"Edit", Make<CBaseEdit>},
    {"Static", Make<CBaseStatic>},
    {"GroupBox", Make<CBaseGroupBox>},
    {"Grid", Make<CBaseGrid>},
    {"JongCode", Make<CBaseJongCode>},
    {"AccountNo", Make<CBaseAccountNo>},
    {"PassWord", Make<CBasePassWord>},
    {"ScreenCtrl", Make<CBaseScreenCtrl>},
    {"ComboBox", Make<CBaseCombo>},
    {"DateTime", Make<CBaseDateTime>},
    {"CheckBox", Make<CBaseCheckBox>},
    {"RadioButton", Make<CBaseRadio>},
    {"Tab", Make<CBaseTab>},
    {"HtmlView", Make<CBaseHtmlView>},
    {"OrderPrice", Make<CBaseOrderPrice>},
    {"OrderCount", Make<CBaseOrderCount>},
    {"HokaType", Make<CBaseHokaType>},
    {"Nation", Make<CBaseNation>},
    {"Exchange", Make<CBaseExchange>},
    {"Picture", Make<CBasePicture>},
};

}  // namespace

// count may be null; the table is static, so the caller must not free it.
const ObjectKind* ObjectKinds(size_t* count) {
  if (count) *count = std::size(kKinds);
  return kKinds;
}

// The caller owns the result. The search stops at the first match and minds case: "Edit" makes a
// CBaseEdit, "edit" gives null.
CBaseObject* NewObjectOfKind(LPCTSTR lpszType) {
  if (lpszType == nullptr) return nullptr;
  for (const ObjectKind& kind : kKinds)
    if (std::strcmp(kind.type, lpszType) == 0) return kind.create ? kind.create() : nullptr;
  return nullptr;
}

}  // namespace formparts
