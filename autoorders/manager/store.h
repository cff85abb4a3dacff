#pragma once
// What the order manager keeps beside its public lists: every record of the run in file
// order (the file is their copy), the table of chart references and the keys of pending
// delayed entries that have no signal number.
#include <vector>

#include "autoorders/autoorders.h"

struct CSystemOrderMan::Store {
  std::vector<RISE_SIGNAL_INFO*> records;   // owned; the detail list points into these
  std::vector<CIFSystemChart*> charts;      // reference n is charts[n - 1]; null once forgotten
  bool fileCurrent = true;                  // false after a failed write: rewrite from memory
  int nextPendingKey = -2;                  // below -1, never a signal number
};

// Logs a failure of the manager without its data.
void LogOrderManagerError(const char* what);
