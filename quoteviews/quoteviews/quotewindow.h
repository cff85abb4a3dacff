#pragma once
// The common quote window: a 3 x 4 summary (high, previous close, open, change, low, price)
// of one symbol from TR 1100, kept current by the symbol's real-time quotes.
#include "quoteviews/screenentry.h"
#include "tablekit/quotegrid.h"

class CCurPriceUpdateRcvThread;
struct RT_TICK;

// The summary grid's control id.
#define IDC_QUOTE_TOPGRID 536

#pragma pack(push, 1)
// The TR 1100 reply body, as far as the window reads it.
struct TR1100_REPLY {
  char szExchange[9];
  char szCode[31];
  char szReserved1[52];
  char szPrice[16];      // +92
  char cMark;            // +108
  char szChange[16];     // +109
  char szReserved2[20];
  char szPrevClose[16];  // +145
  char szOpen[16];       // +161
  char szHigh[16];       // +177
  char szLow[16];        // +193
};
static_assert(sizeof(TR1100_REPLY) == 209);
#pragma pack(pop)

class QUOTEVIEWS_API CFuoptTopGrid : public CBasicGridCtrl {
  DECLARE_DYNCREATE(CFuoptTopGrid)
 public:
  void OnSetup() override;
  // A price field: "-" for no value (or 0 with bDashForZero); cMark 0 is worked out against
  // the reference text.
  void WriteQuoteCell(int col, LONG row, const char* lpszText, int nLength, char cMark, CString strReference,
                      int bDashForZero);
  // The summary's values from 16-byte fields: high, open and low marked against the base,
  // the base itself ("-" for 0 with bDashForZeroBase), the change with its mark and fall
  // sign, and the price.
  void WriteSummary(const char* pszHigh, const char* pszOpen, const char* pszLow, const char* pszBase,
                    int bDashForZeroBase, const char* pszChange, const char* pszPrice, char cMark);
  void ColourTitles();
};

class QUOTEVIEWS_API CFuoptCommSiseWnd : public CWnd {
  DECLARE_DYNCREATE(CFuoptCommSiseWnd)
 public:
  CFuoptCommSiseWnd();
  ~CFuoptCommSiseWnd() override;

  void SetQuoteCode(CODE_TABLE* pCode);
  void DrawQuoteReply(const char* pBody, int nLength);
  void DrawQuoteUpdate(const RT_TICK* pTick);

  CFuoptTopGrid& GetGrid() { return m_grid; }
  CODE_TABLE* GetRequestedCode() const { return m_pReqCode; }
  CODE_TABLE* GetShownCode() const { return m_pShownCode; }
  CCurPriceUpdateRcvThread* GetRcvThread() const { return m_pRcvThread; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg LRESULT OnSkinChanged(WPARAM wParam, LPARAM lParam);
  // The data server logged in again: the summary is asked for again.
  afx_msg LRESULT OnDataLinkRestored(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRcvData(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnThreadReturn(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  void RequestQuote(CODE_TABLE* pCode);
  void RegisterQuote(CODE_TABLE* pCode);
  void UnregisterQuote();
  void SendRegistration(CODE_TABLE* pCode, int bRegister);
  CWnd* OwnerScreen();

  CFuoptTopGrid m_grid;
  CODE_TABLE* m_pReqCode = nullptr;
  CODE_TABLE* m_pShownCode = nullptr;
  CCurPriceUpdateRcvThread* m_pRcvThread = nullptr;  // owned
  int m_bBusy = 0;
};
