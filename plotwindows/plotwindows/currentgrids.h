#pragma once
// The one-row current-price grids under the chart toolbar: name, last price, change, change
// rate, volume, best ask and bid, open, high and low of the chart's instrument. Setting an
// instrument asks the data server for a snapshot (WM_TIV_REQUEST_DATA to the application's
// main window); a successful reply for that instrument fills the row and registers the
// instrument for real-time pushes (WM_TIV_REGISTER_REALTIME), which keep it current.
// Instruments of kind '5' have no order book and use the short layout without best ask and
// bid. A new instrument, a null one and the window's end unregister first.
//
// Two forms: CChartCurrentGridHTS, the home form (transaction 1004, integer records;
// pushes 50000 and 50002 quotes, 50001 order books), and CChartCurrentGridGTS, the overseas
// form with an exchange column (transaction 11003, text records; pushes 129 and 135).
// A reply is read only as far as its length goes: a reply too short for its record ends the
// wait and leaves the row empty. GUI thread only.
#include "basekit/rtreceiver.h"
#include "tablekit/quotegrid.h"

#ifndef PLOTWINDOWS_API
#define PLOTWINDOWS_API PLATFORM_EXPORT
#endif

struct CODE_TABLE;

namespace currentgrid {
enum : int {
  kTrHomeSnapshot = 1004,
  kTrOverseasSnapshot = 11003,
  kPushOverseasQuote = 129,
  kPushOverseasHoka = 135,
  kGridHeight = 44,
  kRowHeight = 22,
};
// Home snapshot row of transaction 1004 (after the reply's 32-bit count), as the gateway
// delivers it: integers in host order at these offsets; each price field's colour code is
// the byte after the value, the last price's the byte before it.
struct HomeRowLayout {
  enum : int {
    kCode = 0, kKind = 31, kDecimals = 32, kPriceColour = 46, kPrice = 47, kSign = 51, kChangeColour = 55,
    kChange = 56, kOpen = 66, kHigh = 71, kLow = 76, kVolume = 96, kBid = 101, kAsk = 111, kSize = 194,
  };
};
// The body of transaction 11003 (18 bytes) and the overseas snapshot's text fields.
struct OverseasLayout {
  enum : int {
    kLast = 58, kOpen = 75, kHigh = 92, kLow = 109, kChange = 126, kSign = 143, kBid = 144, kAsk = 161,
    kVolume = 229, kSnapshotSize = 244, kPriceLength = 17, kVolumeLength = 15,
    // push 129
    kQuoteMarket = 1, kQuoteCode = 10, kQuoteSign = 62, kQuoteChange = 64, kQuoteLast = 93, kQuoteOpen = 111,
    kQuoteHigh = 129, kQuoteLow = 147, kQuoteVolume = 267, kQuoteSize = 282,
    // push 135
    kHokaAsk = 92, kHokaBid = 110, kHokaSize = 127,
  };
};
}  // namespace currentgrid

class PLOTWINDOWS_API CChartCurrentGrid : public CBasicGridCtrl, public CIFAutoCommRcv {
  DECLARE_DYNAMIC(CChartCurrentGrid)
 public:
  explicit CChartCurrentGrid(int nMinWidth = 0);
  ~CChartCurrentGrid() override;

  // Shows the instrument: 0 for null (the row emptied) or the instrument already shown,
  // else what ReqData answers.
  int SetCodeTable(CODE_TABLE* pRecord);
  CODE_TABLE* GetCodeTable() const { return m_pCodeTable; }
  CODE_TABLE* GetRegisteredCodeTable() const { return m_pRegistered; }
  int IsWaiting() const { return m_bWaiting; }
  int IsShortLayout() const { return m_bShortLayout; }
  double GetPrevClose() const { return m_dPrevClose; }
  void SetMinWidth(int nWidth);

