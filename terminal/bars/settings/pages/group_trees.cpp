/*
 * Fills and runs two settings trees, one from a string resource and one from the lines of a button
 * list. Items carry only an index as their data, so the list tree asks its parent for the record
 * whenever it needs a line. Clicks become messages to the parent, sent synchronously so that local
 * strings can be passed by pointer. A drag runs from OnBeginDrag through OnMouseMove to
 * OnLButtonUp, which clears the drag state before DropItem moves the item. DropItem changes the
 * tree alone and leaves the list to the parent.
 */
#include "bars/settings/pages/group_trees.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "platform/imagelist.h"

namespace {

constexpr int kTreeImageSize = 15;
constexpr int kCaptionBytes = 8;
// A negative hot spot puts the dragged image 15 pixels right of and below the cursor, so the item
// pointed at stays visible.
constexpr int kDragHotSpot = -15;

HTREEITEM InsertTreeItem(CTreeCtrl& tree, LPCSTR lpszText, int nImage, BOOL bChildrenMark, LPARAM lParam,
                         HTREEITEM hParent, HTREEITEM hAfter = TVI_LAST) {
  TVINSERTSTRUCT tvis{};
  tvis.hParent = hParent;
  tvis.hInsertAfter = hAfter;
  tvis.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_CHILDREN;
  tvis.item.pszText = const_cast<LPSTR>(lpszText);
  tvis.item.iImage = nImage;
  // The selected image must directly follow the normal one in the image list: folder 0 and 1,
  // button 2 and 3.
  tvis.item.iSelectedImage = nImage + 1;
  // Set explicitly, so a folder without members is still marked as having children.
  tvis.item.cChildren = bChildrenMark ? 1 : 0;
  tvis.item.lParam = lParam;
  return tree.InsertItem(&tvis);
}

// NM_CLICK brings no position, so the cursor is asked. Clicks on the expand button, the indent or
// the space beside the label give null.
HTREEITEM ItemUnderCursor(const CTreeCtrl& tree) {
  CPoint pt;
  ::GetCursorPos(&pt);
  tree.ScreenToClient(&pt);
  UINT flags = 0;
  HTREEITEM hItem = tree.HitTest(pt, &flags);
  return (flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL)) ? hItem : nullptr;
}

int ChildCount(const CTreeCtrl& tree, HTREEITEM hItem) {
  int n = 0;
  for (HTREEITEM h = tree.GetChildItem(hItem); h != nullptr; h = tree.GetNextSiblingItem(h)) ++n;
  return n;
}

}  // namespace

BOOL MakeSetupTreeImages(CImageList& images) {
  // A list already made is kept, so a second call does not add the images twice.
  if (images.GetSafeHandle() != nullptr) return TRUE;
  CBitmap bitmap;
  if (!bitmap.LoadBitmap(CScreenTreeCtrl::kImageBitmap)) return FALSE;
  if (!images.Create(kTreeImageSize, kTreeImageSize, ILC_COLOR24 | ILC_MASK, 1, 1)) return FALSE;
  images.Add(&bitmap, RGB(255, 255, 255));
  return TRUE;
}

// ---------------------------------------------------------------------------------------
// The group tree.

BEGIN_MESSAGE_MAP(CSetupGroupTree, CTreeCtrl)
  ON_NOTIFY_REFLECT_EX(NM_CLICK, &CSetupGroupTree::OnClickTree)
END_MESSAGE_MAP()

CSetupGroupTree::CSetupGroupTree() = default;

CSetupGroupTree::~CSetupGroupTree() = default;

BOOL CSetupGroupTree::Create(const RECT& rect, CWnd* pParentWnd, UINT nID) {
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_DISABLEDRAGDROP | TVS_LINESATROOT |
                      TVS_HASLINES | TVS_HASBUTTONS;
  if (!CTreeCtrl::Create(style, rect, pParentWnd, nID)) return FALSE;
  if (MakeSetupTreeImages(m_images)) SetImageList(&m_images, TVSIL_NORMAL);
  FillGroups();
  return TRUE;
}

