// The one table of object kinds. Each object class adds its entry here.
#include "form/objectkinds.h"

#include <cstring>
#include <iterator>

#include "formparts/orderinputs.h"

namespace formparts {
namespace {

template <class T>
CBaseObject* Make() {
  return new T;
}

const ObjectKind kKinds[] = {
    {"Button", nullptr},       // CBaseButton
    {"Edit", nullptr},         // CBaseEdit
    {"Static", nullptr},       // CBaseStatic
    {"GroupBox", nullptr},     // CBaseGroupBox
    {"Grid", nullptr},         // CBaseGrid
    {"JongCode", Make<CBaseJongCode>},
    {"AccountNo", nullptr},    // CBaseAccountNo
    {"PassWord", nullptr},     // CBasePassWord
    {"ScreenCtrl", nullptr},   // CBaseScreenCtrl
    {"ComboBox", nullptr},     // CBaseCombo
    {"DateTime", nullptr},     // CBaseDateTime
    {"CheckBox", nullptr},     // CBaseCheckBox
    {"RadioButton", nullptr},  // CBaseRadio
    {"Tab", nullptr},          // CBaseTab
    {"HtmlView", nullptr},     // CBaseHtmlView
    {"OrderPrice", Make<CBaseOrderPrice>},
    {"OrderCount", Make<CBaseOrderCount>},
    {"HokaType", Make<CBaseHokaType>},
    {"Nation", nullptr},       // CBaseNation
    {"Exchange", nullptr},     // CBaseExchange
    {"Picture", nullptr},      // CBasePicture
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
