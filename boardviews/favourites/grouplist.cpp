// The group list: a number edit beside a sorted drop-down of "NN name" entries, one per
// watch-list group; Enter in the edit chooses the group of that short index.
#include <cstdlib>

#include "basekit/clientfill.h"
#include "basekit/kitdata.h"
#include "basekit/window_messages.h"
#include "boardviews/favourites.h"
#include "symbolpick/watchlist.h"
#include "symboltable/symboltable.h"

namespace {

// Keeps the number edit, the drop-down and the parent window on the same watch-list group. A
// choice from the list or a typed number reaches the parent as WM_BOARD_SELECT_FAVORITE, while
// reloading the list does not. The chosen name stays in m_strSelected, by which LoadList finds the
// entry again. Entries are built with this prefix, index 7 giving "07 ", and are split again after
// three characters, so the format and the splits must change together.
CString EntryPrefix(int index) {
  CString prefix;
  prefix.Format("%02d ", index);
  return prefix;
}

}  // namespace

BEGIN_MESSAGE_MAP(CInterestListWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_CBN_SELENDOK(IDC_GROUP_LIST, &CInterestListWnd::OnListChosen)
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &CInterestListWnd::OnSkinChanged)
  ON_MESSAGE(WM_TIV_BROADCAST_2524, &CInterestListWnd::OnGroupsChanged)
END_MESSAGE_MAP()

CInterestListWnd::CInterestListWnd() : m_clrBack(TIV_AFX_DATA::GetData().clrScreenBack) {}
CInterestListWnd::~CInterestListWnd() = default;

int CInterestListWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  CFont* font = &TIV_AFX_DATA::GetData().fontNormal;
  m_edit.Create(this, CRect(0, 0, 0, 0), IDC_GROUP_NUMBER, 0, 0);
  m_edit.SetLimitText(99);
  m_edit.SetFont(font);
  m_edit.BringWindowToTop();
  m_list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | CBS_DROPDOWNLIST | CBS_SORT, CRect(0, 0, 0, 0), this,
                IDC_GROUP_LIST);
  m_list.SetFont(font);
  LoadList();
  // LoadList only selects an entry; this call tells the parent about the first group.
  TakeListChoice();
  return 0;
}

void CInterestListWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (cx <= 0 || cy <= 0) return;
  if (m_edit.GetSafeHwnd() != nullptr) m_edit.MoveWindow(0, 0, 30, cy);
  // The height of a drop-down list box includes its opened list, so the extra 500 pixels are room
  // for the entries and do not enlarge the closed box.
  if (m_list.GetSafeHwnd() != nullptr) m_list.MoveWindow(32, 0, cx - 32, cy + 500);
}

void CInterestListWnd::LoadList() {
  m_names.RemoveAll();
  m_indexes.RemoveAll();
  m_list.ResetContent();
  CInterestCodeMan::GetInterestGroupIdxList(m_names, m_indexes, 1);
  int i = 0;
  int chosen = -1;
  // The names and m_indexes run in parallel, so i must advance with each name taken.
  for (POSITION p = m_names.GetHeadPosition(); p != nullptr; ++i) {
    const CString name = m_names.GetNext(p);
    const int at = m_list.AddString(EntryPrefix(static_cast<int>(m_indexes[i])) + name);
    if (!m_strSelected.IsEmpty() && name.CompareNoCase(m_strSelected) == 0) chosen = at;
  }
  if (m_list.GetCount() == 0) return;
  m_list.SetCurSel(chosen >= 0 ? chosen : 0);
  CString text;
  m_list.GetLBText(m_list.GetCurSel(), text);
  m_edit.SetWindowTextA(text.Left(3));
}

void CInterestListWnd::TakeListChoice() {
  const int at = m_list.GetCurSel();
  if (at < 0) return;
  CString text;
  m_list.GetLBText(at, text);
  if (text.IsEmpty()) return;
  // "07 Energy" gives the number "07" and the name "Energy".
  CString number = text.Left(3);
  number.Trim();
  m_edit.SetWindowTextA(number);
  CString name = text.Mid(3);
  // The parent gets the address of a local string, good only until SendMessage returns; it must
  // copy the name to keep it.
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_BOARD_SELECT_FAVORITE, reinterpret_cast<WPARAM>(&name), 0);
  m_strSelected = name;
}

void CInterestListWnd::OnListChosen() { TakeListChoice(); }

void CInterestListWnd::OnNumberEntered() {
  CString typed;
  m_edit.GetWindowTextA(typed);
  typed.Trim();
  // An empty edit becomes -1 and skips the lookup. The entry is searched by the parsed number, so
  // "7" and "07" find the same group.
  const int number = typed.IsEmpty() ? -1 : std::atoi(typed);
  const CString name = number >= 0 ? CInterestCodeMan::GetGroupNameByShortIndex(number, 1) : CString();
  const int at = name.IsEmpty() ? CB_ERR : m_list.FindStringExact(-1, EntryPrefix(number) + name);
  if (at != CB_ERR) {
    // Selecting by code raises no CBN_SELENDOK, so the parent has to be told here.
    m_list.SetCurSel(at);
    CString chosen = name;
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_BOARD_SELECT_FAVORITE, reinterpret_cast<WPARAM>(&chosen), 0);
    m_strSelected = name;
    return;
  }
  // No such group: the number of the current entry comes back.
  const int current = m_list.GetCurSel();
  CString text;
  if (current >= 0) m_list.GetLBText(current, text);
  m_edit.SetWindowTextA(text.Left(3));
}

BOOL CInterestListWnd::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
    HWND focus = ::GetFocus();
    const HWND edit = m_edit.GetSafeHwnd();
    const HWND inner = m_edit.GetEditWnd() != nullptr ? m_edit.GetEditWnd()->GetSafeHwnd() : nullptr;
    // The focus may be on the edit control itself or on the edit window inside it. The key is
    // still passed on to the base class afterwards.
    if (focus != nullptr && (focus == edit || focus == inner)) OnNumberEntered();
  }
  return CWnd::PreTranslateMessage(msg);
}

// Does nothing for an unknown group or the one already selected, so a parent that calls back while
// handling a choice starts no loop. A nonzero quiet moves the list and the edit without telling
// the parent.
void CInterestListWnd::SelectGroup(CString name, int quiet) {
  const int index = CInterestCodeMan::GetShortIndexByGroupName(name, 1);
  if (index == -1) return;
  const int at = m_list.FindStringExact(-1, EntryPrefix(index) + name);
  if (at == CB_ERR || at == m_list.GetCurSel()) return;
  m_list.SetCurSel(at);
  m_strSelected = name;
  m_edit.SetWindowTextA(EntryPrefix(index));
  if (!quiet) TakeListChoice();
}

void CInterestListWnd::SetListColor(COLORREF colour) {
  m_clrBack = colour;
  Invalidate();
}

BOOL CInterestListWnd::OnEraseBkgnd(CDC* pDC) { return FillClientWithColor(this, pDC, m_clrBack); }

LRESULT CInterestListWnd::OnSkinChanged(WPARAM, LPARAM) {
  // A back colour of 0 is kept through a skin change; any other colour, even one set by
  // SetListColor, gives way to the skin's.
  if (m_clrBack == 0) return 0;
  m_clrBack = TIV_AFX_DATA::GetData().clrScreenBack;
  Invalidate();
  return 1;
}

LRESULT CInterestListWnd::OnGroupsChanged(WPARAM, LPARAM) {
  LoadList();
  return 0;
}
