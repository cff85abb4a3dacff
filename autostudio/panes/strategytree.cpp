// The strategy tree: its list model, its items, renaming and dragging.
#include "panes/strategytree.h"

#include <algorithm>

#include "app/settings.h"
#include "app/studioids.h"
#include "document/strategydocument.h"
#include "frame/mainframe.h"
#include "platform/imagelist.h"
#include "platform/winkernel.h"

namespace autostudio {

namespace {

constexpr int kDragTextLeft = 31;
constexpr int kDragIconLeft = 10;
constexpr int kDragHeight = 16;
// MakeDragImage fills the bitmap with this colour and also names it as the mask colour, so the
// background of the drag image is transparent. Changing only one of the two uses would show a
// solid box under the cursor.
constexpr COLORREF kWhite = RGB(255, 255, 255);

// The arrays hold untyped pointers, so the cast is right only while nothing but records is stored
// in them.
_QV_STRATEGY_LIST* At(const CPtrArray& records, INT_PTR i) { return static_cast<_QV_STRATEGY_LIST*>(records.GetAt(i)); }

// Binary search of a sorted array: the index of the name, or -(insertion place) - 1.
int Search(const CPtrArray& records, LPCSTR lpszName) {
  // The array has to be in CompareNames order already; with any other order the halving can miss a
  // name that is there.
  int low = 0;
  int high = static_cast<int>(records.GetSize()) - 1;
  while (low <= high) {
    const int mid = (low + high) / 2;
    const int order = CStrategyTreeCtrl::CompareNames(At(records, mid)->strName, lpszName);
    if (order == 0) return mid;
    if (order < 0) low = mid + 1;
    else high = mid - 1;
  }
  // With A, C, E and the name D the loop ends with low = 2 and the result is -3, which
  // InsertionIndex turns back into 2. The extra 1 keeps "insert at 0" (-1) apart from "found at
  // 0".
  return -low - 1;
}

// Compares pointers, not names, so it finds the record itself whatever its name is or how the
// array is sorted.
int IndexOfRecord(const CPtrArray& records, const _QV_STRATEGY_LIST* pRecord) {
  for (INT_PTR i = 0; i < records.GetSize(); ++i)
    if (records.GetAt(i) == pRecord) return static_cast<int>(i);
  return -1;
}

// The arrays of the group and below in name order (the list file keeps the order it was
// written in).
void SortRecords(_QV_STRATEGY_LIST* pGroup) {
  // Search, and with it every lookup and insertion, depends on this order, so it must be set up
  // before the first lookup after loading.
  for (CPtrArray* records : {&pGroup->arrGroup, &pGroup->arrStrategy}) {
    std::vector<void*> sorted(records->GetData(), records->GetData() + records->GetSize());
    // A stable sort keeps records with equal names in the order of the list file.
    std::stable_sort(sorted.begin(), sorted.end(), [](void* a, void* b) {
      return CStrategyTreeCtrl::CompareNames(static_cast<_QV_STRATEGY_LIST*>(a)->strName,
                                             static_cast<_QV_STRATEGY_LIST*>(b)->strName) < 0;
    });
    for (size_t i = 0; i < sorted.size(); ++i) records->SetAt(static_cast<INT_PTR>(i), sorted[i]);
  }
  for (INT_PTR i = 0; i < pGroup->arrGroup.GetSize(); ++i) SortRecords(At(pGroup->arrGroup, i));
}

// Cuts the resource text at its first line feed; a text without one is returned whole.
CString FirstLine(UINT nID) {
  CString text;
  text.LoadString(nID);
  const int end = text.Find('\n');
  return end >= 0 ? text.Left(end) : text;
}

// The result is never empty: the system's text loses its closing line break, and an error without
// a text gives its decimal number. RenameStrategy needs this, because its caller takes an empty
// string for success.
CString SystemErrorText(DWORD dwError) {
  char text[512] = {};
  ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, dwError, 0, text, sizeof text,
                   nullptr);
  CString message(text);
  message.TrimRight("\r\n ");
  if (message.IsEmpty()) message.Format("%lu", static_cast<unsigned long>(dwError));
  return message;
}

}  // namespace

IMPLEMENT_DYNAMIC(CStrategyTreeCtrl, CXTTreeCtrl)

BEGIN_MESSAGE_MAP(CStrategyTreeCtrl, CXTTreeCtrl)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_CAPTURECHANGED()
  ON_WM_TIMER()
  ON_NOTIFY_REFLECT(TVN_KEYDOWN, &CStrategyTreeCtrl::OnKeyDown)
  ON_NOTIFY_REFLECT(TVN_ENDLABELEDIT, &CStrategyTreeCtrl::OnEndLabelEdit)
  ON_NOTIFY_REFLECT(TVN_BEGINDRAG, &CStrategyTreeCtrl::OnBeginDrag)
  ON_NOTIFY_REFLECT(TVN_ITEMEXPANDED, &CStrategyTreeCtrl::OnItemExpanded)
END_MESSAGE_MAP()

CStrategyTreeCtrl::CStrategyTreeCtrl() {
  // Cursors loaded with a null instance are shared system cursors, so they are not destroyed
  // anywhere.
  m_hNoCursor = ::LoadCursor(nullptr, IDC_NO);
  m_hArrowCursor = ::LoadCursor(nullptr, IDC_ARROW);
}

CStrategyTreeCtrl::~CStrategyTreeCtrl() { delete m_pDragImage; }

