// One line of the script log, as the script host writes it.
#pragma once
#include "platform/afxwin.h"

namespace formrunner {

void WriteScriptLogLine(const CString& strLine);

}  // namespace formrunner
