// CQVGrid's data: reply records and continuation pages, the code table, real-time placement and
// highlights, and the registration of the codes shown.
#include <algorithm>
#include <cstring>

#include "formparts/grid.h"
#include "formrunner/grid.h"
#include "formrunner/screen.h"
#include "formrunner/tr.h"
#include "tablekit/ugdtasrc.h"

namespace {

constexpr LONG kMostRows = 0x7FFFFFFF;

// The symbol code part of a key, trimmed: the code table's index key.
std::string CodePart(const char* pKey) {
  const char* part = pKey + 9;
  int begin = 0;
  int end = formrunner::kSymbolKeyLength - 9;
  while (end > begin && (part[end - 1] == ' ' || part[end - 1] == '\0')) --end;
  while (begin < end && part[begin] == ' ') ++begin;
  return std::string(part + begin, static_cast<size_t>(end - begin));
}

// Table order: the 40-character keys by the system's collation, width ignored.
bool KeyLess(const GRID_CODE_ENTRY* a, const GRID_CODE_ENTRY* b) {
  if (a->pRecord == nullptr) return b->pRecord != nullptr;
  if (b->pRecord == nullptr) return false;
  return ::CompareString(LOCALE_SYSTEM_DEFAULT, NORM_IGNOREWIDTH | SORT_STRINGSORT,
                         reinterpret_cast<const char*>(a->pRecord), formrunner::kSymbolKeyLength,
                         reinterpret_cast<const char*>(b->pRecord), formrunner::kSymbolKeyLength) == CSTR_LESS_THAN;
}

// The code of a record as requests and links take it: its key, leading blanks removed.
CString RecordCode(const CODE_PARAM* pRecord) {
  CString code(reinterpret_cast<const char*>(pRecord), formrunner::kSymbolKeyLength);
  code.TrimLeft();
  return code;
}

}  // namespace

// ---- Code entries ----------------------------------------------------------------------------

GRID_CODE_ENTRY* CQVGrid::FindCodeEntry(const char* lpszCode, int nLength) const {
  if (lpszCode == nullptr || nLength <= 0) return nullptr;
  const int length = std::min(nLength, formrunner::kSymbolKeyLength);
  char key[formrunner::kSymbolKeyLength];
  formrunner::MakeSymbolKey(lpszCode, length, key);
  const std::string part = CodePart(key);
  if (part.empty()) return nullptr;
  auto it = std::lower_bound(m_codeIndex.begin(), m_codeIndex.end(), part,
                             [](const std::pair<std::string, GRID_CODE_ENTRY*>& e, const std::string& k) {
                               return e.first < k;
                             });
  for (; it != m_codeIndex.end() && it->first == part; ++it)
    if (formrunner::CodeMatchesKey(lpszCode, length, reinterpret_cast<const char*>(it->second->pRecord)))
      return it->second;
  return nullptr;
}

GRID_CODE_ENTRY* CQVGrid::EntryAt(int nGridCol, LONG nRow) {
  if (m_entries.empty() || nGridCol < 0 || nGridCol >= GetNumberCols() || nRow < 0 || nRow >= GetNumberRows())
    return nullptr;
  auto* entry = reinterpret_cast<GRID_CODE_ENTRY*>(GetParamPoint(nGridCol, nRow));
  return entry != nullptr && m_entries.count(entry) != 0 ? entry : nullptr;
}

GRID_CODE_ENTRY* CQVGrid::AttachCodeRecord(CODE_PARAM* pRecord, int nGridCol, LONG nRow) {
  if (pRecord == nullptr) return nullptr;
  CUGCell cell;
  if (!CellAt(nGridCol, nRow, &cell) || nRow < 0) {
    CScriptHandles::Instance().Forget(pRecord);
    delete pRecord;
    return nullptr;
  }
  auto* entry = new GRID_CODE_ENTRY{pRecord, nRow};
  m_codeTable.insert(std::upper_bound(m_codeTable.begin(), m_codeTable.end(), entry, KeyLess), entry);
  std::pair<std::string, GRID_CODE_ENTRY*> indexed(CodePart(reinterpret_cast<const char*>(pRecord)), entry);
  m_codeIndex.insert(std::upper_bound(m_codeIndex.begin(), m_codeIndex.end(), indexed,
                                      [](const std::pair<std::string, GRID_CODE_ENTRY*>& a,
                                         const std::pair<std::string, GRID_CODE_ENTRY*>& b) {
                                        return a.first < b.first;
                                      }),
                     indexed);
  m_entries.insert(entry);
  cell.SetParam(reinterpret_cast<LONG_PTR>(entry));
  SetCell(nGridCol, nRow, &cell);
  return entry;
}

