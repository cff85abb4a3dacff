#pragma once
// What the host's sources share: string numbers, the starting states of the records it
// sends, handle texts, symbol handles and the wiping of buffers that held passwords.
#include <cstddef>
#include <cstring>

#include "formwindow/hostwindow.h"

struct CODE_TABLE;
struct TIV_DRAG_RECORD;
struct REQ_TRADE;
struct ORDER_COMMONFRAME;

namespace formwindow {

constexpr UINT kStringQuerying = 63145;   // "查询中..."
constexpr UINT kStringProcessed = 60151;  // "已正常处理."
// The second notice kind a host takes as a fill, beside orders::kNoticeFill.
constexpr int kNoticeFillAgain = 12099;
// The message of a form that cannot be used, and its reasons.
constexpr UINT kStringFormFailed = 61960;
constexpr UINT kStringFormCannotOpen = 61961;
constexpr UINT kStringFormCannotDecipher = 61962;
constexpr UINT kStringFormNotAForm = 61963;
constexpr UINT kStringFormXmlError = 61964;
constexpr UINT kStringFormBadContent = 61965;
constexpr int kSymbolLinkLength = 40;     // exchange 9, symbol 31

// Reply head (WM_TIV_RCV_DATA) positions inside the requester tag.
constexpr int kTagHandle = 6;             // after "SCRIPT"
constexpr int kTagContinuation = 14;
constexpr int kOrderAnswerMessage = 207;  // an order answer's message, 80 characters
constexpr int kMessageLength = 80;

// Overwrites a buffer so that a password in it does not outlive its use.
inline void WipeBytes(void* pData, size_t nLength) {
  volatile unsigned char* p = static_cast<volatile unsigned char*>(pData);
  while (nLength-- > 0) *p++ = 0;
}

// The screen link record as a host makes it.
void InitScreenLinkRecord(TIV_DRAG_RECORD& record);
// The trade request frame and the order frame in the host's starting states.
void InitTradeFrame(REQ_TRADE& frame);
void InitOrderFrame(ORDER_COMMONFRAME& frame);

// A window handle in lower-case hexadecimal, at most 8 characters, into out (no terminator);
// the number of characters written.
int WriteHexHandle(HWND hWnd, char* pOut);
// The handle written as up to 8 hexadecimal characters (spaces end it); NULL when the text
// holds no hexadecimal number.
HWND ReadHexHandle(const char* pText);

// The symbol record of a script handle; NULL for an unknown one.
const CODE_TABLE* ResolveSymbolHandle(long nHandle, const char* lpszMember);

// The monitor copy: "%10s|%10d|" and the data, the given ranges blanked.
std::vector<BYTE> MakeMonitorCopy(const CString& strScreenNumber, long nCode, const BYTE* pData, int nLength,
                                  const std::vector<ByteRange>& blank);

}  // namespace formwindow
