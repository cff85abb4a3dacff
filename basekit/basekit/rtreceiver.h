#pragma once
// Receiver threads of pushed records. A screen that receives real-time quotes or greeks
// owns one of these: the pusher (the main frame's drain, the greeks service) hands it
// each record through CIFAutoCommRcv, the thread copies it into its queue under a short
// lock, and a worker polling every 5 ms sends the owner window one notification for
// everything queued so far; the window then takes the whole queue in one call.
//
// Stop order (owners): StopThread, which first removes every registration the receiver
// made through SendRegistration (so no pusher keeps its pointer), then holds and drops
// the queue and lets the worker end. StopThread never waits for the worker; the worker
// frees the object when it ends. The worker notifies through the owner's window handle
// only (taken on the owner's thread), never through the CWnd object.
#include "basekit/window_messages.h"
#include "platform/afxwin.h"

#ifndef BASEKIT_API
#define BASEKIT_API PLATFORM_EXPORT
#endif

// Kinds of pushed records.
#define TIV_PUSH_GREEKS 40000      // GREEKS_DATA
#define TIV_PUSH_TICK 50000        // quote body
#define TIV_PUSH_HOKA 50001        // order-book body
#define TIV_PUSH_FIRST_TICK 50002  // first quote body after a registration
#define TIV_PUSH_EXTRA 50003

// The receiver interface the pushers hold.
class BASEKIT_API CIFAutoCommRcv {
 public:
  // Takes one pushed record: nLen counts the head's integers plus the body (not the
  // body pointer); pData points to the head. 1 when queued, 0 when refused.
  virtual int RcvAutoUpdateData(LONG nLen, BYTE* pData) = 0;
  virtual unsigned int GetScreenID() = 0;

 protected:
  ~CIFAutoCommRcv() = default;
};

// Head of a pushed real-time record, and the node shape of the current-price queue
// (a node owns its body: new BYTE[], NULL for an empty body). Pushers fill the fields up
// to pData; the receiver sets nBodyLen in its nodes.
struct RT_PUSH {
  int nDeviceID;  // connection that carried the record
  int nDeviceNo;
  int nReserved;  // 0
  int nKind;      // TIV_PUSH_TICK .. TIV_PUSH_EXTRA
  BYTE* pData;    // the body
  LONG nBodyLen;  // queue nodes: the bytes at pData
};

// Head of a pushed greeks-service record, and the node shape of the greeks queue.
struct GREEKS_PUSH {
  int nKind;      // TIV_PUSH_GREEKS, TIV_PUSH_TICK or TIV_PUSH_HOKA
  BYTE* pData;
  LONG nBodyLen;  // queue nodes: the bytes at pData
};

namespace basekit {
// The body of a queued node read as a T; NULL when the node holds fewer bytes than a T
// (a short body is never read past its end).
template <class T, class Node>
T* PushRecord(const Node* pNode) {
  if (pNode == NULL || pNode->pData == NULL || pNode->nBodyLen < static_cast<LONG>(sizeof(T))) return NULL;
  return reinterpret_cast<T*>(pNode->pData);
}
}  // namespace basekit

namespace basekit {
constexpr LONG kRtPushHeadLen = 16;      // the four integers of RT_PUSH
constexpr LONG kGreeksPushHeadLen = 4;   // the integer of GREEKS_PUSH
constexpr LONG kMaxPushBody = 1 << 20;   // larger bodies are refused
constexpr DWORD kRcvPollMs = 5;          // the worker's poll interval
constexpr DWORD kNotifyWaitMs = 1000;    // a notification not answered by then is given up
constexpr int kMaxRegistrars = 8;        // registrars one receiver remembers
}  // namespace basekit

class CCurPriceUpdateRcvThread;
class CGreeksUpdateRcvThread;

// Thread parameter records: allocated by the owner with new, owned by the thread object
// from SetThreadParams on.
struct UpdateRcvThreadParam {
  CCurPriceUpdateRcvThread* pThread;
  CWnd* pOwnerWnd;   // window notified
  UINT nNotifyMsg;   // message sent to it
  int bRunning;      // the worker loops while non-zero
};

struct GreeksUpdateRcvThreadParam {
  CGreeksUpdateRcvThread* pThread;
  CWnd* pOwnerWnd;
  int bRunning;
};

namespace basekit_detail {
template <class Thread, class Node, class Param>
struct RcvThreadOps;
}

// Receiver of real-time quotes (registered with WM_TIV_REGISTER_REALTIME). Takes RT_PUSH
// records; notifies with the parameter record's nNotifyMsg.
class BASEKIT_API CCurPriceUpdateRcvThread : public CWinThread, public CIFAutoCommRcv {
  DECLARE_DYNCREATE(CCurPriceUpdateRcvThread)
 public:
  CCurPriceUpdateRcvThread();
  ~CCurPriceUpdateRcvThread() override;

  virtual int ThreadRun(UpdateRcvThreadParam* pParam);
  virtual void CalcRcvData();
  virtual void CleanUp();
  virtual void NotifyRcvData();

  // The worker function to give SetThreadProc: runs ThreadRun of the record's thread.
  static UINT ThreadFunc(LPVOID pParam);

