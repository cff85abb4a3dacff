#pragma once
// CDataInfoBaseGrid: the base grid of the quote screens' data windows. It knows one current
// symbol and its price decimals, writes typed quote values into cells with the system's
// number formats and rise/fall colours, and can own a current-price receiver thread with
// which it registers its symbol for real-time quotes and receives them. Derived grids
// decide the columns and how a record is drawn (UpdateSiseCTP).
#include "quoteviews/screenentry.h"
#include "tablekit/quotegrid.h"

class CCurPriceUpdateRcvThread;
struct RT_TICK;

// The receiver thread's notification to a data grid.
#define WM_QV_CURPRICE_NOTIFY 175

class QUOTEVIEWS_API CDataInfoBaseGrid : public CBasicGridCtrl, public CIFRequestInfo {
  DECLARE_DYNCREATE(CDataInfoBaseGrid)
 public:
  CDataInfoBaseGrid();
  ~CDataInfoBaseGrid() override;

  // Creates the window; with bAutoUpdate also the receiver thread (delivery off until a
  // registration). bForwardOrder 1 draws a batch oldest first, 0 newest first. Returns 1.
  int CreateEx(CWnd* pParent, RECT rect, UINT nID, int bAutoUpdate, int bForwardOrder = 1);

  // ---- Writers (cells are (col, row)) ----
  virtual void WritePrice(int col, LONG row, LONG lValue, LONG lSign, LONG lPower);
  virtual void WriteTime(int col, LONG row, ULONG ulTime);
  virtual void WriteDate(int col, LONG row, LONG lDate, int bLongYear);
  virtual void WriteMonthDay(int col, LONG row, LONG lDate);
  virtual void WriteDebi(int col, LONG row, LONG lChange);
  virtual void WriteDebiNMark(int col, LONG row, LONG lChange, LONG lMark, LONG lPower);
  virtual void WriteDungrakRatio(int col, LONG row, LONG lPrice, LONG lChange, int bWithUnit);
  virtual void WritePrevRatio(int col, LONG row, LONG lValue, LONG lPrev);
  virtual void WritePrevValueRatio(int col, LONG row, ULONG ulValue, ULONG ulPrev);
  virtual void WriteAllDebi(int col, LONG row, LONG lPrice, LONG lChange, LONG lMark);
  virtual void WriteChegVol(int col, LONG row, LONG lVolume, char cSide);
  virtual void WriteManVol(int col, LONG row, ULONG ulVolume);
  virtual void WriteVol(int col, LONG row, ULONG ulVolume);
  virtual void WriteTotalPrice(int col, LONG row, LONG lVolume, LONG lPrice);
  virtual void WriteMoney(int col, LONG row, double dAmount, bool bWithCurrency);
  virtual void WriteUCKMoney(int col, LONG row, double dAmount, int bWithCurrency);
  virtual void WriteDotValue(int col, LONG row, double dValue, int nDecimals, LONG lSign);
  virtual void WriteViewRatio(int col, LONG row, double dValue, int bAsPercent);
  virtual void WriteCHUNVALUE(int col, LONG row, LONG lValue);
  virtual void WriteJuValue(int col, LONG row, LONG lValue);
  // The text form: a price field coloured by its mark, or against the previous text when
  // cMark is 0.
  void WritePrice(int col, LONG row, char* lpszText, int nLength, char cMark, CString strPrevious);

  virtual int RequestData(const char* lpszCode);
  // The update-kind bits of a registration of the code.
  virtual int GetHokaSiseUpdateFlag(char* lpszCode);
  // One real-time item (RT_PUSH*); 1 when drawn.
  virtual int OnNotifyAutoData(LONG nLength, char* pItem);
  virtual void UpdateSiseCTP(RT_TICK* pTick);
  // After the data server's new log-in: the current symbol's data asked for again; 1 when
  // a request went out.
  virtual int RefreshAfterDataLink();
  using CUGGridSubBase::DrawVirtualGridLine;
  virtual void DrawVirtualGridLine(int nArea, LONG row, CDC* pDC);

  // ---- Overrides ----
  void OnSetup() override;
  CODE_TABLE* GetFullCode(int col, LONG row, CString& strCode) override;
  int SetMakeExcelRange(int& startCol, int& endCol, LONG& startRow, LONG& endRow) override;
  int InquiryData(CODE_TABLE* pCode) override;
  int SetIFCodeSelect(CODE_TABLE* pCode) override;

  // ---- Symbol and registration ----
  void SetNowCode(char* lpszCode);
  CODE_TABLE* GetNowCode() const { return m_pCodeTable; }
  int GetDecimalPlace();
  double GetPrice(LONG lValue);
  using CBasicGridCtrl::GetAutoUpdateFlag;
  LONG GetAutoUpdateFlag() const { return m_bAutoUpdate; }
  int SiseHokaAutoUpdateON(char* lpszCode);
  void SiseHokaAutoUpdateOFF();
  void SetAutoUpdateSet(char* lpszCode);
  void DeleteAutoUpdate();
  CODE_TABLE* GetRegisteredCode() const { return m_pRegCodeTable; }
  CCurPriceUpdateRcvThread* GetRcvThread() const { return m_pRcvThread; }
  void SetRealHold(int bHold) { m_bRealHold = bHold; }

  // " (" + the value rounded to nDecimals, the integer part at least nWidth wide + "%)".
  static CString ConvDoubleToPercentString(double dValue, int nWidth, int nDecimals);

 protected:
  afx_msg LRESULT OnThreadReturn(WPARAM wParam, LPARAM lParam);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnDataLinkRestored(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  void SendRegistration(CODE_TABLE* pCode, const char* lpszCode, int bRegister);
  COLORREF ColourBySign(double dValue) const;
  COLORREF ColourByMark(LONG lMark) const;
  void PutCell(int col, LONG row, const CString& strText, short nAlign, const COLORREF* pColour);

  CODE_TABLE* m_pCodeTable = nullptr;     // current symbol
  CODE_TABLE* m_pRegCodeTable = nullptr;  // symbol whose real time is registered
  int m_bRealHold = 0;
  int m_bBusy = 0;
  int m_nLastDate = 0;
  unsigned int m_nLastTime = 0;
  CCurPriceUpdateRcvThread* m_pRcvThread = nullptr;  // owned
  CString m_strRegCode;
  int m_bAutoUpdate = 0;
  int m_bForwardOrder = 1;
  int m_nUpdateKinds = 0;
  int m_nDecimals = 0;
};