int CStrategyTreeCtrl::CompareNames(LPCSTR lpszA, LPCSTR lpszB) {
  // CompareString returns 1, 2 or 3 for less, equal and greater; taking off CSTR_EQUAL (2) gives
  // -1, 0 or 1. No flag ignores case, so "Trend" and "trend" are two different names here.
  return ::CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNOREWIDTH | SORT_STRINGSORT, lpszA, -1, lpszB, -1) - CSTR_EQUAL;
}

int CStrategyTreeCtrl::InsertionIndex(const CPtrArray& records, LPCSTR lpszName) {
  const int found = Search(records, lpszName);
  // Search's -3 becomes place 2. The -1 for a listed name is not a valid array index, so callers
  // have to test or clamp it before InsertAt.
  return found >= 0 ? -1 : -found - 1;
}

CString CStrategyTreeCtrl::NameOfPath(LPCSTR lpszPath) {
  CString name(lpszPath != nullptr ? lpszPath : "");
  // The folder goes first, so that a dot in a folder name is not taken for the extension. Only the
  // last dot of the file name counts: "Spot\Trend.v2.qssx" gives "Trend.v2". A null path gives an
  // empty name.
  const int slash = std::max(name.ReverseFind('\\'), name.ReverseFind('/'));
  if (slash >= 0) name = name.Mid(slash + 1);
  const int dot = name.ReverseFind('.');
  if (dot >= 0) name = name.Left(dot);
  return name;
}

_QV_STRATEGY_LIST* CStrategyTreeCtrl::FindGroup(LPCSTR lpszName, int* pIndex) {
  // The top level first, then below each group in turn, depth first.
  struct Finder {
    static _QV_STRATEGY_LIST* In(_QV_STRATEGY_LIST* pGroup, LPCSTR lpszName, int* pIndex) {
      // A group's direct children are checked before any of their subtrees, so of two groups with
      // the same name a child is found before a deeper one in the same subtree. The index counts
      // within the arrGroup of the found group's parent.
      const int found = Search(pGroup->arrGroup, lpszName);
      if (found >= 0) {
        if (pIndex != nullptr) *pIndex = found;
        return At(pGroup->arrGroup, found);
      }
      for (INT_PTR i = 0; i < pGroup->arrGroup.GetSize(); ++i)
        if (_QV_STRATEGY_LIST* pFound = In(At(pGroup->arrGroup, i), lpszName, pIndex)) return pFound;
      return nullptr;
    }
  };
  // Set before the search, so the caller reads -1 when nothing is found or the name is null.
  if (pIndex != nullptr) *pIndex = -1;
  return lpszName != nullptr ? Finder::In(&m_root, lpszName, pIndex) : nullptr;
}

_QV_STRATEGY_LIST* CStrategyTreeCtrl::FindStrategy(_QV_STRATEGY_LIST* pGroup, LPCSTR lpszName, int* pIndex) {
  if (pIndex != nullptr) *pIndex = -1;
  if (pGroup == nullptr || lpszName == nullptr) return nullptr;
  // Unlike FindGroup, this looks into the nested groups first and at the group's own strategies
  // last, so a deeper strategy of the same name wins. Callers that need one particular record
  // compare the returned pointer with it.
  for (INT_PTR i = 0; i < pGroup->arrGroup.GetSize(); ++i)
    if (_QV_STRATEGY_LIST* pFound = FindStrategy(At(pGroup->arrGroup, i), lpszName, pIndex)) return pFound;
  const int found = Search(pGroup->arrStrategy, lpszName);
  if (found < 0) return nullptr;
  if (pIndex != nullptr) *pIndex = found;
  return At(pGroup->arrStrategy, found);
}

_QV_STRATEGY_LIST* CStrategyTreeCtrl::GetRecord(HTREEITEM hItem) const {
  // Each insertion stores the record's address as item data, and the record keeps the item's
  // handle in hTreeItem. A null item gives a null record, so the results of HitTest and
  // GetSelectedItem can be passed in unchecked.
  return hItem != nullptr ? reinterpret_cast<_QV_STRATEGY_LIST*>(GetItemData(hItem)) : nullptr;
}

_QV_STRATEGY_LIST* CStrategyTreeCtrl::GetSelectedRecord() const { return GetRecord(GetSelectedItem()); }

BOOL CStrategyTreeCtrl::SelectStrategy(LPCSTR lpszName) {
  _QV_STRATEGY_LIST* pStrategy = FindStrategy(&m_root, lpszName);
  if (pStrategy == nullptr || pStrategy->hTreeItem == nullptr) return FALSE;
  SelectItem(static_cast<HTREEITEM>(pStrategy->hTreeItem));
  return TRUE;
}

// ---- Building -----------------------------------------------------------------------------

int CStrategyTreeCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CXTTreeCtrl::OnCreate(lpCreateStruct) == -1) return -1;
  // The control does not own this list, so the images live in a member that lasts as long as the
  // tree. Without the bitmap the tree still works, only without pictures.
  if (CreateImageList()) SetImageList(&m_imageList, TVSIL_NORMAL);
  CSpotFileManager::LoadStrategy(&m_root);
  // Sorting comes before InsertChildren, which appends items in array order, and before
  // ReloadStrategies, whose lookups are binary searches.
  SortRecords(&m_root);
  InsertChildren(&m_root);
  // Runs last, when the loaded names are known, so that only files not yet listed are added. Each
  // one added is also selected, announced and saved.
  ReloadStrategies();
  return 0;
}

