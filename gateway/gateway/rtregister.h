#pragma once
// CAutoUpdateCodeMemInfoMan: the terminal's table of real-time registrations (which
// receiver wants which kinds of which instrument), the registration frames that change
// the server-side subscription, and the last quote values kept per instrument.
//
// The "window" of a registration is the key the main frame passes: the receiver
// (CIFAutoCommRcv*) of message WM_TIV_REGISTER_REALTIME, held as an HWND-typed value
// (gateway::RcvToKey). The table has no lock: the main frame uses it on its own thread.
#include <cstddef>
#include <cstdint>

#include "ThostFtdcUserApiStruct.h"
#include "basekit/rtreceiver.h"
#include "gateway/commdef.h"
#include "platform/winglobal.h"
#include "symboltable/symboltable.h"

class CCommThread;

// Field-mask bits of the real-time kinds.
#define AUTOUPDATE_BIT_TICK 1   // TR 50000: quote
#define AUTOUPDATE_BIT_HOKA 2   // TR 50001: price levels

namespace gateway {

constexpr int kTrRealTick = 50000;
constexpr int kTrRealHoka = 50001;
constexpr int kRegisterMode = 1;          // any other mode unregisters
constexpr int kUnregisterMode = 0;        // the mode of the frames that remove a receiver
constexpr int kRegFrameHeadSize = 8;      // mode, entry count (host order)
constexpr int kSendItemSize = 48;
constexpr int kFramePieceEntries = 15;    // entries per piece sent to the connection
constexpr int kMaxScreenTr = 3;           // TRs one window entry can hold
// Largest entry count a request or a frame may have (keeps every size in an int).
constexpr int kMaxRegEntries = (0x7FFFFFFF - kRegFrameHeadSize) / kSendItemSize;

inline HWND RcvToKey(CIFAutoCommRcv* pReceiver) { return reinterpret_cast<HWND>(pReceiver); }
inline CIFAutoCommRcv* KeyToRcv(HWND hKey) { return reinterpret_cast<CIFAutoCommRcv*>(hKey); }

}  // namespace gateway

#pragma pack(push, 1)

// One requested code, as screens send it (45 bytes).
struct AUTOUPDATE_SETINFO {
  char szCode[31];
  char szExchange[9];
  char cCodeKind;     // copied into the frames
  int nFieldMask;     // AUTOUPDATE_BIT_*
};
static_assert(sizeof(AUTOUPDATE_SETINFO) == 45);
static_assert(offsetof(AUTOUPDATE_SETINFO, szExchange) == 31);
static_assert(offsetof(AUTOUPDATE_SETINFO, cCodeKind) == 40);
static_assert(offsetof(AUTOUPDATE_SETINFO, nFieldMask) == 41);

// The request of WM_TIV_REGISTER_REALTIME. The leading bytes are int 1, int 0, 'N'.
struct AUTOUPDATE_REQUEST {
  int nLead1;
  int nLead2;
  char cLead;
  int nMode;          // 1 register, any other value unregisters
  int nCount;
  AUTOUPDATE_SETINFO* pSetInfo;
};
static_assert(offsetof(AUTOUPDATE_REQUEST, nMode) == 9);
static_assert(offsetof(AUTOUPDATE_REQUEST, nCount) == 13);
static_assert(offsetof(AUTOUPDATE_REQUEST, pSetInfo) == 17);

// One entry of a registration frame (48 bytes). The frame is the head {int mode, int
// count} in host order followed by count entries.
struct AUTOUPDATE_SENDITEM {
  char szExchange[9];
  char szCode[31];
  int nFieldMask;     // big-endian in the real-time frame, host order in the greeks frame
  char cCodeKind;
  char szFiller[3];   // spaces
};
static_assert(sizeof(AUTOUPDATE_SENDITEM) == 48);
static_assert(offsetof(AUTOUPDATE_SENDITEM, szCode) == 9);
static_assert(offsetof(AUTOUPDATE_SENDITEM, nFieldMask) == 40);
static_assert(offsetof(AUTOUPDATE_SENDITEM, cCodeKind) == 44);
static_assert(offsetof(AUTOUPDATE_SENDITEM, szFiller) == 45);

