#pragma once
// The list of selected blocks of one sheet.
#include "tablekit/ugdefine.h"

class CUGRedrawList;

class TABLEKIT_API CUGMultiSelect {
 public:
  CUGMultiSelect();
  ~CUGMultiSelect();
  CUGMultiSelect(const CUGMultiSelect&) = delete;
  CUGMultiSelect& operator=(const CUGMultiSelect&) = delete;

  void SetControl(CUGCtrl* ctrl, CUGGridInfo* sheet) {
    m_ctrl = ctrl;
    m_sheet = sheet;
  }

  int ClearAll();
  int ClearSelections();
  int SetSelectMode(int mode);
  int GetSelectMode() const { return m_mode; }
  int GetSelectCount() const { return m_count; }
  int StartBlock(int col, LONG row);
  int EndBlock(int col, LONG row);
  int GetCurrentCell(int* col, LONG* row) const;
  int GetCurrentBlock(int* left, LONG* top, int* right, LONG* bottom) const;
  int IsSelected(int col, LONG row, int* block = nullptr) const;
  int IsColSelected(int col) const;
  int IsRowSelected(LONG row) const;
  int ToggleCell(int col, LONG row);
  int GetTotalRange(int* left, LONG* top, int* right, LONG* bottom) const;
  int AddToRedraw(CUGRedrawList* list) const;
  int EnumFirstSelected(int* col, LONG* row);
  int EnumNextSelected(int* col, LONG* row);
  int EnumFirstBlock(int* left, LONG* top, int* right, LONG* bottom);
  int EnumNextBlock(int* left, LONG* top, int* right, LONG* bottom);
  int IsActive() const { return m_active; }

  int OnKeyMove(int col, LONG row);
  int OnLClick(int col, LONG row, UINT flags);
  int OnRClick(int col, LONG row, UINT flags);
  int OnMove(int col, LONG row, UINT flags);

 private:
  struct Block {
    int startCol, endCol;
    LONG startRow, endRow;
    int left, right;
    LONG top, bottom;
    int selected;
    Block* next;
  };
  void Normalise(Block* block) const;
  CUGRedrawList* RedrawList() const;
  void RedrawAndClear();
  // The cell a click, key or drag reached last, where the next one starts from; UG_SUCCESS.
  int KeepLast(int col, LONG row);

  Block* m_list = nullptr;
  Block* m_last = nullptr;
  int m_active = 0;
  int m_currentCol = 0;
  LONG m_currentRow = 0;
  Block* m_activeBlock = nullptr;
  int m_mode = 0;
  int m_count = 0;
  int m_newBlock = 0;
  int m_enumLeft = 0, m_enumRight = 0;
  LONG m_enumTop = 0, m_enumBottom = 0;
  int m_enumCol = 0;
  LONG m_enumRow = 0;
  int m_enumRunning = 0;
  Block* m_enumBlock = nullptr;
  CUGCtrl* m_ctrl = nullptr;
  CUGGridInfo* m_sheet = nullptr;
  int m_lastCol = -1;
  LONG m_lastRow = -1;
};