void CSetupGroupTree::FillGroups(LPCSTR lpszGroups) {
  CString groups;
  if (lpszGroups != nullptr)
    groups = lpszGroups;
  else
    groups.LoadString(kSetupGroupString);
  DeleteAllItems();
  m_rootItems.clear();
  const int count = atoi(ConvertStringTable(groups, 0));
  std::vector<HTREEITEM> open;
  // The vector holds the groups still open, the innermost last. With fields 3, 1Colours, 0Basic,
  // 2Other, Colours becomes item 0 at the top, Basic item 1 under it and Other item 2 under it,
  // after which Colours closes and a next entry would be at the top. An empty field counts as a
  // page with an empty caption.
  for (int i = 0; i < count; ++i) {
    const CString entry = ConvertStringTable(groups, i + 1);
    const char code = entry.IsEmpty() ? '0' : entry[0];
    CString caption = entry.Mid(1);
    caption.TrimRight();
    const HTREEITEM hParent = open.empty() ? TVI_ROOT : open.back();
    if (code == '1') {
      HTREEITEM hGroup = InsertTreeItem(*this, caption, kTreeFolderImage, TRUE, i, hParent);
      if (open.empty()) m_rootItems.push_back(hGroup);
      open.push_back(hGroup);
    } else {
      HTREEITEM hPage =
          InsertTreeItem(*this, caption, open.empty() ? kTreeFolderImage : kTreeButtonImage, FALSE, i, hParent);
      // Pages at the top are kept too, so that MoveSelectItem finds every entry.
      if (open.empty()) m_rootItems.push_back(hPage);
      if (code == '2' && !open.empty()) open.pop_back();
    }
  }
  // Done after the loop because a group can only be expanded once its children exist. Groups
  // inside other groups stay closed.
  for (HTREEITEM hTop : m_rootItems)
    if (ItemHasChildren(hTop)) Expand(hTop, TVE_EXPAND);
}

BOOL CSetupGroupTree::OnClickTree(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  if (HTREEITEM hItem = ItemUnderCursor(*this)) {
    const CString text = GetItemText(hItem);
    if (CWnd* pParent = GetParent())
      pParent->SendMessage(WM_SETUP_GROUP_CLICKED, (WPARAM)(LPCSTR)text, (LPARAM)GetItemData(hItem));
  }
  // TRUE ends the handling here, so the parent gets the message above and not the notification as
  // well.
  return TRUE;
}

// ---------------------------------------------------------------------------------------
// The button-list tree.

BEGIN_MESSAGE_MAP(CToolbarListTree, CTreeCtrl)
  ON_NOTIFY_REFLECT_EX(NM_CLICK, &CToolbarListTree::OnClickTree)
  ON_NOTIFY_REFLECT(TVN_BEGINDRAG, &CToolbarListTree::OnBeginDrag)
  ON_WM_LBUTTONDBLCLK()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_NCPAINT()
END_MESSAGE_MAP()

CToolbarListTree::CToolbarListTree() = default;

// A drag image is still held if the tree goes away in the middle of a drag; deleting it also
// destroys the attached image list.
CToolbarListTree::~CToolbarListTree() {
  delete m_pDragImage;
  m_rootItems.clear();
}

BOOL CToolbarListTree::Create(const RECT& rect, CWnd* pParentWnd, UINT nID) {
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_SHOWSELALWAYS | TVS_LINESATROOT |
                      TVS_HASLINES | TVS_HASBUTTONS;
  if (!CTreeCtrl::Create(style, rect, pParentWnd, nID)) return FALSE;
  if (MakeSetupTreeImages(m_images)) SetImageList(&m_images, TVSIL_NORMAL);
  return TRUE;
}