BOOL CStrategyTreeCtrl::CreateImageList() {
  CBitmap bitmap;
  if (!bitmap.LoadBitmap(IDB_STRATEGY_IMAGES)) return FALSE;
  // The mask colour is the bitmap's top-left pixel.
  CClientDC screen(nullptr);
  CDC dc;
  dc.CreateCompatibleDC(&screen);
  CBitmap* pOld = dc.SelectObject(&bitmap);
  const COLORREF mask = dc.GetPixel(0, 0);
  // The bitmap has to leave the device context before it is added below: an image list cannot take
  // a bitmap that is still selected in one.
  dc.SelectObject(pOld);
  // Add cuts the bitmap into images 16 pixels wide. The tree uses indices 1 to 3, so the strip
  // needs at least four images, the first of which the enum does not name.
  if (!m_imageList.Create(16, 16, ILC_COLOR24 | ILC_MASK, 0, 1)) return FALSE;
  return m_imageList.Add(&bitmap, mask) >= 0;
}

void CStrategyTreeCtrl::OnDestroy() {
  // Ending a drag releases the capture and stops timers, which needs the window, so this and the
  // save run before the base class handles the message.
  EndDragging();
  Save();
  CXTTreeCtrl::OnDestroy();
}

HTREEITEM CStrategyTreeCtrl::ItemOf(const _QV_STRATEGY_LIST* pGroup) const {
  // The root record has no item of its own; its children hang directly below TVI_ROOT.
  if (pGroup == nullptr || pGroup == &m_root || pGroup->hTreeItem == nullptr) return TVI_ROOT;
  return static_cast<HTREEITEM>(pGroup->hTreeItem);
}

void CStrategyTreeCtrl::ShowExpandState(_QV_STRATEGY_LIST* pGroup) {
  HTREEITEM hItem = static_cast<HTREEITEM>(pGroup->hTreeItem);
  if (hItem == nullptr) return;
  // nExpand holds TVE_EXPAND, TVE_COLLAPSE or, for a group never opened or closed, 0; in that last
  // case only the collapsed picture is set.
  if (pGroup->nExpand == TVE_EXPAND) {
    Expand(hItem, TVE_EXPAND);
    // Set here and not left to OnItemExpanded, because the tree sends no expand notification for
    // an item that had been expanded once before.
    SetItemImage(hItem, kImageExpanded, kImageExpanded);
  } else {
    if (pGroup->nExpand == TVE_COLLAPSE) Expand(hItem, TVE_COLLAPSE);
    SetItemImage(hItem, kImageCollapsed, kImageCollapsed);
  }
}

// Builds the items below a group from its records: child groups with their subtrees first, then
// strategies. Every hTreeItem below the group is overwritten, which RenameGroup uses to move a
// subtree to a new item.
void CStrategyTreeCtrl::InsertChildren(_QV_STRATEGY_LIST* pGroup) {
  const HTREEITEM hParent = ItemOf(pGroup);
  for (INT_PTR i = 0; i < pGroup->arrGroup.GetSize(); ++i) {
    _QV_STRATEGY_LIST* pChild = At(pGroup->arrGroup, i);
    HTREEITEM hItem = InsertItem(pChild->strName, kImageCollapsed, kImageCollapsed, hParent, TVI_LAST);
    SetItemData(hItem, reinterpret_cast<DWORD_PTR>(pChild));
    pChild->hTreeItem = hItem;
    // The children come before the expand state, since an item without children cannot be
    // expanded.
    InsertChildren(pChild);
    ShowExpandState(pChild);
  }
  for (INT_PTR i = 0; i < pGroup->arrStrategy.GetSize(); ++i) {
    _QV_STRATEGY_LIST* pStrategy = At(pGroup->arrStrategy, i);
    HTREEITEM hItem = InsertItem(pStrategy->strName, kImageStrategy, kImageStrategy, hParent, TVI_LAST);
    SetItemData(hItem, reinterpret_cast<DWORD_PTR>(pStrategy));
    pStrategy->hTreeItem = hItem;
  }
}

HTREEITEM CStrategyTreeCtrl::InsertGroupItem(_QV_STRATEGY_LIST* pGroup, int nIndex) {
  _QV_STRATEGY_LIST* pParent = pGroup->pParent != nullptr ? pGroup->pParent : &m_root;
  // The record must already stand at nIndex in its parent's array, because the item is placed by
  // its left neighbour: index 2 goes after the item of arrGroup[1]. Index 0 goes to the very top,
  // above the parent's strategies.
  const HTREEITEM hAfter = nIndex == 0 ? TVI_FIRST : static_cast<HTREEITEM>(At(pParent->arrGroup, nIndex - 1)->hTreeItem);
  HTREEITEM hItem = InsertItem(pGroup->strName, kImageCollapsed, kImageCollapsed, ItemOf(pParent), hAfter);
  SetItemData(hItem, reinterpret_cast<DWORD_PTR>(pGroup));
  pGroup->hTreeItem = hItem;
  return hItem;
}

