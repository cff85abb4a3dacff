#include "stratlab/objects/tivsignalhlpdlg.h"

#include "platform/afxwin.h"

namespace {
int g_nOpenCount = 0;
}  // namespace

int CTivSignalHlpDlg::DoModal() {
  ++g_nOpenCount;
  return IDCANCEL;
}

int CTivSignalHlpDlg::GetOpenCount() { return g_nOpenCount; }
