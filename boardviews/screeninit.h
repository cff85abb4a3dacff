#pragma once
// The start record the boards' screens send and take (WM_TIV_INIT_SCREEN, OpenScreenWindow).
#include "tablekit/layer.h"

namespace boardviews {

// The record's kind when it carries a link record.
constexpr int kScreenInitLink = 2001;

#pragma pack(push, 1)
struct SCREEN_INIT_REQUEST {
  int nKind;  // kScreenInitLink
  TIV_DRAG_RECORD* pRecord;
};
#pragma pack(pop)

}  // namespace boardviews
