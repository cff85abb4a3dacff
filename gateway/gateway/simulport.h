#pragma once
// CCommClientSimulDataLoad: the port to the simulation server. It has no connection
// thread: the main frame owns it on its own thread, and replies are converted and sent to
// the requesting window at once, on arrival.
#include "gateway/tivsvrport.h"

class GATEWAY_API CCommClientSimulDataLoad : public CCommClientTivSvrPort {
  DECLARE_DYNAMIC(CCommClientSimulDataLoad)
 public:
  CCommClientSimulDataLoad();
  ~CCommClientSimulDataLoad() override;

  using CCommClientTivSvrPort::SendPacket;
  // Converts and sends one request (DATA_REQRECORD). The result of PutData; 0 when the TR
  // cannot be converted or the buffer is not available.
  int SendPacket(HWND hReqWnd, DATA_REQRECORD* pRequest);
  void SetSignalRelayMode(int nMode) { m_nSignalRelayMode = nMode; }
  int GetSignalRelayMode() const { return m_nSignalRelayMode; }
  void AddNetworkAbnormalReqWaitData() {}

  int RcvNotify(NetWorkInOutHeader* pHeader, BYTE* pBody, int nLen) override;
  int IsSessionStatusSend(int nStatus) override;
  void OnOneSecondMessage() override;

  // The server of "./SysFiles/Default/SimulationServer.cfg" [SIMULATIONSERVER] addr and
  // port (127.0.0.1 and 7900 when absent).
  static void LoadServerSetting(CString& strAddress, UINT& nPort);

 protected:
  int m_nSignalRelayMode = 0;
  int m_nLastPollCheck = 0;
};
