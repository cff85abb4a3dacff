// SHBrowseForFolder: a tree of the file system's folders, filled as the user opens them,
// with the optional status line, edit box and new-folder button, and the callback with
// BFFM_INITIALIZED, BFFM_SELCHANGED and BFFM_VALIDATEFAILED. The item-id lists name
// paths (see shlobj.h).
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "commdlg_internal.h"
#include "platform/commctrl.h"
#include "platform/winfile.h"
#include "platform/winnls.h"

namespace platform::ctl::cdlg {
namespace {

// SHBrowseForFolder runs a modal FolderDialog and turns the path it leaves behind into a new
// item-id list. Tree items carry an index into a shared path table, so selecting, renaming and
// searching all go from item to path through PathOf. Fill reads a folder from disk only when it is
// opened or needed, while Insert merely probes whether a button should be shown. Selection changes
// reach the caller's callback through Selected, and Ok settles between the selected item and typed
// text. The functions at the end convert, measure, copy and compare id lists.
constexpr int kTreeId = 0x3741;
constexpr int kTitleId = 0x3742;
constexpr int kStatusId = 0x3743;
constexpr int kEditId = 0x3744;
constexpr int kNewFolderId = 0x3746;

// Lives on the stack of SHBrowseForFolder, which sets owner and root before RunModal and reads
// chosen after it.
class FolderDialog : public Dialog {
 public:
  explicit FolderDialog(LPBROWSEINFOA bi) : bi_(bi) {}
  // Top of the tree; Reveal refuses paths that are not at or below it.
  std::string root = "/";
  std::string chosen;  // the result, "" when cancelled

 protected:
  BOOL OnInitDialog() override {
    UINT f = bi_->ulFlags;
    SetItemText(kTitleId, bi_->lpszTitle ? bi_->lpszTitle : "");
    if (!(f & BIF_STATUSTEXT)) Show(kStatusId, false);
    if (!(f & BIF_EDITBOX)) {
      Show(kEditId, false);
      Show(stc1, false);
    }
    if (!(f & BIF_NEWDIALOGSTYLE) || (f & BIF_NONEWFOLDERBUTTON)) Show(kNewFolderId, false);
    HWND tree = Item(kTreeId);
    HTREEITEM top = Insert(TVI_ROOT, root, root == "/" ? std::string("/") : NameOf(root));
    Fill(top);  // TVM_EXPAND does not ask the parent
    SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(top));
    // Selecting the top item raises TVN_SELCHANGED. It is muted here so that the callback hears
    // BFFM_INITIALIZED before its first BFFM_SELCHANGED.
    initializing_ = true;
    SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(top));
    initializing_ = false;
    CenterOnOwner(hwnd, owner);
    // The callback may send BFFM_SETSELECTION from inside this call. Selected then sets the flag,
    // and the initial selection is not reported a second time.
    reported_ = false;
    Callback(BFFM_INITIALIZED, 0);
    if (!reported_) Selected();  // unless the callback chose a folder already
    SetFocus(tree);
    // FALSE tells the dialog manager to keep the focus that was just set on the tree.
    return FALSE;
  }

