// The screen tree: filling it from the menu tables, check boxes, searching by data or
// text, opening a screen by double click and, in make mode, dragging a screen out.
#include "navigator/screentree.h"

#include <cstdlib>

#include "basekit/convert.h"
#include "basekit/window_messages.h"

IMPLEMENT_DYNAMIC(CScreenTreeCtrl, CTreeCtrl)

BEGIN_MESSAGE_MAP(CScreenTreeCtrl, CTreeCtrl)
  ON_WM_LBUTTONDBLCLK()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_NOTIFY_REFLECT_EX(NM_CLICK, &CScreenTreeCtrl::OnClickTree)
END_MESSAGE_MAP()

namespace {

constexpr DWORD kTreeStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES |
                             TVS_LINESATROOT | TVS_DISABLEDRAGDROP | TVS_SHOWSELALWAYS;
static_assert(kTreeStyle == 0x50810037);

// A fixed-width field, blanks and NULs cut on the right.
CString Trimmed(const char* text, size_t size) {
  return FieldText(text, static_cast<int>(size), FieldTrim::TrailingPadding);
}

// "NNNN name", 45 characters before trimming.
CString ScreenText(const MAINMENU& m) {
  char text[45];
  std::memcpy(text, m.screenNo, 4);
  text[4] = ' ';
  std::memcpy(text + 5, m.title, sizeof(m.title));
  return Trimmed(text, sizeof(text));
}

}  // namespace

CScreenTreeCtrl::CScreenTreeCtrl() = default;

CScreenTreeCtrl::~CScreenTreeCtrl() {
  m_rootItems.clear();
  if (m_bMakeMode) {
    CMainMenuMan::SetUseTotalMenu(0);
    CMainMenuMan::ReSetTotMenuOnMemory();
  }
}

void CScreenTreeCtrl::AddOtherMenu(int a, int b, int c, int d) {
  m_nOther[0] = a;
  m_nOther[1] = b;
  m_nOther[2] = c;
  m_nOther[3] = d;
}

MAINMENU_INFO* CScreenTreeCtrl::Tables() const {
  return m_bMakeMode ? CMainMenuMan::GetTotMainMenuInfo() : CMainMenuMan::GetMainMenuInfo();
}

BOOL CScreenTreeCtrl::Create(const RECT& rect, CWnd* pParentWnd, UINT nID, BOOL bImages, BOOL bCheckBoxes,
                             BOOL bDblClkOpen) {
  m_bImages = bImages;
  m_bCheckBoxes = bCheckBoxes;
  m_bDblClkOpen = bDblClkOpen;
  if (!CTreeCtrl::Create(kTreeStyle | (bCheckBoxes ? TVS_CHECKBOXES : 0), rect, pParentWnd, nID)) return FALSE;
  if (bImages && m_imageList.GetSafeHandle() == nullptr) {
    CBitmap bitmap;
    if (bitmap.LoadBitmap(kImageBitmap) && m_imageList.Create(kImageSize, kImageSize, ILC_COLOR24 | ILC_MASK, 1, 1)) {
      m_imageList.Add(&bitmap, RGB(255, 255, 255));
      SetImageList(&m_imageList, TVSIL_NORMAL);
    }
  }
  if (m_bMakeMode) {
    if (CMainMenuMan::GetTotMainMenuInfo()->nMainCount == 0) CMainMenuMan::SetTotMenuOnMemory();
  } else if (CMainMenuMan::GetMainMenuInfo()->nMainCount == 0) {
    CMainMenuMan::SetMainMenuOnMemory();
  }
  FillMenuList();
  return TRUE;
}

void CScreenTreeCtrl::FillMenuList() {
  DeleteAllItems();
  m_rootItems.clear();
  m_folders.clear();
  const MAINMENU_INFO* info = Tables();
  struct TABLE {
    const MAINMENU* records;
    int count;
    DWORD base;
    bool script;
  };
  const DWORD mainCount = static_cast<DWORD>(std::max(info->nMainCount, 0));
  std::vector<TABLE> tables{{info->pMainMenu, info->nMainCount, 0, false}};
  if (m_nOther[0] == 1) tables.push_back({info->pMakeUserMenu, info->nMakeUserCount, mainCount, false});
  if (m_nOther[3] == 1) tables.push_back({info->pScriptMenu, info->nScriptCount, mainCount, true});

  std::vector<HTREEITEM> open;  // the folders open, innermost last; shared by the walks
  const int folderImage = 0, folderSelected = 1;
  const int screenImage = 2, screenSelected = 3;
  for (const TABLE& table : tables) {
    if (table.records == nullptr) continue;
    for (int i = 0; i < table.count; ++i) {
      MAINMENU* m = const_cast<MAINMENU*>(&table.records[i]);
      if (CMainMenuMan::IsViewMenu(m) == '1') continue;
      const HTREEITEM parent = open.empty() ? TVI_ROOT : open.back();
      const LPARAM data = static_cast<LPARAM>(table.base + static_cast<DWORD>(i));
      if (m->kind == 'P') {
        TVINSERTSTRUCT is{};
        is.hParent = parent;
        is.hInsertAfter = TVI_LAST;
        is.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN | (m_bImages ? TVIF_IMAGE | TVIF_SELECTEDIMAGE : 0);
        const CString text = Trimmed(m->title, sizeof(m->title));
        is.item.pszText = const_cast<LPSTR>(text.GetString());
        is.item.lParam = data;
        is.item.iImage = folderImage;
        is.item.iSelectedImage = folderSelected;
        is.item.cChildren = (i + 1 < table.count && table.records[i + 1].kind == 'X') ? 0 : 1;
        const HTREEITEM folder = InsertItem(&is);
        m_folders.insert(folder);
        if (parent == TVI_ROOT) m_rootItems.push_back(folder);
        open.push_back(folder);
      } else if (m->kind == 'X') {
        if (!open.empty()) open.pop_back();
      } else if (m->kind == 'N' || (m->kind == 'W' && !table.script)) {
        const HTREEITEM screen = InsertItem(TVIF_TEXT | TVIF_PARAM | (m_bImages ? TVIF_IMAGE | TVIF_SELECTEDIMAGE : 0),
                                            ScreenText(*m), screenImage, screenSelected, 0, 0, data, parent, TVI_LAST);
        if (parent == TVI_ROOT) m_rootItems.push_back(screen);
      }
    }
  }
}

