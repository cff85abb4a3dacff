// The grid's bindings to TR fields and CIFGridControl, which makes them and answers for a grid
// the form draws itself.
#include <cstdlib>

#include "formparts/form.h"
#include "formparts/grid.h"
#include "formrunner/baseform.h"
#include "formrunner/grid.h"
#include "formrunner/scripthost.h"
#include "tablekit/export.h"

namespace {

LONG ValueOf(const CString& strValue) { return std::atol(strValue); }

}  // namespace

// ---- IFGridData ------------------------------------------------------------------------------

IFGridData::IFGridData(CIFGridControl* pOwner) : _IFData(pOwner), m_pGrid(pOwner) {}

BOOL IFGridData::SetRcvData(CString strValue, int, const CODE_PARAM*) {
  if (m_pGrid != nullptr) m_pGrid->BindRecordCount(ValueOf(strValue), TRUE);
  return TRUE;
}

CString* IFGridData::GetReqData(CString* pOut, int, int, int, BOOL) {
  if (pOut == nullptr) return nullptr;
  *pOut = m_pGrid != nullptr ? m_pGrid->BindRowCountText() : CString();
  return pOut;
}

int IFGridData::OnRcvLoopData(int nTRNumber, int nRow, int nRecord) {
  return m_pGrid != nullptr ? m_pGrid->BindLoopRecord(nTRNumber, nRow, nRecord) : 0;
}

int IFGridData::GetRowOffset() { return m_pGrid != nullptr ? m_pGrid->BindRowOffset() : 0; }

CString* IFGridData::GetAutoCodes(CString* pOut, BOOL bKeep) {
  if (pOut == nullptr) return nullptr;
  pOut->Empty();
  return m_pGrid != nullptr ? m_pGrid->BindAutoCodes(pOut, bKeep) : pOut;
}

void* IFGridData::GetAutoKeyList() { return m_pGrid != nullptr ? m_pGrid->BindAutoKeyList() : nullptr; }

void IFGridData::SetNextMode(BOOL bNext) {
  if (m_pGrid != nullptr) m_pGrid->BindNextMode(bNext != 0);
}

void IFGridData::SetData(CString strValue) {
  if (m_pGrid != nullptr) m_pGrid->BindRecordCount(ValueOf(strValue), FALSE);
}

// ---- IFGridCellData --------------------------------------------------------------------------

IFGridCellData::IFGridCellData(CIFGridControl* pOwner, formparts::CBaseGridCell* pCell)
    : _IFData(pOwner), m_pGrid(pOwner), m_pCell(pCell) {}

BOOL IFGridCellData::SetRcvData(CString strValue, int nRow, const CODE_PARAM* pSymbol) {
  if (m_pGrid != nullptr) m_pGrid->MarkDataChanged();
  return IFGridCellData::SetRealData(strValue, nRow, pSymbol);
}

BOOL IFGridCellData::SetRealData(CString strValue, int nRow, const CODE_PARAM* pSymbol) {
  if (m_pGrid != nullptr && m_pCell != nullptr) m_pGrid->BindCellValue(m_pCell, nRow, strValue, pSymbol);
  return TRUE;
}

CString* IFGridCellData::GetReqData(CString* pOut, int nRecord, int, int, BOOL) {
  if (pOut == nullptr) return nullptr;
  *pOut = m_pGrid != nullptr && m_pCell != nullptr ? m_pGrid->BindCellRequest(m_pCell, nRecord) : CString();
  return pOut;
}

LONG IFGridCellData::GetReqDID() { return m_pCell != nullptr ? m_pCell->GetREQDID() : 0; }
LONG IFGridCellData::GetReqDataIndex() { return m_pCell != nullptr ? m_pCell->GetREQDataIndex() : -1; }
LONG IFGridCellData::GetRcvDID() { return m_pCell != nullptr ? m_pCell->GetRCVDID() : 0; }
LONG IFGridCellData::GetRcvDataIndex() { return m_pCell != nullptr ? m_pCell->GetRCVDataIndex() : -1; }

void IFGridCellData::SetDataColor(COLORREF clr, int nRow) {
  if (m_pGrid != nullptr && m_pCell != nullptr && !m_pCell->IsFixCLRText()) m_pGrid->BindCellColor(m_pCell, nRow, clr);
}

int IFGridCellData::GetRowOffset() { return m_pGrid != nullptr ? m_pGrid->BindRowOffset() : 0; }

void IFGridCellData::SetRowCodeRecord(const CODE_PARAM* pSymbol, int nRow) {
  if (m_pGrid != nullptr && m_pCell != nullptr && pSymbol != nullptr) m_pGrid->BindRowCode(m_pCell, nRow, pSymbol);
}

