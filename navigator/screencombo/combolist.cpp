// The shared drop-down lists of the screen combos: the recent entries of ScreenCombo.dat,
// the name search over the main menu, placing and hiding, and the thread's message hook
// that closes an open list on a click elsewhere.
#include <cstdlib>
#include <cstring>

#include "basekit/screenmsg.h"
#include "basekit/wndclass.h"
#include "navigator/screencombo.h"
#include "tablekit/rowstep.h"

namespace {

constexpr char kListClass[] = "CScreenComboWnd";
constexpr int kNumberWidth = 4;
constexpr int kNameWidth = 40;

BOOL IsEntryUsed(const RECENT_SCREEN_ENTRY& e) { return e.szNumber[0] != ' '; }

CString NumberText(const char* pszNumber4) { return CString(pszNumber4, kNumberWidth).TrimRight(); }

// The record of a 4-character number, looked up as a decimal number.
MAINMENU* RecordOfNumber(const char* pszNumber4) {
  const CString number = NumberText(pszNumber4);
  if (number.IsEmpty()) return nullptr;
  for (int i = 0; i < number.GetLength(); ++i)
    if (number[i] < '0' || number[i] > '9') return nullptr;
  return CMainMenuMan::GetMenuRecordbyID(std::atol(number), 0);
}

// Single-byte letters to upper case; bytes of double-byte characters stay.
CString UpperSingleByte(const char* pszText) {
  CString out(pszText);
  for (int i = 0; i < out.GetLength(); ++i) {
    const BYTE c = static_cast<BYTE>(out[i]);
    if (::IsDBCSLeadByte(c) && i + 1 < out.GetLength()) {
      const char* p = out.GetString() + i;
      i += static_cast<int>(::CharNextA(p) - p) - 1;
      continue;
    }
    if (c >= 'a' && c <= 'z') out.SetAt(i, static_cast<char>(c - 'a' + 'A'));
  }
  return out;
}

}  // namespace

CScreenComboList* CScreenComboList::s_pActive = nullptr;
HHOOK CScreenComboList::s_hHook = nullptr;
int CScreenComboList::s_nHookUsers = 0;

IMPLEMENT_DYNAMIC(CScreenComboList, CWnd)

BEGIN_MESSAGE_MAP(CScreenComboList, CWnd)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CScreenComboList::CScreenComboList() = default;