HTREEITEM CStrategyTreeCtrl::InsertStrategyItem(_QV_STRATEGY_LIST* pStrategy, int nIndex) {
  _QV_STRATEGY_LIST* pGroup = pStrategy->pParent != nullptr ? pStrategy->pParent : &m_root;
  HTREEITEM hAfter = TVI_FIRST;
  // Strategies stand below the child groups: the first one goes after the last group's item and
  // takes TVI_FIRST only when there are no groups. As with groups, the record must be in the array
  // beforehand.
  if (nIndex > 0) hAfter = static_cast<HTREEITEM>(At(pGroup->arrStrategy, nIndex - 1)->hTreeItem);
  else if (pGroup->arrGroup.GetSize() > 0)
    hAfter = static_cast<HTREEITEM>(At(pGroup->arrGroup, pGroup->arrGroup.GetSize() - 1)->hTreeItem);
  HTREEITEM hItem = InsertItem(pStrategy->strName, kImageStrategy, kImageStrategy, ItemOf(pGroup), hAfter);
  SetItemData(hItem, reinterpret_cast<DWORD_PTR>(pStrategy));
  pStrategy->hTreeItem = hItem;
  return hItem;
}

void CStrategyTreeCtrl::Save() { CSpotFileManager::SaveStrategy(&m_root); }

void CStrategyTreeCtrl::Notify(int nKind, const CStrategyNoticeTexts& texts) {
  HWND hStudio = m_hStudio;
  // Until SetStudioWindow has given a handle, the application's main window stands in for it.
  if (hStudio == nullptr && AfxGetMainWnd() != nullptr) hStudio = AfxGetMainWnd()->GetSafeHwnd();
  SendStrategyNotice(hStudio, nKind, texts);
}

// ---- Operations ---------------------------------------------------------------------------

void CStrategyTreeCtrl::ReloadStrategies() {
  const CString& folder = Globals().strProgramFolder;
  CString pattern;
  // No separator is put between the parts, so the program folder has to end with a backslash.
  pattern.Format("%s%s*.%s", static_cast<LPCSTR>(folder), "Spot\\", "qssx");
  CStringArray titles;
  ReadFileList(titles, pattern);
  for (INT_PTR i = 0; i < titles.GetSize(); ++i) {
    CString path;
    path.Format("%s%s%s.%s", static_cast<LPCSTR>(folder), "Spot\\", static_cast<LPCSTR>(titles[i]), "qssx");
    // A name already listed changes nothing and returns FALSE, so the reload can be repeated at
    // will.
    AddStrategy(path, FALSE);
  }
}

BOOL CStrategyTreeCtrl::AddStrategy(LPCSTR lpszPath, BOOL bEdit) {
  const CString name = NameOfPath(lpszPath);
  // The whole tree is searched, not only the top level, so a strategy moved into a group is not
  // added again at the root by the next reload.
  if (FindStrategy(&m_root, name) != nullptr) return FALSE;
  const int nIndex = InsertionIndex(m_root.arrStrategy, name);
  if (nIndex < 0) return FALSE;
  auto* pStrategy = new _QV_STRATEGY_LIST;
  pStrategy->bGroup = 0;
  pStrategy->strName = name;
  pStrategy->strPath = lpszPath;
  pStrategy->pParent = &m_root;
  // The array comes first and the item second, because InsertStrategyItem finds its neighbour
  // through the array.
  m_root.arrStrategy.InsertAt(nIndex, pStrategy);
  HTREEITEM hItem = InsertStrategyItem(pStrategy, nIndex);
  SelectItem(hItem);
  CStrategyNoticeTexts texts;
  texts.strName = name;
  texts.strPath = lpszPath;
  Notify(kNoticeStrategyAdded, texts);
  Save();
  // Editing starts once the strategy is listed and saved; ending the edit then goes through
  // OnEndLabelEdit, which renames the file.
  if (bEdit) EditLabel(hItem);
  return TRUE;
}

_QV_STRATEGY_LIST* CStrategyTreeCtrl::AddGroup(LPCSTR lpszName) {
  // A name taken at the top level gives null and changes nothing.
  const int nIndex = InsertionIndex(m_root.arrGroup, lpszName);
  if (nIndex < 0) return nullptr;
  auto* pGroup = new _QV_STRATEGY_LIST;
  pGroup->bGroup = 1;
  pGroup->nExpand = 0;
  pGroup->strName = lpszName;
  pGroup->pParent = &m_root;
  m_root.arrGroup.InsertAt(nIndex, pGroup);
  InsertGroupItem(pGroup, nIndex);
  Save();
  CStrategyNoticeTexts texts;
  texts.strName = lpszName;
  Notify(kNoticeGroupAdded, texts);
  return pGroup;
}

void CStrategyTreeCtrl::DeleteStrategy() {
  _QV_STRATEGY_LIST* pSelected = GetSelectedRecord();
  if (pSelected == nullptr || pSelected->bGroup != 0 || pSelected->pParent == nullptr) return;
  int nIndex = -1;
  // The search supplies the index in the parent's array. If it meets a strategy of the same name
  // in a nested group instead, the index belongs to another array, and the pointer check below
  // ends the call.
  _QV_STRATEGY_LIST* pStrategy = FindStrategy(pSelected->pParent, pSelected->strName, &nIndex);
  if (pStrategy != pSelected) return;
  CString question;
  question.Format(IDS_DELETE_STRATEGY, static_cast<LPCSTR>(pStrategy->strName));
  if (AfxMessageBox(question, MB_YESNO) != IDYES) return;
  if (::PathFileExists(pStrategy->strPath)) ::DeleteFile(pStrategy->strPath);
  // The names are copied now, because the notice goes out after the record has been deleted.
  CStrategyNoticeTexts texts;
  texts.strName = pStrategy->strName;
  texts.strPath = pStrategy->strPath;
  // Item, array entry and record go in this order, so that neither the tree nor the list points at
  // a freed record.
  DeleteItem(static_cast<HTREEITEM>(pStrategy->hTreeItem));
  pStrategy->pParent->arrStrategy.RemoveAt(nIndex);
  delete pStrategy;
  Save();
  Notify(kNoticeStrategyDeleted, texts);
}

