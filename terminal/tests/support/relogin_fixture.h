#pragma once
// A main frame whose message boxes, connection-lost dialogs and clock are replaced, for the
// tests of the connection results.
#include <vector>

#include "support/mainframe_fixture.h"
#include "core/connection/connection_list.h"
#include "core/connection/relogin.h"

namespace termtest {

class ReloginFrame : public termtest::NoGreeksFrame {
 public:
  std::vector<CString> boxes;
  int nBoxAnswer = IDOK;
  std::vector<CString> dialogs;
  INT_PTR nDialogAnswer = IDCANCEL;
  int nNow = 100000;
  std::vector<CString> notices;  // the connection notices, in order

 protected:
  int ReloginMessageBox(LPCSTR lpszText, UINT) override {
    boxes.push_back(lpszText);
    return nBoxAnswer;
  }
  INT_PTR RunConnLostDialog(CAlertNetworkStateDlg* pDlg) override {
    dialogs.push_back(pDlg->GetRuntimeClass()->m_lpszClassName);
    return nDialogAnswer;
  }
  int CurrentHhmmss() override { return nNow; }
  void ShowConnStatusNotice(int nPopupID, BOOL bLong, LPCSTR lpszText) override {
    notices.push_back(lpszText);
    CMainFrame::ShowConnStatusNotice(nPopupID, bLong, lpszText);
  }

 public:
  CString ConnectionNameOf(const CONNECTION_ENTRY* pEntry) const { return ConnectionName(pEntry); }
  void Notice(CONNECTION_ENTRY* pEntry, int nCode, int nErrorNo, LPCSTR lpszText = "") {
    ProcessConnectionResult(pEntry, nCode, nErrorNo, lpszText, FALSE, nullptr);
  }
};

}  // namespace termtest