struct AUTOUPDATE_FRAMEHEAD {
  int nMode;
  int nCount;
};
static_assert(sizeof(AUTOUPDATE_FRAMEHEAD) == 8);

#pragma pack(pop)

// One TR a window holds, with its reference count.
struct SET_TR_COUNT {
  int nRefCount;
  int nTrCode;
};

// One registered window of a code.
struct SCREEN_INFO {
  HWND hWnd;
  int nTrCount;
  SET_TR_COUNT stTr[gateway::kMaxScreenTr];
};

// The last quote values of a code (zero when reset, change sign '3').
struct LAST_SISE_DATA {
  int bValid;               // 1 after the first quote
  int64_t nUpdateTime;      // deal day * 10^10 + hhmmss * 10^4 + milliseconds
  double dBasePrice;        // previous settlement; prices and limits as the exchange sends
  double dLastPrice;        // them: DBL_MAX (see IsDoubleNormal) when there is none
  char cChangeSign;         // '1' limit up, '2' up, '3' unchanged, '4' limit down, '5' down
  double dChange;
  double dChangeRate;       // percent
  double dUpperLimit;
  double dLowerLimit;
  int nVolume;              // cumulative
  double dTurnover;         // cumulative
  int nTradeVolume;         // added by the last record
  double dTradeTurnover;
  double dOpenInterest;
  double dOpenInterestChange;
  int nAskTotal;            // levels 1-5 with a price
  int nBidTotal;
  int nSameTimeCount;       // records in a row with the same update time
  int64_t nTickSequence;    // update time + same-time counter
  int nTradingDay;          // trading day of the last quote, yyyymmdd
};

// One registered code (owned by the table).
struct AUTOUPDATE_CODEINFO {
  char szExchange[9];
  char szCode[31];          // the sort key: the code up to its NUL, trailing blanks cut, NUL-padded
  char cCodeKind;
  int nPriceDecimals;       // tick decimals of the code; price comparisons use them
  LAST_SISE_DATA stLastSise;
  int nSetMask;             // union of the bits subscribed
  int nTickCount;           // registrations of bit 1 (all windows)
  int nHokaCount;           // registrations of bit 2
  CODE_TABLE* pCodeTable;   // may be NULL
  EXCHANGE_RECORD* pExchange;  // may be NULL
  int nLastRecordLen;       // kept by the main frame
  BYTE* pLastRecord;        // kept by the main frame (new BYTE[]); freed by the table
  int nWndCount;
  SCREEN_INFO* pWndInfo;    // nWndCount entries
};

class GATEWAY_API CAutoUpdateCodeMemInfoMan : public CObject {
 public:
  CAutoUpdateCodeMemInfoMan();
  ~CAutoUpdateCodeMemInfoMan() override;

  // Registers or unregisters the request's codes for hWnd. Returns a zero-filled movable
  // global block holding the frame of the codes whose subscription must change (first
  // registration, last unregistration) and its size (0 with a bare block when none
  // changes); NULL when the request has no entries or the block cannot be allocated.
  // The caller frees the block.
  HGLOBAL SetAutoUpdateCode(HWND hWnd, const AUTOUPDATE_REQUEST* pRequest, int* pnSize);
  // Removes every registration of hWnd (a receiver that stops): the frame unregisters
  // the codes left without a window. NULL when the block cannot be allocated.
  HGLOBAL RemoveAutoUpdateWindow(HWND hWnd, int* pnSize);

