#pragma once
// Every notice the frame passed on to the script-object pane (item records, 2000) and the
// strategy pane (added strategies, 2024), kept as received; nothing but the tests reads them.
#include <string>
#include <vector>

#include "platform/afx.h"

namespace autostudio {

struct CPaneNotices {
  std::vector<std::string> itemRecords;  // 2000, the script-object pane's
  std::vector<CString> addedStrategies;  // message 2024, the strategy pane's
};

}  // namespace autostudio
