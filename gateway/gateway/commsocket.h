#pragma once
// CCommClientSocket: the TCP client socket of the own-server links. It owns the wire: a
// length-prefixed frame (52-byte header, body compressed from 5,120 bytes on, length
// trailer) and the 16-byte poll. It reassembles frames from the stream, expands compressed
// bodies and hands each frame to RcvNotify. It lives on the thread that created it.
//
// A frame whose length (or announced expanded length) is out of bounds, or whose trailer
// differs from its length, is a framing error: it is reported with the I/O-error message
// (once until Initialize) and the connection is closed and reported lost, since the
// stream can no longer be trusted to be in step. A send that cannot go out for
// GetSendWaitLimit() milliseconds (the peer stopped reading) loses the connection too.
#include "gateway/commdef.h"
#include "platform/afxsock.h"

class CReqWaitMan;

class GATEWAY_API CCommClientSocket : public CAsyncSocket {
  DECLARE_DYNAMIC(CCommClientSocket)
 public:
  CCommClientSocket();
  CCommClientSocket(HWND hNotifyWnd, UINT nDataMsg, UINT nSpareMsg, UINT nStatusMsg, UINT nIOErrorMsg);
  ~CCommClientSocket() override;

  // Stores the window and message numbers, then Connecting. Returns its result.
  int Connect(LPCSTR lpszAddress, UINT nPort, HWND hNotifyWnd, UINT nDataMsg, UINT nSpareMsg, UINT nStatusMsg,
              UINT nIOErrorMsg);
  // CloseSocket, Initialize, reconnecting flag on, Connect.
  int ReConnect(LPCSTR lpszAddress, UINT nPort, HWND hNotifyWnd, UINT nDataMsg, UINT nSpareMsg, UINT nStatusMsg,
                UINT nIOErrorMsg);

  // Own virtual operations, in slot order.
  virtual int SendPacket(NetWorkInOutHeader* pHeader, const BYTE* pBody, int nLen);
  virtual int GetLocalIPnPort(CString& strIP, UINT& nPort);   // "%03d.%03d.%03d.%03d"
  virtual int GetRemoteIPnPort(CString& strIP, UINT& nPort);  // dotted
  virtual void OnConnected() = 0;
  virtual int RcvNotify(NetWorkInOutHeader* pHeader, BYTE* pBody, int nLen) = 0;
  // 1: the socket sends the status itself (base); 0: the owner reports it.
  virtual int IsSessionStatusSend(int nStatus);
  virtual void OnOneSecondMessage();
  virtual int SendSessionStausNotify(int nStatus, int nCode);
  virtual void SelfAutoReConnect();
  virtual int Connecting(LPCSTR lpszAddress, UINT nPort);
  virtual HWND GetTargetIOSizeErrNotifyWnd();

  void OnReceive(int nErrorCode) override;
  void OnConnect(int nErrorCode) override;
  void OnClose(int nErrorCode) override;

  // One frame out: 1 sent, 0 not sent.
  int PutData(NetWorkInOutHeader* pHeader, const BYTE* pBody, int nLen);
  int SendPollPacket();
  // nSeconds since the previous tick; 1 when a poll is due.
  int CheckPollTimer(int nSeconds);
  // Reads what is available and runs OnOneSecondMessage; 0 when not connected.
  int ForceRecvPacket();
  // Shut down, reset when connected, close, Initialize. Returns 1.
  int CloseSocket();
  // Close without anything else.
  int CloseSocketEx();
  void Initialize();
  void InitFlags(HWND hNotifyWnd, UINT nDataMsg, UINT nSpareMsg, UINT nStatusMsg, UINT nIOErrorMsg);

