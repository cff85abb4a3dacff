// The spooler's view of the layer's printers: handles opened by printer name, the
// printer's record with its status, and its job queue. Documents print straight into
// their PDF file, so the status and the queue are what a test set (ready and empty
// otherwise).
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/testing/printers.h"
#include "platform/winkernel.h"
#include "platform/wintime.h"

// Serves printer handles, printer records and job lists from one process-wide table behind a
// mutex. OpenPrinter resolves a name against what EnumPrinters reports and stores the layer's
// spelling under a new handle. GetPrinter and EnumJobs turn the handle back into that name, then
// look up the status and jobs kept under its lower-case form. That state comes from
// SetPrinterState, and a printer without an entry counts as status 0 with no jobs. NameOf and
// StateOf take the lock themselves and hand out copies, so a caller must not hold it when calling
// them.
#define ERROR_INVALID_PRINTER_NAME 1801L
#define ERROR_INVALID_LEVEL 124L

namespace platform::gdi {
namespace {

struct PrinterState {
  DWORD status = 0;
  std::vector<test::PrinterJob> jobs;
};

struct Spooler {
  std::mutex lock;
  std::map<uintptr_t, std::string> open;     // handle -> printer name
  std::map<std::string, PrinterState> states;  // by name in lower case
  uintptr_t next = 1;
};
// Allocated once and not freed, so the table stays usable while static objects are destroyed at
// exit.
Spooler& TheSpooler() {
  static Spooler* s = new Spooler;
  return *s;
}

// Handles stay within 32 bits and apart from the other handle families' small numbers.
constexpr uintptr_t kHandleBase = 0x5F000000;

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The layer's printers' level-2 records, as EnumPrinters gives them.
std::vector<BYTE> PrinterRecords(DWORD* count) {
  DWORD need = 0;
  *count = 0;
  // This call passes no buffer and serves to learn the size in need; the next one fills a buffer
  // of that size.
  EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &need, count);
  std::vector<BYTE> buf(need);
  if (!need || !EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, 2, buf.data(), need, &need, count)) {
    *count = 0;
    buf.clear();
  }
  // The records point to strings inside this same buffer. Returning the vector moves it or builds
  // it in place, which keeps those pointers valid; a copy would still point into the old buffer.
  return buf;
}

// The printer's name as the layer spells it; empty when it has no such printer.
std::string KnownName(const char* name) {
  if (!name) return {};
  DWORD count = 0;
  std::vector<BYTE> buf = PrinterRecords(&count);
  auto* info = reinterpret_cast<PRINTER_INFO_2*>(buf.data());
  for (DWORD i = 0; i < count; ++i)
    if (info[i].pPrinterName && strcasecmp(info[i].pPrinterName, name) == 0) return info[i].pPrinterName;
  return {};
}

// Copies the name out under the lock, so the caller can go on even if another thread closes the
// handle meanwhile.
bool NameOf(HANDLE printer, std::string* name) {
  Spooler& s = TheSpooler();
  std::lock_guard<std::mutex> g(s.lock);
  auto it = s.open.find(reinterpret_cast<uintptr_t>(printer));
  if (it == s.open.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  *name = it->second;
  return true;
}

PrinterState StateOf(const std::string& name) {
  Spooler& s = TheSpooler();
  std::lock_guard<std::mutex> g(s.lock);
  auto it = s.states.find(Lower(name));
  return it == s.states.end() ? PrinterState{} : it->second;
}

}  // namespace
}  // namespace platform::gdi

using namespace platform;
using namespace platform::gdi;

BOOL WINAPI OpenPrinter(LPSTR name, LPHANDLE printer, LPPRINTER_DEFAULTS) {
  if (!printer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *printer = nullptr;
  // Resolved before the lock is taken. A null name comes back empty and fails like an unknown one.
  std::string known = KnownName(name);
  if (known.empty()) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return FALSE;
  }
  Spooler& s = TheSpooler();
  std::lock_guard<std::mutex> g(s.lock);
  // The counter goes up with each open, so two opens of the same printer give different handles,
  // such as 0x5F000001 and 0x5F000002.
  uintptr_t h = kHandleBase + s.next++;
  s.open[h] = known;
  *printer = reinterpret_cast<HANDLE>(h);
  return TRUE;
}

