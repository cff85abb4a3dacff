#pragma once
// The quote grid base (CBasicGridCtrl): symbol lists with prices, changes and rise/fall
// marks, filled from a data reply and kept current by real-time pushes. Sorting by a
// heading click with price-aware sort types, shared rise/fall marks and sort arrows,
// titles from '|'-separated strings, cell fillers, rows that stretch to the window and
// columns that keep their proportions, and a one-second highlight of pushed rows.
#include "platform/ole2.h"
#include "platform/oleauto.h"
#include "tablekit/layer.h"

class CSendExcelThread;
struct SendExcelThreadParam;

// Sort types of a column.
#define QUOTE_SORT_TEXT 0
#define QUOTE_SORT_NUMBER 1
#define QUOTE_SORT_MARKSIGNED 2    // negated under a fall mark
#define QUOTE_SORT_COLORSIGNED 3   // negated in the fall colour or pure green
#define QUOTE_SORT_PARENTHESIS 4   // "n (m)" counts ten thousand times more

// Shared bitmaps: rise/fall marks of codes 1, 2, 3 (unchanged), 4, 5 and the sort arrows.
#define QUOTE_MARK_LIMITUP 0
#define QUOTE_MARK_UP 1
#define QUOTE_MARK_STEADY 2
#define QUOTE_MARK_LIMITDOWN 3
#define QUOTE_MARK_DOWN 4
#define QUOTE_ARROW_DESCENDING 5
#define QUOTE_ARROW_ASCENDING 6

// Highlight of a row that a real-time push changed.
#define QUOTE_UPDATE_LINE_COLOR RGB(255, 255, 189)
// No comparison in FillNumber / FillDNumber.
#define QUOTE_NO_COMPARE_LONG (-2147483647L - 1)
#define QUOTE_NO_COMPARE_DOUBLE 1.7976931348623157e308

#pragma pack(push, 1)
struct QUOTE_SORT_INFO {
  bool bDescending;  // the next or current sort of the column is descending
  int32_t nType;
};
#pragma pack(pop)
static_assert(sizeof(QUOTE_SORT_INFO) == 5);

class TABLEKIT_API CBasicGridCtrl : public CUGGridSubBase {
  DECLARE_DYNCREATE(CBasicGridCtrl)
 public:
  CBasicGridCtrl();
  ~CBasicGridCtrl() override;

  // ---- Quote grid slots ----
  virtual int GetAutoUpdateFlag(char* code);
  virtual void WriteTHTitle();
  virtual void WriteSHTitle();
  virtual int ReqData();
  virtual int RcvData(int length, char* data);
  virtual int ReqAutoData(CString codes, int reg);
  virtual int RcvAutoData(CPtrArray* records);
  virtual void FillAutoUpdateLine(LONG row);
  virtual void GridDataSort(int col, bool descending);
  virtual LONG GetDisplayHeaderRowByCol(int col);
  virtual void ReFillRowColor();
  virtual void DeleteDetailData();
  virtual void SendExcelData();
  virtual int SetMakeExcelRange(int& startCol, int& endCol, LONG& startRow, LONG& endRow);
  virtual void MakeExcel_Data(LPDISPATCH sheet, int startCol, int endCol, LONG startRow, LONG endRow,
                              COleSafeArray& array);
  virtual void MakeExcel_Data2(LPDISPATCH sheet, COleSafeArray& array, SendExcelThreadParam* param);

  // ---- Overrides ----
  void OnSetup() override;
  void OnRClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  void OnTH_LClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  int OnSortEvaluate(CUGCell* a, CUGCell* b, int flags) override;
  BOOL CreateStyle(CWnd* parent, RECT rect, UINT id, DWORD style) override;
  void ResetGridCell() override;

  // ---- Creation and titles ----
  BOOL Create(CWnd* parent, RECT rect, UINT id);
  void SetTHTitleString(CString titles) { m_strTHTitle = titles; }
  void SetTHTitleString(UINT stringId);
  void SetSHTitleString(CString titles) { m_strSHTitle = titles; }
  void SetSHTitleString(UINT stringId);
  void SetPopMenu(int enabled, int commandsToSelf);

  // ---- Sorting ----
  void SetSortInfo(int col, LONG type, bool descending);
  void InsertSortInfo(int at, LONG type, bool descending);
  void DeleteAtSortInfo(int at);
  void DeleteSortInfo();
  // Throw CInvalidArgException for a column without a record.
  bool GetSortFlag(int col);
  LONG GetSortType(int col);
  int GetSortInfoCount() const { return static_cast<int>(m_arrSortInfo.GetSize()); }
  int GetSortCol() const { return m_nSortCol; }
  void DisplaySortArrow(int col, bool descending);

