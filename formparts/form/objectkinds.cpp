// The one table of object kinds. Each object class adds its entry here.
#include "form/objectkinds.h"

#include "formparts/buttons.h"
#include "formparts/panels.h"

#include <cstring>
#include <iterator>

namespace formparts {
namespace {

template <class T>
CBaseObject* Make() {
  return new T;
}

const ObjectKind kKinds[] = {
    {"Button", Make<CBaseButton>},  // CBaseButton
    {"Edit", nullptr},         // CBaseEdit
    {"Static", nullptr},       // CBaseStatic
    {"GroupBox", Make<CBaseGroupBox>},  // CBaseGroupBox
    {"Grid", nullptr},         // CBaseGrid
    {"JongCode", nullptr},     // CBaseJongCode
    {"AccountNo", nullptr},    // CBaseAccountNo
    {"PassWord", nullptr},     // CBasePassWord
    {"ScreenCtrl", nullptr},   // CBaseScreenCtrl
    {"ComboBox", nullptr},     // CBaseCombo
    {"DateTime", nullptr},     // CBaseDateTime
    {"CheckBox", Make<CBaseCheckBox>},  // CBaseCheckBox
    {"RadioButton", Make<CBaseRadio>},  // CBaseRadio
    {"Tab", nullptr},          // CBaseTab
    {"HtmlView", Make<CBaseHtmlView>},  // CBaseHtmlView
    {"OrderPrice", nullptr},   // CBaseOrderPrice
    {"OrderCount", nullptr},   // CBaseOrderCount
    {"HokaType", nullptr},     // CBaseHokaType
    {"Nation", nullptr},       // CBaseNation
    {"Exchange", nullptr},     // CBaseExchange
    {"Picture", Make<CBasePicture>},  // CBasePicture
};

}  // namespace

const ObjectKind* ObjectKinds(size_t* count) {
  if (count) *count = std::size(kKinds);
  return kKinds;
}

CBaseObject* NewObjectOfKind(LPCTSTR lpszType) {
  if (lpszType == nullptr) return nullptr;
  for (const ObjectKind& kind : kKinds)
    if (std::strcmp(kind.type, lpszType) == 0) return kind.create ? kind.create() : nullptr;
  return nullptr;
}

}  // namespace formparts
