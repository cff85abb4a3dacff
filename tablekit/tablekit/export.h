#pragma once
// Sending grid contents to the spreadsheet application through automation: the copy of the
// export texts, the direct export, the threaded export with its progress window, and the
// script grid behind the grids of user screens.
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "platform/afxcmn.h"
#include "platform/afxmt.h"
#include "tablekit/quotegrid.h"
#include "toolkitex/xtbutton.h"

#define TIV_IDS_EXCEL_PROGRESS 60366       // "progress text %d%%|cancel caption"
#define TIV_ID_EXCEL_PROGRESS_CTRL 9001
#define TIV_ID_EXCEL_CANCEL_BUTTON 1500

// Outcome of an export.
#define TIV_EXCEL_DONE 1
#define TIV_EXCEL_UNREACHABLE 0     // no spreadsheet application could be reached or started
#define TIV_EXCEL_FAILED (-1)       // an automation call failed; the error text says which
#define TIV_EXCEL_TOO_LARGE (-2)    // more than 32767 rows or columns

// The texts of an export range, copied on the GUI thread: rows x cols, row-major.
struct TABLEKIT_API CExcelTextTable {
  LONG rows = 0;
  int cols = 0;
  std::vector<CString> texts;

  void Reset(LONG r, int c);
  CString& At(LONG r, int c) { return texts[static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(c)]; }
  const CString& At(LONG r, int c) const {
    return texts[static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(c)];
  }
};

// True for a text a spreadsheet would evaluate: it starts with '=', '+' or '@', or with '-'
// not followed by a number. Such texts are stored with the text number format.
TABLEKIT_API bool TivIsFormulaLikeText(const char* text);

// Export text of a cell: its label for cell type 2, else its text; a mark index of 3 or 4
// (lower limit, fall) puts "-" in front.
TABLEKIT_API CString TivExcelCellText(const CUGCell& cell, int markIndex);

// Fills an array of VARIANT strings (rows x cols, lower bounds 0) from a table. progress, when
// given, gets (cells done, cells) and stops the fill by returning false. Returns the cells filled.
class TivExcelProgress {
 public:
  virtual ~TivExcelProgress() = default;
  virtual bool Step(LONG done, LONG total) = 0;
};
TABLEKIT_API LONG TivFillExcelArray(const CExcelTextTable& table, COleSafeArray& array, TivExcelProgress* progress);

// Fills the array a direct or threaded export hands to the sheet.
class TivExcelFiller {
 public:
  virtual ~TivExcelFiller() = default;
  virtual void Fill(LPDISPATCH sheet, COleSafeArray& array) = 0;
};

// The automation sequence: reach "Excel.Application" (a running instance as it is, or a
// new one with one sheet per new workbook), add a workbook, take its first sheet, let the
// filler fill a rows x cols array, mark formula-like texts as text, assign the array to
// A1 resized to rows x cols, make the application visible and user-controlled. Returns a
// TIV_EXCEL_ code; error receives the failing call's text.
TABLEKIT_API int TivSendToSpreadsheet(LONG rows, int cols, TivExcelFiller& filler, CString* error);

// The programmatic identifier reached; NULL restores "Excel.Application" (for tests and
// hosts with another automation server).
TABLEKIT_API void TivSetSpreadsheetProgID(LPCSTR progId);

// Tells the user the outcome of a failed export (string 60351 or the error text).
TABLEKIT_API void TivReportExcelFailure(int result, const CString& error);

// The grids' direct export of columns startCol..endCol and rows startRow..endRow on the GUI
// thread: nothing for a reversed range; else the sequence above with fill filling the array,
// and a failure told to the user.
TABLEKIT_API void TivSendRangeToSpreadsheet(int startCol, int endCol, LONG startRow, LONG endRow,
                                            const std::function<void(LPDISPATCH, COleSafeArray&)>& fill);

// A grid's export on the GUI thread: the range its rule gives (range answers 0 for none), sent
// as above with fill(sheet, startCol, endCol, startRow, endRow, array) filling the array.
template <class Range, class Fill>
void TivSendGridExport(Range range, Fill fill) {
  int startCol = 0, endCol = 0;
  LONG startRow = 0, endRow = 0;
  if (!range(startCol, endCol, startRow, endRow)) return;
  TivSendRangeToSpreadsheet(startCol, endCol, startRow, endRow, [&](LPDISPATCH sheet, COleSafeArray& array) {
    fill(sheet, startCol, endCol, startRow, endRow, array);
  });
}

class CSendExcelThread;
class CExcelProgressWnd;

// The worker's whole view of an export: the copied texts, the two window handles it may
// post to after checking them, and the cancel flag. It never refers to the grid object.
struct TABLEKIT_API SendExcelThreadParam {
  CSendExcelThread* thread = nullptr;
  HWND grid = nullptr;
  std::atomic<HWND> progressWnd{nullptr};  // cleared by the GUI thread when the window goes
  int startCol = 0, endCol = 0;
  LONG startRow = 0, endRow = 0;
  CExcelTextTable texts;
  std::atomic<bool> cancelled{false};
  std::atomic<int> result{TIV_EXCEL_DONE};
  CString error;        // written by the worker before its final message
};

// The export thread. Two owners share it: the grid (until it tears the export down) and
// the running thread (until its function returns); the last one deletes it and the block.
class TABLEKIT_API CSendExcelThread : public CWinThread {
 public:
  CSendExcelThread();
  ~CSendExcelThread() override;