void CQVGrid::FreeEntry(GRID_CODE_ENTRY* pEntry) {
  CScriptHandles::Instance().Forget(pEntry->pRecord);
  delete pEntry->pRecord;
  delete pEntry;
}

void CQVGrid::ShiftCodeRows(LONG nRow, LONG nDelta) {
  if (m_entries.empty() || nDelta == 0) return;
  if (nDelta > 0) {
    for (GRID_CODE_ENTRY* entry : m_codeTable)
      if (entry->nRow >= nRow) entry->nRow += nDelta;
    return;
  }
  // Rows nRow .. nRow - nDelta - 1 went with their cells: their entries go too.
  const LONG end = nRow - nDelta;
  std::vector<GRID_CODE_ENTRY*> gone;
  for (GRID_CODE_ENTRY* entry : m_codeTable) {
    if (entry->nRow >= end)
      entry->nRow += nDelta;
    else if (entry->nRow >= nRow)
      gone.push_back(entry);
  }
  if (gone.empty()) return;
  for (GRID_CODE_ENTRY* entry : gone) m_entries.erase(entry);
  m_codeTable.erase(std::remove_if(m_codeTable.begin(), m_codeTable.end(),
                                   [this](GRID_CODE_ENTRY* e) { return m_entries.count(e) == 0; }),
                    m_codeTable.end());
  m_codeIndex.erase(std::remove_if(m_codeIndex.begin(), m_codeIndex.end(),
                                   [this](const std::pair<std::string, GRID_CODE_ENTRY*>& e) {
                                     return m_entries.count(e.second) == 0;
                                   }),
                    m_codeIndex.end());
  for (GRID_CODE_ENTRY* entry : gone) FreeEntry(entry);
}

CODE_PARAM* CQVGrid::TakeScriptRecord(LONG nHandle) {
  CScreenManager* manager = Manager();
  return manager != nullptr && nHandle != 0 ? manager->GetScreen().HandOverCodeParam(nHandle) : nullptr;
}

void CQVGrid::ClearData() {
  SetListUpdateTimer(0);
  {
    CSingleLock lock(&m_changedLock, TRUE);
    m_changedRows.clear();
  }
  std::vector<GRID_CODE_ENTRY*> table;
  table.swap(m_codeTable);
  m_codeIndex.clear();
  m_entries.clear();
  for (GRID_CODE_ENTRY* entry : table) FreeEntry(entry);
}

int CQVGrid::CompareColumn() const {
  formparts::CBaseGrid* grid = GridObject();
  if (m_pCompareCell == nullptr || grid == nullptr) return -1;
  const LONG col = m_pCompareCell->GetCol() - grid->GetSHCount();
  return col < 0 ? -1 : static_cast<int>(col);
}

// ---- Replies ---------------------------------------------------------------------------------

void CQVGrid::AppendRecordRows(LONG nRows) {
  if (nRows <= 0) return;
  const LONG first = GetNumberRows();
  const LONG per = RowsPerRecord();
  SetNumberRows(first + nRows, FALSE);
  for (LONG row = first; row < first + nRows; ++row) {
    FormatRow(row, TRUE);
    if (row % per == 0) JoinRecordMerges(row);
  }
}

