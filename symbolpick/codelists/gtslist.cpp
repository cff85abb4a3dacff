// The history and name-search lists of a code selector over the exchange history file:
// loading with the exchange, kind and spread filters, recording and deleting choices,
// showing, placing, stepping and choosing rows.
#include <algorithm>
#include <cstring>
#include <vector>

#include "basekit/window_messages.h"
#include "common/fields.h"
#include "symbolpick/codelists.h"
#include "symbolpick/codeselect.h"
#include "symbolpick/itemselect.h"
#include "tablekit/rowstep.h"

using symbolpick::HistoryText;
using symbolpick::kHistoryRecords;

namespace {

constexpr char kListClass[] = "CGtsCodeFullDownListWnd";

CString CodeOf(const CODE_TABLE* pCode) { return HistoryText(pCode->szCode, sizeof pCode->szCode); }

BOOL SameCode(const char* pField31, const CODE_TABLE* pCode) {
  return HistoryText(pField31, 31).CompareNoCase(CodeOf(pCode)) == 0;
}

BOOL IsOffered(UINT nStyle, const CODE_TABLE* pCode) {
  if ((nStyle & CODESELECT_NO_SPREADS) && pCode->cCodeKind == '2') return FALSE;
  return ((nStyle & CODESELECT_FUTURES) && pCode->cInstKind == '4') ||
         ((nStyle & CODESELECT_OPTIONS) && pCode->cInstKind == '6');
}

}  // namespace

CCodeListPopup::HookState CGtsCodeFullDownList::s_state;

IMPLEMENT_DYNAMIC(CGtsCodeFullDownList, CCodeListPopup)

BEGIN_MESSAGE_MAP(CGtsCodeFullDownList, CCodeListPopup)
  ON_MESSAGE(WM_LIST_ROW_CHOSEN, &CGtsCodeFullDownList::OnSelectGridRow)
END_MESSAGE_MAP()

CGtsCodeFullDownList::CGtsCodeFullDownList() = default;