void CStrategyTreeCtrl::DeleteGroup() {
  _QV_STRATEGY_LIST* pSelected = GetSelectedRecord();
  if (pSelected == nullptr || pSelected->bGroup == 0) return;
  int nIndex = -1;
  if (FindGroup(pSelected->strName, &nIndex) != pSelected) return;
  // An empty group is deleted without a question.
  if (pSelected->arrGroup.GetSize() > 0 || pSelected->arrStrategy.GetSize() > 0) {
    CString question;
    question.LoadString(IDS_DELETE_GROUP);
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  }
  CStrategyNoticeTexts texts;
  texts.strName = pSelected->strName;
  // Deleting the item takes all items below it along, while their records still exist.
  DeleteItem(static_cast<HTREEITEM>(pSelected->hTreeItem));
  pSelected->pParent->arrGroup.RemoveAt(nIndex);
  // The group's own strategy files go; those of groups nested in it stay.
  pSelected->RemoveAllChildren(1);
  delete pSelected;
  Save();
  Notify(kNoticeGroupDeleted, texts);
}

// ---- Renaming -----------------------------------------------------------------------------

void CStrategyTreeCtrl::EditLabelLater(HTREEITEM hItem) {
  // Within the end of an edit a new one cannot start: the tree starts it when the end is done.
  PostMessage(TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(hItem));
}

CString CStrategyTreeCtrl::RenameGroup(_QV_STRATEGY_LIST* pGroup, const CString& name) {
  // The group itself is part of this search, so ending an edit with the name unchanged also gives
  // this text.
  if (FindGroup(name) != nullptr) return FirstLine(IDS_SAME_GROUP);
  const CString oldName = pGroup->strName;
  HTREEITEM hOld = static_cast<HTREEITEM>(pGroup->hTreeItem);
  // A group the list file nests in another stays there.
  _QV_STRATEGY_LIST* pParent = pGroup->pParent != nullptr ? pGroup->pParent : &m_root;
  const int nOld = IndexOfRecord(pParent->arrGroup, pGroup);
  // The record leaves the array before its name changes; otherwise the array would be out of order
  // during the search for the new place.
  if (nOld >= 0) pParent->arrGroup.RemoveAt(nOld);
  pGroup->strName = name;
  // InsertionIndex gives -1 for a name in use; the clamp keeps InsertAt's index valid in that case
  // too.
  const int nIndex = std::max(0, InsertionIndex(pParent->arrGroup, name));
  pParent->arrGroup.InsertAt(nIndex, pGroup);
  HTREEITEM hItem = InsertGroupItem(pGroup, nIndex);
  // The children get new items below the new group item, and only then does the old subtree go.
  // Its handle was saved in hOld, since InsertGroupItem has already overwritten hTreeItem.
  InsertChildren(pGroup);
  DeleteItem(hOld);
  SelectItem(hItem);
  // Expanding works only now, with the children in place.
  ShowExpandState(pGroup);
  CStrategyNoticeTexts texts;
  texts.strOldName = oldName;
  texts.strName = name;
  Notify(kNoticeGroupRenamed, texts);
  return CString();
}

CString CStrategyTreeCtrl::RenameStrategy(_QV_STRATEGY_LIST* pStrategy, const CString& name, BOOL* pFailed) {
  *pFailed = FALSE;
  if (!IsValidStrategyName(name)) {
    CString text;
    text.LoadString(IDS_INVALID_NAME);
    return text;
  }
  if (FindStrategy(&m_root, name) != nullptr) return FirstLine(IDS_SAME_STRATEGY);
  const CString oldName = pStrategy->strName;
  const CString oldPath = pStrategy->strPath;
  // A path without a folder gives -1, so slash + 1 is 0: the whole path is the file name and the
  // folder part below is empty.
  const int slash = std::max(oldPath.ReverseFind('\\'), oldPath.ReverseFind('/'));
  const CString fileName = oldPath.Mid(slash + 1);
  const int dot = fileName.ReverseFind('.');
  // Folder and extension stay as they were: "Spot\Old.v1.qssx" renamed to "New" gives
  // "Spot\New.qssx".
  const CString newPath = oldPath.Left(slash + 1) + name + (dot >= 0 ? fileName.Mid(dot) : CString());
  // The file first: a file that keeps its name keeps the strategy as it was.
  if (!::MoveFile(oldPath, newPath)) {
    *pFailed = TRUE;
    return SystemErrorText(::GetLastError());
  }
  _QV_STRATEGY_LIST* pGroup = pStrategy->pParent != nullptr ? pStrategy->pParent : &m_root;
  const int nOld = IndexOfRecord(pGroup->arrStrategy, pStrategy);
  if (nOld >= 0) pGroup->arrStrategy.RemoveAt(nOld);
  pStrategy->strName = name;
  pStrategy->strPath = newPath;
  // The old item goes before InsertStrategyItem writes the new handle into hTreeItem; afterwards
  // its handle would be lost.
  DeleteItem(static_cast<HTREEITEM>(pStrategy->hTreeItem));
  const int nIndex = std::max(0, InsertionIndex(pGroup->arrStrategy, name));
  pGroup->arrStrategy.InsertAt(nIndex, pStrategy);
  SelectItem(InsertStrategyItem(pStrategy, nIndex));
  CStrategyNoticeTexts texts;
  texts.strOldName = oldName;
  texts.strOldPath = oldPath;
  texts.strName = name;
  texts.strPath = newPath;
  Notify(kNoticeStrategyRenamed, texts);
  // An open window of the strategy saves under the new name.
  if (CMainFrame* pFrame = CMainFrame::Get()) {
    // The view is looked up by the old name, as its document receives the new path only in the
    // next step.
    if (CAutostudioView* pView = pFrame->FindStrategyView(oldName))
      if (CDocument* pDoc = pView->GetDocument()) pDoc->SetPathName(newPath, TRUE);
  }
  return CString();
}