void CQVGrid::BindRecordCount(LONG nRecords, BOOL bReply) {
  formparts::CBaseGrid* grid = GridObject();
  if (grid == nullptr || GetSafeHwnd() == nullptr) return;
  EnableUpdate(FALSE);
  const LONG per = RowsPerRecord();
  LONG records = nRecords < 0 ? 0 : nRecords;
  if (records > kMostRows / per) records = kMostRows / per;
  if (bReply && m_bNextMode) {
    m_nRowsBeforeNext = GetNumberRows();
    const long long most = static_cast<long long>(kMostRows) - m_nRowsBeforeNext;
    AppendRecordRows(static_cast<LONG>(std::min<long long>(most, static_cast<long long>(records) * per)));
    m_bDataChanged = TRUE;
    return;
  }
  m_nRowsBeforeNext = 0;
  ClearData();
  const BOOL visible = (GetStyle() & WS_VISIBLE) != 0;
  if (visible) ShowWindow(SW_HIDE);
  if (bReply && grid->GetLimitRow() > 0 && records >= grid->GetLimitRow()) records = grid->GetLimitRow();
  const LONG rows = records * per;
  // Rows past the new count leave the data source, the last one first.
  for (LONG row = GetNumberRows() - 1; row >= rows; --row) DeleteRow(row);
  SetNumberRows(0, FALSE);
  FitColumns();
  SetNumberRows(rows, FALSE);
  FormatAllRows(TRUE);
  FitColumns();
  if (grid->IsVisible()) ShowWindow(SW_SHOWNA);
  AdjustComponentSizes();
  m_bDataChanged = TRUE;
}

CString CQVGrid::BindRowCountText() {
  CString text;
  text.Format("%d", static_cast<int>(GetSafeHwnd() != nullptr ? GetNumberRows() : 0));
  return text;
}

int CQVGrid::BindLoopRecord(int nTRNumber, int nRecord, int nIndex) {
  const long long row = static_cast<long long>(nRecord) * RowsPerRecord();
  const LONG result = FireKeyedEventWithResult(
      eventRcvLoopData, {Long(nTRNumber), Long(static_cast<LONG>(std::min<long long>(row, kMostRows))), Long(nIndex)});
  if (result > 0) m_bDataChanged = TRUE;
  return static_cast<int>(result);
}

int CQVGrid::BindRowOffset() { return m_bNextMode ? static_cast<int>(m_nRowsBeforeNext / RowsPerRecord()) : 0; }

void CQVGrid::BindCellValue(formparts::CBaseGridCell* pCell, LONG nRecord, const CString& strValue,
                            const CODE_PARAM* pSymbol) {
  formparts::CBaseGrid* grid = GridObject();
  if (grid == nullptr || GetSafeHwnd() == nullptr) return;
  const LONG col = pCell->GetCol() - grid->GetSHCount();
  const LONG row = RowOfRecord(pCell, nRecord);
  if (col < 0 || col >= GetNumberCols() || row < 0 || row >= GetNumberRows()) return;
  int sign = 0;
  const CString text = FormatCellValue(pCell, strValue, pSymbol, sign);
  CUGCell cell;
  if (!CellAt(static_cast<int>(col), row, &cell)) return;
  cell.SetText(text);
  auto* signByte = static_cast<unsigned char*>(cell.GetExtraMemPtr());
  if (signByte == nullptr && sign != 0) signByte = static_cast<unsigned char*>(cell.AllocExtraMem(1));
  if (signByte != nullptr) *signByte = static_cast<unsigned char>(sign);
  if (pCell->IsSaveRcvData() || pCell->GetDSPKind() == formparts::kDisplayCodeList) cell.SetStrData(strValue);
  cell.SetTextColor(pCell->GetTextColor());
  cell.SetHTextColor(pCell->GetTextColor());
  SetCell(static_cast<int>(col), row, &cell);
}

CString CQVGrid::BindCellRequest(formparts::CBaseGridCell* pCell, LONG nRecord) {
  formparts::CBaseGrid* grid = GridObject();
  const LONG kind = pCell->GetDSPKind();
  if (grid != nullptr && GetSafeHwnd() != nullptr &&
      (kind == formparts::kDisplayCode || kind == formparts::kDisplayShortCode)) {
    GRID_CODE_ENTRY* entry =
        EntryAt(static_cast<int>(pCell->GetCol() - grid->GetSHCount()), RowOfRecord(pCell, nRecord));
    if (entry != nullptr) return RecordCode(entry->pRecord);
  }
  return pCell->GetTitle();
}

