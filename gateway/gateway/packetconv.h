#pragma once
// Data-server packet converters: a screen's request (DATA_REQRECORD) into the request body
// by TR code, and a queued reply (DATA_RCVITEM) into the record delivered to the window
// (DATA_RCVHEADER + converted body). Integers marked BE in the layouts travel big-endian
// and are host-order in the screens' records. A TR code without a layout is refused in
// both directions.
#include "gateway/commdef.h"

// Writes the request body of the head's TR into pOutBuf (at most gateway::kMaxRequestBody
// bytes) and its length into *pnOutLen. 1 for a known TR that fits; 0 for an unknown TR, a
// body that would not fit the request buffer, a negative count or a missing input. TR 1093
// sets option 3 and flags[0] 'Y'; TRs 4526 and 4530 set device 1, option 0, flags[0] 'N',
// reserved 1.
GATEWAY_API int MakeDataServerSndPacket(HWND hReqWnd, DATA_REQRECORD* pRequest, BYTE* pOutBuf, int* pnOutLen,
                                        int* pnSpare);

// Builds the DATA_RCVHEADER and, for result 0, converts the body behind it. 1 = deliver,
// 0 = do not (unknown TR, or a body too short for its counts). pOutBuf must hold
// 117 + body length + 20 bytes. Rows whose count is decimal text stop at the last whole
// row the body holds, and the count field then says how many were delivered.
GATEWAY_API int ConvDataServerRcvPacket(const DATA_RCVITEM* pItem, BYTE* pOutBuf, long nDeviceID, long nDeviceNo);

// The size a reply record needs: 117 + body length + 20.
inline size_t DataRcvRecordCapacity(int nBodyLen) {
  return sizeof(DATA_RCVHEADER) + static_cast<size_t>(nBodyLen > 0 ? nBodyLen : 0) + 20;
}

// Input records of the TRs with rows (byte-packed; the rows through the pointer).
#pragma pack(push, 1)
struct TR503_INPUT { char head[13]; const BYTE* pData; };           // head[9..12] byte count
struct TR510_INPUT { char head[358]; const BYTE* pRows; };          // head[356..357] rows of 15
struct TR1004_INPUT { int nCount; const char* pCodes; };            // codes of 31
struct TR1110_INPUT { char szCount[5]; const char* pRows; };        // rows of 40
struct TR1239_INPUT { int nValue; int nCount; const char* pCodes; };// codes of 31
struct TR4121_INPUT { char head[35]; int nValue1; int nValue2; int nLen; const BYTE* pData; };
struct TR4702_INPUT { char head[15]; char szLen[8]; const BYTE* pData; };
struct TR4703_INPUT { char head[39]; char szLen[8]; const BYTE* pData; };  // a strategy's run report
struct TR6440_INPUT { char head[20]; char szLen[8]; const BYTE* pData; };
#pragma pack(pop)
static_assert(sizeof(TR1004_INPUT) == 12);
static_assert(sizeof(TR4121_INPUT) == 55);

namespace gateway {
// A count held as decimal characters: its leading digits, which may be followed only by
// NULs or spaces (screens write "%04d" and a terminating zero into five-character fields);
// anything else counts as 0.
GATEWAY_API long long DecimalCount(const char* pField, int nSize);
// Sizes of the layouts, for checks: request body base size (-1 unknown TR), reply minimum.
GATEWAY_API int RequestBaseSize(int nTrCode);
GATEWAY_API int ReplyMinimumSize(int nTrCode);
}  // namespace gateway
