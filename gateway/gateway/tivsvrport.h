#pragma once
// The own data server: its port (the 100-byte application header, the connection-init
// exchange, replies into the thread's data store), the wait table that keeps one request
// of certain TR codes in flight at a time, and the connection thread.
#include "gateway/commsocket.h"
#include "gateway/commthread.h"

// One request of the wait table.
struct REQWAIT_ENTRY {
  HWND hReqWnd;
  int nSendTime;  // seconds; 0 = not sent yet
  DATA_REQHEADER head;
  int nBodyLen;
  BYTE* pBody;  // owned; null when the length is 0
};

class GATEWAY_API CReqWaitMan : public CObject {
 public:
  CReqWaitMan();
  ~CReqWaitMan() override;

  // TR codes that take part: 1001, 1271, 1130, 1123.
  static BOOL IsWaitTrCode(int nTrCode);
  // 0: send now (untracked, a continuation, or the only entry, which is in flight);
  // 1: held back behind the request in flight.
  int AddWaitRequest(HWND hReqWnd, const DATA_REQHEADER* pHead, const BYTE* pBody, int nLen);
  // Index of the entry the reply finishes, or -1 (not a wait TR, no match, or more
  // answers follow: the entry's time is refreshed then).
  int FindAnsweredRequest(const COMM_RCVHEADER* pHead, const SVR_APPHEADER* pAppHead);
  // When the first entry was sent 20 s or more ago: removes it and returns the new first
  // entry (or null). The removed entry goes to *ppDropped (the caller frees it with
  // FreeEntry) or is freed when ppDropped is null.
  REQWAIT_ENTRY* PopTimedOutRequest(REQWAIT_ENTRY** ppDropped = nullptr);
  // Removes entry nIndex; returns the new first entry (or null).
  REQWAIT_ENTRY* RemoveRequest(int nIndex);
  REQWAIT_ENTRY* GetFirst() const;
  REQWAIT_ENTRY* GetAt(int nIndex) const;
  int GetCount() const { return static_cast<int>(m_arWait.GetSize()); }
  void RemoveAll();
  static void FreeEntry(REQWAIT_ENTRY* pEntry);

  static constexpr int kTimeoutSeconds = 20;
  // The key of a TR 1001 request: the first 8 tag characters read as a hexadecimal number.
  static long long TagNumber(const char* pTag);

 protected:
  CPtrArray m_arWait;
};

class CCommRcvDataManTivSvrThread;

class GATEWAY_API CCommClientTivSvrPort : public CCommClientSocket {
  DECLARE_DYNAMIC(CCommClientTivSvrPort)
 public:
  explicit CCommClientTivSvrPort(CCommThread* pThread);
  ~CCommClientTivSvrPort() override;

  using CAsyncSocket::GetLastError;
  using CCommClientSocket::SendPacket;

  // A request: into the wait table (nWait 1) or out as one frame. 0 when nCheck is 1 and
  // the head is missing, the body does not fit the request buffer, or the frame did not go.
  int SendRequest(HWND hReqWnd, const DATA_REQHEADER* pHead, const BYTE* pBody, int nLen, int nCheck, int nWait);
  int SendConnectInit();
  int CreateReqDefMemory();
  void SetLastError(int nStatus, int nCode, LPCSTR lpszText);
  // Returns the last error code and text and clears both.
  int GetLastError(CString& strText);

  void OnConnected() override;
  int RcvNotify(NetWorkInOutHeader* pHeader, BYTE* pBody, int nLen) override;
  int IsSessionStatusSend(int nStatus) override;
  void OnOneSecondMessage() override;
  int SendSessionStausNotify(int nStatus, int nCode) override;
  void SelfAutoReConnect() override;
  virtual int RcvDataNotify(COMM_RCVHEADER* pHead, BYTE* pBody);

  void RecvConnectInitNotify();
  CCommThread* GetThread() const { return m_pThread; }

  // The windows replies may go to: each window a request was sent for. A reply echoing
  // any other requester is dropped.
  void AddRequester(HWND hWnd);
  void RemoveRequester(HWND hWnd);
  BOOL IsRequester(int nRequester);
  LONG GetDroppedReplyCount() const { return m_nDroppedReplies; }
  // The error record of a request that could not be put on the wire, so that its window
  // learns that no answer will come.
  void StoreNotSentRecord(HWND hReqWnd, const DATA_REQHEADER* pHead);

 protected:
  void LockState() override;
  void UnlockState() override;
  // The error record of a request given up in the wait table.
  void StoreTimeoutRecord(const REQWAIT_ENTRY* pEntry);
  void StoreErrorRecord(HWND hReqWnd, const DATA_REQHEADER* pHead, int nResult, const char* pszText);

  CCommThread* m_pThread;
  BYTE* m_pReqBuff = nullptr;
  int m_nLastErrCode = 0;
  CString m_strLastErrText;
  CDWordArray m_arRequesters;  // 32-bit handle values
  LONG m_nDroppedReplies = 0;
};

// Parameters of the data-server thread, owned by the thread after SetThreadParams.
struct RcvDataBuffManParam {
  CCommRcvDataManTivSvrThread* pThread;
  int nConnectAtStart;  // 1 = connect when the thread starts
};

class GATEWAY_API CCommRcvDataManTivSvrThread : public CCommThread {
  DECLARE_DYNAMIC(CCommRcvDataManTivSvrThread)
 public:
  CCommRcvDataManTivSvrThread(long nDeviceID, long nDeviceNo);
  ~CCommRcvDataManTivSvrThread() override;

  void SetThreadParams(RcvDataBuffManParam* pParam);

  void Exit() override;
  int Running() override;
  int IsConnectStatus() override;
  SOCKET GetSocketHandle() override;
  int OnNotifySendPacketData() override;
  int SendDataPacket(HWND hReqWnd, const DATA_REQHEADER* pHead, const BYTE* pBody, int nBodyLen,
                     int nPark) override;
  // From another thread the reconnection is handed to the connection thread (result 1
  // when handed over); the outcome comes as status 3 or 0.
  int ReConnect() override;
  virtual int GetSocketLastError();
  virtual int GetLocalIPnPort(CString& strIP, UINT& nPort);
  int GetLastError(CString& strText);

  CCommClientTivSvrPort* GetPort() const { return m_pPort; }

 protected:
  afx_msg void OnOneSecTimer(WPARAM wParam, LPARAM lParam);
  afx_msg void OnCloseSocket(WPARAM wParam, LPARAM lParam);
  afx_msg void OnReConnectRequest(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 protected:
  int DoReConnect();

  CCommClientTivSvrPort* m_pPort = nullptr;
  RcvDataBuffManParam* m_pParam = nullptr;
};
