// CCompoundListView: the wizard's compound files, sorted by name, with open, copy, rename
// and delete. Every change is told to the terminal's windows; a failed file operation is
// reported with its file and cause, and the list keeps what the folder holds.
#include <cerrno>
#include <cstring>

#include "conditionbuilder/panes.h"
#include "controls/picturebutton.h"
#include "controls/treekeys.h"
#include "formulaui/manager.h"
#include "legacykit.h"
#include "platform/winfile.h"

namespace {

constexpr UINT IDB_OPEN = 853;
constexpr UINT IDB_COPY = 854;
constexpr UINT IDB_RENAME = 855;
constexpr UINT IDB_DELETE = 856;
constexpr UINT IDS_TIP_OPEN = 62730;
constexpr UINT IDS_TIP_COPY = 62731;
constexpr UINT IDS_TIP_DELETE = 62732;
constexpr UINT IDS_TIP_RENAME = 62733;
constexpr UINT IDS_DELETE_IN_USE = 62736;
constexpr UINT IDS_RENAME_IN_USE = 62737;
constexpr UINT IDS_FILE_FAILED = 62748;
constexpr UINT IDS_DELETE_QUESTION = 62746;
constexpr int kStripHeight = 20;

int CompareNames(LPCSTR a, LPCSTR b) { return CFormulaManager::CompareFormulaName(a, b); }

// "%1: %2" with the file and the system's reason for the last failure.
void ReportFileFailure(LPCSTR lpszPath) {
  const int error = errno;
  const char* reason = std::strerror(error != 0 ? error : EIO);
  CString text = legacykit::LoadResString(IDS_FILE_FAILED);
  if (text.IsEmpty()) text = "%1\n%2";
  text.Replace("%1", lpszPath ? lpszPath : "");
  text.Replace("%2", reason);
  AfxMessageBox(text, MB_OK | MB_ICONWARNING);
}

}  // namespace

IMPLEMENT_DYNCREATE(CCompoundListView, CCBBaseView)

BEGIN_MESSAGE_MAP(CCompoundListView, CCBBaseView)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_BN_CLICKED(IDC_OPEN, &CCompoundListView::OnOpen)
  ON_BN_CLICKED(IDC_COPY, &CCompoundListView::OnCopy)
  ON_BN_CLICKED(IDC_RENAME, &CCompoundListView::OnRename)
  ON_BN_CLICKED(IDC_DELETE, &CCompoundListView::OnDelete)
  ON_NOTIFY(NM_DBLCLK, IDC_COMPOUND_TREE, &CCompoundListView::OnTreeDblClick)
  ON_NOTIFY(TVN_KEYDOWN, IDC_COMPOUND_TREE, &CCompoundListView::OnTreeKeyDown)
  ON_NOTIFY(TVN_ENDLABELEDIT, IDC_COMPOUND_TREE, &CCompoundListView::OnEndLabelEdit)
END_MESSAGE_MAP()

CCompoundListView::CCompoundListView() = default;

CCompoundListView::~CCompoundListView() { FreeCompoundFiles(m_entries); }

void CCompoundListView::SetFinalMergeView(CFinalMergeView* pView) { m_pFinalMergeView = pView; }

int CCompoundListView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CCBBaseView::OnCreate(lpCreateStruct) == -1) return -1;
  const CRect none(0, 0, 0, 0);
  const struct {
    widgetlegacy::CXTRollOverButton* button;
    UINT id, bitmap, tip;
  } buttons[] = {{&m_btnOpen, IDC_OPEN, IDB_OPEN, IDS_TIP_OPEN},
                 {&m_btnCopy, IDC_COPY, IDB_COPY, IDS_TIP_COPY},
                 {&m_btnRename, IDC_RENAME, IDB_RENAME, IDS_TIP_RENAME},
                 {&m_btnDelete, IDC_DELETE, IDB_DELETE, IDS_TIP_DELETE}};
  for (const auto& b : buttons)
    if (!CreatePictureButton(*b.button, this, b.id, b.bitmap, 16, b.tip)) return -1;
  if (!m_wndTree.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER | TVS_SHOWSELALWAYS |
                            TVS_DISABLEDRAGDROP | TVS_EDITLABELS,
                        none, this, IDC_COMPOUND_TREE))
    return -1;
  CCBXMLManager files;
  files.ListCompoundFiles(m_entries);
  for (INT_PTR i = 0; i < m_entries.GetSize(); ++i) {
    COMPOUND_FILE_INFO* entry = m_entries[i];
    entry->TreeItem = m_wndTree.InsertItem(entry->Title, TVI_ROOT, TVI_LAST);
    m_wndTree.SetItemData(entry->TreeItem, reinterpret_cast<DWORD_PTR>(entry));
    if (IsInUse(entry->Path, "", "", "")) m_wndTree.SetItemBold(entry->TreeItem, TRUE);
  }
  return 0;
}

