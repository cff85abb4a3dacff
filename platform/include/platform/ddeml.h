#pragma once
// Dynamic data exchange between processes of the same user, after the DDE management
// library: instances with one callback each, string handles, conversations, synchronous
// transactions (request, advise start and stop) with time-outs on the layer's clock, advise
// data and disconnections delivered to the callback on the initialising thread while it
// processes messages, and for servers: service names, connections, requests, advise loops
// and DdePostAdvise. It runs over the window manager's messages between processes: each
// instance owns a hidden top-level window, and each service a window its clients find.
// Pokes and executes are not carried; asynchronous transactions are not offered.
#include "platform/winclipboard.h"
#include "platform/wintypes.h"
#include "platform/winuser.h"

DECLARE_HANDLE(HCONV);
DECLARE_HANDLE(HSZ);
DECLARE_HANDLE(HDDEDATA);

typedef HDDEDATA(CALLBACK* PFNCALLBACK)(UINT uType, UINT uFmt, HCONV hConv, HSZ hsz1, HSZ hsz2, HDDEDATA hData,
                                        ULONG_PTR dwData1, ULONG_PTR dwData2);

typedef struct tagCONVCONTEXT {
  UINT cb;
  UINT wFlags;
  UINT wCountryID;
  int iCodePage;
  DWORD dwLangID;
  DWORD dwSecurity;
  void* qos;
} CONVCONTEXT, *PCONVCONTEXT;

// Transaction classes and types.
#define XCLASS_BOOL 0x1000
#define XCLASS_DATA 0x2000
#define XCLASS_FLAGS 0x4000
#define XCLASS_NOTIFICATION 0x8000
#define XTYPF_NOBLOCK 0x0002
#define XTYPF_NODATA 0x0004
#define XTYPF_ACKREQ 0x0008
#define XTYP_ERROR (0x0000 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK)
#define XTYP_ADVDATA (0x0010 | XCLASS_FLAGS)
#define XTYP_ADVREQ (0x0020 | XCLASS_DATA | XTYPF_NOBLOCK)
#define XTYP_ADVSTART (0x0030 | XCLASS_BOOL)
#define XTYP_ADVSTOP (0x0040 | XCLASS_NOTIFICATION)
#define XTYP_EXECUTE (0x0050 | XCLASS_FLAGS)
#define XTYP_CONNECT (0x0060 | XCLASS_BOOL | XTYPF_NOBLOCK)
#define XTYP_CONNECT_CONFIRM (0x0070 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK)
#define XTYP_XACT_COMPLETE (0x0080 | XCLASS_NOTIFICATION)
#define XTYP_POKE (0x0090 | XCLASS_FLAGS)
#define XTYP_REGISTER (0x00A0 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK)
#define XTYP_REQUEST (0x00B0 | XCLASS_DATA)
#define XTYP_DISCONNECT (0x00C0 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK)
#define XTYP_UNREGISTER (0x00D0 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK)
#define XTYP_WILDCONNECT (0x00E0 | XCLASS_DATA | XTYPF_NOBLOCK)
#define XTYP_MASK 0x00F0
#define XTYP_SHIFT 4

// Acknowledgement flags a callback answers.
#define DDE_FACK 0x8000
#define DDE_FBUSY 0x4000
#define DDE_FNOTPROCESSED 0x0000
// A callback's answer that holds the transaction (the work-alike never answers it).
#define CBR_BLOCK ((HDDEDATA)(LONG_PTR)-1)

#define TIMEOUT_ASYNC 0xFFFFFFFF
#define CP_WINANSI 1004
#define CP_WINUNICODE 1200

// DdeInitialize's flags.
#define APPCLASS_STANDARD 0x00000000
#define APPCMD_CLIENTONLY 0x00000010
#define APPCMD_FILTERINITS 0x00000020
#define CBF_FAIL_SELFCONNECTIONS 0x00001000
#define CBF_FAIL_CONNECTIONS 0x00002000
#define CBF_FAIL_ADVISES 0x00004000
#define CBF_FAIL_EXECUTES 0x00008000
#define CBF_FAIL_POKES 0x00010000
#define CBF_FAIL_REQUESTS 0x00020000
#define CBF_FAIL_ALLSVRXACTIONS 0x0003F000
#define CBF_SKIP_CONNECT_CONFIRMS 0x00040000
#define CBF_SKIP_REGISTRATIONS 0x00080000
#define CBF_SKIP_UNREGISTRATIONS 0x00100000
#define CBF_SKIP_DISCONNECTS 0x00200000
#define CBF_SKIP_ALLNOTIFICATIONS 0x003C0000

// DdeNameService's commands.
#define DNS_REGISTER 0x0001
#define DNS_UNREGISTER 0x0002
#define DNS_FILTERON 0x0004
#define DNS_FILTEROFF 0x0008

#define HDATA_APPOWNED 0x0001