void CQVGrid::BindCellColor(formparts::CBaseGridCell* pCell, LONG nRecord, COLORREF clr) {
  formparts::CBaseGrid* grid = GridObject();
  pCell->SetTextColor(clr);
  if (grid == nullptr || GetSafeHwnd() == nullptr) return;
  const LONG col = pCell->GetCol() - grid->GetSHCount();
  const LONG row = RowOfRecord(pCell, nRecord);
  if (col < 0 || col >= GetNumberCols() || row < 0 || row >= GetNumberRows()) return;
  QuickSetTextColor(static_cast<int>(col), row, clr);
  QuickSetHTextColor(static_cast<int>(col), row, clr);
}

void CQVGrid::BindRowCode(formparts::CBaseGridCell* pCell, LONG nRecord, const CODE_PARAM* pSymbol) {
  formparts::CBaseGrid* grid = GridObject();
  if (grid == nullptr || GetSafeHwnd() == nullptr) return;
  const LONG col = pCell->GetCol() - grid->GetSHCount();
  const LONG row = RowOfRecord(pCell, nRecord);
  if (col < 0 || col >= GetNumberCols() || row < 0 || row >= GetNumberRows()) return;
  // The grid keeps its own copy: the TR layer frees its records with later replies.
  if (AttachCodeRecord(new CODE_PARAM(*pSymbol), static_cast<int>(col), row) == nullptr) return;
  SetJongSelectCol(static_cast<int>(col));
  m_nCodeRow = pCell->GetRow() - grid->GetTHCount();
}

void CQVGrid::BindCellInitText(formparts::CBaseGridCell* pCell, const CString& strValue) {
  formparts::CBaseGrid* grid = GridObject();
  if (grid == nullptr || GetSafeHwnd() == nullptr) return;
  const LONG col = pCell->GetCol() - grid->GetSHCount();
  const LONG row = pCell->GetRow() - grid->GetTHCount();
  m_bDataChanged = TRUE;
  if (col < 0 || col >= GetNumberCols() || row < 0 || row >= GetNumberRows()) return;
  CUGCell cell;
  if (!CellAt(static_cast<int>(col), row, &cell)) return;
  cell.SetText(strValue);
  if (auto* sign = static_cast<unsigned char*>(cell.GetExtraMemPtr())) *sign = 0;
  SetCell(static_cast<int>(col), row, &cell);
}

void CQVGrid::BindUpDown(formparts::CBaseGridCell* pCell, LONG nRecord, LONG nKey) {
  pCell->SetUPDNKey(nKey);
  formparts::CBaseGrid* grid = GridObject();
  if (grid == nullptr || GetSafeHwnd() == nullptr) return;
  const LONG col = pCell->GetCol() - grid->GetSHCount();
  const LONG row = RowOfRecord(pCell, nRecord);
  if (col < 0 || col >= GetNumberCols() || row < 0 || row >= GetNumberRows()) return;
  SetUpDown(static_cast<int>(col), row, nKey);
}

// ---- Real-time registration ------------------------------------------------------------------

