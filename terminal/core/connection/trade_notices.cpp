// The main frame's handling of trade notices it asked for (account log-in, settlement
// statement), the simulation-server port, the exchange-API status replies and the
// network I/O error messages.
#include "core/connection/trade_notices.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "basekit/passwordstore.h"
#include "core/mainframe/mainframe.h"
#include "core/connection/poll_routing.h"
#include "gateway/commthread.h"
#include "gateway/exchapi.h"
#include "gateway/simulport.h"
#include "platform/secrets.h"

using namespace tradenotice;

namespace {

int IntAt(const BYTE* p, int nOffset) {
  int v = 0;
  std::memcpy(&v, p + nOffset, 4);
  return v;
}

CString FixedText(const BYTE* p, int nLength) {
  int n = 0;
  while (n < nLength && p[n] != '\0') ++n;
  CString text(reinterpret_cast<const char*>(p), n);
  text.Trim();
  return text;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Trade notices

int CMainFrame::HandleTradeNotice(WPARAM wNotice, LPARAM lData) {
  const BYTE* pNotice = reinterpret_cast<const BYTE*>(wNotice);
  if (pNotice == nullptr) return 0;
  const int nKind = IntAt(pNotice, kNoticeKind);
  const int nResult = IntAt(pNotice, kNoticeResult);
  if (nKind == kTrSettlement && nResult == 0) {
    SendMessage(WM_TIV_ACCOUNT_QUERY_DONE, wNotice, lData);
    return 0;
  }
  if (nKind != kTrAccountLogin) return 0;

  LogLine("OnNotifyTrade 1");
  const char* pTag = reinterpret_cast<const char*>(pNotice + kNoticeTag);
  const UINT nAsker = termpoll::TagWindowValue(pTag);
  if (nAsker != 0) ::SendMessage(gateway::IntToHandle(static_cast<int>(nAsker)), WM_TIV_NOTIFY_TRADE, wNotice, lData);
  LogLine("OnNotifyTrade 2");

  if (nResult == 0) {
    LogLine("OnNotifyTrade 3");
    if (pTag[0] == '\t') {
      // A registration check: remove the session it left on the exchange-API connection.
      DATA_REQHEADER head;
      head.Init();
      head.nDeviceID = CONN_KIND_CTPAPI;
      head.nOption = 1;
      head.nReserved = 0;
      head.nTrCode = kTrRemoveSession;
      if (m_SendBuffer.size() < static_cast<size_t>(kSendBufferSize)) m_SendBuffer.assign(kSendBufferSize, 0);
      std::memcpy(m_SendBuffer.data(), pNotice + kNoticeEcho, 27);
      SendDataToConnection(m_ConnList.FindKind(CONN_KIND_CTPAPI, TRUE), m_hWnd, &head, 27);
      return 1;
    }
    const BYTE* pData = reinterpret_cast<const BYTE*>(lData);
    if (pData == nullptr) return 1;
    char szAccount[14] = {}, szBroker[12] = {};
    std::memcpy(szAccount, pData + kLoginAnswerAccount, 13);
    std::memcpy(szBroker, pData + kLoginAnswerBroker, 11);
    CString line;
    line.Format("OnNotifyTrade %s", szAccount);
    LogLine(line);
    if (ACCOUNT_RECORD* pRecord = m_MFData.CheckAccount(szAccount)) {
      LogLine("OnNotifyTrade Find");
      std::memcpy(pRecord->szAccName, pData + kLoginAnswerName, sizeof pRecord->szAccName);
      CString broker(szBroker), account(szAccount);
      broker.Trim();
      account.Trim();
      for (int i = 0; i < m_ConnList.GetCount(); ++i) {
        CONNECTION_ENTRY* pEntry = m_ConnList.GetAt(i);
        auto* pThread = pEntry != nullptr ? dynamic_cast<CCommRcvDataManCTPSvrThread*>(pEntry->GetThread()) : nullptr;
        CTPApiLoginInfo info;
        std::memset(&info, 0, sizeof info);
        if (pThread != nullptr && pThread->GetTDSvrLoginInfo(broker, account, info)) {
          // The session's password is the account's from now on (one copy in the store).
          passwordstore::Set(passwordstore::AccountName(pRecord->szAccNo), info.szPassword, sizeof info.szPassword);
          platform::SecureWipe(&info, sizeof info);
          break;
        }
      }
    }
    if (nAsker == 0 || !::IsWindow(gateway::IntToHandle(static_cast<int>(nAsker)))) {
      // Prime the trade manager's ledger of the account: positions, then funds.
      static const int kBodies[2][2] = {{kTrPositionQuery, 55}, {kTrFundQuery, 103}};
      for (const auto& tr : kBodies) {
        BYTE body[103] = {};
        std::memcpy(body, szBroker, 11);
        std::memcpy(body + 11, szAccount, 13);
        REQ_TRADE req;
        std::memset(&req, 0, sizeof req);
        const int two = 2, one = 1;
        std::memcpy(req.szHead0, &two, 4);
        std::memcpy(req.szHead0 + 4, &one, 4);
        req.szHead0[8] = 'N';
        req.nReqWnd = gateway::HandleToInt(m_hWnd);
        req.nTrCode = tr[0];
        std::memcpy(req.szBrokerID, szBroker, sizeof req.szBrokerID);
        std::memcpy(req.szUserID, szAccount, 13);
        req.nBodyLen = tr[1];
        req.pBody = body;
        SendMessage(WM_TIV_SEND_ORDER, 0, reinterpret_cast<LPARAM>(&req));
      }
    }
    for (INT_PTR i = 0; i < m_OrderWindows.GetSize(); ++i) {
      auto* pWnd = static_cast<CWnd*>(m_OrderWindows[i]);
      if (pWnd != nullptr && ::IsWindow(pWnd->GetSafeHwnd())) pWnd->SendMessage(WM_TIV_ACCOUNTS_RELOADED, 0, 0);
    }
    return 1;
  }
  if (nResult == kResultSamePassword) return 1;
  const BYTE* pData = reinterpret_cast<const BYTE*>(lData);
  const int nLen = IntAt(pNotice, kNoticeDataLen);
  CString text = pData != nullptr && nLen > 0 ? CString(reinterpret_cast<const char*>(pData), nLen) : CString();
  AfxMessageBox(text, MB_OK);
  return 0;
}

// ---------------------------------------------------------------------------------------
// Simulation server

CSimulationLink::CSimulationLink() : m_pSocket(new CCommClientSimulDataLoad) {}

CSimulationLink::~CSimulationLink() {
  RemoveAll();
  if (m_pSocket != nullptr) {
    m_pSocket->CloseSocket();
    delete m_pSocket;
  }
}

void CSimulationLink::Add(HWND hOwner, const DATA_REQRECORD* pRequest) {
  auto* pItem = new (std::nothrow) SIM_PENDING_REQUEST{};
  if (pItem == nullptr) return;
  pItem->hOwner = hOwner;
  pItem->request = *pRequest;
  pItem->nBodyLen = kSimRequestBodySize;
  pItem->pBody = new (std::nothrow) BYTE[kSimRequestBodySize];
  if (pItem->pBody != nullptr && pRequest->pInData != nullptr)
    std::memcpy(pItem->pBody, pRequest->pInData, kSimRequestBodySize);
  else if (pItem->pBody != nullptr)
    std::memset(pItem->pBody, 0, kSimRequestBodySize);
  pItem->request.pInData = pItem->pBody;
  m_arPending.Add(pItem);
}

void CSimulationLink::RemoveAt(int n) {
  auto* pItem = GetAt(n);
  m_arPending.RemoveAt(n);
  delete[] pItem->pBody;
  delete pItem;
}

void CSimulationLink::RemoveAll() {
  while (GetCount() > 0) RemoveAt(GetCount() - 1);
}

int CSimulationLink::SendUnsent() {
  int nSent = 0;
  for (int i = 0; i < GetCount(); ++i) {
    SIM_PENDING_REQUEST* pItem = GetAt(i);
    if (pItem->bSent) continue;
    if (m_pSocket->SendPacket(pItem->hOwner, &pItem->request)) {
      pItem->bSent = TRUE;
      ++nSent;
    }
  }
  return nSent;
}

int CMainFrame::SimulationRequest(WPARAM wOwner, LPARAM lRequest) {
  if (m_LoginInfo.cMode == 'Y') return static_cast<int>(SendMessage(WM_TIV_REQUEST_DATA, wOwner, lRequest));
  auto* pRequest = reinterpret_cast<DATA_REQRECORD*>(lRequest);
  if (pRequest == nullptr) return 1;
  const HWND hOwner = reinterpret_cast<HWND>(wOwner);
  CCommClientSimulDataLoad* pSocket = m_SimLink.Socket();
  const BOOL bListed = pRequest->hdr.nTrCode == kTrSimOrder;
  if (!pSocket->IsConnectStatus() && !m_SimLink.m_bConnecting) {
    m_SimLink.m_bConnecting = TRUE;
    m_SimLink.RemoveAll();
    if (bListed) m_SimLink.Add(hOwner, pRequest);
    CString address;
    UINT nPort = 0;
    CCommClientSimulDataLoad::LoadServerSetting(address, nPort);
    pSocket->Connect(address, nPort, m_hWnd, WM_TIV_RCV_DATA, 0, WM_TIV_CONNECTION_STATE, WM_TIV_NETWORK_ERROR);
  } else if (m_SimLink.m_bConnecting && !pSocket->IsConnectStatus()) {
    if (bListed) m_SimLink.Add(hOwner, pRequest);
  } else {
    if (bListed) m_SimLink.Add(hOwner, pRequest);
    m_SimLink.SendUnsent();
  }
  return 1;
}

void CMainFrame::SimulationRelease(WPARAM wOwnerKey, LPARAM) {
  const HWND hOwner = reinterpret_cast<HWND>(wOwnerKey);
  for (int i = m_SimLink.GetCount() - 1; i >= 0; --i)
    if (m_SimLink.GetAt(i)->hOwner == hOwner) m_SimLink.RemoveAt(i);
  if (m_SimLink.GetCount() == 0) {
    m_SimLink.m_bConnecting = FALSE;
    m_SimLink.Socket()->CloseSocket();
  }
}

BOOL CMainFrame::HandleSimSocketState(WPARAM wParam, LPARAM lParam) {
  CCommClientSimulDataLoad* pSocket = m_SimLink.Socket();
  if (pSocket == nullptr || lParam != reinterpret_cast<LPARAM>(pSocket)) return FALSE;
  const int nStatus = static_cast<int>(wParam);
  if (nStatus == 1) {
    m_SimLink.m_bConnecting = FALSE;
    m_SimLink.SendUnsent();
  } else if (nStatus == 0) {
    FailSimulationRequests();
  } else if (nStatus == -1) {
    pSocket->AddNetworkAbnormalReqWaitData();
    AfxMessageBox("시뮬레이션 서버와 접속이 종료되었습니다.", MB_OK | MB_ICONERROR);
  }
  return TRUE;
}

void CMainFrame::FailSimulationRequests() {
  CString text;
  text.Format("%s => ErrorCode[%d]", "Simulation Server Connect Fail", 0);
  for (int i = m_SimLink.GetCount() - 1; i >= 0; --i) {
    const SIM_PENDING_REQUEST* pItem = m_SimLink.GetAt(i);
    BYTE reply[sizeof(DATA_RCVHEADER) + 30] = {};
    auto* pHead = reinterpret_cast<DATA_RCVHEADER*>(reply);
    pHead->nDeviceID = pItem->request.hdr.nDeviceID;
    std::memcpy(pHead->szReqTag, pItem->request.hdr.szReqTag, sizeof pHead->szReqTag);
    pHead->nResult = kSimFailResult;
    pHead->nTrCode = pItem->request.hdr.nTrCode;
    std::strncpy(pHead->szMessage, text, sizeof pHead->szMessage);
    if (::IsWindow(pItem->hOwner)) ::SendMessage(pItem->hOwner, WM_TIV_RCV_DATA, 30, reinterpret_cast<LPARAM>(reply));
  }
  m_SimLink.RemoveAll();
  m_SimLink.Socket()->CloseSocket();
  m_SimLink.m_bConnecting = FALSE;
}

void CMainFrame::NudgeSimulationSocket() {
  const DWORD dwNow = ::GetTickCount();
  if (dwNow - m_SimLink.m_dwLastNudge < kSimNudgeMs && dwNow >= m_SimLink.m_dwLastNudge) return;
  m_SimLink.m_dwLastNudge = dwNow;
  if (m_SimLink.Socket()->IsConnectStatus()) m_SimLink.Socket()->ForceRecvPacket();
}

// ---------------------------------------------------------------------------------------
// Exchange-API status replies and network errors

void CMainFrame::OnExchangeStatusReply(const BYTE* pReply, int nLength) {
  if (nLength < kStatusValue + 4) return;
  const auto* pHead = reinterpret_cast<const DATA_RCVHEADER*>(pReply);
  const BYTE* pBody = pReply + sizeof(DATA_RCVHEADER);
  const int nPopup = IntAt(pBody, kStatusPopupID);
  const int nStatus = IntAt(pBody, kStatusValue);
  const CString name = FixedText(pBody + kStatusName, 16);
  CONNECTION_ENTRY* pEntry = m_ConnList.FindKind(pHead->nDeviceID, TRUE);
  CString line;
  if (nStatus == kStatusLost) {
    if (pEntry != nullptr) HandleConnectionLost(pEntry, name);
    line.Format("Exchange connection %s lost", static_cast<LPCSTR>(name));
  } else if (nPopup > 0) {
    CString text;
    BOOL bLong = FALSE;
    if (nStatus == kStatusFreeNotice) {
      if (nLength > kStatusText) text = FixedText(pBody + kStatusText, nLength - kStatusText);
    } else {
      bLong = nStatus == kStatusReconnected;
      text.LoadString(bLong ? 60062 : 60061);
      text.Replace("%1", name);
    }
    ShowConnStatusNotice(nPopup, bLong, text);
  }
  (void)pEntry;
  if (!line.IsEmpty()) LogLine(line);
}

void CMainFrame::HandleSocketError(int nCode, LPARAM) {
  // The system's sockets report framing errors as lost connections as well; only noted.
  CString line;
  line.Format("Network I/O error %d", nCode);
  LogLine(line);
}

void CMainFrame::AcknowledgeNetworkError() {
  CloseModalDialogs();
  LogoutConnections();
}