// Errors of DdeGetLastError.
#define DMLERR_NO_ERROR 0
#define DMLERR_FIRST 0x4000
#define DMLERR_ADVACKTIMEOUT 0x4000
#define DMLERR_BUSY 0x4001
#define DMLERR_DATAACKTIMEOUT 0x4002
#define DMLERR_DLL_NOT_INITIALIZED 0x4003
#define DMLERR_DLL_USAGE 0x4004
#define DMLERR_EXECACKTIMEOUT 0x4005
#define DMLERR_INVALIDPARAMETER 0x4006
#define DMLERR_LOW_MEMORY 0x4007
#define DMLERR_MEMORY_ERROR 0x4008
#define DMLERR_NOTPROCESSED 0x4009
#define DMLERR_NO_CONV_ESTABLISHED 0x400a
#define DMLERR_POKEACKTIMEOUT 0x400b
#define DMLERR_POSTMSG_FAILED 0x400c
#define DMLERR_REENTRANCY 0x400d
#define DMLERR_SERVER_DIED 0x400e
#define DMLERR_SYS_ERROR 0x400f
#define DMLERR_UNADVACKTIMEOUT 0x4010
#define DMLERR_UNFOUND_QUEUE_ID 0x4011
#define DMLERR_LAST 0x4011

// Instances. An instance belongs to the thread that made it; its callback runs there.
PLATFORM_WIN_API UINT WINAPI DdeInitialize(LPDWORD pidInst, PFNCALLBACK pfnCallback, DWORD afCmd, DWORD ulRes);
#define DdeInitializeA DdeInitialize
// Ends every conversation of the instance (the peers are told) and frees its handles.
PLATFORM_WIN_API BOOL WINAPI DdeUninitialize(DWORD idInst);
PLATFORM_WIN_API UINT WINAPI DdeGetLastError(DWORD idInst);

// String handles: process-wide, compared without regard to case, at most 255 characters.
PLATFORM_WIN_API HSZ WINAPI DdeCreateStringHandle(DWORD idInst, LPCSTR psz, int iCodePage);
#define DdeCreateStringHandleA DdeCreateStringHandle
PLATFORM_WIN_API BOOL WINAPI DdeFreeStringHandle(DWORD idInst, HSZ hsz);
PLATFORM_WIN_API BOOL WINAPI DdeKeepStringHandle(DWORD idInst, HSZ hsz);
// The text's length; copied (cut to cchMax - 1 and ended with a zero) when psz is given.
PLATFORM_WIN_API DWORD WINAPI DdeQueryString(DWORD idInst, HSZ hsz, LPSTR psz, DWORD cchMax, int iCodePage);
#define DdeQueryStringA DdeQueryString
PLATFORM_WIN_API int WINAPI DdeCmpStringHandles(HSZ hsz1, HSZ hsz2);

// Conversations.
PLATFORM_WIN_API HCONV WINAPI DdeConnect(DWORD idInst, HSZ hszService, HSZ hszTopic, PCONVCONTEXT pCC);
PLATFORM_WIN_API BOOL WINAPI DdeDisconnect(HCONV hConv);
// XTYP_REQUEST (a data handle the caller frees), XTYP_ADVSTART and XTYP_ADVSTOP (TRUE as
// the handle); waits up to dwTimeout ms of the layer's clock, answering sent messages.
PLATFORM_WIN_API HDDEDATA WINAPI DdeClientTransaction(LPBYTE pData, DWORD cbData, HCONV hConv, HSZ hszItem, UINT wFmt,
                                                      UINT wType, DWORD dwTimeout, LPDWORD pdwResult);

// Data handles.
PLATFORM_WIN_API HDDEDATA WINAPI DdeCreateDataHandle(DWORD idInst, LPBYTE pSrc, DWORD cb, DWORD cbOff, HSZ hszItem,
                                                     UINT wFmt, UINT afCmd);
// The size of the data from cbOff; copies at most cbMax bytes when pDst is given.
PLATFORM_WIN_API DWORD WINAPI DdeGetData(HDDEDATA hData, LPBYTE pDst, DWORD cbMax, DWORD cbOff);
PLATFORM_WIN_API LPBYTE WINAPI DdeAccessData(HDDEDATA hData, LPDWORD pcbDataSize);
PLATFORM_WIN_API BOOL WINAPI DdeUnaccessData(HDDEDATA hData);
PLATFORM_WIN_API BOOL WINAPI DdeFreeDataHandle(HDDEDATA hData);

// Servers.
PLATFORM_WIN_API HDDEDATA WINAPI DdeNameService(DWORD idInst, HSZ hsz1, HSZ hsz2, UINT afCmd);
// Asks the callback (XTYP_ADVREQ) for the item's data once per advise loop on it and sends it.
PLATFORM_WIN_API BOOL WINAPI DdePostAdvise(DWORD idInst, HSZ hszTopic, HSZ hszItem);
