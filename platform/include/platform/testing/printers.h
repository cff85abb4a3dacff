#pragma once
// Test controls of the spooler: the status a printer reports and the jobs in its queue,
// as GetPrinter and EnumJobs then answer them. The layer's printers print at once and
// keep no queue of their own, so without these a printer is ready and its queue empty.
#include <string>
#include <vector>

#include "platform/wingdi.h"

namespace platform::test {

struct PrinterJob {
  DWORD id = 0;
  std::string document;  // system code page
  DWORD status = 0;      // JOB_STATUS_*
  DWORD totalPages = 1;
  DWORD pagesPrinted = 0;
};

// Replaces what the printer of that name reports (PRINTER_STATUS_* and its jobs); false
// for a name that is not one of the layer's printers.
PLATFORM_GDI_API bool SetPrinterState(const std::string& printer, DWORD status, const std::vector<PrinterJob>& jobs);
// Every printer ready again, every queue empty.
PLATFORM_GDI_API void ResetPrinterStates();
// The next StartPage of any printer context fails with SP_ERROR (a printer that stops
// between the start of a document and its first page).
PLATFORM_GDI_API void FailNextStartPage();

}  // namespace platform::test