// ---- Check boxes ----

void CScreenTreeCtrl::SetChkChild(HTREEITEM hItem, BOOL bCheck) {
  for (HTREEITEM child = GetChildItem(hItem); child != nullptr; child = GetNextSiblingItem(child)) {
    SetCheck(child, bCheck);
    SetChkChild(child, bCheck);
  }
}

void CScreenTreeCtrl::GetCheckCnt(HTREEITEM hItem, int& nChecked, int& nUnchecked) {
  for (HTREEITEM child = GetChildItem(hItem); child != nullptr; child = GetNextSiblingItem(child)) {
    if (GetCheck(child))
      ++nChecked;
    else
      ++nUnchecked;
    GetCheckCnt(child, nChecked, nUnchecked);
  }
}

BOOL CScreenTreeCtrl::OnClickTree(NMHDR* pNMHDR, LRESULT* pResult) {
  (void)pNMHDR;
  *pResult = 0;
  if (!m_bCheckBoxes) return FALSE;  // on to the parent
  CPoint point;
  ::GetCursorPos(&point);
  ScreenToClient(&point);
  UINT flags = 0;
  const HTREEITEM item = HitTest(point, &flags);
  if (item != nullptr && (flags & TVHT_ONITEMSTATEICON)) SetChkChild(item, !GetCheck(item));
  return TRUE;
}

// ---- Searching ----

HTREEITEM CScreenTreeCtrl::FindData(HTREEITEM hItem, DWORD dwData) {
  if (hItem == nullptr) return nullptr;
  if (static_cast<DWORD>(GetItemData(hItem)) == dwData) {
    SelectItem(hItem);
    EnsureVisible(hItem);
    return hItem;
  }
  for (HTREEITEM child = GetChildItem(hItem); child != nullptr; child = GetNextSiblingItem(child))
    if (HTREEITEM found = FindData(child, dwData)) return found;
  return nullptr;
}

HTREEITEM CScreenTreeCtrl::FindData(HTREEITEM hItem, CString strText) {
  if (hItem == nullptr) return nullptr;
  if (GetItemText(hItem) == strText) {
    SelectItem(hItem);
    EnsureVisible(hItem);
    return hItem;
  }
  for (HTREEITEM child = GetChildItem(hItem); child != nullptr; child = GetNextSiblingItem(child))
    if (HTREEITEM found = FindData(child, strText)) return found;
  return nullptr;
}

HTREEITEM CScreenTreeCtrl::MoveSelectItem(DWORD dwData) {
  for (HTREEITEM root : m_rootItems)
    if (HTREEITEM found = FindData(root, dwData)) return found;
  return nullptr;
}

HTREEITEM CScreenTreeCtrl::MoveSelectItem(CString strText) {
  for (HTREEITEM root : m_rootItems)
    if (HTREEITEM found = FindData(root, strText)) return found;
  return nullptr;
}

// ---- Mouse ----

void CScreenTreeCtrl::OnLButtonDblClk(UINT nFlags, CPoint point) {
  if (!m_bDblClkOpen) return;
  const HTREEITEM selected = GetSelectedItem();
  CRect row;
  if (selected == nullptr || !GetItemRect(selected, &row, FALSE) || !row.PtInRect(point)) return;
  if (!IsFolder(selected)) {
    const CString number = GetItemText(selected).Left(4);
    CWnd* pParent = GetParent();
    CWnd* pTarget = pParent ? pParent->GetParent() : nullptr;
    if (pTarget) pTarget->SendMessage(WM_TIV_OPEN_SCREEN, static_cast<WPARAM>(std::atol(number)), 0);
  }
  CTreeCtrl::OnLButtonDblClk(nFlags, point);
}

MAINMENU* CScreenTreeCtrl::DragRecord(HTREEITEM hItem) const {
  if (hItem == nullptr || IsFolder(hItem)) return nullptr;
  return CMainMenuMan::GetTotMenuRecordbyID(GetItemText(hItem).Left(4), 0);
}

void CScreenTreeCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
  CTreeCtrl::OnLButtonDown(nFlags, point);
  if (!m_bMakeMode || nFlags != MK_LBUTTON) return;
  // The control selects on release, so a press that goes on into a drag has not moved
  // the selection yet: the item under it is selected here.
  UINT hit = 0;
  if (HTREEITEM pressed = HitTest(point, &hit); pressed != nullptr && (hit & TVHT_ONITEM)) SelectItem(pressed);
  const HTREEITEM selected = GetSelectedItem();
  CRect row;
  if (selected == nullptr || !GetItemRect(selected, &row, FALSE)) return;
  if (point.x < row.left || point.x > row.right || point.y < row.top || point.y > row.bottom) return;
  CPtrArray records;
  if (MAINMENU* record = DragRecord(selected)) records.Add(record);
  DragScreens(this, &records);
}

void CScreenTreeCtrl::OnLButtonUp(UINT nFlags, CPoint point) {
  (void)nFlags;
  (void)point;
}
