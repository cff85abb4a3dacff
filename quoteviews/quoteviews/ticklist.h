#pragma once
// The tick list of one futures or options symbol (CSiseReferGrid): one row per trade, newest
// on top, loaded page by page with TR 1120 and then fed by the symbol's real-time trades.
// CFuoptTimeGrid is the four-column form of it, CFuoptTimeGridWnd its small host window.
#include "quoteviews/datagrid.h"

struct CExcelTextTable;

// Rows of one TR 1120 page, and the live list's cap.
#define TICKLIST_PAGE_ROWS 50
#define TICKLIST_LIVE_CAP 300
// The pop-up menu's export command.
#define ID_TICKLIST_EXCEL 8152

#pragma pack(push, 1)
// Body of a TR 1120 request.
struct TICK_LIST_REQ {
  char szExchange[9];
  char szCode[31];
  char szCount[4];     // "0050"
  char szNextKey[10];
  char cNextFlag;      // 'N': no further page
};
static_assert(sizeof(TICK_LIST_REQ) == 55);

// One trade of a TR 1120 reply.
struct TICK_ROW {
  char szTime[10];     // hhmmss and four more digits
  char szPrice[16];
  char cMark;
  char szChange[16];
  char szRate[16];
  char szVolume[10];
  char szTickVolume[10];
  char cDirection;     // '1' up
  char szReserved[10];
};
static_assert(sizeof(TICK_ROW) == 90);

// Head of a TR 1120 reply; the rows follow, newest first.
struct TICK_LIST_REPLY {
  char szExchange[9];
  char szCode[31];
  char szCount[4];
  char szNextKey[10];
  char cNextFlag;
};
static_assert(sizeof(TICK_LIST_REPLY) == 55);
#pragma pack(pop)

class QUOTEVIEWS_API CSiseReferGrid : public CDataInfoBaseGrid {
  DECLARE_DYNCREATE(CSiseReferGrid)
 public:
  CSiseReferGrid();
  ~CSiseReferGrid() override;

  // Column kinds: 0 time, 1 price, 2 change with mark, 3 change rate, 4 tick volume by
  // direction, 5 volume. strText is not used.
  void InitGridInfo(int nAppendMode, CString strText, int nCount, const int* pKinds, int bHoldRealtime,
                    int bTrimRows);

  virtual int RequestData(CString strCode);
  virtual void ColResize();
  // A TR 1120 body of nLength bytes; rows past the body are not read.
  virtual void RcvTimeData(void* pBody, int nLength);
  virtual void MakeExcel_Data(int firstCol, int lastCol, LONG firstRow, LONG lastRow, COleSafeArray& array);
  virtual void SettingHeaderTitle();
  void ReSetColTitle(CString strTable);

  // The export texts of a range (rows from firstRow, -1 the headings), with the fall marks.
  void MakeExcelTexts(int firstCol, int lastCol, LONG firstRow, LONG lastRow, CExcelTextTable& table);

  void SetSmallScroll() { SetVS_Width(10); }
  void BKFillRowColor();

  // ---- Overrides ----
  void OnSetup() override;
  void ResetGridCell() override;
  int GetHokaSiseUpdateFlag(char*) override { return 1; }
  void UpdateSiseCTP(RT_TICK* pTick) override;
  int InquiryData(CODE_TABLE* pCode) override;
  // The first page again, its rows taking the list's place when it comes; paging starts over.
  int RefreshAfterDataLink() override;
  void MakeExcel_Data(LPDISPATCH sheet, int startCol, int endCol, LONG startRow, LONG endRow,
                      COleSafeArray& array) override;

  // ---- State ----
  int GetColumnCount() const { return m_nColCount; }
  int IsRequestPending() const { return m_bRequestPending; }
  int IsTrimmingActive() const { return m_bTrimActive; }
  int WereRowsTrimmed() const { return m_bRowsTrimmed; }
  char GetNextFlag() const { return m_cNextFlag; }
  char GetLastDirection() const { return m_cLastDirection; }
  // The paging step of a vertical scroll (code SB_ENDSCROLL requests the next page at the end).
  void PageOnScroll(UINT nCode);

 protected:
  afx_msg LRESULT OnNotifyDataLoad(WPARAM wParam, LPARAM lParam);
  afx_msg void OnVScroll(UINT nCode, UINT nPos, CScrollBar* pBar);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  DECLARE_MESSAGE_MAP()

  bool PagingWanted() const { return m_bRowsTrimmed || m_cNextFlag != 'N'; }
  bool NearEnd();
  void WritePageRow(LONG row, const TICK_ROW& tick);
  void ShowError(const char* lpszText);

  int m_nColCount = 0;
  int* m_pColKinds = nullptr;  // owned
  int m_nAppendMode = 0;
  int m_bRequestPending = 0;
  int m_bReloadPending = 0;  // the next page replaces the rows
  int m_bTrimAllowed = 0;
  int m_bTrimActive = 0;
  int m_bRowsTrimmed = 0;
  char m_cNextFlag = 'N';
  char m_szNextKey[11] = {};
  CString m_strLastPrice;  // decimal point removed
  char m_cLastDirection = '0';
  int m_bAlwaysScrollBar = 0;
};

class QUOTEVIEWS_API CFuoptTimeGrid : public CSiseReferGrid {
  DECLARE_DYNCREATE(CFuoptTimeGrid)
 public:
  explicit CFuoptTimeGrid(int bHoldRealtime = 0);
  ~CFuoptTimeGrid() override;
  void OnSetup() override;

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()
};

class QUOTEVIEWS_API CFuoptTimeGridWnd : public CWnd {
  DECLARE_DYNCREATE(CFuoptTimeGridWnd)
 public:
  CFuoptTimeGridWnd();
  ~CFuoptTimeGridWnd() override;

  // Makes the grid request and register the symbol; a null symbol or no grid changes nothing.
  void SetCode(CODE_TABLE* pCode);
  CODE_TABLE* m_pCode = nullptr;
  CFuoptTimeGrid* GetGrid() const { return m_pGrid; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnRcvData(WPARAM wParam, LPARAM lParam);
  afx_msg void OnExcel();
  DECLARE_MESSAGE_MAP()

  CFuoptTimeGrid* m_pGrid = nullptr;  // owned
};
