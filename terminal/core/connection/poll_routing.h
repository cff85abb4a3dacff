#pragma once
// Gateway poll and routing of the main frame: the records it hands to windows, the
// helpers that build them from the gateway's queued elements, and the state of the
// simulation-server port.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gateway/commdef.h"
#include "gateway/orderrecords.h"
#include "platform/afxwin.h"
#include "terminal.h"

class CCommClientSimulDataLoad;
class CCommThread;

// Timers and figures of the poll.
inline constexpr UINT_PTR kPollTimerID = 10000;
inline constexpr UINT kPollPeriodMs = 10;
inline constexpr int kLocalErrorResult = 1000100;   // request to a connection that is down
inline constexpr int kSimFailResult = 999;          // simulation server unreachable
inline constexpr DWORD kSimNudgeMs = 5000;
inline constexpr int kSendBufferSize = gateway::kRequestBufferSize + 1024;
inline constexpr int kReplySpare = 20;              // spare bytes behind a delivered body

// RCV_TRADE, the trade result WM_TIV_RCV_TRADE hands to the trade manager: gateway/orderrecords.h.

namespace termpoll {

// The decimal value of exactly nChars characters (atoi on a bounded copy).
TERMINAL_API int BoundedAtoi(const BYTE* p, int nChars);

// Fills the trade record from a queued trade result; the body stays the element's.
TERMINAL_API void BuildTradeRecord(const TRADE_RCVITEM* pItem, long nDeviceID, long nDeviceNo, RCV_TRADE* pOut);

// The reply head of an element built field by field, with the body copied unchanged
// behind it (replies of user screens). pOut holds 117 + body length bytes.
TERMINAL_API void BuildRawReply(const DATA_RCVITEM* pItem, long nDeviceID, long nDeviceNo, BYTE* pOut);

// TRUE when the requester tag marks a user-screen request ("SCRIPT").
TERMINAL_API BOOL IsScriptTag(const char* pszTag);

// The parts of the text of WM_TIV_SEND_TRADE_TEXT: "n|message". FALSE when there is no
// text; n not above 0 is returned as it is.
TERMINAL_API BOOL SplitTradeText(LPCSTR lpszText, int* pnCount, CString& strMessage);

// Queues on the connection thread a trade answer made by the main frame itself: the result
// head built from the request's 127-byte head (its broker and user fields), nResult, and the
// text as the body. The thread's answer.
TERMINAL_API int AddLocalTradeAnswer(CCommThread* pThread, const void* pHead, int nResult, const CString& strText);

// The main frame's own tag convention of trade requests: the window named by tag bytes
// 1 to 8 (hexadecimal), 0 when none.
TERMINAL_API UINT TagWindowValue(const char* pszTag);

}  // namespace termpoll

// One request waiting for the simulation server.
struct SIM_PENDING_REQUEST {
  HWND hOwner;
  DATA_REQRECORD request;   // the head, then the pointer to the copied body
  BYTE* pBody;              // owned copy
  int nBodyLen;
  BOOL bSent;
};

// The simulation-server port of the main frame and its waiting requests.
class TERMINAL_API CSimulationLink {
 public:
  CSimulationLink();
  ~CSimulationLink();
  CSimulationLink(const CSimulationLink&) = delete;
  CSimulationLink& operator=(const CSimulationLink&) = delete;

  CCommClientSimulDataLoad* Socket() const { return m_pSocket; }
  // Copies the request (head and the 166-byte body behind the head's pointer) into the list.
  void Add(HWND hOwner, const DATA_REQRECORD* pRequest);
  int GetCount() const { return static_cast<int>(m_arPending.GetSize()); }
  SIM_PENDING_REQUEST* GetAt(int n) const { return static_cast<SIM_PENDING_REQUEST*>(m_arPending[n]); }
  void RemoveAt(int n);
  void RemoveAll();
  // Sends every request not yet sent; the number sent.
  int SendUnsent();

  BOOL m_bConnecting = FALSE;
  DWORD m_dwLastNudge = 0;

 private:
  CCommClientSimulDataLoad* m_pSocket;
  CPtrArray m_arPending;
};

inline constexpr int kSimRequestBodySize = 166;
inline constexpr int kTrSimOrder = 1001;