CString CToolbarListTree::ItemTextOf(LPCSTR lpszLine) {
  CString text;
  if (IsFolderLine(lpszLine)) {
    text = GetShortString(GetLineField(lpszLine, 3), kCaptionBytes, 0);
  } else {
    // The number is both cut and padded to four characters, so captions start at the same
    // position: 60123 shows as 6012, and 12 is followed by two blanks before the separating one.
    text.Format("%-4.4s %-8s", (LPCSTR)GetLineField(lpszLine, 1),
                (LPCSTR)GetShortString(GetLineField(lpszLine, 3), kCaptionBytes, 0));
  }
  text.TrimRight();
  return text;
}

// The pointer is asked for on each use and not kept, so the tree follows a parent that changes its
// record.
TOOLBAR_INFO* CToolbarListTree::ParentInfo() const {
  CWnd* pParent = GetParent();
  if (pParent == nullptr) return nullptr;
  return reinterpret_cast<TOOLBAR_INFO*>(pParent->SendMessage(WM_TOOLBARLIST_GETINFO, 0, 0));
}

const TOOLBAR_LIST* CToolbarListTree::ShownList() const {
  const TOOLBAR_INFO* pInfo = ParentInfo();
  if (pInfo == nullptr || m_nListIndex < 0 || m_nListIndex >= pInfo->arLists.GetSize()) return nullptr;
  return pInfo->arLists[m_nListIndex];
}

CString CToolbarListTree::LineOf(HTREEITEM hItem) const {
  const TOOLBAR_LIST* pList = ShownList();
  if (pList == nullptr || hItem == nullptr) return CString();
  const INT_PTR nLine = (INT_PTR)GetItemData(hItem);
  // The index is checked because the list may have changed since the tree was filled; an index
  // outside it gives an empty line.
  return nLine >= 0 && nLine < pList->arLines.GetSize() ? pList->arLines[nLine] : CString();
}

void CToolbarListTree::ShowList(int nList) {
  // Set before ShownList is called, which reads it.
  m_nListIndex = nList;
  DeleteAllItems();
  m_rootItems.clear();
  const TOOLBAR_LIST* pList = ShownList();
  if (pList == nullptr) return;
  HTREEITEM hFolder = nullptr;
  // A folder line whose last two characters are a nonzero number opens the folder for the lines
  // after it. The number is not counted down: lines of kind B stay in the folder, and the first
  // line of another kind is its last member and closes it. So a folder ending in 02, a B line and
  // two lines of another kind give two members and one top-level entry. A folder ending in 00
  // opens nothing, which keeps the next line out of it.
  for (int i = 0; i < pList->arLines.GetSize(); ++i) {
    const CString& line = pList->arLines[i];
    const CString text = ItemTextOf(line);
    const CString kind = GetLineField(line, 0);
    if (IsFolderLine(line)) {
      HTREEITEM hItem = InsertTreeItem(*this, text, kTreeFolderImage, TRUE, i, TVI_ROOT);
      m_rootItems.push_back(hItem);
      hFolder = atoi(line.Right(2)) != 0 ? hItem : nullptr;
    } else if (kind.CompareNoCase("B") == 0) {
      InsertTreeItem(*this, text, kTreeButtonImage, FALSE, i, hFolder != nullptr ? hFolder : TVI_ROOT);
    } else if (hFolder != nullptr) {
      InsertTreeItem(*this, text, kTreeButtonImage, FALSE, i, hFolder);
      hFolder = nullptr;
    } else {
      InsertTreeItem(*this, text, kTreeFolderImage, FALSE, i, TVI_ROOT);
    }
  }
  // The last visible item: the last top-level item, or inside it while it is open.
  HTREEITEM hLast = nullptr;
  for (HTREEITEM h = GetRootItem(); h != nullptr; h = GetNextSiblingItem(h)) hLast = h;
  while (hLast != nullptr && (GetItemState(hLast, TVIS_EXPANDED) & TVIS_EXPANDED) && GetChildItem(hLast) != nullptr) {
    HTREEITEM hChild = GetChildItem(hLast);
    while (HTREEITEM hNext = GetNextSiblingItem(hChild)) hChild = hNext;
    hLast = hChild;
  }
  if (hLast != nullptr) SelectItem(hLast);
}

