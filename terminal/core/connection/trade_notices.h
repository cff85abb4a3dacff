#pragma once
// Offsets of the trade manager's notice head (87 bytes) and of the answers the main frame
// reads from it; the simulation-server and exchange-status figures.
#include "basekit/window_messages.h"
#include "platform/afxwin.h"

namespace tradenotice {

inline constexpr int kNoticeTag = 4;          // char[20] requester tag
inline constexpr int kNoticeKind = 40;        // int: the TR code for 52010 / 52014
inline constexpr int kNoticeResult = 48;      // int
inline constexpr int kNoticeEcho = 56;        // 27 bytes: broker ID (11), user ID (16)
inline constexpr int kNoticeDataLen = 83;     // int
inline constexpr int kNoticeSize = 87;

inline constexpr int kTrAccountLogin = 52010;
inline constexpr int kTrSettlement = 52014;
inline constexpr int kTrRemoveSession = 59002;
inline constexpr int kTrPositionQuery = 52001;
inline constexpr int kTrFundQuery = 52002;
inline constexpr int kResultSamePassword = 1000102;  // account already logged in: no message

// Answer data of TR 52010.
inline constexpr int kLoginAnswerAccount = 4;    // char[13]
inline constexpr int kLoginAnswerBroker = 17;    // char[11]
inline constexpr int kLoginAnswerName = 41;      // char[80]

// Exchange-API status reply (TR 59000) body.
inline constexpr int kStatusPopupID = 12;
inline constexpr int kStatusName = 27;           // char[16]
inline constexpr int kStatusValue = 122;
inline constexpr int kStatusText = 130;
inline constexpr int kStatusLost = 3;
inline constexpr int kStatusReconnected = 11;
inline constexpr int kStatusFreeNotice = 12;

}  // namespace tradenotice