CGtsCodeFullDownList::~CGtsCodeFullDownList() {
  if (s_state.pCurrent == this) s_state.pCurrent = nullptr;
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

BOOL CGtsCodeFullDownList::Create(CWnd* pParent, RECT rect, UINT, int nListMode) {
  return CreateList(kListClass, pParent, rect, nListMode);
}

CGtsCodeFullDownList* CGtsCodeFullDownList::GetCurrentList() {
  return static_cast<CGtsCodeFullDownList*>(s_state.pCurrent);
}

GTS_HISTORY_FILE* CGtsCodeFullDownList::HistoryFile() {
  CWnd* pMain = AfxGetMainWnd();
  if (pMain == nullptr || !::IsWindow(pMain->GetSafeHwnd())) return nullptr;
  return reinterpret_cast<GTS_HISTORY_FILE*>(pMain->SendMessage(WM_TIV_GET_FRAME_VALUE_C));
}

void CGtsCodeFullDownList::SetMainWnd(CJongCodeSelect* pOwner) {
  m_pOwner = pOwner;
  s_state.pCurrent = nullptr;
}

CWnd* CGtsCodeFullDownList::OwnerWnd() const { return m_pOwner; }

void CGtsCodeFullDownList::FocusOwner(CWnd* pOwner) {
  auto* pSelect = static_cast<CJongCodeSelect*>(pOwner);
  if (pSelect != nullptr && ::IsWindow(pSelect->GetSafeHwnd())) pSelect->SetFocus();
}

BOOL CGtsCodeFullDownList::IsFocusKept(HWND hFocus) const {
  if (CCodeListPopup::IsFocusKept(hFocus)) return TRUE;
  if (m_pOwner == nullptr) return FALSE;
  return hFocus == m_pOwner->GetEdit()->GetSafeHwnd() || hFocus == m_pOwner->GetBtn()->GetSafeHwnd() ||
         hFocus == m_pOwner->GetDropBtn()->GetSafeHwnd();
}

LRESULT CALLBACK CGtsCodeFullDownList::HookProc(int nCode, WPARAM wParam, LPARAM lParam) {
  const HHOOK hHook = s_state.hHook;
  if (nCode >= 0 && wParam == PM_REMOVE && lParam != 0) ForwardToCurrent(s_state, reinterpret_cast<MSG*>(lParam));
  return ::CallNextHookEx(hHook, nCode, wParam, lParam);
}

// ---------------------------------------------------------------------------------------
// Rows

int CGtsCodeFullDownList::LoadJongCodeList() {
  if (m_grid.GetSafeHwnd() == nullptr) return 0;
  m_grid.ResetGridCell();
  GTS_HISTORY_FILE* pFile = HistoryFile();
  if (pFile == nullptr) return 0;
  CString filter;
  if (m_pOwner != nullptr && m_pOwner->IsShowExchangeComboMode() && m_pOwner->GetExchangeWnd() != nullptr)
    filter = m_pOwner->GetCurrExchangeComboCode().Trim();
  m_grid.SetNumberRows(kHistoryRecords, FALSE);
  int nWritten = 0;
  for (const GTS_HISTORY_RECORD& r : pFile->records) {
    const CString code = HistoryText(r.szCode, sizeof r.szCode);
    if (code.IsEmpty()) continue;
    CODE_TABLE* pCode = CCodeTableMan::GetCodeRecord(code, HistoryText(r.szExchange, sizeof r.szExchange));
    if (pCode == nullptr) continue;
    if (!filter.IsEmpty() && filter.CompareNoCase(SP_FIELD(pCode, szExchangeId)) != 0) continue;
    if (!IsOffered(m_nCodeStyle, pCode)) continue;
    if (HistoryText(pCode->szExchangeId, sizeof pCode->szExchangeId).IsEmpty()) continue;
    m_grid.SetCodeData(pCode, nWritten++);
    if (nWritten >= m_nMaxRows) break;
  }
  return SetRecordRows(nWritten);
}

int CGtsCodeFullDownList::SetCodeList(CODE_TABLE* pCode, LONG nRow) {
  if (pCode == nullptr || nRow < 0 || nRow >= m_grid.GetNumberRows()) return 0;
  m_grid.SetCodeData(pCode, nRow);
  return 1;
}

void CGtsCodeFullDownList::AddExchangeCodeData(CPtrArray* pArray) {
  if (pArray == nullptr || m_grid.GetSafeHwnd() == nullptr) return;
  for (INT_PTR i = 0; i < pArray->GetSize(); ++i) {
    auto* pCode = static_cast<CODE_TABLE*>(pArray->GetAt(i));
    if (pCode == nullptr || !CheckPossibleCode(pCode)) continue;
    const LONG nRow = m_grid.GetNumberRows();
    m_grid.SetNumberRows(nRow + 1, FALSE);
    m_grid.SetCodeData(pCode, nRow);
  }
}

void CGtsCodeFullDownList::SetExchangeCodeData(CPtrArray* pArray) {
  if (m_grid.GetSafeHwnd() == nullptr) return;
  m_grid.ResetGridCell();
  if (pArray == nullptr) return;
  std::vector<CODE_TABLE*> codes;
  for (INT_PTR i = 0; i < pArray->GetSize(); ++i)
    if (auto* pCode = static_cast<CODE_TABLE*>(pArray->GetAt(i))) codes.push_back(pCode);
  std::stable_sort(codes.begin(), codes.end(), [](const CODE_TABLE* a, const CODE_TABLE* b) {
    return SP_FIELD(a, szName).Compare(SP_FIELD(b, szName)) < 0;
  });
  m_grid.SetNumberRows(static_cast<LONG>(codes.size()), FALSE);
  for (size_t i = 0; i < codes.size(); ++i) m_grid.SetCodeData(codes[i], static_cast<LONG>(i));
}

// ---------------------------------------------------------------------------------------
// The history file

BOOL CGtsCodeFullDownList::CheckPossibleCode(CODE_TABLE* pCode) {
  return pCode != nullptr && !HistoryText(pCode->szExchangeId, sizeof pCode->szExchangeId).IsEmpty();
}

void CGtsCodeFullDownList::RecordChoice(CODE_TABLE* pCode) {
  GTS_HISTORY_FILE* pFile = HistoryFile();
  if (pCode == nullptr || pFile == nullptr || HistoryText(pCode->szExchangeId, sizeof pCode->szExchangeId).IsEmpty()) return;
  int n = 0;
  while (n < kHistoryRecords && !SameCode(pFile->records[n].szCode, pCode)) ++n;
  // Found at n: 0..n-1 move down over it; not found: the oldest is lost.
  const int nMoved = n < kHistoryRecords ? n : kHistoryRecords - 1;
  if (nMoved > 0) std::memmove(&pFile->records[1], &pFile->records[0], nMoved * sizeof(GTS_HISTORY_RECORD));
  GTS_HISTORY_RECORD& top = pFile->records[0];
  std::memcpy(top.szExchange, pCode->szExchangeId, sizeof top.szExchange);
  std::memcpy(top.szCode, pCode->szCode, sizeof top.szCode);
  std::memset(top.szName, ' ', sizeof top.szName);
  std::memcpy(top.szName, pCode->szName, sizeof top.szName);
  pFile->current = top;
}

void CGtsCodeFullDownList::ModifyLastCode(CODE_TABLE* pCode) {
  GTS_HISTORY_FILE* pFile = HistoryFile();
  if (pCode == nullptr || pFile == nullptr) return;
  std::memcpy(pFile->current.szExchange, pCode->szExchangeId, sizeof pFile->current.szExchange);
  std::memcpy(pFile->current.szCode, pCode->szCode, sizeof pFile->current.szCode);
  std::memcpy(pFile->current.szName, pCode->szName, sizeof pFile->current.szName);
}

void CGtsCodeFullDownList::DeleteStringList(LONG nRow) {
  GTS_HISTORY_FILE* pFile = HistoryFile();
  CODE_TABLE* pCode = RowCode(nRow);
  if (pFile == nullptr || pCode == nullptr) return;
  for (int i = 0; i < kHistoryRecords; ++i) {
    if (!SameCode(pFile->records[i].szCode, pCode)) continue;
    std::memmove(&pFile->records[i], &pFile->records[i + 1], (kHistoryRecords - 1 - i) * sizeof(GTS_HISTORY_RECORD));
    std::memset(&pFile->records[kHistoryRecords - 1], ' ', sizeof(GTS_HISTORY_RECORD));
    return;
  }
}

void CGtsCodeFullDownList::DeleteAllStringList() {
  if (GTS_HISTORY_FILE* pFile = HistoryFile()) std::memset(pFile->records, ' ', sizeof pFile->records);
}

// ---------------------------------------------------------------------------------------
// Showing

void CGtsCodeFullDownList::ShowSelectCodeList(CODE_TABLE* pCode) {
  if (m_pOwner == nullptr) return;
  LoadJongCodeList();
  ScrollToCode(pCode);
  ShowListWnd();
}

void CGtsCodeFullDownList::ShowListWnd() {
  InstallHook();
  SetControlPos();
  ShowWithoutActivation(&CWnd::wndTop);
}

void CGtsCodeFullDownList::SetControlPos() {
  if (m_pOwner == nullptr || !::IsWindow(m_pOwner->GetSafeHwnd())) return;
  LONG nRows = m_grid.GetNumberRows();
  if (nRows < 2) nRows = 2;
  if (m_nListMode == 0 && nRows > m_nMaxRows) nRows = m_nMaxRows;
  m_grid.SetResizingScreenBase(m_pOwner);
  if (CFont* pFont = m_pOwner->GetScreenFont()) m_grid.SetDefFont(pFont);
  float cx = 1, cy = 1;
  m_pOwner->GetScreenRate(cx, cy);
  const int h = CCodeSelectListGrid::kRowHeight;
  const int nHeight = m_nListMode == 1 ? nRows * h + 2 : (nRows + 1) * h + 2;
  CRect rcOwner;
  m_pOwner->GetWindowRect(&rcOwner);
  int nExchange = 0;
  m_pOwner->ExchangeWidth(nExchange);
  SetWindowPos(nullptr, rcOwner.left + nExchange, rcOwner.bottom, static_cast<int>(175 * cy), nHeight,
               SWP_NOZORDER | SWP_NOACTIVATE);
  s_state.pCurrent = this;
}

void CGtsCodeFullDownList::HideList() {
  const BOOL bVisible = GetSafeHwnd() != nullptr && IsWindowVisible();
  CCodeListPopup::HideList();
  if (bVisible) SetMainWnd(nullptr);
}

void CGtsCodeFullDownList::SearchByName(CString strText) {
  if (m_pOwner == nullptr) return;
  strText.TrimRight();
  strText.MakeUpper();
  const LONG nRows = m_grid.GetNumberRows();
  LONG nFound = nRows - 1;
  for (LONG r = 0; r < nRows; ++r) {
    CString name;
    m_grid.QuickGetText(CCodeSelectListGrid::kNameCol, r, &name);
    name.MakeUpper();
    if (::lstrcmpiA(name, strText) >= 0) {
      nFound = r;
      break;
    }
  }
  if (nFound >= 0) {
    m_grid.SetTopRow(nFound);
    m_grid.GotoRow(nFound);
  }
  ShowListWnd();
}

// ---------------------------------------------------------------------------------------
// Choosing and stepping

LRESULT CGtsCodeFullDownList::OnSelectGridRow(WPARAM wParam, LPARAM lParam) {
  ChooseGridRow(static_cast<int>(wParam), static_cast<LONG>(lParam), [&](LONG nRow) {
    nRow < 0 ? DeleteAllStringList() : DeleteStringList(nRow);
    ShowSelectCodeList(nullptr);
  });
  return 0;
}

void CGtsCodeFullDownList::SelectListRow(LONG nRow) {
  CJongCodeSelect* pOwner = m_pOwner;
  if (pOwner != nullptr && ::IsWindow(pOwner->GetSafeHwnd())) {
    const LRESULT nAnswer = pOwner->SendMessage(WM_CODE_SELECTED, reinterpret_cast<WPARAM>(RowCode(nRow)), 1);
    if (nAnswer == 0 && ::IsWindow(pOwner->GetSafeHwnd())) pOwner->SetFocus();
  }
  HideList();
}

CODE_TABLE* CGtsCodeFullDownList::GetCodeFromRcvVK(CODE_TABLE* pRef, UINT nKey) {
  if (m_grid.GetSafeHwnd() == nullptr) return nullptr;
  if (!IsWindowVisible() && m_grid.GetNumberRows() == 0) LoadJongCodeList();
  LONG nRows = m_grid.GetNumberRows();
  if (m_nListMode == 1 && nRows > 0) --nRows;  // the delete-all row
  if (nRows <= 0) return nullptr;
  LONG nAt = -1;
  if (pRef != nullptr)
    for (LONG r = 0; r < nRows; ++r) {
      CODE_TABLE* pRow = RowCode(r);
      if (pRow != nullptr && std::memcmp(pRow->szCode, pRef->szCode, sizeof pRef->szCode) == 0) {
        nAt = r;
        break;
      }
    }
  if (!StepWrappedRow(nKey, nRows, nAt)) return nullptr;
  return RowCode(nAt);
}
