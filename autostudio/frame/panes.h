#pragma once
// The panes' sides of the frame's notices, as the frame calls them. Until the panes are
// built each side keeps what it was handed.
#include <string>
#include <vector>

#include "platform/afx.h"

namespace autostudio {

// One record of the error log: where, what and how grave.
struct CErrorNotice {
  CString strStrategy;
  CString strText;
  int nLine = -1;
  int nColumn = -1;
  int nKind = 0;  // 1 information, 2 error
};

struct CPaneNotices {
  std::vector<std::string> itemRecords;  // 2000, the script-object pane's
  std::vector<CString> output;           // 2003, the output pane's
  std::vector<CString> errors;           // 2004, the error-log pane's message texts
  std::vector<CErrorNotice> errorRecords;  // 2004, whole
  int nClears = 0;                       // 2006
  std::vector<CString> resultFiles;      // 2007, the result pane's
  std::vector<std::string> itemLists;    // 2008, the result pane's
  std::vector<CString> addedStrategies;  // message 2024, the strategy pane's
  // The output and error-log panes' options to come forward on new output and new errors.
  bool bOutputComesForward = false;
  bool bErrorsComeForward = false;
};

}  // namespace autostudio
