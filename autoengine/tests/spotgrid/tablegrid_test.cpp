// The pop-up grid rules held against a small ISpotGrid on the grid library: a pop-up window with
// an 18-pixel title strip and the grid below it.
#include <memory>

#include "conformance.h"
#include "platform/testing/display.h"
#include "tablekit/layer.h"

namespace tablegrid_tests {

// Puts the grid library's CUGGridSubBase behind ISpotGrid and runs the shared suite over it.
// TableSubject makes a TableSpotGrid for each request and reads looks straight from the library
// grid, so the suite checks what a call left in the cell. The adapter's methods depend on m_bGrid,
// which Create sets once the control exists; without it they change nothing and the counts are 0.
// Its cell reads and writes are limited by Inside, and inserting or deleting rows ends in Reband,
// which restores the row bands.
class TableSpotGrid : public ISpotGrid {
 public:
  ~TableSpotGrid() {
    if (m_bGrid) m_grid.DestroyWindow();
    m_frame.DestroyWindow();
  }
  // False means only that the frame failed. A missing grid control, whether requested or real,
  // still returns true with m_bGrid false, since the suite expects a usable object then.
  bool Create(const SPOT_GRID_REQ& req, bool bGrid) {
    if (!m_frame.CreateEx(0, AfxRegisterWndClass(0), "[test] - " + req.strName, WS_POPUP, 0, 0, 500, 300, nullptr,
                          nullptr))
      return false;
    if (!bGrid) return true;
    m_bGrid = m_grid.CreateGrid(WS_CHILD | WS_VISIBLE, CRect(0, 18, 500, 300), &m_frame, 1) != FALSE;
    if (!m_bGrid) return true;
    m_grid.SetTH_NumberRows(req.nTopHeaders);
    for (int i = 0; i < req.nTopHeaders; ++i) m_grid.SetTH_RowHeight(-1 - i, req.nDefHeight);
    m_grid.SetTH_Height(req.nDefHeight * req.nTopHeaders);
    m_grid.SetDefRowHeight(req.nDefHeight);
    m_grid.SetNumberCols(req.nCols, FALSE);
    m_grid.InitialGrid(req.nRows, -10);
    m_grid.SetVS_Width(16);
    m_grid.SetHS_Height(16);
    m_grid.SetUserSizingMode(1);
    return true;
  }
  CUGGridSubBase* Grid() { return m_bGrid ? &m_grid : nullptr; }

  void SetValue(int nCol, int nRow, CStringArray* pValues, int bHorizontal) override {
    if (!m_bGrid || pValues == nullptr) return;
    for (INT_PTR j = 0; j < pValues->GetSize(); ++j) {
      const int col = bHorizontal ? nCol + static_cast<int>(j) : nCol;
      const LONG row = bHorizontal ? nRow : nRow + static_cast<LONG>(j);
      // Skipping instead of stopping lets a list that starts before the grid still fill it: from
      // column -1 the second value lands in column 0.
      if (!Inside(col, row)) continue;
      m_grid.GetCell(col, row, &m_cell);
      m_cell.SetText(pValues->GetAt(j));
      if (!(m_cell.GetAlignment() & UG_ALIGNVCENTER)) m_cell.SetAlignment(m_cell.GetAlignment() | UG_ALIGNVCENTER);
      m_grid.SetCell(col, row, &m_cell);
    }
    if (bHorizontal)
      m_grid.RedrawRange(nCol, nRow, m_grid.GetNumberCols() - 1, nRow);
    else
      m_grid.RedrawRange(nCol, nRow, nCol, m_grid.GetNumberRows() - 1);
  }
  void GetValue(int nCol, int nRow, CStringArray* pValues, int nCount, int bHorizontal) override {
    if (!m_bGrid || pValues == nullptr || !Inside(nCol, nRow)) return;
    for (int j = 0; j < nCount; ++j) {
      const int col = bHorizontal ? nCol + j : nCol;
      const LONG row = bHorizontal ? nRow : nRow + j;
      if (Inside(col, row)) pValues->Add(m_grid.QuickGetText(col, row));
    }
  }
  void SetColWidth(int nCol, int nWidth) override {
    if (m_bGrid) m_grid.SetColWidth(nCol, nWidth);
  }
  void SetColorText(int nCol, int nRow, COLORREF clr) override {
    if (!m_bGrid || !Inside(nCol, nRow)) return;
    m_grid.QuickSetTextColor(nCol, nRow, clr);
    m_grid.RedrawCell(nCol, nRow);
  }
  void SetColorBack(int nCol, int nRow, COLORREF clr) override {
    if (!m_bGrid || !Inside(nCol, nRow)) return;
    m_grid.QuickSetBackColor(nCol, nRow, clr);
    m_grid.QuickSetHBackColor(nCol, nRow, clr);
    m_grid.RedrawCell(nCol, nRow);
  }
  void SetAlign(int nCol, int nRow, int nAlign) override {
    if (!m_bGrid || !Inside(nCol, nRow)) return;
    m_grid.GetCell(nCol, nRow, &m_cell);
    m_cell.SetAlignment(SpotGridAlignment(nAlign));
    m_grid.SetCell(nCol, nRow, &m_cell);
    m_grid.RedrawCell(nCol, nRow);
  }
  void SetCols(int nCount) override {
    if (m_bGrid) m_grid.SetNumberCols(nCount, TRUE);
  }
  int GetCols() override { return m_bGrid ? m_grid.GetNumberCols() : 0; }
  void SetRows(int nCount) override {
    if (m_bGrid) m_grid.SetNumberRows(nCount, TRUE);
  }
  int GetRows() override { return m_bGrid ? static_cast<int>(m_grid.GetNumberRows()) : 0; }
  void AddRows(int nCount) override {
    // The library call takes the new total: 3 rows and nCount 2 pass 5.
    if (m_bGrid && nCount > 0) m_grid.GridRowAppend(m_grid.GetNumberRows() + nCount, TRUE);
  }
  void InsertRows(int nRow, int nCount) override {
    if (!m_bGrid || nRow < 0 || nRow >= m_grid.GetNumberRows() || nCount <= 0) return;
    // Each insertion at the same index pushes the previous one down, so r0, r1, r2 with
    // InsertRows(1, 2) becomes r0, two blank rows, r1, r2.
    for (int i = 0; i < nCount; ++i) m_grid.InsertRow(nRow);
    Reband();
  }
  void DeleteRows(CDWordArray* pRows) override {
    if (!m_bGrid || pRows == nullptr) return;
    for (INT_PTR i = 0; i < pRows->GetSize(); ++i) {
      const DWORD row = pRows->GetAt(i);
      // Rows go in list order and each index counts in the grid as already shortened: {5, 2}
      // removes old rows 5 and 2, while {2, 5} would remove 2 and 6. The unsigned comparison also
      // skips 0xFFFFFFFF.
      if (row < static_cast<DWORD>(m_grid.GetNumberRows())) m_grid.DeleteRow(static_cast<LONG>(row));
    }
    Reband();
  }