  bool OnMessage(UINT msg, WPARAM wParam, LPARAM lParam, INT_PTR* result) override {
    switch (msg) {
      case BFFM_SETSTATUSTEXTA:
        SetItemText(kStatusId, lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
        *result = SetResult(0);
        return true;
      case BFFM_ENABLEOK:
        Enable(IDOK, lParam != 0);
        *result = SetResult(0);
        return true;
      case BFFM_SETOKTEXT:
        if (lParam) SetItemText(IDOK, reinterpret_cast<LPCSTR>(lParam));
        *result = SetResult(0);
        return true;
      case BFFM_SETSELECTIONA:
      case BFFM_SETEXPANDED: {
        // A nonzero wParam means lParam is a path string; zero means it is an item-id list.
        std::string path = wParam ? std::string(lParam ? reinterpret_cast<LPCSTR>(lParam) : "")
                                  : IdListPath(reinterpret_cast<const void*>(lParam));
        HTREEITEM item = Reveal(FullPath(path, CurrentDirectory()));
        if (item) {
          SendMessage(Item(kTreeId), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
          // The children must exist before TVM_EXPAND is sent, because that message does not raise
          // the notification that would otherwise fill them.
          if (msg == BFFM_SETEXPANDED) Fill(item);
          if (msg == BFFM_SETEXPANDED) SendMessage(Item(kTreeId), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
        }
        *result = SetResult(item != nullptr);
        return true;
      }
      case WM_NOTIFY:
        return OnNotify(reinterpret_cast<NMHDR*>(lParam), result);
      case WM_COMMAND:
        switch (LOWORD(wParam)) {
          case IDOK:
            Ok();
            break;
          case IDCANCEL:
            // chosen stays empty on this way out.
            EndDialog(hwnd, IDCANCEL);
            break;
          case kNewFolderId:
            NewFolder();
            break;
          default:
            return false;
        }
        *result = TRUE;
        return true;
    }
    return false;
  }

 private:
  HTREEITEM Insert(HTREEITEM parent, const std::string& path, const std::string& label) {
    // The item stores the position in paths_, not a pointer, because the vector may move its
    // strings as it grows. Entries are never removed or reordered, so an index stays valid: the
    // root gets 0 and its first child 1.
    paths_.push_back(path);
    TVINSERTSTRUCT is{};
    is.hParent = parent;
    is.hInsertAfter = TVI_LAST;
    is.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN;
    is.item.pszText = const_cast<LPSTR>(label.c_str());
    is.item.lParam = static_cast<LPARAM>(paths_.size() - 1);
    // Gives the item a button without loading its children; Fill does that when the item is
    // opened.
    is.item.cChildren = HasChildren(path) ? 1 : 0;
    return reinterpret_cast<HTREEITEM>(SendMessage(Item(kTreeId), TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&is)));
  }

  // Whether a folder shows a button: it holds a folder (or, with files shown, anything).
  bool HasChildren(const std::string& path) const {
    if (!IsFolder(path)) return false;
    WIN32_FIND_DATA fd;
    HANDLE h = FindFirstFile(Join(path, "*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return false;
    bool any = false;
    do {
      std::string n = fd.cFileName;
      // In a do-while loop, continue jumps to the condition, so a skipped entry still advances to
      // the next one. The loop stops at the first entry that counts.
      if (n == "." || n == ".." || (fd.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN)) continue;
      any = (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || (bi_->ulFlags & BIF_BROWSEINCLUDEFILES);
    } while (!any && FindNextFile(h, &fd));
    FindClose(h);
    return any;
  }

  std::string PathOf(HTREEITEM item) const {
    TVITEM it{};
    it.mask = TVIF_PARAM;
    it.hItem = item;
    // A null item or a failed lookup gives an empty path, which NewFolder and Ok test for.
    if (!item || !SendMessage(Item(kTreeId), TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&it))) return {};
    return static_cast<size_t>(it.lParam) < paths_.size() ? paths_[static_cast<size_t>(it.lParam)] : std::string();
  }

  // The sub-folders (and files with BIF_BROWSEINCLUDEFILES) of an item, once.
  void Fill(HTREEITEM item) {
    HWND tree = Item(kTreeId);
    // An existing child means the folder was loaded before. Without this check, opening it again
    // would add every entry twice; it also means that a loaded folder is not read again from disk.
    if (SendMessage(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item))) return;
    std::string path = PathOf(item);
    // Names are gathered first so that folders are listed ahead of files, and so that this search
    // is closed before Insert starts searches of its own.
    std::vector<std::string> folders, files;
    WIN32_FIND_DATA fd;
    HANDLE h = FindFirstFile(Join(path, "*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
      do {
        std::string n = fd.cFileName;
        if (n == "." || n == ".." || (fd.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN)) continue;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) folders.push_back(n);
        else if (bi_->ulFlags & BIF_BROWSEINCLUDEFILES) files.push_back(n);
      } while (FindNextFile(h, &fd));
      FindClose(h);
    }
    for (const std::string& n : folders) Insert(item, Join(path, n), n);
    for (const std::string& n : files) Insert(item, Join(path, n), n);
    // Removes a button that no longer leads anywhere, for instance when the contents vanished
    // after HasChildren had looked.
    if (folders.empty() && files.empty()) {
      TVITEM it{};
      it.mask = TVIF_CHILDREN;
      it.hItem = item;
      it.cChildren = 0;
      SendMessage(tree, TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&it));
    }
  }

  // Opens the tree down to a path under the root; its item, or nullptr.
  HTREEITEM Reveal(const std::string& full) {
    HWND tree = Item(kTreeId);
    HTREEITEM item = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    std::string at = root;
    if (lstrcmpi(full.c_str(), at.c_str()) == 0) return item;
    // The added slash makes the match end at a whole name: with root "/home/a", the path
    // "/home/ab" is not taken as lying below it.
    std::string prefix = at == "/" ? at : at + "/";
    if (full.size() <= prefix.size() || lstrcmpi(full.substr(0, prefix.size()).c_str(), prefix.c_str()) != 0)
      return nullptr;
    // With root "/home/a" and full "/home/a/b/c", rest is "b/c". The first pass looks for "b" and
    // moves start to 2; the second looks for "c", finds no further slash and ends.
    std::string rest = full.substr(prefix.size());
    size_t start = 0;
    while (item && start <= rest.size()) {
      size_t slash = rest.find('/', start);
      std::string part = rest.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
      // Each level has to be loaded before its children can be searched.
      Fill(item);
      SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
      HTREEITEM found = nullptr;
      for (HTREEITEM c = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_CHILD,
                                                                 reinterpret_cast<LPARAM>(item)));
           c; c = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(c))))
        if (lstrcmpi(NameOf(PathOf(c)).c_str(), part.c_str()) == 0) found = c;
      // A name that is not found makes item null, which ends the loop and gives the caller
      // nullptr. Levels opened so far stay open.
      item = found;
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
    return item;
  }

  int Callback(UINT msg, LPARAM lParam) {
    // Without a callback the answer is 0, which Ok treats as leave to close after a failed
    // validation.
    if (!bi_->lpfn) return 0;
    return bi_->lpfn(hwnd, msg, lParam, bi_->lParam);
  }

  void Selected() {
    reported_ = true;
    std::string path = PathOf(reinterpret_cast<HTREEITEM>(SendMessage(Item(kTreeId), TVM_GETNEXTITEM, TVGN_CARET, 0)));
    // Only the last name is shown, not the full path. Ok compares the typed text with this same
    // form to see whether the user changed it.
    if (bi_->ulFlags & BIF_EDITBOX) SetItemText(kEditId, path == "/" ? path : NameOf(path));
    void* list = NewIdList(path);
    Callback(BFFM_SELCHANGED, reinterpret_cast<LPARAM>(list));
    // The list belongs to this method, so the callback may use it only during the call and must
    // copy what it wants to keep.
    std::free(list);
  }

  bool OnNotify(NMHDR* h, INT_PTR* result) {
    if (!h || h->idFrom != static_cast<UINT_PTR>(kTreeId)) return false;
    if (h->code == TVN_ITEMEXPANDING) {
      auto* n = reinterpret_cast<NMTREEVIEW*>(h);
      // Tests the bit because the action can carry other flags; collapsing needs no loading.
      if (n->action & TVE_EXPAND) Fill(n->itemNew.hItem);
      *result = SetResult(FALSE);
      return true;
    }
    if (h->code == TVN_SELCHANGED) {
      if (!initializing_) Selected();
      *result = SetResult(0);
      return true;
    }
    if (h->code == TVN_ENDLABELEDIT) {
      auto* d = reinterpret_cast<NMTVDISPINFO*>(h);
      BOOL ok = FALSE;
      // The text is null when the edit was cancelled. Empty names and names with separators or the
      // listed special characters are refused, so the old label stays.
      if (d->item.pszText && *d->item.pszText && !std::strpbrk(d->item.pszText, "/\\<>|\"*?")) {
        std::string old = PathOf(d->item.hItem);
        std::string renamed = Join(ParentOf(old), d->item.pszText);
        // The folder is renamed on disk first, and the new label is accepted only if that worked,
        // so the tree does not show a name that was never applied.
        if (MoveFile(old.c_str(), renamed.c_str())) {
          TVITEM it{};
          it.mask = TVIF_PARAM;
          it.hItem = d->item.hItem;
          SendMessage(Item(kTreeId), TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&it));
          // Overwrites the entry in place, keeping the item's index valid while PathOf starts
          // returning the new path.
          paths_[static_cast<size_t>(it.lParam)] = renamed;
          ok = TRUE;
        }
      }
      *result = SetResult(ok);
      return true;
    }
    return false;
  }

  void NewFolder() {
    HWND tree = Item(kTreeId);
    HTREEITEM parent = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    std::string folder = PathOf(parent);
    if (folder.empty() || !IsFolder(folder)) return;
    std::string name = "New Folder";
    // Tries "New Folder", then "New Folder (2)" and so on up to "New Folder (999)". If that one is
    // taken too, CreateDirectory fails and the message box appears.
    for (int n = 2; Exists(Join(folder, name)) && n < 1000; ++n) name = "New Folder (" + std::to_string(n) + ")";
    if (!CreateDirectory(Join(folder, name).c_str(), nullptr)) {
      Box(hwnd, "Unable to create folder '" + name + "'.", MB_OK | MB_ICONERROR);
      return;
    }
    // Loads the parent if it had no children yet, in which case the new folder is picked up from
    // disk. If it was already loaded this does nothing, and the Insert below adds the item. The
    // search in between prevents a duplicate.
    Fill(parent);
    HTREEITEM item = nullptr;
    if (SendMessage(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(parent))) {
      for (HTREEITEM c = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_CHILD,
                                                                 reinterpret_cast<LPARAM>(parent)));
           c; c = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(c))))
        if (NameOf(PathOf(c)) == name) item = c;
    }
    if (!item) item = Insert(parent, Join(folder, name), name);
    SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(parent));
    SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
    SetFocus(tree);
    // Starts editing the provisional name at once; the rename itself happens in OnNotify when the
    // edit ends.
    SendMessage(tree, TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(item));
  }

  void Ok() {
    std::string path = PathOf(reinterpret_cast<HTREEITEM>(SendMessage(Item(kTreeId), TVM_GETNEXTITEM, TVGN_CARET, 0)));
    if (bi_->ulFlags & BIF_EDITBOX) {
      std::string typed = ItemText(kEditId);
      std::string shown = path == "/" ? path : NameOf(path);
      // Text that was not changed, or was emptied, leaves the tree's selection in force.
      if (!typed.empty() && typed != shown) {
        // The box shows a folder's own name, so a replacement is resolved beside that folder: with
        // "/home/a" selected, "b" means "/home/b".
        std::string full = FullPath(typed, path == "/" || !IsFolder(path) ? path : ParentOf(path));
        // A plain name that is a folder inside the selected one takes precedence, so "b" means
        // "/home/a/b" if that folder exists.
        if (typed.find('/') == std::string::npos && typed.find('\\') == std::string::npos && IsFolder(Join(path, typed)))
          full = Join(path, typed);
        if (Exists(full)) {
          path = full;
        } else if (bi_->ulFlags & BIF_VALIDATE) {
          // A nonzero answer keeps the dialog open for another try; zero closes it as cancelled.
          // Without BIF_VALIDATE a name that does not exist is ignored and the selected path is
          // used.
          if (Callback(BFFM_VALIDATEFAILEDA, reinterpret_cast<LPARAM>(typed.c_str()))) return;
          EndDialog(hwnd, IDCANCEL);
          return;
        }
      }
    }
    // With nothing selected and no usable text the dialog simply stays open.
    if (path.empty()) return;
    chosen = path;
    EndDialog(hwnd, IDOK);
  }

  LPBROWSEINFOA bi_;
  // Full path of each tree item, indexed by the item's lParam.
  std::vector<std::string> paths_;
  bool initializing_ = false;
  // Set by Selected; OnInitDialog uses it to see whether the callback already caused a report.
  bool reported_ = false;
};