HTREEITEM CToolbarListTree::ItemOnLabel(CPoint point) const {
  UINT flags = 0;
  HTREEITEM hItem = HitTest(point, &flags);
  return (flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL)) ? hItem : nullptr;
}

BOOL CToolbarListTree::OnClickTree(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  HTREEITEM hItem = ItemUnderCursor(*this);
  const TOOLBAR_INFO* pInfo = ParentInfo();
  if (hItem != nullptr && pInfo != nullptr && pInfo->arLists.GetSize() > 0) {
    const CString line = LineOf(hItem);
    GetParent()->SendMessage(WM_TOOLBARLIST_SELECTED, (WPARAM)(LPCSTR)line, 0);
  }
  return TRUE;
}

void CToolbarListTree::OnLButtonDblClk(UINT nFlags, CPoint point) {
  HTREEITEM hItem = ItemOnLabel(point);
  const TOOLBAR_INFO* pInfo = ParentInfo();
  if (hItem == nullptr || pInfo == nullptr || pInfo->arLists.GetSize() == 0) {
    CTreeCtrl::OnLButtonDblClk(nFlags, point);
    return;
  }
  // Answered here only: the item neither opens nor closes.
  const CString line = LineOf(hItem);
  // The local copy of the line keeps the pointer valid even if the parent changes the list while
  // it answers.
  GetParent()->SendMessage(WM_TOOLBARLIST_DBLCLK, (WPARAM)(LPCSTR)line, (LPARAM)GetItemData(hItem));
}

void CToolbarListTree::OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult) {
  *pResult = 0;
  const NMTREEVIEW* pNM = reinterpret_cast<const NMTREEVIEW*>(pNMHDR);
  m_hDragItem = pNM->itemNew.hItem;
  m_hDropTarget = nullptr;
  HIMAGELIST hImage = (HIMAGELIST)::SendMessage(m_hWnd, TVM_CREATEDRAGIMAGE, 0, (LPARAM)m_hDragItem);
  // Without an image no drag starts: m_bDragging stays 0 and the button release moves nothing.
  if (hImage == nullptr) return;
  delete m_pDragImage;
  m_pDragImage = new CImageList;
  // The CImageList now owns the handle, so deleting it frees the image.
  m_pDragImage->Attach(hImage);
  m_bDragging = 1;
  ImageList_BeginDrag(hImage, 0, kDragHotSpot, kDragHotSpot);
  CPoint pt = pNM->ptDrag;
  ClientToScreen(&pt);
  // With no window given, the position counts from the corner of the screen, hence the conversion
  // here and in OnMouseMove.
  ImageList_DragEnter(nullptr, pt.x, pt.y);
  // Capture makes the button release arrive here even when it happens outside the tree, so the
  // drag gets ended.
  SetCapture();
}

void CToolbarListTree::OnMouseMove(UINT nFlags, CPoint point) {
  if (m_bDragging) {
    CPoint pt = point;
    ClientToScreen(&pt);
    ImageList_DragMove(pt.x, pt.y);
    UINT flags = 0;
    // Any part of an item's row counts as a target. Away from all items the last target stays, and
    // a release there drops onto it.
    if (HTREEITEM hItem = HitTest(point, &flags)) {
      // The image is hidden while the highlight is redrawn, otherwise it would leave traces on the
      // tree.
      ImageList_DragShowNolock(FALSE);
      SelectDropTarget(hItem);
      ImageList_DragShowNolock(TRUE);
      m_hDropTarget = hItem;
    }
  }
  CTreeCtrl::OnMouseMove(nFlags, point);
}

void CToolbarListTree::EndDragging() {
  m_bDragging = 0;
  ImageList_DragLeave(nullptr);
  ImageList_EndDrag();
  ReleaseCapture();
  delete m_pDragImage;
  m_pDragImage = nullptr;
  SelectDropTarget(nullptr);
}

