#pragma once
// The sides of the frame's notices whose panes are not built yet: each keeps what it was
// handed. The output, error-log and result panes take theirs themselves.
#include <string>
#include <vector>

#include "platform/afx.h"

namespace autostudio {

struct CPaneNotices {
  std::vector<std::string> itemRecords;  // 2000, the script-object pane's
  std::vector<CString> addedStrategies;  // message 2024, the strategy pane's
};

}  // namespace autostudio
