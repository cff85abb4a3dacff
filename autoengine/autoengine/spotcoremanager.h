#pragma once
// ISpotCoreManager: what one engine asks of its host. The automation screen and the studio
// implement it and hand it to CWrapSpotCore::Create; the engine keeps it for its life and never
// deletes it. The 37 slots are in their binding order. Every call comes on the GUI thread; strings
// passed in are the system code page's; records passed by pointer are valid during the call.
#include "autoengine/spotrecords.h"
#include "platform/afx.h"
#include "platform/afxcoll.h"
#include "platform/wintypes.h"

class ISpotCoreManager {
 public:
  // 0: 1 when the request is under way (its answer comes through CWrapSpotCore::RcvData).
  virtual int RequestData(SPOT_DATA_REQ* pReq) = 0;
  // 1: the host's answer goes back to the script.
  virtual int SendOrder(SPOT_ORDER_REQ* pReq) = 0;
  // 2: a text for the strategy's message list.
  virtual void PrintMessage(const char* lpszText) = 0;
  // 3: non-zero when a chart window now feeds the ChartEx object.
  virtual int CreateChartWnd(CREATE_WND_REQ* pReq) = 0;
  // 4: forwarded to the strategy chart screens.
  virtual int ConnectChart(WPARAM wParam, LPARAM lParam) = 0;
  // 5: the display code of the record, else of the code.
  virtual CString GetDisplayCode(CODE_TABLE* pItem, const char* lpszCode) = 0;
  // 6: the 40-character item key of a code ("" when it names no symbol); strName may be set.
  virtual CString GetItemKey(const char* lpszCode, CString& strName) = 0;
  virtual CString GetATMCallRecent(int a, int b) = 0;  // 7
  virtual CString GetATMPutRecent(int a, int b) = 0;   // 8
  virtual double GetOptionData(const char* lpszCode, int nItem, int nField) = 0;  // 9
  virtual double GetOptionDataEx(int a, int b, int c, int d) = 0;                  // 10
  virtual double GetRiskFreeRate() = 0;                                           // 11
  virtual double GetVolatility() = 0;                                             // 12
  virtual int ReservedSlot13(int a, int b) = 0;                                   // 13: never called
  virtual int GetATMCount(int nDirection) = 0;                                    // 14
  virtual void OnPaused() = 0;                                                    // 15
  virtual CString GetRecentFutureCode(const char* lpszCode) = 0;                  // 16
  virtual CString ReservedSlot17(const char* lpszText) = 0;                       // 17: never called
  virtual double GetInvestorInfo(int a, int b, int c, int d, int e) = 0;          // 18
  // 19: -1 when the group does not exist.
  virtual int GetItemCountOfInterest(int nKind, const char* lpszGroup) = 0;
  virtual CString GetItemCodeInInterest(int nKind, const char* lpszGroup, int nIndex) = 0;  // 20
  // 21: 1 with the array filled.
  virtual int GetItemCodes(int nKind, const char* lpszGroup, CStringArray* pCodes) = 0;
  virtual double GetTickSize(CODE_TABLE* pItem, double dPrice) = 0;  // 22
  virtual void RemoveRealData(CString strKey) = 0;                   // 23
  virtual void RefreshAccount(const char* lpszAccount) = 0;         // 24
  virtual int ReqPowerSearch(CString strCondition) = 0;              // 25
  virtual int GetMarketStatus() = 0;                                 // 26
  // 27: "" on success, else the error text.
  virtual CString SendInterests(const char* lpszGroup, CStringArray* pCodes, BOOL bAppend) = 0;
  virtual CString GetCodeByExercisePrice(int nKind, double dPrice) = 0;               // 28
  virtual int GetLimitedTime(int nKind) = 0;                                          // 29
  virtual double GetTickValue(CODE_TABLE* pItem) = 0;                                 // 30
  virtual CString ConvertDecimalToNBases(double dValue, CODE_TABLE* pItem) = 0;       // 31
  virtual double ConvertNBasesToDecimal(const char* lpszText, CODE_TABLE* pItem) = 0;  // 32
  // 33: the pop-up grid's interface, null when none was made.
  virtual ISpotGrid* CreateGridWnd(SPOT_GRID_REQ* pReq) = 0;
  // 34: 1 when the account may be used.
  virtual int IsAccountUsable(CString strAccount) = 0;
  virtual CString GetUnderlyingCode(CODE_TABLE* pItem, int nField) = 0;  // 35
  virtual double GetPriceInfo(CODE_TABLE* pItem, int nField) = 0;       // 36

 protected:
  // Nobody deletes a host through the interface.
  ~ISpotCoreManager() = default;
};
