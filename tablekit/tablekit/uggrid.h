#pragma once
// The grid area: the child window of the control that shows the cells of the current
// sheet, keeps the list of cell ranges to repaint and turns input into notifications.
#include "tablekit/ugcell.h"

// Cell ranges waiting to be painted, with their bounding range, and the joined cells
// painted in the current pass.
class TABLEKIT_API CUGRedrawList {
 public:
  CUGRedrawList() = default;
  ~CUGRedrawList();
  CUGRedrawList(const CUGRedrawList&) = delete;
  CUGRedrawList& operator=(const CUGRedrawList&) = delete;

  void AddRange(int c1, LONG r1, int c2, LONG r2);
  void AddCell(int c, LONG r) { AddRange(c, r, c, r); }
  void WidenFirst(int c1, LONG r1, int c2, LONG r2);
  int IsInvalid(int c, LONG r) const;
  int GetTotalRange(int* c1, LONG* r1, int* c2, LONG* r2) const;
  int IsJoinPainted(int c, LONG r) const;
  void AddJoinPainted(int c, LONG r);
  void Clear();
  bool IsEmpty() const { return m_count == 0; }

 private:
  struct Range {
    int c1;
    LONG r1;
    int c2;
    LONG r2;
  };
  struct Joined {
    int c;
    LONG r;
  };
  // Nodes are kept in reused arrays so that painting allocates nothing once warm.
  Range* m_ranges = nullptr;
  int m_count = 0;
  int m_capacity = 0;
  Joined* m_joined = nullptr;
  int m_joinedCount = 0;
  int m_joinedCapacity = 0;
  int m_minCol = 0, m_maxCol = 0;
  LONG m_minRow = 0, m_maxRow = 0;
};

class TABLEKIT_API CUGGrid : public CWnd {
  DECLARE_DYNAMIC(CUGGrid)
 public:
  CUGGrid();
  ~CUGGrid() override;

  CUGCtrl* m_ctrl = nullptr;
  CUGGridInfo* m_GI = nullptr;
  CUGRedrawList m_redrawList;
  CBitmap* m_bitmap = nullptr;
  int m_doubleBufferMode = 0;
  CUGCell m_cell;
  int m_keyRepeatCount = 0;
  int m_hasFocus = 0;
  int m_cellTypeCapture = 0;
  int m_drawGridLine = -1;
  int m_virtualFill = 1;
  int m_pressX = -1;
  int m_pressY = -1;

  virtual void DrawCellsIntern(CDC* screen, CDC* memory);
  virtual void Moved();
  void RedrawCell(int col, LONG row);
  void RedrawRow(LONG row);
  void RedrawCol(int col);
  void RedrawRange(int c1, LONG r1, int c2, LONG r2);
  void RedrawAll();
  int SetDoubleBufferMode(int mode);
  CScrollBar* GetScrollBarCtrl(int bar) const override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

  // Cells painted by the last paint pass (for measurements).
  LONG m_paintedCells = 0;

 private:
  // While WM_PAINT is served: the paint DC, whose clip (the update region) names the
  // cells to paint besides the redraw list, and the bounds of that region.
  CDC* m_paintClip = nullptr;
  RECT m_paintBounds{};
  // The memory bitmap holds nothing painted yet: the next paint pass paints every cell.
  bool m_memoryBlank = true;

 protected:
  // Paints the invalid cells on a window DC (with the memory bitmap when double
  // buffering).
  void PaintInvalid();
  void StartFocusAndRepeat();

  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnSetFocus(CWnd* old);
  afx_msg void OnKillFocus(CWnd* next);
  afx_msg int OnMouseActivate(CWnd* top, UINT hit, UINT message);
  afx_msg UINT OnGetDlgCode();
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message);
  afx_msg void OnKeyDown(UINT ch, UINT rep, UINT flags);
  afx_msg void OnKeyUp(UINT ch, UINT rep, UINT flags);
  afx_msg void OnChar(UINT ch, UINT rep, UINT flags);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg void OnRButtonDown(UINT flags, CPoint point);
  afx_msg void OnRButtonUp(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()
};