CString* CQVGrid::BindAutoCodes(CString* pOut, BOOL bKeep) {
  formparts::CBaseGrid* grid = GridObject();
  if (m_pCompareCell == nullptr || grid == nullptr) return pOut;
  if (!bKeep) {
    for (const CString& code : m_registered) *pOut += code;
    m_registered.clear();
    return pOut;
  }
  auto add = [this, pOut](const GRID_CODE_ENTRY* entry) {
    const CString code(reinterpret_cast<const char*>(entry->pRecord), formrunner::kSymbolKeyEntry);
    *pOut += code;
    m_registered.push_back(code);
  };
  if (grid->GetUpdateCodeMode() == 0) {
    for (const GRID_CODE_ENTRY* entry : m_codeTable)
      if (entry->pRecord != nullptr) add(entry);
    return pOut;
  }
  const LONG rows = GetSafeHwnd() != nullptr ? GetNumberRows() : 0;
  const int col = CompareColumn();
  if (rows <= 0 || col < 0) return pOut;
  LONG top = GetTopRow();
  if (top < 0 || top >= rows) top = 0;
  const LONG bottom = LastVisibleRow(top, rows);
  for (LONG row = top; row <= bottom; ++row)
    if (const GRID_CODE_ENTRY* entry = EntryAt(col, row)) add(entry);
  return pOut;
}

LONG CQVGrid::LastVisibleRow(LONG nTop, LONG nRows) {
  // Worked out from the row heights: the grid's own bottom row is the one of its last
  // paint, which a reply that has just set the rows has not had yet.
  const int height = m_GI != nullptr ? m_GI->m_gridHeight : 0;
  if (height <= 0) return nRows - 1;
  long long y = 0;
  for (LONG row = nTop; row < nRows; ++row) {
    y += GetRowHeight(row);
    if (y > height) return row;  // partly in view, as the grid paints it
  }
  return nRows - 1;
}

void CQVGrid::RestartVisibleCodesTimer() {
  formparts::CBaseGrid* grid = GridObject();
  if (grid == nullptr || grid->GetUpdateCodeMode() != 1 || GetSafeHwnd() == nullptr) return;
  CScreenManager* manager = Manager();
  CBaseTRManager* trManager = manager != nullptr ? manager->GetTRManager() : nullptr;
  if (trManager == nullptr || trManager->GetAutoEntities().empty()) return;
  if (m_nVisibleTimer != 0) KillTimer(kVisibleCodesTimer);
  m_nVisibleTimer = SetTimer(kVisibleCodesTimer, kVisibleCodesWaitMs, nullptr);
}

void CQVGrid::RegisterVisibleCodes() {
  formparts::CBaseGrid* grid = GridObject();
  CScreenManager* manager = Manager();
  CBaseTRManager* trManager = manager != nullptr ? manager->GetTRManager() : nullptr;
  if (grid == nullptr || trManager == nullptr) return;
  CString oldCodes;
  CString newCodes;
  BindAutoCodes(&oldCodes, FALSE);
  BindAutoCodes(&newCodes, TRUE);
  trManager->UpdateRegistration(newCodes, oldCodes, static_cast<int>(grid->GetUpdateTR()),
                                static_cast<int>(grid->GetTRID()));
}

void CQVGrid::OnTimer(UINT_PTR nIDEvent) {
  CUGScriptGrid::OnTimer(nIDEvent);
  if (nIDEvent != kVisibleCodesTimer) return;
  KillTimer(kVisibleCodesTimer);
  m_nVisibleTimer = 0;
  RegisterVisibleCodes();
}

void CQVGrid::OnTopRowChange(LONG oldRow, LONG newRow) {
  CUGScriptGrid::OnTopRowChange(oldRow, newRow);
  RestartVisibleCodesTimer();
}

// ---- Real-time placement ---------------------------------------------------------------------

LONG CQVGrid::AddPushedRecord(LONG nUpdateType, BOOL bFull) {
  const LONG per = RowsPerRecord();
  EnableUpdate(FALSE);
  if (nUpdateType == 2) {
    if (bFull) {
      for (LONG i = 0; i < per && GetNumberRows() > 0; ++i) DeleteRow(0);
      ShiftCodeRows(0, -per);
      FormatAllRows(FALSE);
    }
    const LONG row = GetNumberRows();
    AppendRecordRows(per);
    SetTopRow(row);
    return row;
  }
  if (bFull) {
    for (LONG i = 0; i < per && GetNumberRows() > 0; ++i) DeleteRow(GetNumberRows() - 1);
    ShiftCodeRows(GetNumberRows(), -per);
  }
  for (LONG i = 0; i < per; ++i) InsertRow(0);
  ShiftCodeRows(0, per);
  FormatAllRows(FALSE);
  for (LONG row = 0; row < per && row < GetNumberRows(); ++row) FormatRow(row, TRUE);
  JoinRecordMerges(0);
  return 0;
}