  void SetThreadProc(AFX_THREADPROC proc) { m_pfnThreadProc = proc; }
  void SetThreadParam(SendExcelThreadParam* param);
  SendExcelThreadParam* GetParam() const { return m_param; }
  // GUI thread: sets the flag and destroys the progress window.
  void CancelExport();
  void SetProgressWnd(CExcelProgressWnd* wnd) { m_progress = wnd; }
  CExcelProgressWnd* GetProgressWnd() const { return m_progress; }
  // Worker: the export routine on the copied texts.
  BOOL ExportToExcel(SendExcelThreadParam* param);
  // Drops one owner's share.
  void Release();
  void Delete() override { Release(); }
  void AddOwner() { m_owners.fetch_add(1); }

  BOOL result = FALSE;
  BOOL IsCancelled() const { return m_param && m_param->cancelled.load() ? TRUE : FALSE; }
  CCriticalSection progressLock;

  // Test hook: called by the worker before each row it fills (row index, the block).
  static void (*s_fillHook)(LONG row, SendExcelThreadParam* param);

 private:
  SendExcelThreadParam* m_param = nullptr;
  CExcelProgressWnd* m_progress = nullptr;   // GUI thread only
  std::atomic<int> m_owners{1};
};

TABLEKIT_API UINT SendExcelThreadProc(LPVOID param);

// A progress bar that draws its window text over the bar.
class TABLEKIT_API CExcelTextProgress : public CProgressCtrl {
 public:
  CFont m_ownFont;  // used when the host has set no control font up
  HFONT m_font = nullptr;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Paint();
};

// The small window inside the grid with the progress bar and the Cancel button.
class TABLEKIT_API CExcelProgressWnd : public CWnd {
 public:
  CExcelProgressWnd();
  ~CExcelProgressWnd() override;

  void SetWindowRect(int left, int top, int right, int bottom) { m_rect.SetRect(left, top, right, bottom); }
  BOOL Create(CWnd* grid);
  void SetThread(CSendExcelThread* thread) { m_thread = thread; }
  // GUI thread.
  void SetProgress(LONG pos, LONG total);
  CString ProgressText() const;
  int Percent() const { return m_percent; }
  CExcelTextProgress& Progress() { return m_progress; }
  CXTButton& CancelButton() { return m_cancel; }

 protected:
  afx_msg void OnCancel();
  afx_msg LRESULT OnWorkerProgress(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

  CWnd* m_grid = nullptr;
  CSendExcelThread* m_thread = nullptr;
  CRect m_rect;
  CExcelTextProgress m_progress;
  CXTButton m_cancel;
  CString m_format;
  int m_percent = -1;
};

// ---------------------------------------------------------------------------------------
// The grid of user screens: shared rise/fall marks, header colours with recoloured sort
// marks, row insertion through the data source, a one-entry menu for the export.
class TABLEKIT_API CUGScriptGrid : public CUGGridSubBase {
  DECLARE_DYNCREATE(CUGScriptGrid)
 public:
  CUGScriptGrid();
  ~CUGScriptGrid() override;

  virtual int SetMakeExcelRange(int& startCol, int& endCol, LONG& startRow, LONG& endRow);
  virtual void MakeExcel_Data(LPDISPATCH sheet, int startCol, int endCol, LONG startRow, LONG endRow,
                              COleSafeArray& array);
  virtual BOOL IsSortGrid();

  void OnRClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;

  static int StaticAddBitmap(UINT id, LONG param);
  static int AddHeaderMaskBitmap(UINT id, CUGPtrList* list, COLORREF color, int sampleX, int sampleY);
  CBitmap* GetStaticBitmap(int index);
  static LONG GetStaticBitmapParam(int index);
  static LONG GetStaticBitmapParam(void* bitmap);
  int QuickSetStaticBitmap(int col, LONG row, int index);
  void QuickSetStaticUpdnMark(LONG col, LONG row, int kind);
  void InsertRowBase(LONG row, LONG count, int redraw);
  void SetClrGridHeader(BOOL set, COLORREF& color);
  COLORREF GetClrGridHeader() const { return m_clrGridHeader; }
  static COLORREF GetDefClrHeaderBkgn();
  static COLORREF GetDefClrHeaderTitle() { return 0x434343; }
  void SetUseMenu(BOOL use) { m_bUseMenu = use; }
  BOOL GetUseMenu() const { return m_bUseMenu; }
  COLORREF GetSelectionColor() const { return m_clrSelection; }
  BOOL IsVirtualFill() const { return m_nVirtualFill != 0; }
  CUGGridInfo* GetGridInfo() { return m_GI; }
  void SendExcelData();
  CUGPtrList* GetOwnHeaderBitmaps() const { return m_ownHeaderBitmaps; }

  static CUGPtrList* m_StaticbitmapList;
  static LONG m_lGridCnt;

 protected:
  // Menu 6011 from the resource handle that holds it; tracking returns the command.
  virtual BOOL LoadScriptMenu(CMenu& menu);
  virtual UINT TrackScriptMenu(CMenu* popup, POINT screen, CWnd* owner);
  afx_msg void OnSendExcel();
  afx_msg LRESULT OnBroadCastChangeColor(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

  CUGPtrList* m_ownHeaderBitmaps = nullptr;
  COLORREF m_clrGridHeader = 0;
  BOOL m_bUseMenu = FALSE;
};