void CCompoundListView::OnDraw(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(80, 0, std::max(0, client.Width() - 80), kStripHeight, legacykit::TIV_AFX_DATA::GetData().clrBtnFace);
}

void CCompoundListView::OnSize(UINT nType, int cx, int cy) {
  CCBBaseView::OnSize(nType, cx, cy);
  if (cx < 0 || cy < 0 || !::IsWindow(m_wndTree.GetSafeHwnd())) return;
  m_btnOpen.MoveWindow(0, 0, 20, 20);
  m_btnCopy.MoveWindow(20, 0, 20, 20);
  m_btnRename.MoveWindow(40, 0, 20, 20);
  m_btnDelete.MoveWindow(60, 0, 20, 20);
  m_wndTree.MoveWindow(0, kStripHeight, cx, std::max(0, cy - kStripHeight));
}

void CCompoundListView::OnColorChanged() {
  for (widgetlegacy::CXTRollOverButton* button : {&m_btnOpen, &m_btnCopy, &m_btnRename, &m_btnDelete}) {
    if (!::IsWindow(button->GetSafeHwnd())) continue;
    button->SetTransBackColor(legacykit::TIV_AFX_DATA::GetData().clrBtnFace);
    button->Redraw();
  }
  Invalidate();
}

// ---- The sorted entries ----

int CCompoundListView::FindByName(LPCSTR lpszName) const {
  int lo = 0, hi = GetCount() - 1;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    const int order = CompareNames(lpszName, m_entries[mid]->Title);
    if (order == 0) return mid;
    if (order < 0)
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  return -1;
}

int CCompoundListView::FindInsertPos(LPCSTR lpszName) const {
  int lo = 0, hi = GetCount() - 1;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    const int order = CompareNames(lpszName, m_entries[mid]->Title);
    if (order == 0) return -1;
    if (order < 0)
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  return lo;
}

void CCompoundListView::InsertEntry(COMPOUND_FILE_INFO* pEntry, int nIndex) {
  m_entries.InsertAt(nIndex, pEntry);
  const HTREEITEM after = nIndex == 0 ? TVI_FIRST : m_entries[nIndex - 1]->TreeItem;
  pEntry->TreeItem = m_wndTree.InsertItem(pEntry->Title, TVI_ROOT, after);
  m_wndTree.SetItemData(pEntry->TreeItem, reinterpret_cast<DWORD_PTR>(pEntry));
}

COMPOUND_FILE_INFO* CCompoundListView::SelectedEntry() const {
  const HTREEITEM selected = m_wndTree.GetSelectedItem();
  return selected ? reinterpret_cast<COMPOUND_FILE_INFO*>(m_wndTree.GetItemData(selected)) : nullptr;
}

COMPOUND_FILE_INFO* CCompoundListView::AddCompound(LPCSTR lpszName, LPCSTR lpszPath) {
  const int at = FindInsertPos(lpszName);
  if (at < 0) return nullptr;
  auto* entry = new COMPOUND_FILE_INFO;
  entry->Title = lpszName;
  entry->Path = lpszPath;
  InsertEntry(entry, at);
  NotifyTree(1, lpszName, lpszPath, lpszName, lpszPath);
  return entry;
}

void CCompoundListView::SetInUse(LPCSTR lpszName, BOOL bInUse) {
  const int at = FindByName(lpszName);
  if (at >= 0) m_wndTree.SetItemBold(m_entries[at]->TreeItem, bInUse);
}

// ---- Notices ----

namespace {

// A signal file's notice nCode to the formula editor with its old and new path and name; the
// editor's answer.
int SendSignalNotice(int nCode, LPCSTR lpszPath, LPCSTR lpszNewPath, LPCSTR lpszName, LPCSTR lpszNewName) {
  return CFormulaManager::SendFormulaNotice(nCode, KIND_SIGNAL, lpszPath, lpszNewPath, lpszName, lpszNewName);
}

}  // namespace

bool CCompoundListView::IsInUse(LPCSTR lpszPath, LPCSTR lpszNewPath, LPCSTR lpszName, LPCSTR lpszNewName) {
  return SendSignalNotice(FORMULA_NOTICE_IN_USE, lpszPath, lpszNewPath, lpszName, lpszNewName) == 1;
}

void CCompoundListView::Notify(int nCode, LPCSTR lpszPath, LPCSTR lpszNewPath, LPCSTR lpszName, LPCSTR lpszNewName) {
  SendSignalNotice(nCode, lpszPath, lpszNewPath, lpszName, lpszNewName);
}

void CCompoundListView::NotifyTree(int nAction, LPCSTR lpszName, LPCSTR lpszPath, LPCSTR lpszOldName,
                                   LPCSTR lpszOldPath) {
  CFormulaManager::SendFormulaTreeNotice(nAction, KIND_SIGNAL, 8, lpszName, lpszPath, lpszOldName, lpszOldPath);
}

