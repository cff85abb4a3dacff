#pragma once
// CFuoptOptionGrid: the futures list (symbol, price, volume, open interest) and the option
// chain (call, strike, put; one selectable value kind) of the data-information window. Each
// symbol cell holds an OPT_CELL_DATA that the owner keeps current; the grid draws from it,
// offers the chain's month drop-down, reports clicks and builds the real-time registration.
#include <cstdint>

#include "quoteviews/screenentry.h"
#include "tablekit/ctlcells.h"

struct AUTOUPDATE_REQUEST;

// WM_QV_OPTGRID_CLICK (the library's entry header) to the parent.
#define OPTGRID_VIEW_FUTURES 1
#define OPTGRID_VIEW_CHAIN 2

// The greeks value that has not arrived (the smallest positive normal double).
QUOTEVIEWS_API extern const double OPT_NO_VALUE;

// The latest quote and greeks of one symbol cell (in-process only).
struct QUOTEVIEWS_API OPT_CELL_DATA {
  CODE_TABLE* pCode;
  char szOpenInt[10];
  char szVolume[10];
  char cSign;  // '1'-'5'
  char szPrice[16];
  double dIV, dDelta, dGamma, dTheta, dVega;
  uint64_t nQuoteStamp;   // date x 10^10 + time
  int nQuoteSeq;
  int nGreeksSeq;
  uint64_t nGreeksStamp;  // date x 10^10 + time

  explicit OPT_CELL_DATA(CODE_TABLE* code);
};

// What the grid asks of its parent window.
class CFuoptOptionGridOwner {
 public:
  virtual ~CFuoptOptionGridOwner() = default;
  virtual void ReqUnderlying(CODE_TABLE* pUnderlying) = 0;
  virtual void SendUpdateData(AUTOUPDATE_REQUEST* pRequest) = 0;
};

class QUOTEVIEWS_API CFuoptOptionGrid : public COptionGrid {
  DECLARE_DYNCREATE(CFuoptOptionGrid)
 public:
  CFuoptOptionGrid();
  ~CFuoptOptionGrid() override;

  void SetViewKind(int nKind);
  int GetViewKind() const { return m_nViewKind; }
  void SetFuturesRow(CODE_TABLE* pCode, LONG row);
  LONG FindCodeRow(CODE_TABLE* pCode);
  void WritePriceCell(int col, LONG row, const char* lpszText, int nLength, char cSign, int bDashForZero, int bSetMark);
  void WriteValueCell(int col, LONG row, double dValue, int nDecimals);
  void DrawValueKind(int nKind, LONG row, int col);
  void SetUnderlyingMonths(CPtrArray* pRecords, const char* lpszSelectedCode);
  void ShadeStrikeRows();
  virtual int SetGridAutoUpdate(int bOn);
  OPT_CELL_DATA* CellData(int col, LONG row);
  // A batch of cell writes painted at once: between BeginBatch and EndBatch no cell is
  // painted and RedrawBatched only notes the cell; EndBatch paints the range of cells noted.
  void BeginBatch();
  void RedrawBatched(int col, LONG row);
  void EndBatch();

  // ---- Overrides ----
  int OnCellTypeNotify(LONG typeId, int col, LONG row, LONG msg, LONG_PTR param) override;
  void OnSetup() override;
  void OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  void OnTH_LClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  int OnHint(int col, LONG row, int section, CString* text) override;
  void ResetGridCell() override;
  CODE_TABLE* GetFullCode(int col, LONG row, CString& strCode) override;

  static COLORREF CallShade(int index);
  static COLORREF PutShade(int index);

  int m_nOptionCellType = -1;
  CODE_TABLE* m_pClickCode = nullptr;
  int m_bCompact = 0;
  int m_nViewKind = OPTGRID_VIEW_FUTURES;
  CPtrArray* m_pMonthList = nullptr;
  int m_nAtmRow = -1;
  int m_nValueKind = -1;

 protected:
  CFuoptOptionGridOwner* Owner();
  void FreeCellData(int col, LONG row);

  int m_bBatch = 0;
  int m_nBatchPaintMode = 1;
  int m_nBatchCol[2] = {-1, -1};  // first and last column noted
  LONG m_nBatchRow[2] = {-1, -1};
};