  void SetThreadProc(AFX_THREADPROC pfnThreadProc);
  // Takes ownership of the record (a previous one is freed), sets its pThread and
  // bRunning, makes it the thread parameter and takes the owner's window handle.
  void SetThreadParams(UpdateRcvThreadParam* pParam);
  // 0 holds notifications, non-zero allows them; records are queued either way.
  void SetSuspendMode(int nMode);
  // Clears bRunning: the worker ends within one poll and frees the object.
  void DestroyThread();
  void SetScreenID(LONG nScreenID);
  unsigned int GetScreenID() override;

  int RcvAutoUpdateData(LONG nLen, BYTE* pData) override;

  // Appends every queued node (RT_PUSH*), oldest first, to pArray and empties the queue;
  // the caller owns them then (DeleteRcvBuffer frees them).
  void GetAutoUpdateRcvBuffer(CPtrArray* pArray);
  // Appends the queued nodes without emptying the queue (which keeps them); non-zero
  // when at least one was appended.
  int GetReadBuffer(CPtrArray* pArray);
  // Frees every queued node; no lock of its own (CleanUp takes it).
  void CleanReadBuffer();

  // Sends nMsg to hRegistrar with this receiver as wParam and pRequest as lParam, and
  // remembers the registrar for StopThread. The registrar's answer; 0 when hRegistrar
  // is not a window or kMaxRegistrars others are remembered already.
  LRESULT SendRegistration(HWND hRegistrar, UINT nMsg, void* pRequest);
  // Sends every remembered registrar its message with lParam NULL (remove every
  // registration of this receiver) and forgets them.
  void UnregisterAll();
  // The stop order: UnregisterAll, SetSuspendMode(0), CleanUp, DestroyThread. Returns at
  // once; the caller forgets the pointer. With phEnded, receives a handle (the caller
  // closes it) that is signalled once the worker has ended and freed the object; wait for
  // it only where sent messages are served (MsgWaitForMultipleObjects) or on another
  // thread. A thread never created is freed at once.
  void StopThread(HANDLE* phEnded = NULL);

  // Frees nodes taken with GetAutoUpdateRcvBuffer and empties the array.
  static void DeleteRcvBuffer(CPtrArray* pArray);

 protected:
  DECLARE_MESSAGE_MAP()

  BOOL IsRunning();
  void TakeOwnerHandle();

  UINT m_nScreenID = 0;
  HANDLE m_hWakeEvent = NULL;
  CRITICAL_SECTION m_csQueue;
  int m_bDeliver = 0;
  CPtrArray m_arQueue;
  // Beyond the queue: the owner's window handle, the stop flag, the registrars.
  HWND m_hOwnerWnd = NULL;
  int m_bStopped = 0;
  HWND m_hRegistrar[basekit::kMaxRegistrars] = {};
  UINT m_nRegistrarMsg[basekit::kMaxRegistrars] = {};
  int m_nRegistrars = 0;

  template <class, class, class>
  friend struct basekit_detail::RcvThreadOps;
};

// Receiver of greeks-service pushes (registered with WM_TIV_REQUEST_GREEKS). Takes
// GREEKS_PUSH records; notifies with WM_TIV_GREEKS_UPDATE_NOTIFY.
class BASEKIT_API CGreeksUpdateRcvThread : public CWinThread, public CIFAutoCommRcv {
  DECLARE_DYNCREATE(CGreeksUpdateRcvThread)
 public:
  CGreeksUpdateRcvThread();
  ~CGreeksUpdateRcvThread() override;

  virtual int ThreadRun(GreeksUpdateRcvThreadParam* pParam);
  virtual void CalcRcvData();
  virtual void CleanUp();
  virtual void NotifyRcvData();

  static UINT ThreadFunc(LPVOID pParam);

  void SetThreadProc(AFX_THREADPROC pfnThreadProc);
  void SetThreadParams(GreeksUpdateRcvThreadParam* pParam);
  void SetSuspendMode(int nMode);
  void DestroyThread();
  void SetScreenID(LONG nScreenID);
  unsigned int GetScreenID() override;

  int RcvAutoUpdateData(LONG nLen, BYTE* pData) override;

  // As CCurPriceUpdateRcvThread, with GREEKS_PUSH nodes.
  void GetAutoUpdateRcvBuffer(CPtrArray* pArray);
  int GetReadBuffer(CPtrArray* pArray);
  void CleanReadBuffer();

  LRESULT SendRegistration(HWND hRegistrar, UINT nMsg, void* pRequest);
  void UnregisterAll();
  void StopThread(HANDLE* phEnded = NULL);

  static void DeleteRcvBuffer(CPtrArray* pArray);

 protected:
  DECLARE_MESSAGE_MAP()

  BOOL IsRunning();
  void TakeOwnerHandle();

  UINT m_nScreenID = 0;
  HANDLE m_hWakeEvent = NULL;
  CRITICAL_SECTION m_csQueue;
  int m_bDeliver = 0;
  CPtrArray m_arQueue;
  HWND m_hOwnerWnd = NULL;
  int m_bStopped = 0;
  HWND m_hRegistrar[basekit::kMaxRegistrars] = {};
  UINT m_nRegistrarMsg[basekit::kMaxRegistrars] = {};
  int m_nRegistrars = 0;

  template <class, class, class>
  friend struct basekit_detail::RcvThreadOps;
};