  void SetNetworkInfo(void* pInfo) { m_pNetworkInfo = pInfo; }
  void* GetNetworkInfo() const { return m_pNetworkInfo; }
  UINT GetNotifyID() const { return m_nDataMsg; }
  SOCKET GetSocketHandle() const { return m_hSocket; }
  int GetSocketLastError() const { return m_nLastSocketError; }
  int IsConnectStatus() const { return m_hSocket != INVALID_SOCKET && m_nConnected == 1; }
  HWND GetNotifyWnd() const { return m_hNotifyWnd; }
  int GetLastIOSizeError() const { return m_nLastIOSizeError; }
  int GetLastPollNumber() const { return m_nLastPollNo; }
  int GetPollsSent() const { return m_nPollsSent; }
  int IsReconnecting() const { return m_nReconnecting; }
  CReqWaitMan* GetReqWaitMan() const { return m_pReqWaitMan; }
  // Status posts given up (the window is gone or its queue stayed full).
  LONG GetDroppedNoticeCount() const {
    return ::InterlockedCompareExchange(const_cast<LONG volatile*>(&m_nDroppedNotices), 0, 0);  // the connection thread counts them
  }
  static CString GetLocalIP();

  // How long a frame may wait for a peer that does not read (default 30,000 ms).
  void SetSendWaitLimit(DWORD dwMilliseconds) { m_dwSendWaitLimit = dwMilliseconds; }
  DWORD GetSendWaitLimit() const { return m_dwSendWaitLimit; }

  // Byte order. Swap* convert in place from host to network order; Conv* read a big-endian
  // value (ConvInt64 the high half first).
  static int SwapLong(LONG* pValue);
  static int SwapWord(short* pValue);
  static int SwapInt64(LONGLONG* pValue);
  static LONG ConvLong(const void* p);
  static short ConvWord(const void* p);
  static LONGLONG ConvInt64(const void* p);

  int MessageOutString(LPCSTR lpszText);
  int CheckMessageOutFile();

 protected:
  void RecvPacket();
  void RcvDataManage(BYTE* pData, int nLen);
  void OnConnectProcessing(int nErrorCode);
  void NetworkClose(int nErrorCode);
  // Reports a frame-size error (once until Initialize). Returns 1.
  int SendIOSizeErrorNotify(int nCode);
  // A framing error: report it, then close the connection as lost.
  void FramingError(int nCode, LPCSTR lpszWhat);
  // Ends a connection that cannot go on: reported lost, then reset and closed.
  void AbortConnection(int nErrorCode);
  // Sends all bytes, waiting while the send would block; 1 sent, 0 failed (the connection
  // is reported lost after a reset or after the wait limit).
  int SendAll(const BYTE* pData, int nLen, LPCSTR lpszWhat);
  void SetLinger0();
  // The owner's lock around state other threads read (none in the base).
  virtual void LockState() {}
  virtual void UnlockState() {}
  // Posts a status or notice; retries every 10 ms, at most 50 times, then drops it.
  BOOL PostNotify(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

  HWND m_hNotifyWnd = nullptr;
  UINT m_nDataMsg = 0;
  UINT m_nSpareMsg = 0;
  UINT m_nStatusMsg = 0;
  UINT m_nIOErrorMsg = 0;
  int m_nConnected = 0;
  int m_nLastSocketError = 0;
  int m_nPollTick = 0;
  int m_nLastPollNo = 0;
  int m_nPollsSent = 0;
  void* m_pNetworkInfo = nullptr;
  CReqWaitMan* m_pReqWaitMan = nullptr;
  int m_nReconnecting = 0;
  BYTE* m_pCache = nullptr;
  int m_nCachePos = 0;
  int m_nCacheFill = 0;
  BYTE* m_pFrame = nullptr;
  BYTE m_lengthBytes[4] = {};
  int m_nLengthRead = 0;
  int m_nFrameLen = 0;
  int m_nFrameRead = 0;
  int m_nLastIOSizeError = 0;
  int m_nIOErrorSent = 0;
  CString m_strLogPath;
  DWORD m_dwSendWaitLimit = 30000;
  BOOL m_bInReceive = FALSE;
  volatile LONG m_nDroppedNotices = 0;
};