void CStrategyTreeCtrl::OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult) {
  auto* pInfo = reinterpret_cast<NMTVDISPINFO*>(pNMHDR);
  *pResult = FALSE;
  if (pInfo->item.pszText == nullptr) return;  // cancelled
  HTREEITEM hItem = pInfo->item.hItem;
  const CString name(pInfo->item.pszText);
  if (name.IsEmpty()) {
    // An empty name is not accepted; the label opens again until the user types a name or cancels.
    EditLabelLater(hItem);
    return;
  }
  _QV_STRATEGY_LIST* pRecord = GetRecord(hItem);
  if (pRecord == nullptr) return;
  BOOL bFailed = FALSE;
  // Both renames report success with an empty string. Only RenameStrategy can set bFailed, which
  // marks a file that could not be moved, as opposed to a name that was refused.
  const CString error = pRecord->bGroup != 0 ? RenameGroup(pRecord, name) : RenameStrategy(pRecord, name, &bFailed);
  if (!error.IsEmpty()) {
    AfxMessageBox(error, MB_OK | (bFailed ? MB_ICONSTOP : 0));
    // A file that could not be renamed keeps its old name in the tree.
    if (!bFailed) EditLabelLater(hItem);
    return;
  }
  // The one save for both kinds of rename; neither rename method saves by itself.
  Save();
  *pResult = TRUE;
}

// ---- Notifications and keys ---------------------------------------------------------------

void CStrategyTreeCtrl::OnItemExpanded(NMHDR* pNMHDR, LRESULT* pResult) {
  auto* pInfo = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
  *pResult = 0;
  _QV_STRATEGY_LIST* pGroup = GetRecord(pInfo->itemNew.hItem);
  // The mask leaves only the collapse and expand bits: a partial expand, 0x4002, becomes 2, which
  // is TVE_EXPAND.
  const int action = static_cast<int>(pInfo->action & TVE_TOGGLE);
  if (pGroup == nullptr || pGroup->bGroup == 0 || (action != TVE_COLLAPSE && action != TVE_EXPAND)) return;
  pGroup->nExpand = action;
  // The action serves as the image index as well: TVE_COLLAPSE is 1 like kImageCollapsed, and
  // TVE_EXPAND is 2 like kImageExpanded. Renumbering the images breaks this line.
  SetItemImage(pInfo->itemNew.hItem, action, action);
  Save();
}

void CStrategyTreeCtrl::OnKeyDown(NMHDR* pNMHDR, LRESULT* pResult) {
  auto* pKey = reinterpret_cast<NMTVKEYDOWN*>(pNMHDR);
  *pResult = 0;
  switch (pKey->wVKey) {
    case VK_PRIOR: SendMessage(WM_VSCROLL, SB_PAGEUP); return;
    case VK_NEXT: SendMessage(WM_VSCROLL, SB_PAGEDOWN); return;
    case VK_END: SendMessage(WM_VSCROLL, SB_BOTTOM); return;
    case VK_HOME: SendMessage(WM_VSCROLL, SB_TOP); return;
    case VK_DELETE:
    // The keys do no work here: they become commands sent to the parent pane, chosen by whether a
    // group or a strategy is selected.
    case VK_F2: {
      _QV_STRATEGY_LIST* pRecord = GetSelectedRecord();
      CWnd* pPane = GetParent();
      if (pRecord == nullptr || pPane == nullptr) return;
      UINT nID = 0;
      if (pKey->wVKey == VK_DELETE) nID = pRecord->bGroup != 0 ? ID_STRATEGY_DELETE_GROUP : ID_STRATEGY_DELETE;
      else nID = pRecord->bGroup != 0 ? ID_STRATEGY_RENAME_GROUP : ID_STRATEGY_RENAME;
      pPane->SendMessage(WM_COMMAND, nID);
      return;
    }
    default: return;
  }
}

// ---- Dragging -----------------------------------------------------------------------------

void CStrategyTreeCtrl::OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult) {
  auto* pInfo = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
  *pResult = 0;
  BeginDragging(pInfo->itemNew.hItem, pInfo->ptDrag);
}