 private:
  bool Inside(int col, LONG row) const {
    return col >= 0 && row >= 0 && col < m_grid.GetNumberCols() && row < m_grid.GetNumberRows();
  }
  // Inserted and deleted rows shift the others, so the bands are set anew by position. This
  // overwrites colours given through SetColorBack but leaves the selected-cell colour.
  void Reband() {
    for (LONG r = 0; r < m_grid.GetNumberRows(); ++r)
      for (int c = 0; c < m_grid.GetNumberCols(); ++c) m_grid.QuickSetBackColor(c, r, m_grid.BandColor(r));
    m_grid.RedrawAll();
  }

  CWnd m_frame;
  CUGGridSubBase m_grid;
  CUGCell m_cell;
  bool m_bGrid = false;
};

class TableSubject : public spotgrid_conformance::Subject {
 public:
  ISpotGrid* Make(const SPOT_GRID_REQ& req, bool bGrid) override {
    // A static initializer runs once per process, so the application and display are set up before
    // the first window and not again for later grids.
    static bool app = [] {
      AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
      platform::test::ConfigureDisplay(platform::test::DisplayLayout{});
      return true;
    }();
    (void)app;
    // Replacing grid_ destroys the previous grid and its windows, so a pointer from an earlier
    // Make must not be used afterwards.
    grid_ = std::make_unique<TableSpotGrid>();
    return grid_->Create(req, bGrid) ? grid_.get() : nullptr;
  }
  spotgrid_conformance::CELL_LOOK Look(int col, int row) override {
    spotgrid_conformance::CELL_LOOK look;
    if (grid_ == nullptr || grid_->Grid() == nullptr) return look;
    CUGCell cell;
    grid_->Grid()->GetCell(col, row, &cell);
    look.align = cell.GetAlignment();
    look.text = cell.GetTextColor();
    look.back = cell.GetBackColor();
    look.hback = cell.GetHBackColor();
    look.border = cell.GetBorder();
    return look;
  }

 private:
  std::unique_ptr<TableSpotGrid> grid_;
};

std::unique_ptr<spotgrid_conformance::Subject> MakeTableSubject() { return std::make_unique<TableSubject>(); }

}  // namespace tablegrid_tests

namespace spotgrid_conformance {
// Test names need a distinct suffix per value; a fixed one suffices because the suite gets a
// single subject.
INSTANTIATE_TEST_SUITE_P(TableGrid, SpotGridConformance, ::testing::Values(&tablegrid_tests::MakeTableSubject),
                         [](const auto&) { return std::string("Table"); });
}  // namespace spotgrid_conformance
