#pragma once
// The main frame's connections: one CONNECTION_ENTRY per server connection (the
// exchange-API connection first, the own data server second), each with its
// communication thread, its real-time registration table and its tray icon.
#include "terminal.h"
#include "toolkitex/xttrayicon.h"

class CCommThread;
class CAutoUpdateCodeMemInfoMan;

// Connection states (CONNECTION_ENTRY::nState).
enum : int {
  CONN_IDLE = 0,
  CONN_LOST = 1,
  CONN_LOGGING_OUT = 2,
  CONN_STARTING = 4,
  CONN_FAILED = 5,
  CONN_CONNECTED = 6,
  CONN_CLOSED = 8,
  CONN_PASSWORD_EXPIRED = 13,
};

// Connection kinds (CONNECTION_ENTRY::nKind, also the device id of the thread).
enum : int {
  CONN_KIND_TIVSVR = 1,  // own data server, device number 0
  CONN_KIND_CTPAPI = 2,  // exchange API, device number 1
};

// Frame timers of the connections.
inline constexpr UINT_PTR kTivSvrTimeoutTimer = 12345;   // own-server connect time-out
inline constexpr UINT_PTR kCtpApiTimeoutTimer = 12346;   // exchange-API connect time-out
inline constexpr UINT_PTR kGatewayPollTimer = 10000;     // the 10 ms poll of the threads
inline constexpr UINT kGatewayPollMs = 10;
inline constexpr UINT kConnectTimeoutMs = 60000;          // base time-out of a connection
inline constexpr UINT kCtpLoginTimeoutStepMs = 5000;      // added per exchange-API log-in

// Posted by the set-up to the frame when it ends without a connection (wParam
// kSetupEndNoConnection) or the log-in level refuses the user (kSetupEndRefusedId).
extern TERMINAL_API UINT g_nTivConnectSetupEndMsg;
// TIV_MSGNAME_DATA_LINK_RESTORED, registered.
extern TERMINAL_API UINT g_nTivDataLinkRestoredMsg;
inline constexpr WPARAM kSetupEndNoConnection = 1;
inline constexpr WPARAM kSetupEndRefusedId = 2;
inline constexpr WPARAM kSetupEndCloseWait = 3;  // a hand-over taken while the frame was made

// Tray icon ids.
inline constexpr UINT kTrayIconDisconnected = 5000;
inline constexpr UINT kTrayIconConnected = 5001;
inline constexpr UINT kTrayIconSignal = 5003;
inline constexpr UINT_PTR kTrayStopAnimTimer = 5476;

// The notification-area icon of one connection.
class TERMINAL_API CTivTrayIcon : public CXTTrayIcon {
  DECLARE_DYNAMIC(CTivTrayIcon)
 public:
  CTivTrayIcon();
  ~CTivTrayIcon() override;

  // Creates the entry (no menu); shown when dwStyle has WS_VISIBLE, else hidden.
  BOOL CreateTrayIcon(LPCSTR lpszToolTip, CWnd* pParent, UINT nIconID, DWORD dwStyle);
  // State 0, then show or hide the entry.
  BOOL ShowIcon();
  BOOL HideIcon();
  // Stop the animation (but for state 3), tool tip "title(name)"; state 1 the
  // disconnected icon, state 2 the connected icon and " 正常连接中." in the tip.
  void SetTrayIconState(int nState);
  void StartAnimation(UINT uElapse = 500) override;  // also restarts the 10 s stop timer
  void StopAnimation() override;

  CString m_strName;            // the connection's display name
  int m_nState = 0;             // 0 none, 1 disconnected, 2 connected, 3 showing a signal
  UINT_PTR m_nStopTimer = 0;    // running stop-animation timer, 0 = none
  UINT m_nConnectedIcon = 0;
  UINT m_nDisconnectedIcon = 0;

 protected:
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
};

// One server connection. The lParam of the gateway's state message (2051) and error
// message (2104) is the address of the entry (CCommThread::SetNetworkInfo).
struct TERMINAL_API CONNECTION_ENTRY {
  CONNECTION_ENTRY();   // kind 1, device 0, idle, enabled, new tray icon and table
  ~CONNECTION_ENTRY();  // deletes the tray icon and the registration table (not the thread)
  CONNECTION_ENTRY(const CONNECTION_ENTRY&) = delete;
  CONNECTION_ENTRY& operator=(const CONNECTION_ENTRY&) = delete;

  int nKind = CONN_KIND_TIVSVR;
  int nDeviceNo = 0;
  int nState = CONN_IDLE;
  int bEnabled = 1;          // 1 = to be started
  int nTimerID = 0;          // id of its time-out timer (12345/12346); 0 = none
  int bLoginDone = 0;        // 1 once the log-in on this connection is complete
  int bThreadStarted = 0;    // CreateThread ran for the thread
  int bAbandoned = 0;        // its thread did not end when the list was emptied
  // The communication thread (a CCommThread); the gateway clears this field itself when
  // the thread ends, from its own thread: read it with GetThread().
  CWinThread* pThread = nullptr;
  CTivTrayIcon* pTrayIcon = nullptr;
  CAutoUpdateCodeMemInfoMan* pRegTable = nullptr;

  CCommThread* GetThread() const;
  // The slot given to CCommThread::SetNetworkInfo.
  CWinThread** ThreadSlot() { return &pThread; }
};

// Ends the entry's thread: a thread that never ran is deleted, a running one is told to
// close and waited for (in steps of 10 ms, at most nBoundMs) until the gateway has
// cleared the field. TRUE when the field is clear.
TERMINAL_API BOOL CloseEntryThread(CONNECTION_ENTRY* pEntry, DWORD nBoundMs);

// The connection list of the main frame, in the order of creation. It owns its entries.
class TERMINAL_API CConnectionList {
 public:
  CConnectionList() = default;
  ~CConnectionList();
  CConnectionList(const CConnectionList&) = delete;
  CConnectionList& operator=(const CConnectionList&) = delete;

  int GetCount() const { return static_cast<int>(m_arEntries.GetSize()); }
  TERMINAL_EXPORT CONNECTION_ENTRY* GetAt(int nIndex) const;  // null outside the list
  void Add(CONNECTION_ENTRY* pEntry);
  int IndexOf(const CONNECTION_ENTRY* pEntry) const;  // -1 when not in the list
  // The entry whose address an outside message carries (e.g. lParam of 2051/2104), or
  // null when that value is not an entry of this list.
  CONNECTION_ENTRY* FromParam(LPARAM lParam) const;
  // The first entry of that kind (bFromEnd: the last one), or null.
  TERMINAL_EXPORT CONNECTION_ENTRY* FindKind(int nKind, BOOL bFromEnd = FALSE) const;
  // Ends every thread (last entry first) and deletes the entries; an entry whose thread
  // would not end is left allocated, since that thread still writes its field.
  void RemoveAll();

 private:
  CPtrArray m_arEntries;
};
