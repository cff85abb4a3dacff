// The search control's result list: searching the menu tables, following the selection,
// opening a result by double click and, in make mode, dragging a result out.
#include <cstdlib>

#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "basekit/window_messages.h"
#include "navigator/screensearch.h"

IMPLEMENT_DYNAMIC(CScreenListCtrl, CListCtrl)

BEGIN_MESSAGE_MAP(CScreenListCtrl, CListCtrl)
  ON_WM_LBUTTONDBLCLK()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_DESTROY()
  ON_NOTIFY_REFLECT_EX(LVN_ITEMCHANGING, &CScreenListCtrl::OnItemChanging)
END_MESSAGE_MAP()

namespace {

constexpr DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LVS_REPORT |
                             LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOLABELWRAP;
static_assert(kListStyle == 0x50A1008D);
constexpr UINT kColumnTitles = 62604;

// A fixed-width field, blanks and NULs cut on the right.
CString Trimmed(const char* text, size_t size) {
  return FieldText(text, static_cast<int>(size), FieldTrim::TrailingPadding);
}

// Whether the text occurs in the field starting at one of its characters.
bool ContainsAtCharacter(const CString& field, const CString& text) {
  const int length = text.GetLength();
  for (LPCSTR p = field.GetString(); *p != '\0'; p = ::CharNextA(p))
    if (std::strncmp(p, text.GetString(), static_cast<size_t>(length)) == 0) return true;
  return false;
}

}  // namespace

CScreenListCtrl::CScreenListCtrl() = default;
CScreenListCtrl::~CScreenListCtrl() = default;

BOOL CScreenListCtrl::Create(const RECT& rect, CWnd* pParentWnd, UINT nID) {
  const DWORD style = m_bMakeMode ? (kListStyle & ~static_cast<DWORD>(LVS_SINGLESEL)) : kListStyle;
  if (!CListCtrl::Create(style, rect, pParentWnd, nID)) return FALSE;
  SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP | LVS_EX_SUBITEMIMAGES);
  CString titles;
  titles.LoadString(kColumnTitles);
  const int newline = titles.Find('\n');
  const CString line = m_bMakeMode ? (newline >= 0 ? titles.Mid(newline + 1) : CString())
                                   : (newline >= 0 ? titles.Left(newline) : titles);
  const int width = rect.right - rect.left;
  InsertColumn(0, ConvertStringTable(line, 0), LVCFMT_LEFT, m_bMakeMode ? width - 100 : 80);
  InsertColumn(1, ConvertStringTable(line, 1), LVCFMT_LEFT, m_bMakeMode ? 80 : width - 100);
  if (m_bMakeMode) m_dropTarget.Register(this);
  return TRUE;
}

void CScreenListCtrl::OnDestroy() {
  if (m_dropTarget.m_hWnd != nullptr) m_dropTarget.Revoke();
  CListCtrl::OnDestroy();
}

BOOL CScreenListCtrl::MatchScreen(const MAINMENU* pRecord, const CString& strText) {
  if (pRecord == nullptr || strText.IsEmpty()) return FALSE;
  const CString number = Trimmed(pRecord->screenNo, 4);
  const CString name = Trimmed(pRecord->title, sizeof(pRecord->title));
  if (number.IsEmpty() || name.IsEmpty()) return FALSE;
  return ContainsAtCharacter(name, strText) || ContainsAtCharacter(number, strText);
}

