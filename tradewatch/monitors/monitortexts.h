#pragma once
// Texts of the monitors: the language resources, else the built-in wording.
#include "platform/afxwin.h"

namespace monitors {

enum TextId : UINT {
  kTextAutoTradeHeadings = 8033,  // "虚拟界面|界面号|界面名|内容"
  kTextReLoginColumns = 61120,    // headings, a line feed, the two state texts
};

CString MonitorText(UINT nId);

}  // namespace monitors