BOOL WINAPI ClosePrinter(HANDLE printer) {
  Spooler& s = TheSpooler();
  std::lock_guard<std::mutex> g(s.lock);
  if (s.open.erase(reinterpret_cast<uintptr_t>(printer)) == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

BOOL WINAPI GetPrinter(HANDLE printer, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed) {
  std::string name;
  if (!NameOf(printer, &name)) return FALSE;
  if (level != 2) {
    SetLastError(ERROR_INVALID_LEVEL);
    return FALSE;
  }
  DWORD count = 0;
  std::vector<BYTE> all = PrinterRecords(&count);
  auto* info = reinterpret_cast<PRINTER_INFO_2*>(all.data());
  DWORD index = 0;
  while (index < count && strcasecmp(info[index].pPrinterName, name.c_str()) != 0) ++index;
  // The list is read afresh on each call, so a printer that has gone since OpenPrinter ends here.
  if (index == count) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return FALSE;
  }
  // EnumPrinters lays one printer's record and strings into the caller's buffer.
  DWORD need = static_cast<DWORD>(all.size());
  // The size covers the whole printer list, because all of it goes into the caller's buffer before
  // the wanted record moves to the front. It is reported ahead of the size check, so a call
  // without a buffer can learn it.
  if (needed) *needed = need;
  if (!buffer || size < need) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  DWORD got = 0;
  if (!EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, 2, buffer, size, &need, &got) || got <= index) return FALSE;
  auto* out = reinterpret_cast<PRINTER_INFO_2*>(buffer);
  // Just the fixed part moves; its string pointers still lead to text further on in the caller's
  // buffer.
  if (index != 0) std::memcpy(out, out + index, sizeof *out);
  PrinterState state = StateOf(name);
  out->Status = state.status;
  out->cJobs = static_cast<DWORD>(state.jobs.size());
  return TRUE;
}

BOOL WINAPI EnumJobs(HANDLE printer, DWORD firstJob, DWORD count, DWORD level, LPBYTE buffer, DWORD size,
                     LPDWORD needed, LPDWORD returned) {
  if (returned) *returned = 0;
  std::string name;
  if (!NameOf(printer, &name)) return FALSE;
  if (level != 2) {
    SetLastError(ERROR_INVALID_LEVEL);
    return FALSE;
  }
  PrinterState state = StateOf(name);
  std::vector<test::PrinterJob> jobs;
  // firstJob counts from 0. With four jobs queued, firstJob 2 and count 5 give the third and
  // fourth job; a firstJob past the end gives none.
  for (size_t i = firstJob; i < state.jobs.size() && jobs.size() < count; ++i) jobs.push_back(state.jobs[i]);
  const char* machine = "";
  const char* user = "user";
  // This sum must match what put writes below: the record array, then five strings per job with
  // their terminators.
  size_t total = jobs.size() * sizeof(JOB_INFO_2);
  for (const test::PrinterJob& j : jobs)
    total += name.size() + 1 + std::strlen(machine) + 1 + std::strlen(user) + 1 + j.document.size() + 1 + sizeof "RAW";
  if (total > 0xFFFFFFFFu) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  if (needed) *needed = static_cast<DWORD>(total);
  if (total > 0 && (!buffer || size < total)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  // With nothing to list the call succeeds without touching buffer, which may be null.
  if (total == 0) return TRUE;
  std::memset(buffer, 0, total);
  char* text = reinterpret_cast<char*>(buffer) + jobs.size() * sizeof(JOB_INFO_2);
  auto put = [&](const std::string& s) {
    char* at = text;
    std::memcpy(text, s.c_str(), s.size() + 1);
    text += s.size() + 1;
    return at;
  };
  auto* out = reinterpret_cast<JOB_INFO_2*>(buffer);
  for (size_t i = 0; i < jobs.size(); ++i) {
    const test::PrinterJob& j = jobs[i];
    JOB_INFO_2& r = out[i];
    r.JobId = j.id;
    r.pPrinterName = put(name);
    r.pMachineName = put(machine);
    r.pUserName = put(user);
    r.pDocument = put(j.document);
    r.pDatatype = put("RAW");
    // These fields share text already placed for this job, so the total does not count them.
    r.pNotifyName = r.pUserName;
    r.pPrintProcessor = r.pParameters = r.pDriverName = r.pStatus = r.pMachineName;
    r.Status = j.status;
    r.Priority = 1;
    // Counts from 1 in the whole queue, not in the returned part: with firstJob 2 the first record
    // gets 3.
    r.Position = static_cast<DWORD>(firstJob + i + 1);
    r.TotalPages = j.totalPages;
    r.PagesPrinted = j.pagesPrinted;
    GetLocalTime(&r.Submitted);
  }
  if (returned) *returned = static_cast<DWORD>(jobs.size());
  return TRUE;
}

namespace platform::test {

bool SetPrinterState(const std::string& printer, DWORD status, const std::vector<PrinterJob>& jobs) {
  std::string known = KnownName(printer.c_str());
  if (known.empty()) return false;
  Spooler& s = TheSpooler();
  std::lock_guard<std::mutex> g(s.lock);
  // Keyed by the lower-case known name to match StateOf; the earlier status and jobs are replaced
  // as a whole.
  s.states[Lower(known)] = PrinterState{status, jobs};
  return true;
}

// Open handles survive this; their printers then read as status 0 with no jobs.
void ResetPrinterStates() {
  Spooler& s = TheSpooler();
  std::lock_guard<std::mutex> g(s.lock);
  s.states.clear();
}

}  // namespace platform::test