const DLGTEMPLATE* FolderTemplate() {
  static TemplateBuilder t = [] {
    TemplateBuilder b(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK, "Browse For Folder", 232, 204);
    // SS_NOPREFIX shows an ampersand in the caller's title or status text as it is, instead of
    // underlining the next letter.
    b.Add(kStatic, "", kTitleId, 8, 6, 216, 20, WS_VISIBLE | SS_LEFT | SS_NOPREFIX);
    b.Add(kStatic, "", kStatusId, 8, 26, 216, 10, WS_VISIBLE | SS_LEFT | SS_NOPREFIX);
    b.Add(WC_TREEVIEW, "", kTreeId, 8, 38, 216, 124,
          WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_GROUP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
              TVS_SHOWSELALWAYS | TVS_DISABLEDRAGDROP | TVS_EDITLABELS);
    b.Add(kStatic, "F&older:", stc1, 8, 168, 30, 8, WS_VISIBLE | SS_LEFT);
    b.Add(kEdit, "", kEditId, 40, 166, 184, 12, WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL);
    b.Add(kButton, "&Make New Folder", kNewFolderId, 8, 184, 70, 14, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON);
    b.Add(kButton, "OK", IDOK, 124, 184, 48, 14, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON);
    b.Add(kButton, "Cancel", IDCANCEL, 176, 184, 48, 14, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON);
    return b;
  }();
  return t.Get();
}

}  // namespace
}  // namespace platform::ctl::cdlg