CScreenComboList::~CScreenComboList() {
  if (s_pActive == this) s_pActive = nullptr;
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

int CScreenComboList::Create(CWnd* pParent, RECT rect, UINT) {
  RegisterPlainWndClass(kListClass, WHITE_BRUSH);
  if (!CreateEx(WS_EX_TOOLWINDOW, kListClass, "", WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU, rect, pParent, 0))
    return 0;
  m_grid.Create(this, rect, kGridId);
  if (m_grid.GetSafeHwnd() != nullptr)
    m_grid.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (s_nHookUsers++ == 0)
    s_hHook = ::SetWindowsHookEx(WH_GETMESSAGE, ListMessageHook, nullptr, ::GetCurrentThreadId());
  m_bHooked = TRUE;
  return 0;
}

void CScreenComboList::OnDestroy() {
  if (s_pActive == this) s_pActive = nullptr;
  // The hook goes with the last list of the thread.
  if (m_bHooked && --s_nHookUsers == 0 && s_hHook != nullptr) {
    ::UnhookWindowsHookEx(s_hHook);
    s_hHook = nullptr;
  }
  m_bHooked = FALSE;
  CWnd::OnDestroy();
}

void CScreenComboList::SetMainWnd(CWnd* pCombo) {
  m_pOwner = pCombo;
  s_pActive = nullptr;
}

// ---------------------------------------------------------------------------------------
// Recent entries

void CScreenComboList::ShiftDownMenuList(int nPos) {
  if (m_pFile == nullptr) return;
  if (nPos > kRecentCount) nPos = kRecentCount;
  // Position 20 (not listed): entries 0..18 move and entry 19 is lost.
  const int nMoved = nPos == kRecentCount ? kRecentCount - 1 : nPos;
  if (nMoved > 0) std::memmove(&m_pFile->entries[1], &m_pFile->entries[0], nMoved * sizeof(RECENT_SCREEN_ENTRY));
}

void CScreenComboList::AddStringList(MAINMENU* pRecord) {
  if (m_pFile == nullptr || pRecord == nullptr) return;
  int nPos = 0;
  while (nPos < kRecentCount && std::memcmp(m_pFile->entries[nPos].szNumber, pRecord->screenNo, kNumberWidth) != 0)
    ++nPos;
  ShiftDownMenuList(nPos);
  RECENT_SCREEN_ENTRY& top = m_pFile->entries[0];
  std::memcpy(top.szNumber, pRecord->screenNo, kNumberWidth);
  std::memset(top.szName, ' ', kNameWidth);
  std::memcpy(top.szName, pRecord->title, kNameWidth);
}

void CScreenComboList::LoadScreenMenuList() {
  if (m_grid.GetSafeHwnd() == nullptr) return;
  m_grid.ResetGridCell();
  m_grid.InitialGrid(kRecentCount, -10);
  if (m_pFile == nullptr) return;
  // Entries whose screen left the menu are skipped and the rows closed up.
  int nRows = 0;
  for (const RECENT_SCREEN_ENTRY& e : m_pFile->entries) {
    if (!IsEntryUsed(e)) continue;
    MAINMENU* pRecord = RecordOfNumber(e.szNumber);
    if (pRecord == nullptr) continue;
    m_grid.SetCodeData(pRecord->screenNo, pRecord->title, nRows++);
  }
  m_grid.SetNumberRows(nRows);
}

void CScreenComboList::ShowSelectCodeList(CString strNumber) {
  if (m_pOwner == nullptr || m_grid.GetSafeHwnd() == nullptr) return;
  LONG nRow = 0;
  if (m_pFile != nullptr && strNumber.GetLength() >= kNumberWidth) {
    for (int i = 0; i < kRecentCount; ++i)
      if (std::memcmp(m_pFile->entries[i].szNumber, strNumber.GetString(), kNumberWidth) == 0) {
        nRow = i;
        break;
      }
  }
  if (nRow >= m_grid.GetNumberRows()) nRow = 0;
  if (m_grid.GetNumberRows() > 0) {
    m_grid.SetTopRow(nRow);
    m_grid.SetCurrentRow(nRow);
  }
  SetControlPos();
  SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  m_grid.SetCodeListSize();
  ShowWindow(SW_SHOWNOACTIVATE);
}

// ---------------------------------------------------------------------------------------
// Search by name

int CScreenComboList::SearchString(const char* pszName40, const char* pszText) {
  if (pszName40 == nullptr || pszText == nullptr) return 0;
  const size_t nText = std::strlen(pszText);
  if (nText == 0 || nText > static_cast<size_t>(kNameWidth)) return 0;
  // The field, terminated, so that stepping over characters stays inside it.
  char name[kNameWidth + 1];
  std::memcpy(name, pszName40, kNameWidth);
  name[kNameWidth] = '\0';
  // Only starts at character boundaries, and only where the whole text fits the field:
  // a trail byte that looks like a letter never matches, and nothing past the field is read.
  for (const char* p = name; p + nText <= name + kNameWidth;) {
    if (std::memcmp(p, pszText, nText) == 0) return 1;
    const char* pNext = ::CharNextA(p);
    p = pNext > p ? pNext : p + 1;
  }
  return 0;
}

void CScreenComboList::SearchByName(const char* pszText) {
  if (m_grid.GetSafeHwnd() == nullptr) return;
  const CString text = UpperSingleByte(pszText);
  m_grid.InitialGrid(0, -10);
  MAINMENU_INFO* pInfo = CMainMenuMan::GetMainMenuInfo();
  for (int i = 0; pInfo != nullptr && i < pInfo->nMainCount; ++i) {
    MAINMENU& m = pInfo->pMainMenu[i];
    if (m.kind == 'P' || m.kind == 'S' || m.kind == 'X') continue;
    if (!SearchString(m.title, text)) continue;
    m_grid.AddRow(1);
    m_grid.SetCodeData(m.screenNo, m.title, m_grid.GetNumberRows() - 1);
  }
  SetControlPos();
  if (m_grid.GetNumberRows() > 0) {
    m_grid.SetTopRow(0);
    m_grid.SetCurrentRow(0);
  }
  SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  m_grid.SetCodeListSize();
  ShowWindow(SW_SHOWNOACTIVATE);
}

// ---------------------------------------------------------------------------------------
// Choosing, moving, placing, hiding

int CScreenComboList::SelectListRow(LONG nRow) {
  if (m_pOwner == nullptr || m_grid.GetSafeHwnd() == nullptr || nRow < 0 || nRow >= m_grid.GetNumberRows()) return 0;
  CString number;
  m_grid.QuickGetText(CMenuSelectListGrid::kNumberCol, nRow, &number);
  number.TrimRight();
  MAINMENU* pRecord = number.IsEmpty() ? nullptr : CMainMenuMan::GetMenuRecordbyID(number);
  if (pRecord == nullptr) return 0;
  if (CWnd* pMain = AfxGetMainWnd())
    pMain->SendMessage(WM_TIV_OPEN_SCREEN, static_cast<WPARAM>(std::atol(NumberText(pRecord->screenNo))), 0);
  // The owner may have changed while the screen opened.
  if (m_pOwner != nullptr && ::IsWindow(m_pOwner->GetSafeHwnd()))
    m_pOwner->SendMessage(WM_TIV_OPEN_SCREEN, reinterpret_cast<WPARAM>(pRecord), 0);
  return 1;
}

int CScreenComboList::SelectCurCode() { return SelectListRow(m_grid.GetCurrentRow()); }

void CScreenComboList::OnRcvVK(CString& strText, UINT nKey) {
  if (m_grid.GetSafeHwnd() == nullptr) return;
  if (m_pFile != nullptr && m_grid.GetNumberRows() == 0) LoadScreenMenuList();
  const LONG nRows = m_grid.GetNumberRows();
  if (nRows <= 0) return;
  LONG nRow = m_grid.GetCurrentRow();
  if (!StepWrappedRow(nKey, nRows, nRow)) return;
  m_grid.SetCurrentRow(nRow);
  m_grid.QuickGetText(CMenuSelectListGrid::kNameCol, nRow, &strText);
}

void CScreenComboList::SetControlPos() {
  if (m_pOwner == nullptr || !::IsWindow(m_pOwner->GetSafeHwnd())) return;
  int nHeight = m_grid.GetNumberRows() * CMenuSelectListGrid::kRowHeight + 2;
  if (nHeight > kMaxHeight) nHeight = kMaxHeight;
  CRect rcOwner;
  m_pOwner->GetWindowRect(&rcOwner);
  SetWindowPos(nullptr, rcOwner.left, rcOwner.bottom, kListWidth, nHeight, SWP_NOZORDER | SWP_NOACTIVATE);
  s_pActive = this;
}

void CScreenComboList::HideList() {
  if (GetSafeHwnd() != nullptr && IsWindowVisible()) {
    SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(SW_HIDE);
  }
  SetMainWnd(nullptr);
}

// ---------------------------------------------------------------------------------------
// Closing by clicks and keys elsewhere

void CScreenComboList::CloseAndRefocus() {
  CWnd* pOwner = m_pOwner;
  HideList();
  if (auto* pCombo = DYNAMIC_DOWNCAST(CScreenComboWnd, pOwner)) pCombo->SetFocus();
}

void CScreenComboList::OnHookClick(POINT ptScreen) {
  CRect rc;
  GetWindowRect(&rc);
  if (!rc.PtInRect(ptScreen)) CloseAndRefocus();
}

void CScreenComboList::OnHookModifier() { CloseAndRefocus(); }

LRESULT CALLBACK CScreenComboList::ListMessageHook(int nCode, WPARAM wParam, LPARAM lParam) {
  if (nCode >= 0 && wParam == PM_REMOVE && lParam != 0) {
    CScreenComboList* pList = s_pActive;
    const MSG* pMsg = reinterpret_cast<const MSG*>(lParam);
    if (pList != nullptr && ::IsWindow(pList->GetSafeHwnd()) && pList->IsWindowVisible()) {
      switch (pMsg->message) {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN: {
          POINT pt{static_cast<short>(LOWORD(pMsg->lParam)), static_cast<short>(HIWORD(pMsg->lParam))};
          ::ClientToScreen(pMsg->hwnd, &pt);
          pList->OnHookClick(pt);
          break;
        }
        case WM_NCLBUTTONDOWN: {
          POINT pt{static_cast<short>(LOWORD(pMsg->lParam)), static_cast<short>(HIWORD(pMsg->lParam))};
          pList->OnHookClick(pt);
          break;
        }
        case WM_KEYDOWN:
          if (pMsg->wParam == VK_CONTROL || pMsg->wParam == VK_SHIFT) pList->OnHookModifier();
          break;
        default:
          break;
      }
    }
  }
  return ::CallNextHookEx(s_hHook, nCode, wParam, lParam);
}
