#pragma once
// CCommThread: the base of every server connection. One thread per connection with a
// hidden one-second window, a send queue and a waiting list filled from other threads, and
// three receive stores filled by the connection and drained by the main frame, all under
// one critical section; a network log switched on by ".\LogingMessage.ini".
#include "gateway/commdef.h"
#include "platform/afxsock.h"

class CCommThread;

// The receive stores: one pointer array of records each, owned until moved out.
class GATEWAY_API CCommDataDataMan : public CObject {
 public:
  ~CCommDataDataMan() override;
  // Copies head, application header and body into a new record. 0 when the head or the
  // application header is missing, the body is missing for a non-zero length, or memory ran out.
  int Add(const COMM_RCVHEADER* pHead, const SVR_APPHEADER* pAppHead, const BYTE* pBody);
  // Appends every record to rArray (in order) and empties the store; the caller owns them.
  void MoveAll(CPtrArray& rArray);
  void RemoveAll();
  INT_PTR GetCount() const { return m_arData.GetSize(); }

 protected:
  CPtrArray m_arData;
};

class GATEWAY_API CCommAutoDataMan : public CObject {
 public:
  ~CCommAutoDataMan() override;
  // 0 when the head or body is missing or the body length is not positive.
  int Add(const COMM_RCVHEADER* pHead, const BYTE* pBody);
  void MoveAll(CPtrArray& rArray);
  void RemoveAll();
  INT_PTR GetCount() const { return m_arData.GetSize(); }

 protected:
  CPtrArray m_arData;
};

class GATEWAY_API CCommTradeDataMan : public CObject {
 public:
  ~CCommTradeDataMan() override;
  // 0 when a part is missing or the body length is not positive.
  int Add(const COMM_RCVHEADER* pHead, const BYTE* pTradeHead, const BYTE* pBody);
  void MoveAll(CPtrArray& rArray);
  void RemoveAll();
  INT_PTR GetCount() const { return m_arData.GetSize(); }

 protected:
  CPtrArray m_arData;
};

// The hidden window that turns a one-second timer into WM_TIV_COMM_ONE_SECOND for its thread.
class GATEWAY_API COneSecTimeWnd : public CWnd {
 public:
  explicit COneSecTimeWnd(CCommThread* pThread);
  ~COneSecTimeWnd() override;

  BOOL CreateTimeWnd();
  // Stops a running timer, else starts timer 1000 (1,000 ms).
  void SuspendTimer();
  void StartTimer();
  void StopTimer();
  BOOL IsTimerRunning() const { return m_nTimerID != 0; }

 protected:
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 protected:
  CCommThread* m_pThread;
  UINT_PTR m_nTimerID = 0;
};

class GATEWAY_API CCommThread : public CWinThread {
  DECLARE_DYNAMIC(CCommThread)
 public:
  CCommThread(long nDeviceID, long nDeviceNo);
  ~CCommThread() override;

  // Set-up by the creator, in this order, before CreateThread.
  void SetNetworkInfo(void* pNetworkInfo, CWinThread** ppThreadSlot);
  void InitializeCriticalSec();
  void DeleteCriticalSec();
  // Stores the server and the notify window with its two message numbers; returns 1. The
  // thread connects when it starts.
  int Connect(LPCSTR lpszAddress, UINT nPort, HWND hNotifyWnd, UINT nStatusMsg, UINT nIOErrorMsg);

  // Own virtual operations, in slot order.
  virtual int AddAutoRcvData(const COMM_RCVHEADER* pHead, const BYTE* pBody);
  virtual int AddTradeRcvData(const COMM_RCVHEADER* pHead, const BYTE* pTradeHead, const BYTE* pBody);
  virtual int AddDataRcvData(const COMM_RCVHEADER* pHead, const SVR_APPHEADER* pAppHead, const BYTE* pBody);
  virtual void Exit();
  virtual int Running();
  virtual int IsConnectStatus();
  virtual SOCKET GetSocketHandle();
  virtual long GetDeviceID();
  virtual long GetDeviceNo();
  virtual int OnNotifySendPacketData();
  // Queues a kind-0 block {window, head, length, body}. Returns the AddSendPacket result.
  virtual int SendDataPacket(HWND hReqWnd, const DATA_REQHEADER* pHead, const BYTE* pBody, int nBodyLen, int nPark);
  // Queues a kind-2 block {length, block}.
  virtual int SendAutoUpdatePacket(const BYTE* pBlock, int nLen, int nPark);
  // Queues a kind-1 block {127-byte head, body}; with nPark a waiting entry with the same
  // head is replaced by the new one (which goes to the end).
  virtual int SendTradePacket(const REQ_TRADE* pFrame, int nPark);
  virtual int ReConnect();
  virtual CString GetMessageLogFileName();