void IFGridCellData::SetData(CString strValue) {
  if (m_pGrid != nullptr && m_pCell != nullptr) m_pGrid->BindCellInitText(m_pCell, strValue);
}

// ---- IFGridUpdnData --------------------------------------------------------------------------

IFGridUpdnData::IFGridUpdnData(CIFGridControl* pOwner, formparts::CBaseGridCell* pCell)
    : IFGridData(pOwner), m_pCell(pCell) {}

BOOL IFGridUpdnData::SetRcvData(CString strValue, int nRow, const CODE_PARAM*) {
  if (m_pGrid != nullptr && m_pCell != nullptr) m_pGrid->BindUpDown(m_pCell, nRow, std::atoi(strValue));
  return TRUE;
}

BOOL IFGridUpdnData::SetRealData(CString strValue, int nRow, const CODE_PARAM* pSymbol) {
  return IFGridUpdnData::SetRcvData(strValue, nRow, pSymbol);
}

LONG IFGridUpdnData::GetRcvDID() { return m_pCell != nullptr ? m_pCell->GetRCVUPDNDID() : 1104; }

LONG IFGridUpdnData::GetRcvDataIndex() { return m_pCell != nullptr ? m_pCell->GetRCVUPDNDataIndex() : -1; }

void IFGridUpdnData::SetData(CString strValue) { IFGridUpdnData::SetRcvData(strValue, 0, nullptr); }

// ---- CIFGridControl --------------------------------------------------------------------------

CIFGridControl::CIFGridControl() : m_bNextMode(FALSE), m_bDataChanged(FALSE), m_nChangedRow(-1) {}

CIFGridControl::~CIFGridControl() {
  for (IFGridCellData* binding : m_cellBindings) delete binding;
  for (IFGridUpdnData* binding : m_updnBindings) delete binding;
  m_cellBindings.clear();
  m_updnBindings.clear();
}

formparts::CBaseGrid* CIFGridControl::GridObject() const {
  return static_cast<formparts::CBaseGrid*>(m_pBaseObject);
}

BOOL CIFGridControl::IsBound() const {
  formparts::CBaseGrid* grid = GridObject();
  return grid != nullptr && (grid->GetREQDID() > 0 || grid->GetRCVDID() != 0) ? TRUE : FALSE;
}

LONG CIFGridControl::RowsPerRecord() const {
  formparts::CBaseGrid* grid = GridObject();
  return grid != nullptr && grid->GetSelRowCount() > 0 ? grid->GetSelRowCount() : 1;
}

LONG CIFGridControl::RowOfRecord(formparts::CBaseGridCell* pCell, LONG nRecord) const {
  formparts::CBaseGrid* grid = GridObject();
  if (grid == nullptr || pCell == nullptr) return -1;
  const LONG templateRow = pCell->GetRow() - grid->GetTHCount();
  if (!IsBound()) return templateRow;
  const long long row = templateRow + static_cast<long long>(nRecord) * RowsPerRecord();
  return row < 0 || row > 0x7FFFFFFF ? -1 : static_cast<LONG>(row);
}

CString CIFGridControl::FormatCellValue(formparts::CBaseGridCell* pCell, const CString& strValue,
                                        const CODE_PARAM* pSymbol, int& nSign) const {
  nSign = 0;
  if (pCell->GetDSPKind() == formparts::kDisplayCode)
    return pCell->ConvData(strValue, pSymbol != nullptr ? reinterpret_cast<LONG_PTR>(pSymbol->pCodeTable) : 0, nSign);
  if (pCell->GetDSPKind() == formparts::kDisplayShortCode) {
    formparts::CBaseGrid* grid = GridObject();
    auto* form = grid != nullptr ? static_cast<formparts::CBaseForm*>(grid->GetParent()) : nullptr;
    _IFBaseForm* host = form != nullptr ? form->GetIFBaseForm() : nullptr;
    return host != nullptr && pSymbol != nullptr ? host->OnGetBaseFormShortCode(reinterpret_cast<long>(pSymbol))
                                                 : CString();
  }
  return pCell->ConvData(strValue, reinterpret_cast<LONG_PTR>(pSymbol), nSign);
}

_IFData* CIFGridControl::CreateIFData() { return new IFGridData(this); }

