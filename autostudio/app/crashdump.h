#pragma once
// Crash dumps: the process's unhandled-exception filter writes a report of the fault to
// the dump folder as <program>.yy.mm.dd.hh.mm.ss.dmp.
#include "platform/afx.h"

namespace autostudio {

// Where the reports go (ends in a backslash); before start-up sets it, the program folder.
void SetDumpFolder(LPCSTR lpszFolder);
// The report's file name for a local time: the program's base name and the time's fields.
CString DumpFileName(LPCSTR lpszProgram, const SYSTEMTIME& time);
// Installs the filter (done during static initialisation, before InitInstance).
void InstallDumpFilter();

}  // namespace autostudio