void CToolbarListTree::OnLButtonUp(UINT nFlags, CPoint point) {
  CTreeCtrl::OnLButtonUp(nFlags, point);
  if (!m_bDragging) return;
  // The drag is closed first, so the parent's answer to the drop finds no capture, image or
  // highlight left.
  EndDragging();
  DropItem(m_hDragItem, m_hDropTarget);
}

// The copy keeps the original's line index and its open or closed state. Children are copied by
// recursion, in order. The original stays, and the caller deletes it.
HTREEITEM CToolbarListTree::CopyItem(HTREEITEM hItem, HTREEITEM hParent, HTREEITEM hAfter) {
  char text[260] = {};
  TVITEM item{};
  item.hItem = hItem;
  item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE | TVIF_CHILDREN;
  item.stateMask = 0xFFFFFFFF;
  item.pszText = text;
  item.cchTextMax = sizeof(text);
  GetItem(&item);
  TVINSERTSTRUCT tvis{};
  tvis.hParent = hParent;
  tvis.hInsertAfter = hAfter;
  tvis.item.mask = item.mask;
  tvis.item.stateMask = item.stateMask;
  // The drop highlight belongs to the drag and must not be carried over to the new item.
  tvis.item.state = item.state & ~TVIS_DROPHILITED;
  tvis.item.pszText = text;
  tvis.item.iImage = item.iImage;
  tvis.item.iSelectedImage = item.iSelectedImage;
  tvis.item.cChildren = item.cChildren;
  tvis.item.lParam = item.lParam;
  HTREEITEM hCopy = InsertItem(&tvis);
  if (hCopy == nullptr) return nullptr;
  for (HTREEITEM hChild = GetChildItem(hItem); hChild != nullptr; hChild = GetNextSiblingItem(hChild))
    CopyItem(hChild, hCopy, TVI_LAST);
  return hCopy;
}

BOOL CToolbarListTree::DropItem(HTREEITEM hDragged, HTREEITEM hTarget) {
  if (hDragged == nullptr || hTarget == nullptr || hTarget == hDragged) return FALSE;
  // The tree has two levels, so checking the direct parent is enough to keep a folder from being
  // copied into itself.
  if (GetParentItem(hTarget) == hDragged) return FALSE;

  const HTREEITEM hTargetFolder = GetParentItem(hTarget);
  // The line is checked too, because a folder without members has no child items to tell it by.
  const bool bDraggedIsFolder = GetChildItem(hDragged) != nullptr || IsFolderLine(LineOf(hDragged));
  HTREEITEM hParent = TVI_ROOT;
  HTREEITEM hAfter = hTarget;
  if (hTargetFolder != nullptr) {
    if (bDraggedIsFolder) {
      // Folders do not nest: the folder goes to the top after the member's folder.
      hAfter = hTargetFolder;
    } else {
      // Into the member's folder after it, unless that would make a 100th member.
      if (GetParentItem(hDragged) != hTargetFolder && ChildCount(*this, hTargetFolder) >= kMaxFolderMembers)
        return FALSE;
      hParent = hTargetFolder;
    }
  }

  Expand(hTarget, TVE_EXPAND);
  // Copied before the original is deleted, so a failed insertion leaves the tree's entries as they
  // were.
  HTREEITEM hMoved = CopyItem(hDragged, hParent, hAfter);
  if (hMoved == nullptr) return FALSE;
  // The old handle is taken out before DeleteItem makes it invalid. As in ShowList, m_rootItems
  // holds folders only.
  auto it = std::find(m_rootItems.begin(), m_rootItems.end(), hDragged);
  if (it != m_rootItems.end()) m_rootItems.erase(it);
  if (hParent == TVI_ROOT && bDraggedIsFolder) m_rootItems.push_back(hMoved);
  DeleteItem(hDragged);
  SelectItem(hMoved);
  if (CWnd* pParent = GetParent()) pParent->SendMessage(WM_TOOLBARLIST_MOVED, 0, 0);
  return TRUE;
}

void CToolbarListTree::OnNcPaint() { Default(); }