_IFData* CIFGridControl::GetSubIFData(int nIndex) {
  if (nIndex < 0) return nullptr;
  if (nIndex < static_cast<int>(m_cellBindings.size())) return m_cellBindings[static_cast<size_t>(nIndex)];
  formparts::CBaseGrid* grid = GridObject();
  if (grid == nullptr || grid->GetRow() <= 0 || grid->GetCol() <= 0) return nullptr;
  // Made in order, so that the list's index is the cell's row-major position.
  while (static_cast<int>(m_cellBindings.size()) <= nIndex) {
    const LONG index = static_cast<LONG>(m_cellBindings.size());
    const LONG row = index / grid->GetCol();
    if (row >= grid->GetRow()) return nullptr;
    formparts::CBaseGridCell* cell =
        grid->GetCellBase(grid->GetSHCount() + index % grid->GetCol(), grid->GetTHCount() + row);
    if (cell == nullptr) return nullptr;
    auto* binding = new IFGridCellData(this, cell);
    binding->SetBaseObject(grid);
    m_cellBindings.push_back(binding);
  }
  return m_cellBindings[static_cast<size_t>(nIndex)];
}

_IFData* CIFGridControl::GetUpdnIFData(int nIndex) {
  formparts::CBaseGrid* grid = GridObject();
  if (nIndex < 0 || grid == nullptr || !grid->IsUseUpdn() || grid->GetUseUpdnArray()->GetSize() <= nIndex)
    return nullptr;
  while (static_cast<int>(m_updnBindings.size()) <= nIndex) {
    auto* cell = static_cast<formparts::CBaseGridCell*>(
        grid->GetUseUpdnArray()->GetAt(static_cast<INT_PTR>(m_updnBindings.size())));
    auto* binding = new IFGridUpdnData(this, cell);
    binding->SetBaseObject(grid);
    m_updnBindings.push_back(binding);
  }
  return m_updnBindings[static_cast<size_t>(nIndex)];
}

void CIFGridControl::SetFaceColor(COLORREF clr) {
  formparts::CBaseGrid* grid = GridObject();
  if (grid == nullptr) return;
  if (!grid->IsFixBkgnd()) {
    clr = CUGScriptGrid::GetDefClrHeaderBkgn();
    for (LONG row = 0; row < grid->GetTHCount() + grid->GetRow(); ++row) {
      for (LONG col = 0; col < grid->GetFullColCount(); ++col) {
        formparts::CBaseGridCell* cell = grid->GetCellBase(col, row);
        if (cell == nullptr || cell->IsFixCLRText()) continue;
        if (cell->IsHeader() || cell->GetBkgDSPKind() == 2) cell->SetTextColor(CUGScriptGrid::GetDefClrHeaderTitle());
      }
    }
  }
  grid->SetFaceColor(clr);
}

BOOL CIFGridControl::OnRealData(CString, CString, const CODE_PARAM* pSymbol, int) {
  m_pCodeParam = pSymbol;
  m_nAutoRow = 0;
  return TRUE;
}

int CIFGridControl::GetUpdateCol() {
  formparts::CBaseGrid* grid = GridObject();
  return grid != nullptr ? static_cast<int>(grid->GetUpdateCol()) : 0;
}

void CIFGridControl::BindRecordCount(LONG, BOOL) {}

CString CIFGridControl::BindRowCountText() { return CString(); }

int CIFGridControl::BindLoopRecord(int, int, int) { return 0; }

int CIFGridControl::BindRowOffset() { return 0; }

CString* CIFGridControl::BindAutoCodes(CString* pOut, BOOL) { return pOut; }

void* CIFGridControl::BindAutoKeyList() { return nullptr; }

void CIFGridControl::BindCellValue(formparts::CBaseGridCell* pCell, LONG, const CString& strValue,
                                   const CODE_PARAM* pSymbol) {
  int sign = 0;
  const CString text = FormatCellValue(pCell, strValue, pSymbol, sign);
  if (formparts::CBaseGrid* grid = GridObject()) grid->SetReDrawMode(TRUE);
  pCell->SetTitle(text);
}

CString CIFGridControl::BindCellRequest(formparts::CBaseGridCell* pCell, LONG) { return pCell->GetTitle(); }

void CIFGridControl::BindCellColor(formparts::CBaseGridCell* pCell, LONG, COLORREF clr) {
  pCell->SetTextColor(clr);
  if (formparts::CBaseGrid* grid = GridObject()) grid->SetReDrawMode(TRUE);
}

void CIFGridControl::BindRowCode(formparts::CBaseGridCell*, LONG, const CODE_PARAM*) {}

void CIFGridControl::BindCellInitText(formparts::CBaseGridCell* pCell, const CString& strValue) {
  pCell->SetTitle(strValue);
  if (formparts::CBaseGrid* grid = GridObject()) grid->SetReDrawMode(TRUE);
}

void CIFGridControl::BindUpDown(formparts::CBaseGridCell* pCell, LONG, LONG nKey) {
  pCell->SetUPDNKey(nKey);
  if (formparts::CBaseGrid* grid = GridObject()) grid->SetReDrawMode(TRUE);
}
