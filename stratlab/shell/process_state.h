#pragma once
// State the chart frames of one process share (GUI thread only, no locks): the frame list,
// the point-tracking mode, the host settings cache and the update log.
#include <vector>

#include "platform/afxcoll.h"
#include "platform/afxwin.h"
#include "stratlab/shell/module.h"

class CStratlabChart;
class CIFSystemChart;

namespace stratlab::process {

struct HostSettings {
  bool filled = false;
  CPtrArray secondList;     // query 107
  bool zonesPresent = false;
  bool secondPresent = false;
  long number = 0;          // query 108, kept only when at least 100
};

struct UpdateLog {
  CStratlabChart* owner = nullptr;  // the first frame constructed in the process
  bool ownerChosen = false;
  HANDLE file = INVALID_HANDLE_VALUE;
  bool closed = false;              // after the last frame: no further logging
};

// One entry of the time-zone list: its display name and the value a canvas stores.
struct TimeZoneEntry {
  CString name;
  long value = 0;
};

CPtrArray& FrameList();
int& FrameCount();
int& TrackingMode();
STRATLAB_API HostSettings& Host();
UpdateLog& Log();
// The chart main background colour of the process (the bars, the canvas button strip and
// the side bar paint with it); the button face colour until the host sets one.
STRATLAB_API COLORREF& ChartMainBackColor();
// The process-wide time-zone list; empty until a frame fills it from its host (query 102).
STRATLAB_API std::vector<TimeZoneEntry>& TimeZones();

// Asks the host once per process: queries 102 (the time-zone list), 107 and 108.
void FillHostSettings(CIFSystemChart* pHost);
// Opens the log for its owner when .\WriteLogFile.ini [UpdateData] Write is 1; the file
// "UpdateFullFile_%x.ucd" is created only when it does not exist yet.
void OpenUpdateLog(CStratlabChart* pOwner);
void CloseUpdateLog();
// One entry {n, kind, flag, n - 8 record bytes}; a failed write is ignored.
void WriteUpdateLog(int nSize, const void* pHeader);

}  // namespace stratlab::process
