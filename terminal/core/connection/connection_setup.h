#pragma once
// The connection set-up of the main frame: the exchange-API and own-server entries,
// their threads and the first start.
#include "core/connection/connection_list.h"
#include "core/mainframe/frame_data.h"

struct CTPApiLoginInfo;

// Settings files of the set-up.
inline constexpr char kHostSetFile[] = ".\\hostset.cfg";                // [HOSTSET] NetworkProvide
inline constexpr char kManualServerFile[] = ".\\ManualServerInfo.ini";  // [launcher] IP, Port

// The wait of CloseAllConnections for one thread to end.
inline constexpr DWORD kCloseWaitBoundMs = 5000;

// Time-out of the first start of the exchange-API connection: 60 s and 5 s per log-in.
inline constexpr UINT CtpConnectTimeoutMs(int nLogins) {
  return kConnectTimeoutMs + kCtpLoginTimeoutStepMs * static_cast<UINT>(nLogins > 0 ? nLogins : 0);
}

// The exchange-API log-in record of the log-in block (kind 3, channel 2 until the caller
// sets them): texts trimmed, zero-filled, at most each field's width.
TERMINAL_API void FillCtpLoginInfo(const SESSION_BLOCK& session, CTPApiLoginInfo& info);

// The own server after the manual override: address and port of the server block unless
// ManualServerInfo.ini names others under the section of string 60699.
TERMINAL_API void ResolveOwnServer(const SESSION_BLOCK& session, LPCSTR lpszSection, CString& strAddress,
                                   UINT& nPort);

// The parent process of this one (the program that started it); 0 when unknown.
TERMINAL_API DWORD GetStarterProcessId();
