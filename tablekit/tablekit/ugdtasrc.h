#pragma once
// The data-source interface of the grid and the built-in sparse memory store.
#include "tablekit/ugcell.h"

// Every operation answers -1 (not available) until a subclass provides it; the hooks a
// control consults before its own notifications allow everything.
class TABLEKIT_API CUGDataSource {
 public:
  CUGDataSource();
  virtual ~CUGDataSource();

  virtual int Reserved1(int, int);
  virtual int Reserved2(int, int);
  virtual int Reserved3();
  virtual int Reserved4();
  virtual int Reserved5(int, int);
  virtual LONG GetNumRows();
  virtual int GetNumCols();
  virtual int Reserved8(int, int);
  virtual int Reserved9(int, int);
  virtual int Reserved10(int, int);
  virtual int Reserved11(int, int);
  virtual int AppendRow();
  virtual int InsertRow(LONG row);
  virtual int AppendCol();
  virtual int InsertCol(int col);
  virtual int DeleteRow(LONG row);
  virtual int DeleteCol(int col);
  virtual int DeleteCell(int col, LONG row);
  virtual int Empty();
  virtual int GetCell(int col, LONG row, CUGCell* cell);
  virtual int SetCell(int col, LONG row, CUGCell* cell);
  virtual int FindFirst(CString* text, int* col, LONG* row, LONG flags);
  virtual int FindNext(CString* text, int* col, LONG* row, int flags);
  virtual int SortBy(int* cols, int num, int flags);
  virtual int SortBy(int col, int flags);
  virtual int Reserved26(int, int, int);
  virtual int Reserved27(int, int, int);
  virtual int Reserved28(int, int, int);
  virtual int OnHitBottom(LONG numRows, LONG rowsPast, LONG* rowsFound);
  virtual void OnRowChange(LONG oldRow, LONG newRow);
  virtual void OnColChange(int oldCol, int newCol);
  virtual int OnCanMove(int oldCol, LONG oldRow, int newCol, LONG newRow);
  virtual int Reserved33();
  virtual int Reserved34();
  virtual int Reserved35();
  virtual int OnEditStart(int col, LONG row, CWnd** edit);
  virtual int OnEditVerify(int col, LONG row, CWnd* edit, UINT* key);
  virtual int OnEditFinish(int col, LONG row, CWnd* edit, LPCSTR text, BOOL cancelled);
  virtual int OnEditContinue(int oldCol, LONG oldRow, int* newCol, LONG* newRow);
  virtual int GetPrevNonBlankCol(int* col, LONG row);

  int SetID(int id) {
    m_ID = id;
    return UG_SUCCESS;
  }
  int GetID() const { return m_ID; }

  CUGCtrl* m_ctrl = nullptr;

 protected:
  int m_ID = -1;
};

// One row of the memory store.
struct UGMemRITag {
  UGMemCITag* col;      // first slot of the row, null when none yet
  UGMemRITag* next;
  UGMemRITag* prev;
  CUGCell** sortKeys;   // only during a sort
  void* userData;       // kept in step with the row by the control's subclasses
  int firstCol;         // column index of the first slot
};

// One column slot of a row.
struct UGMemCITag {
  CUGCell* cell;  // owned, null when the slot is empty
  UGMemCITag* next;
  UGMemCITag* prev;
};

// A sparse store of cells: a doubly linked list of rows, each a doubly linked list of
// slots. It keeps no head: every operation walks from the current position, so
// sequential access is cheap. The position is the GUI thread's own; nothing else reads
// the store.
class TABLEKIT_API CUGMem : public CUGDataSource {
 public:
  CUGMem();
  ~CUGMem() override;

  // The index of the last stored row (not the count); 0 when empty.
  LONG GetNumRows() override;
  // The number of stored rows (0 when empty).
  LONG GetStoredRowCount();
  int AppendRow() override;
  int InsertRow(LONG row) override;
  int AppendCol() override;
  int InsertCol(int col) override;
  int DeleteRow(LONG row) override;
  int DeleteCol(int col) override;
  int DeleteCell(int col, LONG row) override;
  int Empty() override;
  int GetCell(int col, LONG row, CUGCell* cell) override;
  int SetCell(int col, LONG row, CUGCell* cell) override;
  int FindFirst(CString* text, int* col, LONG* row, LONG flags) override;
  int FindNext(CString* text, int* col, LONG* row, int flags) override;
  int SortBy(int* cols, int num, int flags) override;
  int SortBy(int col, int flags) override;
  int GetPrevNonBlankCol(int* col, LONG row) override;

 protected:
  int GotoRow(LONG row);
  int GotoCol(int col);
  int PrevRow();
  int NextRow();
  int PrevCol();
  int NextCol();
  // The stored cell at (col, row) or null; moves the position, creates nothing.
  CUGCell* Lookup(int col, LONG row);
  void FreeRow(UGMemRITag* row);

  LONG m_currentRow = 0;
  UGMemRITag* m_rowInfo = nullptr;
  int m_currentCol = 0;
  UGMemCITag* m_colInfo = nullptr;
  int m_findCol = 0;
  LONG m_findRow = 0;
};