BOOL CQVGrid::AcceptPush(LONG nRow, int nTRNumber) {
  m_nAutoRow = nRow >= 0 ? nRow / RowsPerRecord() : -1;
  if (FireKeyedEventWithResult(eventRcvAutoData, {Long(nTRNumber), Long(nRow)}) != 0) {
    m_nAutoRow = -1;
    return FALSE;
  }
  return TRUE;
}

BOOL CQVGrid::OnRealData(CString strValue, CString strCode, const CODE_PARAM* pSymbol, int nTRNumber) {
  formparts::CBaseGrid* grid = GridObject();
  if (GetSafeHwnd() == nullptr || grid == nullptr)
    return CIFGridControl::OnRealData(strValue, strCode, pSymbol, nTRNumber);
  m_nAutoRow = -1;
  if (FireKeyedEventWithResult(eventCheckRcvAutoData, {Long(nTRNumber)}) != 0) return FALSE;
  m_pCodeParam = pSymbol;
  m_nChangedRow = -1;
  m_bDataChanged = FALSE;
  if (grid->GetREQDID() == 0 && grid->GetRCVDID() == 0 && grid->GetTRID() == 0) return FALSE;
  const LONG type = grid->GetUpdateType();
  const LONG keyMode = grid->GetUpdateData();
  const LONG per = RowsPerRecord();
  const LONG rows = GetNumberRows();
  const BOOL full = grid->GetLimitRow() > 0 && rows >= grid->GetLimitRow();

  auto placed = [&](LONG row) {
    m_bDataChanged = TRUE;
    m_nChangedRow = row;
    return AcceptPush(row, nTRNumber);
  };
  if (type != 1 && keyMode == 0) return placed(AddPushedRecord(type, full));

  if (strValue.IsEmpty()) {
    if (m_pCompareCell != nullptr) return FALSE;
    EnableUpdate(FALSE);
    m_nAutoRow = 0;
    m_bDataChanged = TRUE;
    m_nChangedRow = 0;
    return TRUE;
  }
  if (m_pCompareCell == nullptr) return FALSE;
  const LONG kind = m_pCompareCell->GetDSPKind();
  const bool symbolKey = kind == formparts::kDisplayCode || kind == formparts::kDisplayShortCode;
  CString value = strValue;
  if (!symbolKey && m_pCompareCell->GetDSPPF() != nullptr) {
    LONG_PTR argument = reinterpret_cast<LONG_PTR>(pSymbol);
    value = m_pCompareCell->GetDSPPF()(value, argument);
  }
  if (type == 1 || symbolKey) {
    GRID_CODE_ENTRY* entry = FindCodeEntry(strCode, strCode.GetLength());
    if (entry == nullptr) return FALSE;
    m_pCodeParam = entry->pRecord;
    const LONG row = entry->nRow;
    m_nAutoRow = row / per;
    LONG top = 0;
    LONG bottom = 0;
    if (GetVisibleRowCell(top, bottom) && row >= top && row <= bottom) {
      EnableUpdate(FALSE);
      const LONG first = row - row % per;
      if (grid->IsUseClrAuto()) HighlightRecord(first, grid->GetAutoUpdateColor());
      m_bDataChanged = TRUE;
      m_nChangedRow = first;
    }
    if (FireKeyedEventWithResult(eventRcvAutoData, {Long(nTRNumber), Long(row)}) != 0) {
      m_nAutoRow = -1;
      return FALSE;
    }
    return TRUE;
  }
  const int col = CompareColumn();
  const LONG newest = type == 2 ? rows - per : 0;
  const char* shown = col >= 0 && newest >= 0 && newest < rows ? QuickGetText(col, newest) : nullptr;
  if (shown != nullptr && rows > 0 && value.CompareNoCase(shown) == 0) return placed(newest);
  return placed(AddPushedRecord(type, full));
}

