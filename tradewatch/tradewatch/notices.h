#pragma once
// Trade notices: every order answer, refusal and fill the trade manager receives becomes a
// notice record with a kind, a kind text and a colour, and goes to the sound, the notice
// button of the main frame, the notice list and a pop-up as the order settings say.
// GUI thread only.
#include "platform/afxwin.h"

#ifndef TRADEWATCH_API
#define TRADEWATCH_API PLATFORM_EXPORT
#endif

// One trade notice as the pop-ups and the notice list read it.
struct TRADE_NOTIFY_ITEM {
  int nTime = 0;                 // local time as HHMMSS
  CString strOrderNo;            // up to 21 characters
  char szSymbolName[21] = {};    // blank or NUL padded
  int nNoticeKind = 0;           // tradenotices::Kind..., 0 none
  CString strQty;
  CString strPrice;
  CString strAccount;            // at most 15 characters
  CString strAccountName;
  CString strKindText;
  CString strMessage;            // answer text of a refused order
  COLORREF clrKind = 0;          // colour of the kind text
};

namespace tradenotices {

// Notice kinds.
enum Kind : int {
  kKindNone = 0,
  kKindAcceptBuy = 100, kKindAcceptSell = 101, kKindCancelConfirmed = 103,
  kKindAcceptSellClose = 104, kKindAcceptBuyClose = 105,
  kKindExerciseAccepted = 106, kKindExerciseCancelled = 107,
  kKindRefusedOrder = 200, kKindRefusedModify = 201, kKindRefusedCancel = 202,
  kKindRefusedExercise = 203, kKindRefusedExerciseCancel = 204,
  kKindFillBuy = 300, kKindFillSell = 301, kKindFillSellClose = 304, kKindFillBuyClose = 305,
};

// Classes of the settings' bits and of the sounds. Buy fills are 300 and 304, sell fills
// 301 and 305.
enum NoticeClass { kClassNone, kClassAccept, kClassBuyFill, kClassSellFill };
TRADEWATCH_API NoticeClass ClassOf(int nKind);

// String-table texts whose '|' fields the notices use.
enum TextId : UINT {
  kTextFillLabels = 62784,      // fill pop-up rows
  kTextAcceptKinds = 62794,     // field kind - 100
  kTextRefusedKinds = 62795,    // field kind - 200
  kTextAcceptLabels = 62796,    // order-accepted pop-up rows
  kTextRefusedHeadings = 62797,
  kTextExerciseLabels = 62799,  // exercise-accepted pop-up rows
  kTextFillKinds = 62808,       // field kind - 300
};
// Field nField of text nId (the language resources, else the built-in text); empty when
// the field is missing.
TRADEWATCH_API CString NoticeText(UINT nId, int nField);

// Request code of WM_TIV_MAINFRAME_REQUEST whose data is a TRADE_NOTIFY_ITEM*: blink the
// notice button.
constexpr int kRequestNoticeButton = 5;

// What the "Order Info" section of OrderSet.ini says for one notice, read anew each time.
struct NoticeRoute {
  bool bList = false;
  bool bPopup = false;
  bool bBlink = false;
  CString strSound;  // the wave file to play, empty for none
};
TRADEWATCH_API NoticeRoute ReadNoticeRoute(int nKind);

// Plays the route's sound (asynchronously) and, when it says so, asks the main frame
// (hMain, else the application's main window) to blink its notice button.
TRADEWATCH_API void SoundAndBlink(TRADE_NOTIFY_ITEM* pItem, const NoticeRoute& route, HWND hMain = nullptr);

}  // namespace tradenotices

// The notice list's entries the trade manager and the main frame call.
class TRADEWATCH_API CTradeNotifyListViewWnd {
 public:
  // Fills the TRADE_NOTIFY_ITEM at pItem from a TRADE_NOTIFY_HEADER and its data (an
  // RCV_CONTRACT, or a refusal's text of the head's data length). Answers 1.
  static int ConvTradeRcvData(void* pHead, void* pData, void* pItem);
  // The whole notice of one result. Answers 1 (also when only one argument is given, which
  // does nothing).
  static int CreateTradeNotifyViewWnd(void* pHead, void* pData);
};