  // ---- Forms ----
  virtual void DrawCurrentData(const char* pData, int nLength);
  virtual void ClearCurrentData();
  virtual void DrawRealTimeQuote(const BYTE* pBody);
  virtual void DrawRealTimeHoka(const BYTE* pBody);
  virtual int RequestCurrentData();
  virtual void SetFullColumns();
  virtual void SetShortColumns();
  // Whether a successful reply's data holds the whole snapshot of the instrument.
  virtual BOOL HasWholeSnapshot(const char* pData, int nLength);
  // The pushed kinds of a quote and of an order book.
  virtual BOOL IsQuotePush(int nKind) const;
  virtual BOOL IsHokaPush(int nKind) const;
  // The 40-character full code of a push body (market, code), for the pushed kinds.
  virtual CString PushFullCode(int nKind, const BYTE* pBody) const;
  // The body length a push of that kind needs.
  virtual int PushBodySize(int nKind) const;
  // Whether a reply names the instrument shown.
  virtual BOOL IsReplyForInstrument(const char* pszReplyCode, const char* pszReplyMarket);

  // ---- Grid ----
  void OnSetup() override;
  int ReqData() override;
  int RcvData(int nLength, char* pData) override;
  void OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  void OnRClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  void OnTH_LClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  void OnTH_RClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;

  // ---- CIFAutoCommRcv ----
  int RcvAutoUpdateData(LONG nLen, BYTE* pData) override;
  unsigned int GetScreenID() override { return 0; }

 protected:
  // Registration of the instrument with the main window (bOn 1) or its end (0).
  int RegisterRealTime(CODE_TABLE* pRecord, int bOn);
  void UnregisterInstrument();
  // The snapshot request with its 40-byte head and body; nonzero when queued.
  int SendSnapshotRequest(int nDeviceID, int nTrCode, void* pBody);
  // Columns with their titles (items of a string, the first skipped when bSkipFirst) and
  // width weights.
  void SetColumns(const int* pWeights, int nCount, UINT nTitlesID, int bSkipFirst);
  int Decimals() const;
  // Row 0's cell at nCol: the text right-aligned in that colour.
  void SetRightText(int nCol, DWORD colour, const CString& strText);
  static CString FullCode(const char* pszMarket, const char* pszCode);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 protected:
  int m_nGridMinWidth;
  int m_bWaiting = 0;
  CODE_TABLE* m_pCodeTable = nullptr;
  CODE_TABLE* m_pRegistered = nullptr;
  double m_dPrevClose = 0;
  int m_bShortLayout = 0;
};

// The overseas form: exchange column, text records.
class PLOTWINDOWS_API CChartCurrentGridGTS : public CChartCurrentGrid {
  DECLARE_DYNAMIC(CChartCurrentGridGTS)
 public:
  explicit CChartCurrentGridGTS(int nMinWidth = 0) : CChartCurrentGrid(nMinWidth) {}
  void DrawCurrentData(const char* pData, int nLength) override;
  void ClearCurrentData() override;
  void DrawRealTimeQuote(const BYTE* pBody) override;
  void DrawRealTimeHoka(const BYTE* pBody) override;
  int RequestCurrentData() override;
  void SetFullColumns() override;
  void SetShortColumns() override;
  BOOL HasWholeSnapshot(const char* pData, int nLength) override;
  BOOL IsQuotePush(int nKind) const override;
  BOOL IsHokaPush(int nKind) const override;
  CString PushFullCode(int nKind, const BYTE* pBody) const override;
  int PushBodySize(int nKind) const override;
};

// The home form: integer snapshot records, the terminal's quote and order-book pushes.
class PLOTWINDOWS_API CChartCurrentGridHTS : public CChartCurrentGrid {
  DECLARE_DYNAMIC(CChartCurrentGridHTS)
 public:
  explicit CChartCurrentGridHTS(int nMinWidth = 0) : CChartCurrentGrid(nMinWidth) {}
  void DrawCurrentData(const char* pData, int nLength) override;
  void ClearCurrentData() override;
  void DrawRealTimeQuote(const BYTE* pBody) override;
  void DrawRealTimeHoka(const BYTE* pBody) override;
  int RequestCurrentData() override;
  void SetFullColumns() override;
  void SetShortColumns() override;
  BOOL HasWholeSnapshot(const char* pData, int nLength) override;
  BOOL IsQuotePush(int nKind) const override;
  BOOL IsHokaPush(int nKind) const override;
  CString PushFullCode(int nKind, const BYTE* pBody) const override;
  int PushBodySize(int nKind) const override;
  // The home snapshot carries codes only: a reply names the instrument by its code.
  BOOL IsReplyForInstrument(const char* pszReplyCode, const char* pszReplyMarket) override;
};