  // ---- Shared bitmaps ----
  int StaticAddBitmap(UINT resourceId, LONG param);
  int StaticAddHeaderMaskBitmap(UINT resourceId, int keyX, int keyY);
  static CBitmap* GetStaticBitmap(int index);
  static LONG GetStaticBitmapParam(int index);
  static int GetStaticBitmapParam(void* bitmap);
  static int GetStaticBitmapCount();
  int QuickSetStaticBitmap(int col, LONG row, int index);
  void DeleteAllBitmap();
  int AddHeaderMaskBitmap(UINT resourceId, int keyX, int keyY);

  // ---- Rise/fall and fillers ----
  void DungrakMarkSetting(int col, int row, int code);
  void DungrakMarkSetting(int col, int row, char code);
  static void GetSiseInfoToDrawInfo(char code, int& markIndex, DWORD& colour);
  static double CalcPrevClose(double price, double change) { return price - change; }
  static double CalcDungrakRatio(double price, double change);
  void FillText(int col, LONG row, const char* text, short align, COLORREF colour);
  void FillNumber(int col, LONG row, LONG value, LONG decimals, LONG compare);
  void FillDNumber(int col, LONG row, double value, LONG decimals, double compare);
  void FillDateTime(int col, LONG row, LONG value, LONG format, LONG isTime);
  void DrawPrevDebiColumn(int col, LONG row, int markIndex, DWORD colour, double change, int decimals);
  void DrawDungrakRatio(int col, LONG row, DWORD colour, double price, double change, int);
  void DrawTopHokaColumn(int col, LONG row, double reference, double price, int decimals);
  void DrawOHLPriceColumn(int col, LONG row, double reference, double price, int decimals);
  COLORREF QuickGetTextColor(int col, LONG row);
  static CString GetTotalInfoString(CString value, int, int noSuffix);

  // ---- Sizing ----
  void ColAutoResize(int lastCol);
  void SetMinWidthHeight(LONG minWidth, LONG fillHeight);
  void SetVS_Width(int width);
  void SetHS_Height(int height);

  // ---- Small helpers ----
  void SetAutoUpdateFlag(LONG flag) { m_nAutoUpdateFlag = static_cast<int>(flag); }
  LONG GetAutoUpdateFlag() const { return m_nAutoUpdateFlag; }
  void SetDeviceID(LONG id) { m_nDeviceID = static_cast<int>(id); }
  LONG GetDeviceID() const { return m_nDeviceID; }
  static CString GetExcelColName(LONG n);
  void OnSendExcel();
  void DeleteExcelThread();
  LRESULT OnSendExcelFinish(WPARAM, LPARAM);
  LRESULT OnSendExcelCancel(WPARAM, LPARAM);

  // ---- Members (in order) ----
  CString m_strTHTitle;
  CString m_strSHTitle;
  CUIntArray m_arrColPercent;   // ten-thousandths of the width per column
  CPtrArray m_arrSortInfo;      // QUOTE_SORT_INFO*, owned
  int m_nSortCol = -1;
  CSendExcelThread* m_pExcelThread = nullptr;
  int m_nReserved = 0;
  int m_nPopMenuEnabled = 0;
  int m_nAutoResizeLastCol = 0;
  int m_nFillHeight = 0;
  int m_nMinWidth = 0;
  int m_nVScrollWanted = 0;
  int m_nHScrollWanted = 0;
  int m_nAutoUpdateFlag = 0;
  int m_nDeviceID = 2;

  // The process-wide list (CBitmap*) and its parameters, kept by the grids alive.
  static CPtrArray m_StaticbitmapList;
  static int m_nStaticBitmapCnt;

 protected:
  // Rebuilds entries 5 and 6 of a bitmap list keyed to a new background.
  static void RekeyArrows(CPtrArray& list, COLORREF back);
  void ClearSortRecords();
  QUOTE_SORT_INFO* SortRecord(int col) const;

  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg void OnSysColorChange() {}
  afx_msg void OnSendExcelCommand();
  afx_msg LRESULT OnRcvData(WPARAM, LPARAM);
  afx_msg LRESULT OnExcelFinishMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnExcelCancelMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnQuoteSkinChanged(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()
};
