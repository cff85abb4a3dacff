// The grid's element of the user-screen file.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "formparts/attributes.h"
#include "formparts/grid.h"
#include "platform/afxwin.h"

namespace formparts {
namespace {

// Runs a count setter; a row that cannot be allocated becomes the load error of the
// attribute.
template <class Apply>
void ApplyCount(IXMLDOMElementPtr p, LPCTSTR lpszName, Apply apply) {
  // Whatever CException the setter throws is reported as lack of memory, so apply should do
  // nothing but set the count.
  try {
    apply();
  } catch (CException* e) {
    // MFC exceptions caught by pointer have to be released with Delete before the form error
    // replaces them.
    e->Delete();
    CString why;
    why.Format("attribute %s: not enough memory for the grid's cells", lpszName);
    ThrowFormError(E_OUTOFMEMORY, p, why);
  }
}

// A value over the single-count limit is reported by itself; otherwise the fault lies in the
// product, and the message gives rows and columns instead.
[[noreturn]] void ThrowTooLarge(IXMLDOMElementPtr p, LPCTSTR lpszName, LONG nValue, LONG nRows, LONG nColumns) {
  CString why;
  if (nValue > kGridMaxCount)
    why.Format("attribute %s: %ld is more than %ld", lpszName, static_cast<long>(nValue),
               static_cast<long>(kGridMaxCount));
  else
    why.Format("attribute %s: %ld rows of %ld columns are more than %ld cells", lpszName, static_cast<long>(nRows),
               static_cast<long>(nColumns), static_cast<long>(kGridMaxCells));
  ThrowFormError(DISP_E_OVERFLOW, p, why);
}

// Holds a 64-bit result to the LONG range. Edges of -2000000000 and 2000000000 are 4000000000
// apart, which becomes 2147483647.
LONG Saturated(long long value) { return static_cast<LONG>(std::clamp<long long>(value, INT32_MIN, INT32_MAX)); }

}  // namespace

// ---- Reading --------------------------------------------------------------------------------

void CBaseGrid::LoadObject(IXMLDOMElementPtr pElement) {
  if (pElement == nullptr) _com_issue_error(E_POINTER);
  // Children are handled in document order, and the later ones lean on the earlier: cells, merges
  // and widths need the counts from Property, and widths start at the left edge from Rect.
  // SaveObject writes them in that order. Elements with other names are skipped.
  ForEachChildElement(pElement, [this](IXMLDOMElementPtr child) {
    if (IsElementNamed(child, "Rect"))
      LoadRect(child);
    else if (IsElementNamed(child, "Property"))
      LoadProperty(child);
    else if (IsElementNamed(child, "CellInfo"))
      LoadCells(child);
    else if (IsElementNamed(child, "Merge"))
      LoadMerges(child);
    else if (IsElementNamed(child, "HD"))
      LoadWidths(child);
  });
}

// The four edges have no default here, unlike in CBaseObject::LoadRect, where a missing edge
// counts as 0.
void CBaseGrid::LoadRect(IXMLDOMElementPtr r) {
  const LONG left = ReadRequiredLong(r, "left");
  const LONG top = ReadRequiredLong(r, "top");
  const LONG right = ReadRequiredLong(r, "right");
  const LONG bottom = ReadRequiredLong(r, "bottom");
  // The size is kept as the file gives it, so a reversed rectangle yields a negative width or
  // height.
  m_nLoadedWidth = Saturated(static_cast<long long>(right) - left);
  m_nLoadedHeight = Saturated(static_cast<long long>(bottom) - top);
  SetRect(CRect(left, top, right, bottom));
  m_nPositionMode = ReadLong(r, "PositionMode", 1);
  m_nAutoSizing = ReadLong(r, "AutoSizing", 0);
}

// Each count is checked against the counts held at that moment and applied before the next one is
// read. The check for ColCnt therefore sees the new THCnt and SHCnt but the row count from before
// this element. Keep check, setter and next read in this order.
void CBaseGrid::LoadProperty(IXMLDOMElementPtr p) {
  // A count and the shape it makes must lie within the limits; a negative count is ignored.
  auto count = [&](LPCTSTR name, LONG th, LONG sh, LONG col, LONG row, LONG value) {
    // The single limit is tested first, so ShapeFits is not asked about a value that is already
    // too large.
    if (value > kGridMaxCount || (value >= 0 && !ShapeFits(th, sh, col, row)))
      ThrowTooLarge(p, name, value, th + row, sh + col);
  };
  const LONG th = ReadRequiredLong(p, "THCnt");
  count("THCnt", th, m_nSHCount, m_nColCount, m_nRowCount, th);
  ApplyCount(p, "THCnt", [&] { SetTHCount(th); });
  const LONG sh = ReadRequiredLong(p, "SHCnt");
  count("SHCnt", m_nTHCount, sh, m_nColCount, m_nRowCount, sh);
  ApplyCount(p, "SHCnt", [&] { SetSHCount(sh); });
  const LONG col = ReadRequiredLong(p, "ColCnt");
  count("ColCnt", m_nTHCount, m_nSHCount, col, m_nRowCount, col);
  ApplyCount(p, "ColCnt", [&] { SetCol(col); });
  m_nLockCol = ReadRequiredLong(p, "LockCol");
  m_nUseColSize = ReadRequiredLong(p, "SizeCol");
  const LONG row = ReadRequiredLong(p, "RowCnt");
  count("RowCnt", m_nTHCount, m_nSHCount, m_nColCount, row, row);
  ApplyCount(p, "RowCnt", [&] { SetRow(row); });
  m_nLimitRow = ReadRequiredLong(p, "MaxRowCnt");
  m_nHeaderHeight = ReadRequiredLong(p, "HHeight");
  m_nDefaultRowHeight = ReadRequiredLong(p, "Height");
  m_clrLine = ReadRequiredULong(p, "clrLine");
  m_clrAutoUpdate = ReadRequiredULong(p, "clrUpdate");
  m_nSelectMode = ReadRequiredLong(p, "selMode");
  const LONG sel = ReadRequiredLong(p, "selCnt");
  // With a request or receive id set, the selection count is checked as a number of rows, with at
  // least as many header rows: THCnt 1 and selCnt 5 are checked as 5 + 5 rows. Without an id just
  // the single limit matters. The ids are those held before GREQDID and GRCVDID are read below, so
  // moving those reads up would change which check applies.
  if (GetREQDID() > 0 || GetRCVDID() > 0)
    count("selCnt", std::max(m_nTHCount, sel), m_nSHCount, m_nColCount, sel, sel);
  else
    count("selCnt", 0, 0, 0, 0, sel);
  ApplyCount(p, "selCnt", [&] { SetSelRowCount(sel); });
  m_clrSelection = ReadRequiredULong(p, "clrSel");
  m_bUseExportExcel = ReadRequiredLong(p, "useExcel");
  m_bFixSize = ReadRequiredLong(p, "fixSize");
  m_nUpdateType = ReadRequiredLong(p, "updateType");
  m_nUpdateData = ReadRequiredLong(p, "UpdateData");
  m_nUpdateCol = ReadRequiredLong(p, "UpdateCol");
  SetTRID(ReadRequiredLong(p, "TRID"));
  m_bDrawObject = ReadRequiredLong(p, "drawObj");
  m_nScrollBarHeight = ReadLong(p, "SCHEIGHT", 17);
  m_nScrollPos = ReadLong(p, "SCPos", 0);
  // The id goes before its index, because CBaseObject::SetREQDID resets the index to -1 when the
  // id is 0. The same holds for GRCVDID and GRCVDIdx.
  SetREQDID(ReadRequiredLong(p, "GREQDID"));
  m_nREQDataIndex = ReadRequiredLong(p, "GREQDIdx");
  SetRCVDID(ReadRequiredLong(p, "GRCVDID"));
  m_nRCVDataIndex = ReadRequiredLong(p, "GRCVDIdx");
  SetName(ReadText(p, "GridName", ""));
  SetCtrlID(ReadLong(p, "GridID", 0));
  m_bUseClrAuto = ReadLong(p, "UseClrAuto", 0);
  m_nUpdateCodeMode = ReadLong(p, "UpdateCodeMode", 1);
  m_nUpdateTR = ReadLong(p, "UpdateTR", 0);
  m_bEditCell = ReadLong(p, "EditCell", 0);
  SetEventKey(ReadText(p, "EKey", ""));
  m_bAlwaysScrollBar = ReadLong(p, "AlwaysSCBar", 0);
  m_bVirtualLine = ReadLong(p, "VirtualLine", 1);
  m_bDrawHori = ReadLong(p, "DrawHori", 0);
  m_bVirtualFill = ReadLong(p, "VirtualFill", 1);
}

// The elements are placed purely by their order, row by row. With 3 columns the fifth child lands
// in row 1, column 1, counted from 0.
void CBaseGrid::LoadCells(IXMLDOMElementPtr pCellInfo) {
  LONG row = 0;
  LONG column = 0;
  ForEachChildElement(pCellInfo, [&](IXMLDOMElementPtr child) {
    const LONG columns = GetFullColCount();
    if (columns <= 0 || row >= m_arCells.GetSize()) return;  // more cells than the grid has
    CBaseGridCell* cell = GetCellBase(column, row);
    // A position without a cell still uses up its child, so the ones after it keep their places.
    if (cell != nullptr) cell->LoadObject(child);
    if (++column >= columns) {
      column = 0;
      ++row;
    }
  });
}

void CBaseGrid::LoadMerges(IXMLDOMElementPtr pMerge) {
  ForEachChildElement(pMerge, [this](IXMLDOMElementPtr item) {
    // The block is owned here until it is added, so a failed read or a block outside the grid
    // frees it on the way out.
    auto block = std::make_unique<_MERGECELL>();
    block->nStartRow = ReadRequiredLong(item, "StartRow");
    block->nStartCol = ReadRequiredLong(item, "StartCol");
    block->nEndRow = ReadRequiredLong(item, "EndRow");
    block->nEndCol = ReadRequiredLong(item, "EndCol");
    // The test uses the grid's present size, so the counts must have been loaded already.
    if (!IsInside(*block)) {
      CString why;
      why.Format("rows %ld to %ld, columns %ld to %ld do not lie in the grid of %ld rows and %ld columns",
                 static_cast<long>(block->nStartRow), static_cast<long>(block->nEndRow),
                 static_cast<long>(block->nStartCol), static_cast<long>(block->nEndCol),
                 static_cast<long>(m_arCells.GetSize()), static_cast<long>(GetFullColCount()));
      ThrowFormError(E_INVALIDARG, item, why);
    }
    SetMergeInfo(block.get());
    // From here the array holds the raw pointer and this function no longer owns the block.
    m_arMerge.Add(block.release());
  });
}

// Turns widths into positions, each column starting where the one before ended. With a left edge
// of 10, widths 50 and 30 give 10 to 60 and 60 to 90.
void CBaseGrid::LoadWidths(IXMLDOMElementPtr pHD) {
  LONG x = GetRect().left;
  LONG column = 0;
  ForEachChildElement(pHD, [&](IXMLDOMElementPtr item) {
    if (column >= m_nColumnInfoCount) return;  // more widths than columns
    // The attribute name is part of the file format, and SaveObject writes the same spelling.
    const LONG width = ReadRequiredLong(item, "HDWidht");
    const LONG right = Saturated(static_cast<long long>(x) + width);
    m_pColumnInfo[column].SetPos(x, right);
    x = right;
    ++column;
  });
  LayOutColumns(GetRect().left);  // columns the element leaves out follow the ones before
}

// ---- Writing --------------------------------------------------------------------------------

void CBaseGrid::SaveObject(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument) {
  if (pElement == nullptr || pDocument == nullptr) _com_issue_error(E_POINTER);
  WriteText(pElement, "Type", "Grid");
  // No BaseProperty element is written for a grid; its name, id and event key go into Property
  // below.
  AppendRect(pElement, pDocument, true);

  // Saving changes the object here: with update type 0 and update data 0, an update column of 3
  // becomes -1 in the member as well as in the file.
  if (m_nUpdateType != 1 && m_nUpdateData == 0) m_nUpdateCol = -1;
  IXMLDOMElementPtr p = pDocument->createElement("Property");
  WriteLong(p, "THCnt", m_nTHCount);
  WriteLong(p, "SHCnt", m_nSHCount);
  WriteLong(p, "ColCnt", m_nColCount);
  WriteLong(p, "LockCol", m_nLockCol);
  WriteLong(p, "SizeCol", m_nUseColSize);
  WriteLong(p, "RowCnt", m_nRowCount);
  WriteLong(p, "MaxRowCnt", m_nLimitRow);
  WriteLong(p, "HHeight", m_nHeaderHeight);
  WriteLong(p, "Height", m_nDefaultRowHeight);
  WriteULong(p, "clrLine", m_clrLine);
  WriteULong(p, "clrUpdate", m_clrAutoUpdate);
  WriteLong(p, "selMode", m_nSelectMode);
  WriteLong(p, "selCnt", m_nSelRowCount);
  WriteULong(p, "clrSel", m_clrSelection);
  WriteLong(p, "useExcel", m_bUseExportExcel);
  WriteLong(p, "fixSize", m_bFixSize);
  WriteLong(p, "updateType", m_nUpdateType);
  WriteLong(p, "UpdateData", m_nUpdateData);
  WriteLong(p, "UpdateCol", m_nUpdateCol);
  WriteLong(p, "TRID", GetTRID());
  WriteLong(p, "drawObj", m_bDrawObject);
  WriteLong(p, "SCHEIGHT", m_nScrollBarHeight);
  WriteLong(p, "GREQDID", GetREQDID());
  // Without a positive id the index is written as -1, while the member keeps its value.
  WriteLong(p, "GREQDIdx", GetREQDID() > 0 ? GetREQDataIndex() : -1);
  WriteLong(p, "GRCVDID", GetRCVDID());
  WriteLong(p, "GRCVDIdx", GetRCVDID() > 0 ? GetRCVDataIndex() : -1);
  WriteText(p, "GridName", GetName());
  WriteLong(p, "GridID", GetCtrlID());
  WriteLong(p, "UseClrAuto", m_bUseClrAuto);
  WriteLong(p, "UpdateCodeMode", m_nUpdateCodeMode);
  WriteLong(p, "UpdateTR", m_nUpdateTR);
  WriteLong(p, "EditCell", m_bEditCell);
  WriteText(p, "EKey", GetEventKey());
  WriteLong(p, "AlwaysSCBar", m_bAlwaysScrollBar);
  WriteLong(p, "SCPos", m_nScrollPos);
  WriteLong(p, "VirtualLine", m_bVirtualLine);
  WriteLong(p, "DrawHori", m_bDrawHori);
  WriteLong(p, "VirtualFill", m_bVirtualFill);
  pElement->appendChild(p);

  if (m_arCells.GetSize() > 0) {
    IXMLDOMElementPtr cells = pDocument->createElement("CellInfo");
    const LONG columns = GetFullColCount();
    // Row by row, left to right, is the order LoadCells counts on, since no position is written
    // with a cell.
    for (INT_PTR row = 0; row < m_arCells.GetSize(); ++row)
      for (LONG column = 0; column < columns; ++column)
        if (CBaseGridCell* cell = GetCellBase(column, static_cast<LONG>(row))) cell->SaveObject(cells, pDocument);
    pElement->appendChild(cells);
  }

  // A grid without merged blocks gets no Merge element at all.
  if (m_arMerge.GetSize() > 0) {
    IXMLDOMElementPtr merge = pDocument->createElement("Merge");
    for (INT_PTR i = 0; i < m_arMerge.GetSize(); ++i) {
      const auto* block = static_cast<const _MERGECELL*>(m_arMerge.GetAt(i));
      IXMLDOMElementPtr item = pDocument->createElement("MergeItem");
      WriteLong(item, "StartRow", block->nStartRow);
      WriteLong(item, "StartCol", block->nStartCol);
      WriteLong(item, "EndRow", block->nEndRow);
      WriteLong(item, "EndCol", block->nEndCol);
      merge->appendChild(item);
    }
    pElement->appendChild(merge);
  }

  if (m_pColumnInfo != nullptr) {
    IXMLDOMElementPtr hd = pDocument->createElement("HD");
    for (LONG j = 0; j < m_nColumnInfoCount; ++j) {
      IXMLDOMElementPtr item = pDocument->createElement("HDItem");
      // Just the width is stored; LoadWidths works out the positions again from the left edge of
      // the rectangle.
      WriteLong(item, "HDWidht", m_pColumnInfo[j].GetWidth());
      hd->appendChild(item);
    }
    pElement->appendChild(hd);
  }
}

}  // namespace formparts