using namespace platform::ctl::cdlg;

PIDLIST_ABSOLUTE WINAPI SHBrowseForFolder(LPBROWSEINFOA bi) {
  if (!bi) return nullptr;
  FolderDialog d(bi);
  d.owner = bi->hwndOwner;
  if (bi->pidlRoot) {
    std::string r = IdListPath(bi->pidlRoot);
    if (!r.empty()) d.root = FullPath(r, CurrentDirectory());
    // A root that is not a folder falls back to the whole file system rather than failing.
    if (!IsFolder(d.root)) d.root = "/";
  }
  if (d.RunModal(FolderTemplate(), nullptr) != IDOK || d.chosen.empty()) return nullptr;
  // The caller's buffer must hold MAX_PATH characters, since no length is passed in.
  if (bi->pszDisplayName) lstrcpyn(bi->pszDisplayName, d.chosen == "/" ? "/" : NameOf(d.chosen).c_str(), MAX_PATH);
  // The caller owns the returned list and releases it with ILFree.
  return static_cast<PIDLIST_ABSOLUTE>(NewIdList(d.chosen));
}

BOOL WINAPI SHGetPathFromIDList(PCIDLIST_ABSOLUTE pidl, LPSTR path) {
  if (!path) return FALSE;
  // Cleared first, so the caller finds an empty string after a failure.
  path[0] = '\0';
  std::string p = IdListPath(pidl);
  // The terminator must fit as well: with MAX_PATH at 260, the longest path accepted has 259
  // characters. Longer ones fail instead of being cut.
  if (p.empty() || p.size() >= MAX_PATH) return FALSE;
  std::memcpy(path, p.c_str(), p.size() + 1);
  return TRUE;
}

