#include "stratlab/shell/process_state.h"

#include <cstdint>
#include <cstring>

#include "legacykit.h"
#include "stratengine/realtime.h"
#include "stratlab/shell/formulanotify.h"
#include "stratengine/ifsystemchart.h"
#include "stratlab/shell/module.h"

namespace stratlab::process {

CPtrArray& FrameList() {
  static CPtrArray frames;
  return frames;
}

int& FrameCount() {
  static int count = 0;
  return count;
}

int& TrackingMode() {
  static int mode = 0;
  return mode;
}

HostSettings& Host() {
  static HostSettings settings;
  return settings;
}

UpdateLog& Log() {
  static UpdateLog log;
  return log;
}

COLORREF& ChartMainBackColor() {
  static COLORREF colour = ::GetSysColor(COLOR_BTNFACE);
  return colour;
}

std::vector<TimeZoneEntry>& TimeZones() {
  static std::vector<TimeZoneEntry> zones;
  return zones;
}

void FillHostSettings(CIFSystemChart* pHost) {
  HostSettings& h = Host();
  if (h.filled || pHost == nullptr) return;
  h.filled = true;
  CPtrArray entries;  // HostListEntry*, ours once the host returns
  h.zonesPresent = pHost->TivSetEXTAction(102, &entries) == 1 || entries.GetSize() > 0;
  std::vector<TimeZoneEntry>& zones = TimeZones();
  zones.clear();
  for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
    auto* entry = static_cast<HostListEntry*>(entries[i]);
    if (entry) zones.push_back({entry->strText, entry->nValue});
    delete entry;
  }
  h.secondPresent = pHost->TivSetEXTAction(107, &h.secondList) == 1 || h.secondList.GetSize() > 0;
  const long number = pHost->TivSetEXTAction(108, nullptr);
  h.number = number >= 100 ? number : 0;
}

void OpenUpdateLog(CStratlabChart* pOwner) {
  UpdateLog& log = Log();
  if (log.ownerChosen) return;
  log.ownerChosen = true;
  log.owner = pOwner;
  legacykit::CProfile profile(".\\WriteLogFile.ini", "UpdateData");
  if (profile.GetProfileIntA("Write", 0) != 1) return;
  char name[64];
  std::snprintf(name, sizeof name, "UpdateFullFile_%x.ucd", static_cast<unsigned>(reinterpret_cast<uintptr_t>(pOwner)));
  HANDLE file = ::CreateFileA(name, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
  log.file = file;
}

void CloseUpdateLog() {
  UpdateLog& log = Log();
  if (log.file != INVALID_HANDLE_VALUE) ::CloseHandle(log.file);
  log.file = INVALID_HANDLE_VALUE;
  log.owner = nullptr;
  log.closed = true;
}

void WriteUpdateLog(int nSize, const void* pHeader) {
  UpdateLog& log = Log();
  if (log.file == INVALID_HANDLE_VALUE || nSize < 8) return;
  const auto* header = static_cast<const UPDATE_DATA_HEADER*>(pHeader);
  // {n, kind, flag} and the record in one write, so that an entry is never split.
  uint8_t entry[12 + kUpdateChartSize - 8];
  const int32_t n = nSize;
  std::memcpy(entry, &n, 4);
  std::memcpy(entry + 4, &header->kind, 4);
  std::memcpy(entry + 8, &header->flag, 4);
  std::memcpy(entry + 12, header->record, static_cast<size_t>(nSize - 8));
  DWORD written = 0;
  ::WriteFile(log.file, entry, static_cast<DWORD>(nSize + 4), &written, nullptr);
}

}  // namespace stratlab::process

namespace stratlab {
void ReleaseProcessLists() {
  process::HostSettings& h = process::Host();
  process::TimeZones().clear();
  h.secondList.RemoveAll();
  h.filled = false;
  DestroyFormulaNotify();
}
}  // namespace stratlab