// ---- Commands ----

void CCompoundListView::OnOpen() {
  if (COMPOUND_FILE_INFO* entry = SelectedEntry(); entry != nullptr && m_pFinalMergeView != nullptr)
    m_pFinalMergeView->LoadCompound(entry->Path);
}

void CCompoundListView::OnCopy() {
  COMPOUND_FILE_INFO* source = SelectedEntry();
  if (source == nullptr) return;
  CCBXMLManager files;
  CString name, path;
  name.Format("%s - Copy", source->Title.GetString());
  for (int n = 1; files.BuildFilePath(name, path, 0, FALSE, FALSE) != kBuildPathNew; ++n)
    name.Format("%s - Copy (%d)", source->Title.GetString(), n);
  if (!::CopyFile(source->Path, path, TRUE)) {
    ReportFileFailure(path);
    return;
  }
  COMPOUND_FILE_INFO* entry = AddCompound(name, path);
  if (entry == nullptr) return;
  m_wndTree.SelectItem(entry->TreeItem);
  m_wndTree.EditLabel(entry->TreeItem);
}

void CCompoundListView::OnRename() {
  if (const HTREEITEM selected = m_wndTree.GetSelectedItem()) m_wndTree.EditLabel(selected);
}

void CCompoundListView::OnDelete() {
  COMPOUND_FILE_INFO* entry = SelectedEntry();
  if (entry == nullptr) return;
  if (AfxMessageBox(legacykit::LoadResString(IDS_DELETE_QUESTION), MB_YESNO) != IDYES) return;
  if (IsInUse(entry->Path, entry->Path, entry->Title, entry->Title) &&
      AfxMessageBox(legacykit::LoadResString(IDS_DELETE_IN_USE), MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  if (!::DeleteFile(entry->Path)) {
    ReportFileFailure(entry->Path);
    return;
  }
  Notify(FORMULA_NOTICE_DELETED, entry->Path, entry->Path, entry->Title, entry->Title);
  NotifyTree(4, entry->Title, entry->Path, entry->Title, entry->Path);
  for (INT_PTR i = 0; i < m_entries.GetSize(); ++i)
    if (m_entries[i] == entry) {
      m_entries.RemoveAt(i);
      break;
    }
  m_wndTree.DeleteItem(entry->TreeItem);
  delete entry;
}

void CCompoundListView::OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult) {
  *pResult = FALSE;  // the tree's own label change is refused: a new node carries the name
  const auto* info = reinterpret_cast<const NMTVDISPINFO*>(pNMHDR);
  const HTREEITEM node = info->item.hItem;
  if (info->item.pszText == nullptr) return;  // cancelled
  const CString text(info->item.pszText);
  auto* entry = reinterpret_cast<COMPOUND_FILE_INFO*>(m_wndTree.GetItemData(node));
  if (entry == nullptr) return;
  if (text.IsEmpty()) {
    m_wndTree.PostMessage(TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(node));
    return;
  }
  if (text == entry->Title) return;
  CCBXMLManager files;
  CString path;
  if (files.BuildFilePath(text, path, 0, TRUE, TRUE) != kBuildPathNew) {
    m_wndTree.PostMessage(TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(node));
    return;
  }
  if (IsInUse(entry->Path, path, entry->Title, text) &&
      AfxMessageBox(legacykit::LoadResString(IDS_RENAME_IN_USE), MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  if (!::MoveFile(entry->Path, path)) {
    ReportFileFailure(entry->Path);
    return;
  }
  const CString oldName = entry->Title, oldPath = entry->Path;
  for (INT_PTR i = 0; i < m_entries.GetSize(); ++i)
    if (m_entries[i] == entry) {
      m_entries.RemoveAt(i);
      break;
    }
  m_wndTree.DeleteItem(node);
  Notify(FORMULA_NOTICE_RENAMED, oldPath, path, oldName, text);
  NotifyTree(2, text, path, oldName, oldPath);
  entry->Title = text;
  entry->Path = path;
  const int at = FindInsertPos(text);
  InsertEntry(entry, at < 0 ? GetCount() : at);
  if (IsInUse(path, "", "", "")) m_wndTree.SetItemBold(entry->TreeItem, TRUE);
  m_wndTree.SelectItem(entry->TreeItem);
}

void CCompoundListView::OnTreeDblClick(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  OnOpen();
}

void CCompoundListView::OnTreeKeyDown(NMHDR* pNMHDR, LRESULT* pResult) {
  *pResult = 0;
  const auto* key = reinterpret_cast<const NMTVKEYDOWN*>(pNMHDR);
  if (treekeys::ScrollByKey(m_wndTree, key->wVKey)) return;
  switch (key->wVKey) {
    case VK_DELETE: PostMessage(WM_COMMAND, IDC_DELETE); break;
    case VK_F2: PostMessage(WM_COMMAND, IDC_RENAME); break;
    default: break;
  }
}
