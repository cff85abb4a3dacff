// The exported entry points that run the confirmation dialogs, and the settings switch.
#include "basekit/kitpath.h"
#include "basekit/profile.h"
#include "dealpad/confirm.h"
#include "dealpad/module.h"

int UserOrderConfirm(HWND hOwner, ORDER_COMMONFRAME frame) {
  if (!InitDealpad()) return 0;
  COrderConfirmDlg dlg(frame, hOwner ? CWnd::FromHandle(hOwner) : nullptr);
  return dlg.DoModal() == IDOK ? 1 : 0;
}

int UserOrderPackageConFirm(CWnd* pOwner, CPtrArray& arrOrders) {
  if (!InitDealpad()) return 0;
  COrderPackageConfirm dlg(arrOrders, pOwner);
  return dlg.DoModal() == IDOK ? 1 : 0;
}

int OderConFirmMessage() {
  CProfile profile(GetCurrentDirectoryA() + "\\SysFiles\\user\\OrderSet.ini", "Order Info");
  return profile.GetProfileIntA("EnterWnd", 1) == 1 ? 1 : 0;
}

int OderRecvConFirmMessage() { return 1; }

void RcvJumunMsgBox(RCV_CONTRACT*, int, CWnd*) { (void)OderRecvConFirmMessage(); }