PIDLIST_ABSOLUTE WINAPI ILCreateFromPath(LPCSTR path) {
  if (!path || !*path) return nullptr;
  std::string full = FullPath(path, CurrentDirectory());
  // Only existing paths get a list; a relative one is taken from the current directory.
  if (!Exists(full)) return nullptr;
  return static_cast<PIDLIST_ABSOLUTE>(NewIdList(full));
}

void WINAPI ILFree(PIDLIST_RELATIVE pidl) { std::free(pidl); }

UINT WINAPI ILGetSize(PCUIDLIST_RELATIVE pidl) {
  if (!pidl) return 0;
  const BYTE* p = reinterpret_cast<const BYTE*>(pidl);
  UINT total = 0;
  // Each item starts with a two-byte size that includes itself, and a size below 2 ends the list.
  // One item of 5 bytes gives 2, then 5, and the terminator brings the total to 7. The bound stops
  // the walk after 4096 steps if no terminator turns up.
  for (int guard = 0; guard < 4096; ++guard) {
    USHORT cb;
    // Copied rather than read through a pointer, because items of odd size leave the next one
    // unaligned.
    std::memcpy(&cb, p + total, 2);
    total += 2;
    if (cb < 2) break;
    total += cb - 2u;
  }
  return total;
}

PIDLIST_RELATIVE WINAPI ILClone(PCUIDLIST_RELATIVE pidl) {
  if (!pidl) return nullptr;
  // The size includes the terminator, so the copy is a complete list; the caller frees it with
  // ILFree.
  UINT n = ILGetSize(pidl);
  void* copy = std::malloc(n);
  if (copy) std::memcpy(copy, pidl, n);
  return static_cast<PIDLIST_RELATIVE>(copy);
}

BOOL WINAPI ILIsEqual(PCIDLIST_ABSOLUTE a, PCIDLIST_ABSOLUTE b) {
  // A null list equals only another null. Otherwise the paths are compared without regard to case,
  // not the raw bytes.
  if (!a || !b) return a == b;
  return lstrcmpi(IdListPath(a).c_str(), IdListPath(b).c_str()) == 0;
}
