// The simulation-server port: requests converted and sent on the main-frame thread,
// replies converted and sent to their window on arrival.
#include <cstring>
#include <new>

#include "gateway/packetconv.h"
#include "gateway/simulport.h"

using namespace gateway;

// Carries window requests to the simulation server and brings the answers back. SendPacket
// converts a request record into a body behind an application header, registers the asking window
// and passes the frame to PutData. RcvNotify rebuilds the answer as a DATA_RCVITEM, converts it
// and sends it to the window whose number travelled in the frame header. That number ties the two
// directions together, so a window has to be registered before its answer comes in.
IMPLEMENT_DYNAMIC(CCommClientSimulDataLoad, CCommClientTivSvrPort)

CCommClientSimulDataLoad::CCommClientSimulDataLoad() : CCommClientTivSvrPort(nullptr) {}

CCommClientSimulDataLoad::~CCommClientSimulDataLoad() = default;

int CCommClientSimulDataLoad::SendPacket(HWND hReqWnd, DATA_REQRECORD* pRequest) {
  if (!pRequest) return 0;
  BYTE* buf = new (std::nothrow) BYTE[kRequestBufferSize];
  if (!buf) return 0;
  memset(buf, ' ', kAppHeaderSize);
  buf[0] = static_cast<BYTE>(pRequest->hdr.szFlags[1]);
  buf[1] = static_cast<BYTE>(pRequest->hdr.szFlags[2]);
  int len = 0, spare = 0;
  if (!MakeDataServerSndPacket(hReqWnd, pRequest, buf + kAppHeaderSize, &len, &spare)) {
    delete[] buf;
    return 0;
  }
  NetWorkInOutHeader h;
  // Read after the conversion on purpose: MakeDataServerSndPacket may change the head, and TR 4526
  // and 4530 leave it with nReserved 1, which goes out as nFlags 2.
  h.nFlags = pRequest->hdr.nReserved == 1 ? 2 : 0;
  h.nRequester = HandleToInt(hReqWnd);
  h.nMsgKind = kMessageKindData;
  memcpy(h.szReqTag, pRequest->hdr.szReqTag, sizeof h.szReqTag);
  h.nTrCode = pRequest->hdr.nTrCode;
  h.nResult = 0;
  // Registered before the frame leaves, because RcvNotify drops answers for unregistered windows
  // and an answer could come in at once.
  AddRequester(hReqWnd);
  int r = PutData(&h, buf, kAppHeaderSize + len);
  delete[] buf;
  return r;
}

int CCommClientSimulDataLoad::RcvNotify(NetWorkInOutHeader* pHeader, BYTE* pBody, int nLen) {
  if (pHeader->nMsgKind != kMessageKindData) return 0;
  if (nLen < kAppHeaderSize) return 0;
  DATA_RCVITEM item;
  item.head.nBodyLen = nLen - kAppHeaderSize;
  item.head.nFlags = pHeader->nFlags;
  item.head.nRequester = pHeader->nRequester;
  item.head.nMsgKind = pHeader->nMsgKind;
  memcpy(item.head.szReqTag, pHeader->szReqTag, sizeof item.head.szReqTag);
  item.head.nTrCode = pHeader->nTrCode;
  item.head.nResult = pHeader->nResult;
  memcpy(&item.appHead, pBody, sizeof item.appHead);
  item.pBody = item.head.nBodyLen > 0 ? pBody + kAppHeaderSize : nullptr;

  const int requester = item.head.nRequester;
  // Requester 0 stands for no window: it passes this check and its reply goes to m_hNotifyWnd
  // below.
  if (requester != 0 && !IsRequester(requester)) {
    // Only a window that asked through this port gets a reply.
    ++m_nDroppedReplies;
    CString text;
    text.Format("RcvNotify => TR[%d] unknown requester[%d] dropped", item.head.nTrCode, requester);
    MessageOutString(text);
    return 1;
  }
  BYTE* out = new (std::nothrow) BYTE[DataRcvRecordCapacity(item.head.nBodyLen)];
  if (!out) return 1;
  if (ConvDataServerRcvPacket(&item, out, -1, -1) == 1) {
    HWND target = requester ? IntToHandle(requester) : m_hNotifyWnd;
    if (m_nDataMsg && target && ::IsWindow(target))
      ::SendMessage(target, m_nDataMsg, static_cast<WPARAM>(item.head.nBodyLen), reinterpret_cast<LPARAM>(out));
  }
  // SendMessage returns only when the window has handled the message, so the record can go now; a
  // handler that needs it longer has to copy it.
  delete[] out;
  return 1;
}

int CCommClientSimulDataLoad::IsSessionStatusSend(int nStatus) {
  if (nStatus == 1)
    SendSessionStausNotify(kStatusConnected, 0);
  else if (nStatus == -1)
    SendSessionStausNotify(kStatusLost, 0);
  else
    SetLastError(kStatusConnectFailed, GetSocketLastError(), "Socket Connect Fail!");
  return 0;
}

void CCommClientSimulDataLoad::OnOneSecondMessage() {
  if (!m_nSignalRelayMode) return;
  const int now = CCommThread::GetCurrentSeconds();
  if (CheckPollTimer(now - m_nLastPollCheck)) SendPollPacket();
  m_nLastPollCheck = now;
}

void CCommClientSimulDataLoad::LoadServerSetting(CString& strAddress, UINT& nPort) {
  const char* file = "./SysFiles/Default/SimulationServer.cfg";
  char addr[256] = {};
  ::GetPrivateProfileString("SIMULATIONSERVER", "addr", "127.0.0.1", addr, sizeof addr, file);
  strAddress = addr;
  strAddress.Trim();
  if (strAddress.IsEmpty()) strAddress = "127.0.0.1";
  const UINT port = ::GetPrivateProfileInt("SIMULATIONSERVER", "port", 7900, file);
  // A port of 0 or above 65535 falls back to the default: 70000 gives 7900, while 65535 is kept.
  nPort = port > 0 && port <= 65535 ? port : 7900;
}