BOOL CStrategyTreeCtrl::MakeDragImage(HTREEITEM hItem) {
  const CString text = GetItemText(hItem);
  int nImage = kImageStrategy;
  int nSelected = kImageStrategy;
  GetItemImage(hItem, nImage, nSelected);
  CClientDC screen(this);
  CDC dc;
  if (!dc.CreateCompatibleDC(&screen)) return FALSE;
  CFont* pOldFont = dc.SelectObject(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
  // The width follows the text: a name 60 pixels wide gives a bitmap of 60 + 31 = 91 pixels.
  const int width = dc.GetTextExtent(text).cx + kDragTextLeft;
  CBitmap bitmap;
  // Made to match the screen and not dc: a fresh memory context holds a monochrome bitmap, and one
  // compatible with it would be monochrome too.
  if (!bitmap.CreateCompatibleBitmap(&screen, width, kDragHeight)) {
    dc.SelectObject(pOldFont);
    return FALSE;
  }
  CBitmap* pOldBitmap = dc.SelectObject(&bitmap);
  dc.FillSolidRect(0, 0, width, kDragHeight, kWhite);
  if (HICON hIcon = m_imageList.ExtractIcon(nImage)) {
    dc.DrawIcon(kDragIconLeft, 0, hIcon);
    ::DestroyIcon(hIcon);
  }
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
  CRect textRect(kDragTextLeft, 0, width, kDragHeight);
  dc.DrawText(text, textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  // The bitmap must be out of the context before the image list can take it.
  dc.SelectObject(pOldBitmap);
  dc.SelectObject(pOldFont);
  delete m_pDragImage;
  m_pDragImage = new CImageList;
  if (!m_pDragImage->Create(width, kDragHeight, ILC_COLOR24 | ILC_MASK, 0, 1) || m_pDragImage->Add(&bitmap, kWhite) < 0) {
    // After a failure the pointer is null, which the other drag methods test before each image
    // call.
    delete m_pDragImage;
    m_pDragImage = nullptr;
    return FALSE;
  }
  return TRUE;
}

BOOL CStrategyTreeCtrl::BeginDragging(HTREEITEM hItem, CPoint point) {
  _QV_STRATEGY_LIST* pRecord = GetRecord(hItem);
  // Only strategies can be dragged, and a second drag cannot start during one.
  if (pRecord == nullptr || pRecord->bGroup != 0 || m_bDragging) return FALSE;
  SelectItem(hItem);
  m_hDragItem = hItem;
  m_hDropItem = nullptr;
  m_hHoverItem = nullptr;
  m_bCanDrop = FALSE;
  m_bDragging = TRUE;
  // The drag goes on without a picture if none could be made. The offset of -5, -5 puts the image
  // 5 pixels right of and below the cursor, and the null window in DragEnter means screen
  // coordinates, hence the conversion.
  if (MakeDragImage(hItem)) {
    ::ImageList_BeginDrag(m_pDragImage->GetSafeHandle(), 0, -5, -5);
    CPoint screen = point;
    ClientToScreen(&screen);
    ::ImageList_DragEnter(nullptr, screen.x, screen.y);
  }
  // With the capture the tree keeps getting mouse moves and the button release outside its window,
  // which scrolling and cancelling depend on.
  SetCapture();
  return TRUE;
}

void CStrategyTreeCtrl::OnMouseMove(UINT nFlags, CPoint point) {
  if (!m_bDragging) {
    CXTTreeCtrl::OnMouseMove(nFlags, point);
    return;
  }
  DragTo(point);
}

void CStrategyTreeCtrl::DragTo(CPoint point) {
  if (!m_bDragging) return;
  CPoint screen = point;
  ClientToScreen(&screen);
  if (m_pDragImage != nullptr) ::ImageList_DragMove(screen.x, screen.y);
  // Above or below the tree it scrolls, a line now and one every half second.
  CRect window;
  GetWindowRect(&window);
  if (screen.y < window.top) {
    // Setting a running timer again restarts it and adds no second one, so each mouse move outside
    // the window scrolls a line and begins a new half second.
    SetTimer(kScrollUpTimer, 500, nullptr);
    SendMessage(WM_VSCROLL, SB_LINEUP);
  } else {
    KillTimer(kScrollUpTimer);
  }
  if (screen.y > window.bottom) {
    SetTimer(kScrollDownTimer, 500, nullptr);
    SendMessage(WM_VSCROLL, SB_LINEDOWN);
  } else {
    KillTimer(kScrollDownTimer);
  }
  _QV_STRATEGY_LIST* pDragged = GetRecord(m_hDragItem);
  if (pDragged == nullptr) return;
  HTREEITEM hHit = HitTest(point);
  m_hHoverItem = hHit;
  _QV_STRATEGY_LIST* pHit = GetRecord(hHit);
  if (pHit != nullptr && pHit->bGroup != 0) {
    // Another group takes it; the group that holds it does not.
    m_hDropItem = hHit;
    m_bCanDrop = pHit != pDragged->pParent;
  } else if (pHit != nullptr) {
    // A strategy stands for its group, the strategy's own too.
    m_hDropItem = pHit->pParent != nullptr && pHit->pParent != &m_root ? static_cast<HTREEITEM>(pHit->pParent->hTreeItem)
                                                                         : nullptr;
    m_bCanDrop = TRUE;
  } else {
    // Empty space is the top level, for a strategy inside a group.
    m_hDropItem = nullptr;
    // A strategy already at the top level has nowhere to go here, so the drop is refused.
    m_bCanDrop = pDragged->pParent != &m_root;
  }
  // The drag image is hidden while the tree repaints the highlight; otherwise the two drawings
  // would leave traces of each other.
  if (m_pDragImage != nullptr) ::ImageList_DragShowNolock(FALSE);
  // A null target shows no highlight, which stands both for a refused drop and for a drop on the
  // top level; the cursor tells them apart.
  SelectDropTarget(m_bCanDrop ? m_hDropItem : nullptr);
  if (m_pDragImage != nullptr) ::ImageList_DragShowNolock(TRUE);
  ::SetCursor(m_bCanDrop ? m_hArrowCursor : m_hNoCursor);
}

void CStrategyTreeCtrl::EndDragging() {
  if (!m_bDragging) return;
  // Cleared first, because ReleaseCapture makes the system send WM_CAPTURECHANGED at once, and
  // OnCaptureChanged calls this method again; the second call then returns at the top.
  m_bDragging = FALSE;
  if (m_pDragImage != nullptr) {
    ::ImageList_DragLeave(nullptr);
    ::ImageList_EndDrag();
    delete m_pDragImage;
    m_pDragImage = nullptr;
  }
  if (GetCapture() == this) ReleaseCapture();
  SelectDropTarget(nullptr);
  KillTimer(kScrollUpTimer);
  KillTimer(kScrollDownTimer);
}

void CStrategyTreeCtrl::OnLButtonUp(UINT nFlags, CPoint point) {
  if (!m_bDragging) {
    CXTTreeCtrl::OnLButtonUp(nFlags, point);
    return;
  }
  DropAt(point);
}

void CStrategyTreeCtrl::OnCaptureChanged(CWnd* pWnd) {
  // Another window took the mouse: the drag ends without a drop.
  EndDragging();
  CXTTreeCtrl::OnCaptureChanged(pWnd);
}

void CStrategyTreeCtrl::DropAt(CPoint point) {
  if (!m_bDragging) return;
  const BOOL bCanDrop = m_bCanDrop;
  // This leaves m_hDragItem and m_hDropItem as they are, and both are still read below.
  EndDragging();
  CRect client;
  GetClientRect(&client);
  _QV_STRATEGY_LIST* pStrategy = GetRecord(m_hDragItem);
  // Releasing the button outside the client area cancels the move, even if the last target was
  // allowed.
  if (!bCanDrop || !client.PtInRect(point) || pStrategy == nullptr) return;
  _QV_STRATEGY_LIST* pOld = pStrategy->pParent != nullptr ? pStrategy->pParent : &m_root;
  _QV_STRATEGY_LIST* pNew = m_hDropItem != nullptr ? GetRecord(m_hDropItem) : &m_root;
  if (pNew == nullptr || pNew->bGroup == 0) return;
  // The strategy leaves its old array before the new place is searched. Dropped on a strategy of
  // its own group, pOld and pNew are the same, and its own name would otherwise be found there.
  const int nOld = IndexOfRecord(pOld->arrStrategy, pStrategy);
  if (nOld >= 0) pOld->arrStrategy.RemoveAt(nOld);
  // A group left without strategies closes.
  if (pOld != &m_root && pOld->arrStrategy.GetSize() == 0 && pOld->hTreeItem != nullptr) {
    Expand(static_cast<HTREEITEM>(pOld->hTreeItem), TVE_COLLAPSE);
    pOld->nExpand = TVE_COLLAPSE;
    SetItemImage(static_cast<HTREEITEM>(pOld->hTreeItem), kImageCollapsed, kImageCollapsed);
  }
  DeleteItem(m_hDragItem);
  // The handle is dead after DeleteItem, so it is not kept.
  m_hDragItem = nullptr;
  pStrategy->pParent = pNew;
  const int nIndex = std::max(0, InsertionIndex(pNew->arrStrategy, pStrategy->strName));
  pNew->arrStrategy.InsertAt(nIndex, pStrategy);
  SelectItem(InsertStrategyItem(pStrategy, nIndex));
  if (pNew != &m_root && pNew->hTreeItem != nullptr) {
    // The target opens after the insertion, since it may have had no children before. This also
    // reopens a group that closed above when its only strategy was dropped back into it.
    Expand(static_cast<HTREEITEM>(pNew->hTreeItem), TVE_EXPAND);
    pNew->nExpand = TVE_EXPAND;
    SetItemImage(static_cast<HTREEITEM>(pNew->hTreeItem), kImageExpanded, kImageExpanded);
  }
  Save();
  CStrategyNoticeTexts texts;
  // An empty group name stands for the top level, in the source and in the target.
  texts.strSourceGroup = pOld != &m_root ? pOld->strName : CString();
  texts.strOldName = pStrategy->strName;
  texts.strOldPath = pStrategy->strPath;
  texts.strTargetGroup = pNew != &m_root ? pNew->strName : CString();
  Notify(kNoticeStrategyMoved, texts);
}

void CStrategyTreeCtrl::OnTimer(UINT_PTR nIDEvent) {
  // These ticks keep the tree scrolling while the mouse rests outside it; they stop when DragTo
  // sees the pointer back within the window's height or the drag ends.
  if (nIDEvent == kScrollUpTimer) SendMessage(WM_VSCROLL, SB_LINEUP);
  else if (nIDEvent == kScrollDownTimer) SendMessage(WM_VSCROLL, SB_LINEDOWN);
  else CXTTreeCtrl::OnTimer(nIDEvent);
}

}  // namespace autostudio
