// The terminal's shared lists: the local history file (code and name records) and the
// whole code table. Rows find their record by name; a name already listed is skipped.
#include <algorithm>
#include <cstring>
#include <vector>

#include "basekit/window_messages.h"
#include "common/fields.h"
#include "symbolpick/codelists.h"
#include "symbolpick/codeselect.h"
#include "tablekit/rowstep.h"

using symbolpick::HistoryText;
using symbolpick::kHistoryRecords;

namespace {

constexpr char kListClass[] = "CCodeSelectListWnd";

BOOL IsTotalKind(char c) { return (c >= '1' && c <= '5') || c == 'L'; }

}  // namespace

CCodeListPopup::HookState CCodeSelectList::s_state;

IMPLEMENT_DYNAMIC(CCodeSelectList, CCodeListPopup)

BEGIN_MESSAGE_MAP(CCodeSelectList, CCodeListPopup)
  ON_MESSAGE(WM_LIST_ROW_CHOSEN, &CCodeSelectList::OnSelectGridRow)
END_MESSAGE_MAP()

CCodeSelectList::CCodeSelectList() = default;

CCodeSelectList::~CCodeSelectList() {
  if (s_state.pCurrent == this) s_state.pCurrent = nullptr;
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

BOOL CCodeSelectList::Create(CWnd* pParent, RECT rect, UINT, int nListMode) {
  if (!CreateList(kListClass, pParent, rect, nListMode)) return FALSE;
  if (nListMode == 1) LoadJongCodeList();
  return TRUE;
}

void CCodeSelectList::SetMainWnd(CWnd* pOwner) {
  m_pOwner = pOwner;
  s_state.pCurrent = nullptr;
}

void CCodeSelectList::FocusOwner(CWnd* pOwner) {
  if (pOwner == nullptr || !::IsWindow(pOwner->GetSafeHwnd())) return;
  if (auto* pSelect = DYNAMIC_DOWNCAST(CJongCodeSelect, pOwner))
    pSelect->SetFocus();
  else
    pOwner->SetFocus();
}

void CCodeSelectList::SetFocus() {
  if (m_grid.GetSafeHwnd() != nullptr) m_grid.SetFocus();
}

LRESULT CALLBACK CCodeSelectList::HookProc(int nCode, WPARAM wParam, LPARAM lParam) {
  const HHOOK hHook = s_state.hHook;
  if (nCode >= 0 && wParam == PM_REMOVE && lParam != 0) ForwardToCurrent(s_state, reinterpret_cast<MSG*>(lParam));
  return ::CallNextHookEx(hHook, nCode, wParam, lParam);
}

CODE_TABLE* CCodeSelectList::RowCode(LONG nRow) {
  if (nRow < 0 || nRow >= m_grid.GetNumberRows()) return nullptr;
  CString name;
  m_grid.QuickGetText(CCodeSelectListGrid::kNameCol, nRow, &name);
  return name.IsEmpty() ? nullptr : CCodeTableMan::GetCodeRecordByName(name);
}

// ---------------------------------------------------------------------------------------
// Rows

int CCodeSelectList::LoadJongCodeList() {
  if (m_grid.GetSafeHwnd() == nullptr) return 0;
  m_grid.ResetGridCell();
  m_nLoadedCategory = m_nViewCategory;
  if (m_pFile == nullptr) return 0;
  m_grid.SetNumberRows(kHistoryRecords, FALSE);
  std::vector<CString> names;
  int nWritten = 0;
  for (const LOCAL_HISTORY_RECORD& r : m_pFile->records) {
    const CString code = HistoryText(r.szCode, sizeof r.szCode);
    if (code.IsEmpty()) continue;
    CODE_TABLE* pCode = CCodeTableMan::GetCodeRecord(code, 1);
    if (pCode == nullptr) continue;
    const CString name = HistoryText(pCode->szName, sizeof pCode->szName);
    if (std::any_of(names.begin(), names.end(), [&](const CString& n) { return n.CompareNoCase(name) == 0; })) continue;
    names.push_back(name);
    m_grid.SetCodeData(pCode, nWritten++);
    if (nWritten >= m_nMaxRows) break;
  }
  return SetRecordRows(nWritten);
}

int CCodeSelectList::LoadTotCodeList() {
  if (m_grid.GetSafeHwnd() == nullptr) return 0;
  m_grid.ResetGridCell();
  std::vector<CODE_TABLE*> codes;
  if (CPtrArray* pAll = CCodeTableMan::GetCodeArrayByAll())
    for (INT_PTR i = 0; i < pAll->GetSize(); ++i) {
      auto* pCode = static_cast<CODE_TABLE*>(pAll->GetAt(i));
      if (pCode != nullptr && IsTotalKind(pCode->cInstKind)) codes.push_back(pCode);
    }
  std::stable_sort(codes.begin(), codes.end(), [](const CODE_TABLE* a, const CODE_TABLE* b) {
    return SP_FIELD(a, szName).Compare(SP_FIELD(b, szName)) < 0;
  });
  m_grid.SetNumberRows(static_cast<LONG>(codes.size()), FALSE);
  for (size_t i = 0; i < codes.size(); ++i) m_grid.SetCodeData(codes[i], static_cast<LONG>(i));
  return static_cast<int>(codes.size());
}

// ---------------------------------------------------------------------------------------
// The local history file

void CCodeSelectList::ShiftDownJongList(int nCount) {
  if (m_pFile == nullptr || nCount <= 0) return;
  if (nCount > kHistoryRecords) nCount = kHistoryRecords;
  const int nMoved = nCount == kHistoryRecords ? kHistoryRecords - 1 : nCount;
  std::memmove(&m_pFile->records[1], &m_pFile->records[0], nMoved * sizeof(LOCAL_HISTORY_RECORD));
}

void CCodeSelectList::AddStringList(CODE_TABLE* pCode) {
  if (pCode == nullptr || m_pFile == nullptr) return;
  const CString code = HistoryText(pCode->szCode, sizeof pCode->szCode);
  int n = 0;
  while (n < kHistoryRecords && HistoryText(m_pFile->records[n].szCode, 31).CompareNoCase(code) != 0) ++n;
  ShiftDownJongList(n < kHistoryRecords ? n : kHistoryRecords);
  LOCAL_HISTORY_RECORD& top = m_pFile->records[0];
  std::memcpy(top.szCode, pCode->szCode, sizeof top.szCode);
  std::memset(top.szName, ' ', sizeof top.szName);
  std::memcpy(top.szName, pCode->szName, sizeof top.szName);
}

void CCodeSelectList::ModifyLastCode(const char* pszCode31) {
  if (m_pFile == nullptr || pszCode31 == nullptr) return;
  std::memcpy(m_pFile->szLastCode, pszCode31, sizeof m_pFile->szLastCode);
}

void CCodeSelectList::DeleteStringList(LONG nRow) {
  CODE_TABLE* pCode = RowCode(nRow);
  if (m_pFile == nullptr || pCode == nullptr) return;
  const CString code = HistoryText(pCode->szCode, sizeof pCode->szCode);
  for (int i = 0; i < kHistoryRecords; ++i) {
    if (HistoryText(m_pFile->records[i].szCode, 31).CompareNoCase(code) != 0) continue;
    std::memmove(&m_pFile->records[i], &m_pFile->records[i + 1], (kHistoryRecords - 1 - i) * sizeof(LOCAL_HISTORY_RECORD));
    std::memset(&m_pFile->records[kHistoryRecords - 1], ' ', sizeof(LOCAL_HISTORY_RECORD));
    return;
  }
}

void CCodeSelectList::DeleteAllStringList() {
  if (m_pFile != nullptr) std::memset(m_pFile->records, ' ', sizeof m_pFile->records);
}

// ---------------------------------------------------------------------------------------
// Showing, choosing, stepping

void CCodeSelectList::ShowSelectCodeList(CODE_TABLE* pCode) {
  if (m_pOwner == nullptr) return;
  LoadJongCodeList();
  ScrollToCode(pCode);
  ShowListWnd();
}

void CCodeSelectList::ShowListWnd() {
  InstallHook();
  SetControlPos();
  ShowWithoutActivation(&CWnd::wndTopMost);
}

void CCodeSelectList::SetControlPos() {
  if (m_pOwner == nullptr || !::IsWindow(m_pOwner->GetSafeHwnd())) return;
  LONG nRows = m_grid.GetNumberRows();
  if (nRows < 2) nRows = 2;
  if (m_nListMode == 0 && nRows > m_nMaxRows) nRows = m_nMaxRows;
  float cx = 1, cy = 1;
  if (auto* pSelect = DYNAMIC_DOWNCAST(CJongCodeSelect, m_pOwner)) {
    m_grid.SetResizingScreenBase(pSelect);
    if (CFont* pFont = pSelect->GetScreenFont()) m_grid.SetDefFont(pFont);
    pSelect->GetScreenRate(cx, cy);
  }
  const int h = CCodeSelectListGrid::kRowHeight;
  const int nHeight = m_nListMode == 1 ? nRows * h + 2 : (nRows + 1) * h + 2;
  CRect rcOwner;
  m_pOwner->GetWindowRect(&rcOwner);
  SetWindowPos(nullptr, rcOwner.left, rcOwner.bottom, static_cast<int>(220 * cy), nHeight, SWP_NOZORDER | SWP_NOACTIVATE);
  s_state.pCurrent = this;
}

void CCodeSelectList::HideList() {
  const BOOL bVisible = GetSafeHwnd() != nullptr && IsWindowVisible();
  CCodeListPopup::HideList();
  if (bVisible) SetMainWnd(nullptr);
}

void CCodeSelectList::SearchByName(CString strText) {
  if (m_pOwner == nullptr) return;
  strText.MakeUpper();
  for (LONG r = 0; r < m_grid.GetNumberRows(); ++r) {
    CString name;
    m_grid.QuickGetText(CCodeSelectListGrid::kNameCol, r, &name);
    name.MakeUpper();
    if (::lstrcmpiA(name, strText) >= 0) {
      m_grid.SetTopRow(r > 0 ? r - 1 : 0);
      m_grid.GotoRow(r);
      break;
    }
  }
  ShowListWnd();
}

LRESULT CCodeSelectList::OnSelectGridRow(WPARAM wParam, LPARAM lParam) {
  ChooseGridRow(static_cast<int>(wParam), static_cast<LONG>(lParam), [&](LONG nRow) {
    nRow < 0 ? DeleteAllStringList() : DeleteStringList(nRow);
    ShowSelectCodeList(nullptr);
  });
  return 0;
}

void CCodeSelectList::SelectListRow(LONG nRow) {
  CWnd* pOwner = m_pOwner;
  if (pOwner != nullptr && ::IsWindow(pOwner->GetSafeHwnd())) {
    const LRESULT nAnswer = pOwner->SendMessage(WM_CODE_SELECTED, reinterpret_cast<WPARAM>(RowCode(nRow)), 1);
    if (nAnswer == 0) FocusOwner(pOwner);
  }
  HideList();
}

void CCodeSelectList::OnRcvVK(CString& strOut, UINT nKey, UINT nViewCategory) {
  if (m_grid.GetSafeHwnd() == nullptr) return;
  m_nViewCategory = nViewCategory;
  if (nViewCategory != m_nLoadedCategory || m_grid.GetNumberRows() == 0) LoadJongCodeList();
  LONG nRows = m_grid.GetNumberRows();
  if (m_nListMode == 1 && nRows > 0) --nRows;
  if (nRows <= 0) return;
  LONG nRow = m_grid.GetCurrentRow();
  if (nRow >= nRows) nRow = -1;
  if (!StepWrappedRow(nKey, nRows, nRow)) return;
  m_grid.GotoRow(nRow);
  m_grid.QuickGetText(CCodeSelectListGrid::kNameCol, nRow, &strOut);
}