void CScreenListCtrl::SearchScreen(const CString& strText, bool bUserMadeInTree) {
  DeleteAllItems();
  SetRedraw(FALSE);
  MAINMENU_INFO* info = m_bMakeMode ? CMainMenuMan::GetTotMainMenuInfo() : CMainMenuMan::GetMainMenuInfo();
  const DWORD mainCount = static_cast<DWORD>(std::max(info->nMainCount, 0));
  struct TABLE {
    MAINMENU* records;
    int count;
    DWORD base;  // the tree's number of the table's first record, or kNoTreeItem
  };
  const TABLE tables[] = {
      {info->pMainMenu, info->nMainCount, 0},
      {info->pUserMenu, info->nUserCount, kNoTreeItem},
      {info->pMakeUserMenu, info->nMakeUserCount, bUserMadeInTree ? mainCount : kNoTreeItem},
  };
  CWnd* pSearch = GetParent();
  CWnd* pHost = pSearch ? pSearch->GetParent() : nullptr;
  int count = 0;
  for (const TABLE& table : tables) {
    if (table.records == nullptr) continue;
    for (int i = 0; i < table.count; ++i) {
      MAINMENU* m = &table.records[i];
      if (CMainMenuMan::IsViewMenu(m) == '1' || !MatchScreen(m, strText)) continue;
      const CString name = Trimmed(m->title, sizeof(m->title));
      CString text = Trimmed(m->screenNo, 4);
      CString mark;
      if (m_bMakeMode) {
        text = "[" + CString(m->screenNo, 4) + "] " + name;
        if (pHost && pHost->SendMessage(WM_TIV_IS_SCREEN_IN_MENU, reinterpret_cast<WPARAM>(m), 0) != 0) mark = "V";
      }
      const DWORD data = table.base == kNoTreeItem ? kNoTreeItem : table.base + static_cast<DWORD>(i);
      const int item = InsertItem(LVIF_TEXT | LVIF_PARAM, count, text, 0, 0, 0, static_cast<LPARAM>(data));
      SetItemText(item, 1, m_bMakeMode ? mark : name);
      ++count;
    }
  }
  if (pSearch) pSearch->SendMessage(WM_TIV_FIND_SCREEN_COUNT, static_cast<WPARAM>(count), 0);
  if (count > 0) SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  SetRedraw(TRUE);
}

CString CScreenListCtrl::ItemNumber(int nItem) const {
  const CString text = GetItemText(nItem, 0);
  if (!m_bMakeMode) return text;
  return text.GetLength() > 0 && text[0] == '[' ? text.Mid(1, 4) : CString();
}

BOOL CScreenListCtrl::OnItemChanging(NMHDR* pNMHDR, LRESULT* pResult) {
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
  *pResult = 0;
  if ((change->uChanged & LVIF_STATE) && (change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED))
    if (CWnd* pParent = GetParent())
      pParent->SendMessage(WM_TIV_SCREEN_SEARCH_POS, static_cast<WPARAM>(change->iItem + 1), GetItemCount());
  return FALSE;
}

void CScreenListCtrl::OnLButtonDblClk(UINT nFlags, CPoint point) {
  POSITION pos = GetFirstSelectedItemPosition();
  if (pos != nullptr) {
    const CString number = ItemNumber(GetNextSelectedItem(pos));
    MAINMENU* record =
        m_bMakeMode ? CMainMenuMan::GetTotMenuRecordbyID(number, 0) : CMainMenuMan::GetMenuRecordbyID(number);
    CWnd* pSearch = GetParent();
    CWnd* pHost = pSearch ? pSearch->GetParent() : nullptr;
    if (record && pHost)
      pHost->SendMessage(WM_TIV_OPEN_SCREEN, static_cast<WPARAM>(std::atol(CString(record->screenNo, 4))), 0);
  }
  CListCtrl::OnLButtonDblClk(nFlags, point);
}

void CScreenListCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
  if (m_bMakeMode && nFlags == MK_LBUTTON) {
    CPtrArray records;  // the selection from before this press; empty when none
    POSITION pos = GetFirstSelectedItemPosition();
    if (pos != nullptr)
      if (MAINMENU* record = CMainMenuMan::GetTotMenuRecordbyID(ItemNumber(GetNextSelectedItem(pos)), 0))
        records.Add(record);
    DragScreens(this, &records);
  }
  CListCtrl::OnLButtonDown(nFlags, point);
}

void CScreenListCtrl::OnLButtonUp(UINT nFlags, CPoint point) {
  (void)nFlags;
  (void)point;
}