  BOOL InitInstance() override;
  int Run() override;
  BOOL OnIdle(LONG lCount) override;
  int ExitInstance() override;

  // Queues an entry (the waiting list when nPark, else the send queue) and wakes the
  // thread. 1, or 0 when it could not be queued (the caller still owns pData then).
  int AddSendPacket(int nKind, BYTE* pData, int nPark);
  void NotifyAddSendPacketMessage();

  // Move every record of a store to the end of rArray; TRUE when rArray is not empty then.
  BOOL GetDataSvrData(CPtrArray& rArray);
  BOOL GetTradeDataSvrData(CPtrArray& rArray);
  BOOL GetAutoUpdateSvrData(CPtrArray& rArray);

  // Ends the thread (WM_QUIT); returns 1 at once. From then on the send loop drops what
  // is still queued, so that the quit is not held up behind it.
  int CloseSocket();
  BOOL IsClosing() const {
    return ::InterlockedCompareExchange(const_cast<volatile LONG*>(&m_nClosing), 0, 0) != 0;
  }
  void* GetNetworkInfo() const { return m_pNetworkInfo; }
  void SuspendTimer();
  BOOL IsTimerRunning() const;

  // On the connection thread: takes every send-queue entry (the caller owns them).
  int GetSendPacket(CPtrArray& rArray);
  // The waiting list itself; the caller holds the lock.
  CPtrArray* GetWaitSendPacketArray() { return &m_arWaitSend; }

  // Network log (".\SysFiles\user\<GetMessageLogFileName>" when [Flag] Network is 1).
  int MessageOutString(LPCSTR lpszText);
  int CheckMessageOutFile();

  void Lock();
  void Unlock();

  // Posts a message, retrying every 10 ms while the post fails, at most kMaxPostRetries
  // times; a message that still cannot be posted is dropped with a log line.
  BOOL PostWithRetry(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
  BOOL PostThreadWithRetry(UINT nMsg, WPARAM wParam, LPARAM lParam);
  LONG GetDroppedPostCount() const {
    return ::InterlockedCompareExchange(const_cast<volatile LONG*>(&m_nDroppedPosts), 0, 0);
  }

  // The current time in seconds (the layer's clock).
  static int GetCurrentSeconds();

 protected:
  afx_msg void OnAddSendData(WPARAM wParam, LPARAM lParam);
  afx_msg void OnThreadFinished(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 protected:
  void FreeQueues();
  void FreeStores();

  CString m_strAddress;
  UINT m_nPort = 0;
  HWND m_hNotifyWnd = nullptr;
  UINT m_nStatusMsg = 0;
  UINT m_nIOErrorMsg = 0;
  long m_nDeviceID;
  long m_nDeviceNo;
  void* m_pNetworkInfo = nullptr;
  CWinThread** m_ppThreadSlot = nullptr;
  CPtrArray m_arSendPacket;
  CPtrArray m_arWaitSend;
  CRITICAL_SECTION m_csLock;
  BOOL m_bLockReady = FALSE;
  COneSecTimeWnd* m_pOneSecWnd = nullptr;
  int m_nLastTickTime = 0;
  CCommDataDataMan* m_pDataMan = nullptr;
  CCommAutoDataMan* m_pAutoMan = nullptr;
  CCommTradeDataMan* m_pTradeMan = nullptr;
  CString m_strLogPath;
  volatile LONG m_nDroppedPosts = 0;
  volatile LONG m_nClosing = 0;
  BOOL m_bCleanedUp = FALSE;

  friend class COneSecTimeWnd;
};

// Winsock start and stop for the terminal's application object.
GATEWAY_API int _SocketInit(int* pReserved);
GATEWAY_API int _SocketClose(int* pReserved);