  // The record of the code (looked up by code alone), or NULL; *pnIndex its index or -1.
  AUTOUPDATE_CODEINFO* GetJongMokAutoUpdateCodeInfo(LPCSTR lpszExchange, LPCSTR lpszCode, int* pnIndex = NULL);
  // A block of AUTOUPDATE_SETINFO, one per registration hWnd holds (a TR held twice gives
  // two), each with the bit of its TR. NULL when memory runs out.
  HGLOBAL GetWindowAutoUpdateSetList(HWND hWnd, int* pnCount);
  // A frame of every code of the exchange (all for NULL or "") with a subscribed bit;
  // with mode 1 a link code is sent as its current contract, and no pair is repeated.
  HGLOBAL GetExchangeAutoUpdateSetList(LPCSTR lpszExchange, int* pnSize, int nMode);
  // Resets the last quote values of the exchange's codes (all for NULL or "") and frees
  // their kept last records.
  void InitLastSiseData(LPCSTR lpszExchange);

  // Updates the last quote values from a depth record (whose trading day may be
  // corrected, see GetCalcDealDay). Bits: 4 first quote, 2 update, 8 a limit changed, 1 a
  // trade happened. 0 for a NULL argument.
  int SetCurrentSiseValue(AUTOUPDATE_CODEINFO* pInfo, CThostFtdcDepthMarketDataField* pQuote);
  // Stamps a time taken before a period's start with the start: 8 (night period), 1
  // (morning), 2 (afternoon) when the time was moved, else 0. strOut: 10 digits hhmmssffff.
  static int CheckUpdateSiseTime(const AUTOUPDATE_CODEINFO* pInfo, int64_t nTime, CString& strOut);
  // The calendar date (yyyymmdd into pszDealDay, 9 bytes) of a quote: night quotes belong
  // to the evening before their trading day (a Monday's to the Friday, or the Saturday
  // after midnight). A Zhengzhou night quote, which carries the calendar date, gets the
  // next trading day written into the record.
  static void GetCalcDealDay(const EXCHANGE_RECORD* pExchange, CThostFtdcDepthMarketDataField* pQuote,
                             char* pszDealDay);
  // yyyymmdd * 10^10 + hhmmss * 10^4 + milliseconds; 0 when the date is not 1 to 8 digits
  // or the milliseconds are outside 0-9999. The time counts its first six digits.
  static int64_t MergeUpdateDateTime(LPCSTR lpszDate, LPCSTR lpszTime, int nMilliSec);
  static void SeparateUpdateDateTime(int64_t nDateTime, CString& strDate, CString& strTime);
  // Every run of digits of the time as "%02d", then the milliseconds as "%04d".
  static void ConvUpdateTime(LPCSTR lpszTime, int nMilliSec, CString& strOut);
  static void ConvUpdateTimeNoMilliSec(LPCSTR lpszTime, CString& strOut);
  // The bit of a real-time TR code, -1 for another code.
  static int GetTrCodeToSetCode(int nTrCode);

  // Sends a frame to a connection in pieces of at most 15 entries, each with its own
  // head. 1 when every piece was queued; 0 for a malformed frame or a refused piece.
  static int SendAutoUpdateFrame(CCommThread* pThread, const BYTE* pFrame, int nSize, int nPark);

  CPtrArray* GetCodeInfoArray() { return &m_arCodeInfo; }
  int GetCodeInfoCount() const { return static_cast<int>(m_arCodeInfo.GetSize()); }

 protected:
  CPtrArray m_arCodeInfo;  // AUTOUPDATE_CODEINFO*, in code order
};

// 1 when the value is finite and not the exchange's mark for no value (the largest
// double, of either sign), else 0.
GATEWAY_API int IsDoubleNormal(double dValue);

namespace gateway {
// A screen's request to the main frame (WM_TIV_REGISTER_REALTIME) to register its receiver
// for the nCount entries (bRegister) or to remove them; nothing without a main frame.
GATEWAY_API void SendRealtimeRequest(CIFAutoCommRcv* pReceiver, AUTOUPDATE_SETINFO* pEntries, int nCount,
                                     int bRegister);
}  // namespace gateway
