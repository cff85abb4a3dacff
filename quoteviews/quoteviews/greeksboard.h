#pragma once
// COptGreeksGrid: one option on a fixed board of 13 rows and 4 columns. Row 0 holds the
// underlying's name, price, change and change rate; rows 1-12 the option's quote, its
// theoretical values and greeks. The data come from one TR 1130 request per symbol, then
// from real-time quotes and order books (quote thread) and greeks pushes (greeks thread).
#include "basekit/window_messages.h"
#include "quoteviews/screenentry.h"
#include "tablekit/quotegrid.h"

class CCurPriceUpdateRcvThread;
class CGreeksUpdateRcvThread;
struct RT_TICK;

// The quote thread notifies the board with WM_QV_GREEKS_QUOTE_NOTIFY; WM_TIV_CODE_CHANGE
// gives the symbol it is to show.

class QUOTEVIEWS_API COptGreeksGrid : public CBasicGridCtrl {
  DECLARE_DYNCREATE(COptGreeksGrid)
 public:
  COptGreeksGrid();
  ~COptGreeksGrid() override;

  // Shows an option: requests it (and its underlying when that changes) and registers its
  // real time and greeks. 0 for a null record or one that is not an option.
  int InquiryData(CODE_TABLE* pOption);

  int SetAutoUpdate(CODE_TABLE* pCode, int bOn, int bIsOption);
  void ReqGreeksUpdate(int bOn);
  // A TR 1130 body of nLength bytes.
  void RcvJongMokData(const char* pBody, int nLength);
  void UpdateSiseCTP(RT_TICK* pTick);

  void WritePrice(int col, LONG row, const char* lpszText, int nLength, char cMark, int bSetMark, int bKeepSign);
  void WritePrice2(int col, LONG row, const char* lpszText, int nLength, const char* lpszRef, int nRefLength);
  void WritePriceInt(int col, LONG row, const char* lpszText, int nLength);
  void WriteGreeks(int col, LONG row, double dValue, int nDecimals, int bPercent);
  void ResetGridCell() override;

  void OnSetup() override;

  CODE_TABLE* GetOption() const { return m_pOption; }
  CODE_TABLE* GetUnderlying() const { return m_pUnderlying; }
  CCurPriceUpdateRcvThread* GetQuoteThread() const { return m_pQuoteThread; }
  CGreeksUpdateRcvThread* GetGreeksThread() const { return m_pGreeksThread; }

 protected:
  afx_msg LRESULT OnThreadReturn(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRcvGreeksUpdateData(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnNotifyDataLoad(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnCodeChange(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnDataLinkRestored(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  void RequestSnapshot(CODE_TABLE* pCode);
  void StopThreads();
  void DrawUnderlyingQuote(const RT_TICK& tick);
  int PriceDecimals() const;

  CODE_TABLE* m_pOption = nullptr;
  CODE_TABLE* m_pUnderlying = nullptr;
  CString m_strUnderlyingCode;  // 31 characters, as the option gives it
  CCurPriceUpdateRcvThread* m_pQuoteThread = nullptr;   // owned
  CGreeksUpdateRcvThread* m_pGreeksThread = nullptr;    // owned
  int m_bQuoteBusy = 0;
  int m_bGreeksBusy = 0;
  int m_nOptLastDate = 0;
  int m_nUndLastDate = 0;
  unsigned int m_nOptLastTime = 0;
  unsigned int m_nUndLastTime = 0;
  char m_szSettleRef[16] = {};
};