// ---- Highlights ------------------------------------------------------------------------------

void CQVGrid::HighlightRecord(LONG nFirstRow, COLORREF clr) {
  const LONG per = RowsPerRecord();
  {
    CSingleLock lock(&m_changedLock, TRUE);
    for (LONG row = nFirstRow; row < nFirstRow + per && row < GetNumberRows(); ++row) {
      for (int col = 0; col < GetNumberCols(); ++col) QuickSetBackColor(col, row, clr);
      auto at = std::lower_bound(m_changedRows.begin(), m_changedRows.end(), row);
      if (at == m_changedRows.end() || *at != row) m_changedRows.insert(at, row);
    }
  }
  SetListUpdateTimer(kHighlightMs);
}

std::vector<LONG> CQVGrid::GetHighlightedRows() {
  CSingleLock lock(&m_changedLock, TRUE);
  return m_changedRows;
}

void CQVGrid::ResetAutoSelectBar() {
  formparts::CBaseGrid* grid = GridObject();
  if (grid == nullptr) return;
  CSingleLock lock(&m_changedLock, TRUE);
  const LONG per = RowsPerRecord();
  const LONG band = GetFillLineCount();
  for (LONG row : m_changedRows) {
    if (row < 0 || row >= GetNumberRows()) continue;
    formparts::CBaseGridCell* tpl = TemplateCell(0, row % per);
    COLORREF back = 0xFFFFFF;
    if (tpl != nullptr && tpl->GetBkgDSPKind() == 1) {
      back = tpl->GetFaceColor();
    } else if (tpl != nullptr && tpl->GetBkgDSPKind() == 2) {
      back = HeadingColor();
    } else if (GetVirtualFill() && row % (2 * band) >= band) {
      back = GetVirtualFillColor();
    }
    for (int col = 0; col < GetNumberCols(); ++col) QuickSetBackColor(col, row, back);
    CSingleLock again(&m_changedLock, TRUE);
    RedrawRow(row);
  }
  m_changedRows.clear();
}

void CQVGrid::RedrawAfterData() {
  if (GetSafeHwnd() == nullptr) return;
  EnableUpdate(TRUE);
  if (!m_bDataChanged) return;
  m_bDataChanged = FALSE;
  if (m_nChangedRow < 0) {
    RedrawAll();
    return;
  }
  const LONG last = std::min(GetNumberRows() - 1, m_nChangedRow + RowsPerRecord() - 1);
  if (m_nChangedRow <= last) RedrawRange2(0, m_nChangedRow, GetNumberCols() - 1, last);
}

// ---- Sorting and links -----------------------------------------------------------------------

void CQVGrid::OnSetSortRowInfo(UGMemRITag* rowRecord, LONG newRow) {
  CUGScriptGrid::OnSetSortRowInfo(rowRecord, newRow);
  if (rowRecord == nullptr || m_entries.empty()) return;
  // The entries a moved row's cells carry move with it.
  for (UGMemCITag* slot = rowRecord->col; slot != nullptr; slot = slot->next) {
    if (slot->cell == nullptr) continue;
    auto* entry = reinterpret_cast<GRID_CODE_ENTRY*>(slot->cell->GetParam());
    if (entry != nullptr && m_entries.count(entry) != 0) entry->nRow = newRow;
  }
}

CODE_TABLE* CQVGrid::GetFullCode(int col, LONG row, CString& code) {
  formparts::CBaseGrid* grid = GridObject();
  const int codeCol = GetJongSelectCol();
  if (grid == nullptr || codeCol < 0) return nullptr;
  if (grid->GetSelectMode() != 1 && col != codeCol) return nullptr;
  const LONG per = RowsPerRecord();
  if (per >= 2 && row >= 0) row = row - row % per + m_nCodeRow;
  GRID_CODE_ENTRY* entry = EntryAt(codeCol, row);
  if (entry == nullptr) return nullptr;
  code = RecordCode(entry->pRecord);
  return entry->pRecord->pCodeTable;
}
