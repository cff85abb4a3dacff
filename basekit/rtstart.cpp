#include "basekit/rtstart.h"

namespace basekit {

CCurPriceUpdateRcvThread* CreateQuoteReceiver(CWnd* pOwner, UINT nNotifyMsg) {
  auto* receiver = new CCurPriceUpdateRcvThread;
  receiver->SetThreadProc(&CCurPriceUpdateRcvThread::ThreadFunc);
  receiver->SetThreadParams(new UpdateRcvThreadParam{nullptr, pOwner, nNotifyMsg, 0});
  if (receiver->CreateThread(CREATE_SUSPENDED)) return receiver;
  receiver->StopThread();
  return nullptr;
}

CGreeksUpdateRcvThread* CreateGreeksReceiver(CWnd* pOwner) {
  auto* receiver = new CGreeksUpdateRcvThread;
  receiver->SetThreadProc(&CGreeksUpdateRcvThread::ThreadFunc);
  receiver->SetThreadParams(new GreeksUpdateRcvThreadParam{nullptr, pOwner, 0});
  if (receiver->CreateThread(CREATE_SUSPENDED)) return receiver;
  receiver->StopThread();
  return nullptr;
}

}  // namespace basekit
