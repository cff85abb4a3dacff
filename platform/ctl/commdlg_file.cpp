// GetOpenFileName and GetSaveFileName: the explorer-style file dialog. The folder's
// entries are listed in a report-style list view (folders first, files by the chosen
// filter); the look-in box holds the folder and the folders above it. Paths are shown
// and returned in system form; the layer's path resolver carries them to Linux.
// Explorer-style hooks run as a child dialog and hear the CDN_ notifications; older
// hooks see the dialog's own messages and FILEOKSTRING.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "commdlg_internal.h"
#include "platform/commctrl.h"
#include "platform/detail/text.h"
#include "platform/imagelist.h"
#include "platform/winfile.h"
#include "platform/winnls.h"
#include "platform/wintime.h"

namespace platform::ctl::cdlg {
namespace {

// Runs the file open and save dialogs from a caller's OPENFILENAMEA record and writes the choice
// back into it. Run checks the record, works out the starting folder, name and filters, then runs
// a FileDialog modally. Inside the dialog, Navigate reads a folder into entries_ and fills the
// list and the look-in box from it. A double click, Enter or the OK button ends in Ok, which turns
// the name field into full paths, asks the needed questions, stores the result and lets the hook
// refuse. List rows and entries_ share their indexes, so a new Read has to be followed by Fill.
constexpr int kUp = psh5;
constexpr int kNewFolder = psh6;

// One row of the file type box. An empty pattern list lets every file through, see MatchAny.
struct Filter {
  std::string text;
  std::vector<std::string> patterns;
};

// One row of the list, copied from the find data so that nothing is read from disk again while the
// list is shown.
struct Entry {
  std::string name;
  bool folder = false;
  ULONGLONG size = 0;
  FILETIME written{};
  bool readOnly = false;
};

// ---- Wildcards ---------------------------------------------------------------------------

int Fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

// Windows matching: '*' any run, '?' one character, letter case ignored; "*.*" is
// everything and a pattern "x." matches names without an extension.
bool Match(const char* p, const char* s) {
  // The pattern must use up the whole name: "a" does not match "ab".
  if (!*p) return !*s;
  if (*p == '*') {
    while (*p == '*') ++p;
    // A star at the end takes whatever is left, so there is no need to try the tails one by one.
    if (!*p) return true;
    // Tries the rest of the pattern at each later character. For "*.txt" and "a.TXT", ".txt" fails
    // at "a" and matches at ".TXT". The step is a whole ANSI code page character, so a trail byte
    // is never taken for the start of one.
    for (const char* t = s;; t += std::max(1, AcpCharLength(t))) {
      if (Match(p, t)) return true;
      if (!*t) return false;
    }
  }
  if (!*s) return *p == '.' && !p[1];  // "name." matches "name"
  int ns = std::max(1, AcpCharLength(s));
  if (*p == '?') return Match(p + 1, s + ns);
  int np = std::max(1, AcpCharLength(p));
  // A one-byte and a two-byte character can't be equal. Letter case is folded for single ASCII
  // letters only; longer characters must agree byte for byte.
  if (np != ns) return false;
  if (np == 1) return Fold(static_cast<unsigned char>(*p)) == Fold(static_cast<unsigned char>(*s)) && Match(p + 1, s + 1);
  return std::memcmp(p, s, static_cast<size_t>(np)) == 0 && Match(p + np, s + ns);
}

// "*.*" is tested apart because Match would ask for a real dot and drop a name such as "Makefile".
// With no patterns at all, as when the caller gives no filter, every name passes.
bool MatchAny(const std::vector<std::string>& patterns, const std::string& name) {
  for (const std::string& p : patterns) {
    if (p == "*.*" || p == "*") return true;
    if (Match(p.c_str(), name.c_str())) return true;
  }
  return patterns.empty();
}

// Splits "*.c; *.h" into "*.c" and "*.h". Spaces around a pattern are cut, spaces inside it stay,
// and empty parts such as the one in "a;;b" are dropped.
std::vector<std::string> SplitPatterns(const std::string& list) {
  std::vector<std::string> out;
  std::string cur;
  auto flush = [&] {
    size_t a = cur.find_first_not_of(' '), b = cur.find_last_not_of(' ');
    if (a != std::string::npos) out.push_back(cur.substr(a, b - a + 1));
    cur.clear();
  };
  for (char c : list) {
    if (c == ';') flush();
    else cur += c;
  }
  // The last pattern has no semicolon after it, so it is still in cur here.
  flush();
  return out;
}

bool HasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

// The extension of a name (after its last dot), "" when none.
std::string ExtensionOf(const std::string& name) {
  size_t dot = name.rfind('.');
  // A leading dot or a trailing dot does not start an extension: ".profile" and "name." both give
  // "", while "a.tar.gz" gives "gz".
  if (dot == std::string::npos || dot == 0 || dot + 1 >= name.size()) return {};
  return name.substr(dot + 1);
}

// Wildcards are not refused here, because a typed or initial name with '*' or '?' is used as a
// filter for the list.
bool BadName(const std::string& name) { return name.find_first_of("<>|\"") != std::string::npos; }

// ---- Icons of the list ---------------------------------------------------------------------

HIMAGELIST Icons() {
  // Drawn once, on first use, and then shared by later dialogs. Image 0 is the folder and image 1
  // the page; Fill picks them by these numbers.
  static HIMAGELIST list = [] {
    HIMAGELIST l = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 0);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Both 16 by 16 images lie side by side in one 32 pixel wide bitmap, so the page's x
    // coordinates start at 16. ImageList_AddMasked cuts the bitmap into two images by the list's
    // image width.
    HBITMAP bmp = CreateCompatibleBitmap(screen, 32, 16);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bmp);
    // Pixels left in this colour become transparent, so no part of the drawings may use it.
    const COLORREF key = RGB(255, 0, 255);
    RECT all{0, 0, 32, 16};
    HBRUSH keyBrush = CreateSolidBrush(key);
    FillRect(dc, &all, keyBrush);
    DeleteObject(keyBrush);
    HPEN edge = CreatePen(PS_SOLID, 1, RGB(128, 96, 0));
    HBRUSH yellow = CreateSolidBrush(RGB(255, 214, 96));
    HGDIOBJ op = SelectObject(dc, edge);
    HGDIOBJ ob = SelectObject(dc, yellow);
    POINT folder[] = {{1, 4}, {6, 4}, {7, 3}, {13, 3}, {14, 4}, {14, 13}, {1, 13}};
    Polygon(dc, folder, 7);
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    HPEN grey = CreatePen(PS_SOLID, 1, RGB(96, 96, 96));
    SelectObject(dc, grey);
    POINT page[] = {{19, 1}, {27, 1}, {30, 4}, {30, 14}, {19, 14}};
    Polygon(dc, page, 5);
    MoveToEx(dc, 27, 1, nullptr);
    LineTo(dc, 27, 4);
    LineTo(dc, 30, 4);
    for (int y = 6; y <= 11; y += 2) {
      MoveToEx(dc, 21, y, nullptr);
      LineTo(dc, 28, y);
    }
    // The first pen and brush go back into the DC before the new ones are deleted, since a GDI
    // object must not be deleted while it is selected.
    SelectObject(dc, op);
    SelectObject(dc, ob);
    DeleteObject(edge);
    DeleteObject(grey);
    DeleteObject(yellow);
    // The bitmap has to leave the DC before the image list reads it. The list keeps its own copy,
    // which is why the bitmap can be deleted afterwards.
    SelectObject(dc, old);
    DeleteDC(dc);
    ImageList_AddMasked(l, bmp, key);
    DeleteObject(bmp);
    return l;
  }();
  return list;
}

std::string SizeText(ULONGLONG bytes) {
  char buf[32];
  // Rounds up, so that a file with content never shows as 0 KB: 1 byte gives 1 KB, 1025 bytes give
  // 2 KB, and only an empty file gives 0 KB.
  ULONGLONG kb = (bytes + 1023) / 1024;
  std::snprintf(buf, sizeof buf, "%llu KB", static_cast<unsigned long long>(kb));
  return buf;
}

// Shown in local time. A time that can't be converted gives an empty cell.
std::string TimeText(const FILETIME& ft) {
  FILETIME local;
  SYSTEMTIME st;
  if (!FileTimeToLocalFileTime(&ft, &local) || !FileTimeToSystemTime(&local, &st)) return {};
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04u-%02u-%02u %02u:%02u", st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute);
  return buf;
}

// ---- The dialog ----------------------------------------------------------------------------

class FileDialog : public Dialog {
 public:
  FileDialog(LPOPENFILENAMEA ofn, bool save) : ofn_(ofn), save_(save) {}

  // Run fills the public members before RunModal; OnInitDialog and CreateChild rely on them being
  // complete.
  bool explorer = true;
  const DLGTEMPLATE* childTemplate = nullptr;
  HINSTANCE childInstance = nullptr;
  HookProc childHook = nullptr;
  DWORD error = 0;
  std::string folder;  // the folder shown
  std::string initialName;
  std::vector<Filter> filters;
  int filterIndex = 0;  // into filters

 protected:
  BOOL OnInitDialog() override {
    // The older hook's messages have numbers registered at run time. They are looked up before the
    // first listing, and the hook calls test them for zero.
    fileOk_ = Registered(FILEOKSTRING);
    lbSelChange_ = Registered(LBSELCHSTRING);
    SetWindowText(hwnd, ofn_->lpstrTitle ? ofn_->lpstrTitle : (save_ ? "Save As" : "Open"));
    SetDlgItemText(hwnd, IDOK, save_ ? "&Save" : "&Open");
    if (save_ || (ofn_->Flags & OFN_HIDEREADONLY)) Show(chx1, false);
    CheckDlgButton(hwnd, chx1, (ofn_->Flags & OFN_READONLY) ? BST_CHECKED : BST_UNCHECKED);
    if (!(ofn_->Flags & OFN_SHOWHELP)) Show(pshHelp, false);
    if (ofn_->lpstrDefExt) defExt_ = ofn_->lpstrDefExt;
    SetupList();
    HWND types = Item(cmb1);
    for (const Filter& f : filters) SendMessage(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.text.c_str()));
    SendMessage(types, CB_SETCURSEL, static_cast<WPARAM>(filterIndex), 0);
    if (HWND name = Item(edt1)) {
      // Leaves one byte of lpstrFile for the terminator: a buffer of 260 lets 259 characters be
      // typed.
      SendMessage(name, EM_LIMITTEXT, std::max<DWORD>(ofn_->nMaxFile, 1) - 1u, 0);
      SetWindowText(name, initialName.c_str());
    }
    // Must come before Navigate, so that the first listing already uses the pattern.
    if (HasWildcard(initialName)) {
      // A pattern in the initial name filters the list.
      pattern_ = SplitPatterns(initialName);
      SetDlgItemText(hwnd, edt1, "");
    }
    // No notification here, since the hook's child does not exist yet. It hears CDN_INITDONE and
    // then CDN_FOLDERCHANGE once it has been created and laid out.
    Navigate(folder, false);
    CreateChild();
    CenterOnOwner(hwnd, owner);
    Notify(CDN_INITDONE);
    Notify(CDN_FOLDERCHANGE);
    if (HWND name = Item(edt1)) {
      SetFocus(name);
      SendMessage(name, EM_SETSEL, 0, -1);
      // FALSE tells the dialog manager that the focus is already set; TRUE would let it move the
      // focus to its default control.
      return FALSE;
    }
    return TRUE;
  }

  bool OnMessage(UINT msg, WPARAM wParam, LPARAM lParam, INT_PTR* result) override {
    switch (msg) {
      case WM_COMMAND:
        return OnCommand(LOWORD(wParam), HIWORD(wParam), result);
      case WM_NOTIFY:
        return OnNotify(reinterpret_cast<NMHDR*>(lParam), result);
      case CDM_GETSPEC:
        *result = SetResult(Answer(ItemText(edt1), wParam, lParam));
        return true;
      case CDM_GETFILEPATH:
        // While the hook decides on CDN_FILEOK, the path that would be returned.
        *result = SetResult(Answer(pending_.empty() ? FullPath(ItemText(edt1), folder) : pending_, wParam, lParam));
        return true;
      case CDM_GETFOLDERPATH:
        *result = SetResult(Answer(folder, wParam, lParam));
        return true;
      // The size is returned whether or not the list was copied, so a caller can ask with a null
      // buffer first and then again with one that is large enough.
      case CDM_GETFOLDERIDLIST: {
        void* list = NewIdList(folder);
        UINT size = ILGetSize(static_cast<PCUIDLIST_RELATIVE>(list));
        if (lParam && wParam >= size) std::memcpy(reinterpret_cast<void*>(lParam), list, size);
        std::free(list);
        *result = SetResult(static_cast<LRESULT>(size));
        return true;
      }
      case CDM_SETCONTROLTEXT: {
        // A hook may address the name field as cmb13; in this dialog's own template the name field
        // is edt1, so the id is mapped.
        int id = static_cast<int>(wParam) == cmb13 ? edt1 : static_cast<int>(wParam);
        SetDlgItemText(hwnd, id, reinterpret_cast<LPCSTR>(lParam));
        *result = SetResult(0);
        return true;
      }
      case CDM_HIDECONTROL: {
        int id = static_cast<int>(wParam) == cmb13 ? edt1 : static_cast<int>(wParam);
        Show(id, false);
        *result = SetResult(0);
        return true;
      }
      case CDM_SETDEFEXT:
        // A null pointer clears the extension, and DefaultExtension then adds none, not even the
        // one the filter names.
        defExt_ = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        *result = SetResult(0);
        return true;
    }
    return false;
  }

  // Notify tests child_ first, so clearing it turns later notifications into no-ops.
  void OnGone() override { child_ = nullptr; }

 private:
  // Copies text into a caller's buffer when it fits; the size needed either way.
  static LRESULT Answer(const std::string& text, WPARAM size, LPARAM buffer) {
    // Nothing is copied when the text does not fit, so the buffer never holds a cut path. For "/a"
    // the answer is 3, terminator included, and a size of 3 is just enough.
    if (buffer && size > text.size()) std::memcpy(reinterpret_cast<char*>(buffer), text.c_str(), text.size() + 1);
    return static_cast<LRESULT>(text.size() + 1);
  }

  void SetupList() {
    HWND list = Item(lst1);
    // A caller's own template in the older style may lack this control, so its absence is not an
    // error.
    if (!list) return;
    SendMessage(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(Icons()));
    SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    RECT r;
    GetClientRect(list, &r);
    int w = r.right - r.left;
    struct {
      // The name column takes what the others leave: 210 is their 70 and 120 plus 20 spare pixels.
      // A list 400 wide gets a name column of 190, and a narrow one never goes below 80.
      const char* text;
      int width;
      int fmt;
    } cols[] = {{"Name", std::max(80, w - 210), LVCFMT_LEFT}, {"Size", 70, LVCFMT_RIGHT},
                {"Date Modified", 120, LVCFMT_LEFT}};
    for (int i = 0; i < 3; ++i) {
      LVCOLUMN c{};
      c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
      c.fmt = cols[i].fmt;
      c.cx = cols[i].width;
      c.pszText = const_cast<LPSTR>(cols[i].text);
      c.iSubItem = i;
      SendMessage(list, LVM_INSERTCOLUMN, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&c));
    }
  }

  std::vector<std::string> Patterns() const {
    // A typed pattern outranks the chosen filter until another filter is picked in the type box.
    if (!pattern_.empty()) return pattern_;
    if (filterIndex >= 0 && filterIndex < static_cast<int>(filters.size())) return filters[filterIndex].patterns;
    return {};
  }

  void Read() {
    entries_.clear();
    WIN32_FIND_DATA fd;
    // The search asks for all names and filters them here, because the patterns apply to files
    // only and folders must stay reachable under any filter.
    HANDLE h = FindFirstFile(Join(folder, "*").c_str(), &fd);
    // A folder that can't be read shows as an empty list, as entries_ was cleared above.
    if (h == INVALID_HANDLE_VALUE) return;
    std::vector<Entry> files;
    std::vector<std::string> patterns = Patterns();
    do {
      std::string name = fd.cFileName;
      if (name == "." || name == "..") continue;
      if ((fd.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) && !(ofn_->Flags & OFN_FORCESHOWHIDDEN)) continue;
      Entry e;
      e.name = name;
      e.folder = fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
      e.size = (static_cast<ULONGLONG>(fd.nFileSizeHigh) << 32) | fd.nFileSizeLow;
      e.written = fd.ftLastWriteTime;
      e.readOnly = fd.dwFileAttributes & FILE_ATTRIBUTE_READONLY;
      if (e.folder) entries_.push_back(e);
      else if (MatchAny(patterns, name)) files.push_back(e);
    } while (FindNextFile(h, &fd));
    FindClose(h);
    // Files follow the folders; within each group the order is the one the search returned.
    entries_.insert(entries_.end(), files.begin(), files.end());
  }

  void Fill() {
    HWND list = Item(lst1);
    if (!list) return;
    // Deleting and inserting rows can send LVN_ITEMCHANGED. The flag makes SelectionChanged ignore
    // it, so a refill does not alter the name field or reach the hook.
    filling_ = true;
    SendMessage(list, WM_SETREDRAW, FALSE, 0);
    SendMessage(list, LVM_DELETEALLITEMS, 0, 0);
    for (size_t i = 0; i < entries_.size(); ++i) {
      const Entry& e = entries_[i];
      LVITEM it{};
      it.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
      // Row i shows entries_[i]. Selected, Activate and SelectItem use the row number as an index
      // into entries_, so the list must not be sorted on its own.
      it.iItem = static_cast<int>(i);
      it.pszText = const_cast<LPSTR>(e.name.c_str());
      it.iImage = e.folder ? 0 : 1;
      it.lParam = static_cast<LPARAM>(i);
      // The size and date can only be set once the row exists, and they go to the row number the
      // list gave back.
      int at = static_cast<int>(SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&it)));
      std::string size = e.folder ? std::string() : SizeText(e.size);
      std::string when = TimeText(e.written);
      LVITEM sub{};
      sub.iSubItem = 1;
      sub.pszText = const_cast<LPSTR>(size.c_str());
      SendMessage(list, LVM_SETITEMTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&sub));
      sub.iSubItem = 2;
      sub.pszText = const_cast<LPSTR>(when.c_str());
      SendMessage(list, LVM_SETITEMTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&sub));
    }
    SendMessage(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
    filling_ = false;
  }

  void FillLookIn() {
    HWND box = Item(cmb2);
    if (!box) return;
    SendMessage(box, CB_RESETCONTENT, 0, 0);
    std::vector<std::string> chain;
    // Walks up until ParentOf gives an empty string, putting each parent in front. "/home/a" gives
    // "/", "/home" and "/home/a", shown with 0, 2 and 4 spaces before the name.
    for (std::string f = folder; !f.empty(); f = ParentOf(f)) chain.insert(chain.begin(), f);
    // Kept in the same order as the box's rows, so that a chosen row leads straight to its path.
    lookIn_ = chain;
    for (size_t i = 0; i < chain.size(); ++i) {
      std::string label = std::string(i * 2, ' ') + (chain[i] == "/" ? std::string("/") : NameOf(chain[i]));
      SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label.c_str()));
    }
    // The last row is the folder itself, so it is the one shown in the closed box.
    SendMessage(box, CB_SETCURSEL, chain.empty() ? static_cast<WPARAM>(-1) : chain.size() - 1, 0);
  }

  void Navigate(const std::string& to, bool notify) {
    // Copied before anything else, since the argument may refer to an element of lookIn_, which
    // FillLookIn replaces. The steps below all work from folder.
    folder = to;
    Read();
    Fill();
    FillLookIn();
    Enable(kUp, !ParentOf(folder).empty());
    if (notify) Notify(CDN_FOLDERCHANGE);
  }

  // Lists the same folder again, after a new filter or a new folder in it. The look-in box stays
  // as it is and no CDN_FOLDERCHANGE goes out.
  void Refresh() {
    Read();
    Fill();
  }

  // The explorer hook's child dialog: the standard controls take the place of its stc32
  // control (or stand above its controls), and the dialog grows to hold both.
  void CreateChild() {
    if (!explorer || (!childHook && !childTemplate)) return;
    // Used when there is a hook but no template. The builder is static so that the template it
    // hands out stays valid.
    static const DLGTEMPLATE* empty = [] {
      static TemplateBuilder b(WS_CHILD | WS_CLIPSIBLINGS | DS_CONTROL | DS_3DLOOK, "", 0, 0);
      return b.Get();
    }();
    DLGPROC proc = childHook ? reinterpret_cast<DLGPROC>(childHook) : &QuietProc;
    child_ = CreateDialogIndirectParam(childInstance, childTemplate ? childTemplate : empty, hwnd, proc,
                                       reinterpret_cast<LPARAM>(ofn_));
    // Without a child the dialog still works; Notify then answers 0.
    if (!child_) return;
    RECT cr;
    GetWindowRect(child_, &cr);
    int cw = cr.right - cr.left, ch = cr.bottom - cr.top;
    RECT mr;
    GetClientRect(hwnd, &mr);
    int mw = mr.right, mh = mr.bottom;
    // Without an stc32 control the slot has no height and lies at the top. A main area of 450 by
    // 280 and a child of 450 by 60 then give dx 0 and dy 280, so the child's controls move down by
    // 280.
    RECT slot{0, 0, cw, 0};
    if (HWND s = GetDlgItem(child_, stc32)) {
      GetWindowRect(s, &slot);
      MapWindowPoints(nullptr, child_, reinterpret_cast<POINT*>(&slot), 2);
      ShowWindow(s, SW_HIDE);
    }
    int dx = std::max(0, mw - static_cast<int>(slot.right - slot.left));
    int dy = std::max(0, mh - static_cast<int>(slot.bottom - slot.top));
    // The child's own controls right of and below the slot move out of the way.
    for (HWND c = GetWindow(child_, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      RECT r;
      GetWindowRect(c, &r);
      MapWindowPoints(nullptr, child_, reinterpret_cast<POINT*>(&r), 2);
      int x = r.left, y = r.top;
      if (r.left >= slot.right) x += dx;
      if (r.top >= slot.bottom) y += dy;
      if (x != r.left || y != r.top) SetWindowPos(c, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The standard controls move into the slot.
    for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      // The hook's child is a child window of the dialog too, but it must stay at the origin and
      // not move into its own slot.
      if (c == child_) continue;
      RECT r;
      GetWindowRect(c, &r);
      MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&r), 2);
      SetWindowPos(c, nullptr, r.left + slot.left, r.top + slot.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Large enough for the grown child as well as for the standard controls at their new place. In
    // the example above this is 450 by 340.
    int nw = std::max(cw + dx, mw + static_cast<int>(slot.left));
    int nh = std::max(ch + dy, mh + static_cast<int>(slot.top));
    // At the bottom of the z-order, so that the standard controls, which are its siblings, lie
    // above it and stay usable.
    SetWindowPos(child_, HWND_BOTTOM, 0, 0, nw, nh, SWP_NOACTIVATE);
    RECT wr;
    GetWindowRect(hwnd, &wr);
    // The dialog grows by the difference in client size, which leaves its frame and caption as
    // they are: 60 pixels in height in the example.
    SetWindowPos(hwnd, nullptr, 0, 0, (wr.right - wr.left) + (nw - mw), (wr.bottom - wr.top) + (nh - mh),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(child_, SW_SHOWNA);
  }

  // Serves a child that has a template but no hook: it takes WM_INITDIALOG and leaves other
  // messages to the default handling.
  static INT_PTR CALLBACK QuietProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

  // A CDN_ notification to the explorer hook; its answer (DWLP_MSGRESULT).
  LRESULT Notify(UINT code, LPSTR file = nullptr) {
    if (!child_ || !IsWindow(child_)) return 0;
    OFNOTIFYA n{};
    n.hdr.hwndFrom = hwnd;
    n.hdr.idFrom = 0;
    n.hdr.code = code;
    n.lpOFN = ofn_;
    n.pszFile = file;
    // Cleared so that an answer left over from an earlier message is not taken for the answer to
    // this one.
    SetWindowLongPtr(child_, DWLP_MSGRESULT, 0);
    return SendMessage(child_, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&n));
  }

  std::vector<int> Selected() const {
    std::vector<int> out;
    HWND list = Item(lst1);
    if (!list) return out;
    // Starting from -1 makes the search begin at row 0. Each row found is the start for the next,
    // and a negative answer ends the loop.
    for (int i = -1; (i = static_cast<int>(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(i),
                                                       MAKELPARAM(LVNI_SELECTED, 0)))) >= 0;)
      if (static_cast<size_t>(i) < entries_.size()) out.push_back(i);
    return out;
  }

  void SelectionChanged() {
    if (filling_) return;
    std::vector<int> sel = Selected();
    std::vector<std::string> names;
    for (int i : sel)
      if (!entries_[static_cast<size_t>(i)].folder) names.push_back(entries_[static_cast<size_t>(i)].name);
    // With only folders selected, the name field keeps its text, so a name typed for saving
    // survives a click on a folder.
    if (names.size() == 1) {
      SetDlgItemText(hwnd, edt1, names[0].c_str());
    } else if (names.size() > 1) {
      std::string all;
      // Several names are written as "a.txt" "b.txt", each in quotes; TypedNames takes them apart
      // again in Ok.
      for (const std::string& n : names) all += (all.empty() ? "" : " ") + ("\"" + n + "\"");
      SetDlgItemText(hwnd, edt1, all.c_str());
    }
    Notify(CDN_SELCHANGE);
    if (hook && lbSelChange_) {
      // The older hook gets the control id and, packed together, the first selected row and the
      // kind of change; -1 stands for no row.
      int first = sel.empty() ? -1 : sel[0];
      hook(hwnd, lbSelChange_, lst1, MAKELPARAM(first, sel.empty() ? CD_LBSELNOITEMS : CD_LBSELCHANGE));
    }
  }

  void Activate(int index) {
    // A double click on empty space arrives with row -1 and ends here.
    if (index < 0 || static_cast<size_t>(index) >= entries_.size()) return;
    const Entry& e = entries_[static_cast<size_t>(index)];
    if (e.folder) {
      // Read clears entries_, so e must not be used after this call.
      Navigate(Join(folder, e.name), true);
      SetDlgItemText(hwnd, edt1, "");
      return;
    }
    SetDlgItemText(hwnd, edt1, e.name.c_str());
    Ok();
  }

  bool OnNotify(NMHDR* h, INT_PTR* result) {
    if (!h || h->idFrom != static_cast<UINT_PTR>(lst1)) return false;
    switch (h->code) {
      case LVN_ITEMCHANGED: {
        auto* n = reinterpret_cast<NMLISTVIEW*>(h);
        // Only a change of the selected bit counts; a row that merely gains or loses the focus is
        // ignored.
        if ((n->uChanged & LVIF_STATE) && ((n->uOldState ^ n->uNewState) & LVIS_SELECTED)) SelectionChanged();
        break;
      }
      case NM_DBLCLK:
        Activate(reinterpret_cast<NMITEMACTIVATE*>(h)->iItem);
        break;
      case LVN_KEYDOWN:
        if (reinterpret_cast<NMLVKEYDOWN*>(h)->wVKey == VK_BACK) Up();
        break;
      default:
        return false;
    }
    *result = SetResult(0);
    return true;
  }

  void Up() {
    std::string p = ParentOf(folder);
    if (p.empty()) return;
    // Taken before Navigate, which replaces folder.
    std::string was = NameOf(folder);
    Navigate(p, true);
    // The folder we came from stays selected.
    for (size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].folder && entries_[i].name == was) SelectItem(static_cast<int>(i));
  }

  void SelectItem(int i) {
    HWND list = Item(lst1);
    LVITEM it{};
    // Only the bits in the mask change. The list answers with LVN_ITEMCHANGED, so SelectionChanged
    // runs as it does for a click.
    it.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    it.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessage(list, LVM_SETITEMSTATE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&it));
    SendMessage(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(i), FALSE);
  }

  void NewFolder() {
    std::string name = "New Folder";
    // Takes the first free name: "New Folder", then "New Folder (2)" and so on up to (999). If
    // even that one exists, CreateDirectory fails and the message below is shown.
    for (int n = 2; Exists(Join(folder, name)) && n < 1000; ++n) name = "New Folder (" + std::to_string(n) + ")";
    if (!CreateDirectory(Join(folder, name).c_str(), nullptr)) {
      Box(hwnd, "Unable to create folder '" + name + "'.", MB_OK | MB_ICONERROR);
      return;
    }
    Refresh();
    for (size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].folder && entries_[i].name == name) SelectItem(static_cast<int>(i));
  }

  bool OnCommand(int id, int code, INT_PTR* result) {
    switch (id) {
      case IDOK:
        Ok();
        break;
      case IDCANCEL:
        EndDialog(hwnd, IDCANCEL);
        break;
      case pshHelp:
        Help();
        Notify(CDN_HELP);
        break;
      case kUp:
        Up();
        break;
      case kNewFolder:
        NewFolder();
        break;
      case cmb1:
        if (code == CBN_SELCHANGE) {
          LRESULT sel = SendMessage(Item(cmb1), CB_GETCURSEL, 0, 0);
          // Choosing the current filter again changes nothing, so a typed pattern stays in force
          // then. Another filter drops the pattern first, because Patterns would otherwise still
          // prefer it.
          if (sel >= 0 && sel != filterIndex) {
            filterIndex = static_cast<int>(sel);
            pattern_.clear();
            Refresh();
            Notify(CDN_TYPECHANGE);
          }
        }
        break;
      case cmb2:
        if (code == CBN_SELENDOK || code == CBN_SELCHANGE) {
          HWND box = Item(cmb2);
          // While the box is open, moving through the rows must not change the folder;
          // CBN_SELENDOK reports the choice. With the box closed, the arrow keys change it
          // directly.
          if (code == CBN_SELCHANGE && SendMessage(box, CB_GETDROPPEDSTATE, 0, 0)) break;
          LRESULT sel = SendMessage(box, CB_GETCURSEL, 0, 0);
          // The comparison with folder keeps a second notification for the same choice from
          // reading the folder again.
          if (sel >= 0 && static_cast<size_t>(sel) < lookIn_.size() && lookIn_[static_cast<size_t>(sel)] != folder)
            Navigate(lookIn_[static_cast<size_t>(sel)], true);
        }
        break;
      default:
        return false;
    }
    *result = TRUE;
    return true;
  }

  // Names typed as "a" "b" (several files) or one name.
  static std::vector<std::string> TypedNames(const std::string& text) {
    std::vector<std::string> out;
    size_t a = text.find_first_not_of(' ');
    if (a == std::string::npos) return out;
    // Without a leading quote the whole text is one name, so my file.txt needs no quotes. A quote
    // further on stays in the name, and BadName then refuses it.
    if (text[a] != '"') {
      size_t b = text.find_last_not_of(' ');
      out.push_back(text.substr(a, b - a + 1));
      return out;
    }
    for (size_t i = a; i < text.size();) {
      size_t open = text.find('"', i);
      if (open == std::string::npos) break;
      size_t close = text.find('"', open + 1);
      // A missing closing quote takes the rest of the text as the last name.
      if (close == std::string::npos) {
        out.push_back(text.substr(open + 1));
        break;
      }
      // An empty pair of quotes gives no name.
      if (close > open + 1) out.push_back(text.substr(open + 1, close - open - 1));
      i = close + 1;
    }
    return out;
  }

  // The default extension: the filter's own when it names one, else lpstrDefExt.
  std::string DefaultExtension() const {
    if (defExt_.empty()) return {};
    std::vector<std::string> p = Patterns();
    // With "*.txt" as first pattern the result is "txt". "*.*" and "*.c?" name no fixed extension,
    // so they fall through to defExt_.
    if (!p.empty() && p[0].size() > 2 && p[0][0] == '*' && p[0][1] == '.' && !HasWildcard(p[0].substr(2)))
      return p[0].substr(2);
    return defExt_;
  }

  void Ok() {
    std::string text = ItemText(edt1);
    std::vector<std::string> names = TypedNames(text);
    HWND list = Item(lst1);
    if (names.empty()) {
      // Nothing typed: Open on a selected folder enters it.
      std::vector<int> sel = Selected();
      if (sel.size() == 1 && entries_[static_cast<size_t>(sel[0])].folder) Activate(sel[0]);
      return;
    }
    // With the focus in the list, Enter means the selected folder, even when the name field still
    // holds an earlier file name. A folder of that very name is handled by the IsFolder test
    // further down.
    if (names.size() == 1 && GetFocus() == list) {
      std::vector<int> sel = Selected();
      if (sel.size() == 1 && entries_[static_cast<size_t>(sel[0])].folder && entries_[static_cast<size_t>(sel[0])].name != names[0]) {
        Activate(sel[0]);
        return;
      }
    }
    // Done before the loop, so that the one name left is treated like a single typed name and may
    // be a pattern or a folder.
    if (names.size() > 1 && !(ofn_->Flags & OFN_ALLOWMULTISELECT)) names.resize(1);
    std::vector<std::string> paths;
    for (const std::string& n : names) {
      std::string full = FullPath(n, folder);
      if (names.size() == 1 && HasWildcard(NameOf(full))) {
        // A pattern filters the list of its folder.
        pattern_ = SplitPatterns(NameOf(full));
        std::string f = ParentOf(full);
        if (f.empty() || !IsFolder(f)) {
          Box(hwnd, n + "\nPath does not exist.\nCheck the path and try again.", MB_OK | MB_ICONWARNING);
          return;
        }
        // The folder is read again even when it stays the same, because the pattern has changed;
        // the hook hears of it only when the folder did.
        Navigate(f, f != folder);
        SetDlgItemText(hwnd, edt1, "");
        return;
      }
      if (names.size() == 1 && IsFolder(full)) {
        Navigate(full, true);
        SetDlgItemText(hwnd, edt1, "");
        return;
      }
      if (BadName(NameOf(full)) || NameOf(full).empty()) {
        Box(hwnd, n + "\nThe file name is not valid.", MB_OK | MB_ICONWARNING);
        return;
      }
      std::string parent = ParentOf(full);
      if (parent.empty() || !IsFolder(parent)) {
        Box(hwnd, n + "\nPath does not exist.\nCheck the path and try again.", MB_OK | MB_ICONWARNING);
        return;
      }
      std::string ext = DefaultExtension();
      // A trailing dot asks for no extension. With "txt" as default, "report" becomes "report.txt"
      // while "report." stays as typed. Save adds it even if a plain "report" exists.
      if (ExtensionOf(NameOf(full)).empty() && !ext.empty() && full.back() != '.') {
        // Open takes the name as typed when it exists; otherwise the extension is added.
        if (save_ || !Exists(full)) full += "." + ext;
      }
      paths.push_back(full);
    }
    // A second pass, so that no question is asked before every name has been resolved. The tests
    // see the final path, with any added extension.
    for (const std::string& full : paths) {
      bool exists = Exists(full);
      if (!save_ && !exists && (ofn_->Flags & OFN_FILEMUSTEXIST)) {
        Box(hwnd, NameOf(full) + "\nFile not found.\nCheck the file name and try again.", MB_OK | MB_ICONWARNING);
        return;
      }
      if (!save_ && !exists && (ofn_->Flags & OFN_CREATEPROMPT)) {
        if (Box(hwnd, NameOf(full) + "\nThis file does not exist.\nDo you want to create it?",
                MB_YESNO | MB_ICONQUESTION) != IDYES)
          return;
      }
      if (save_ && exists) {
        DWORD a = GetFileAttributes(full.c_str());
        if ((a & FILE_ATTRIBUTE_READONLY) && (ofn_->Flags & OFN_NOREADONLYRETURN)) {
          Box(hwnd, NameOf(full) + "\nThis file is set to read-only.\nTry again with a different file name.",
              MB_OK | MB_ICONWARNING);
          return;
        }
        if (ofn_->Flags & OFN_OVERWRITEPROMPT) {
          if (Box(hwnd, NameOf(full) + " already exists.\nDo you want to replace it?", MB_YESNO | MB_ICONWARNING) !=
              IDYES)
            return;
        }
      }
    }
    // IDABORT closes the dialog; Run then reports the code Store left in error.
    if (!Store(paths)) {
      EndDialog(hwnd, IDABORT);
      return;
    }
    // The hook may refuse the name; the record already holds it, as on Windows.
    pending_ = paths[0];
    // The hook can read the record at this point, so Store has to come first. A nonzero answer
    // keeps the dialog open for another choice.
    bool refused = child_ && Notify(CDN_FILEOK);
    pending_.clear();
    if (refused) return;
    if (hook && fileOk_ && hook(hwnd, fileOk_, 0, reinterpret_cast<LPARAM>(ofn_))) return;
    // Only after the hook has agreed, so that a refused choice does not move the process's current
    // directory.
    if (!(ofn_->Flags & OFN_NOCHANGEDIR)) SetCurrentDirectory(ParentOf(paths[0]).c_str());
    EndDialog(hwnd, IDOK);
  }

  // The result into the record; false (FNERR_BUFFERTOOSMALL) when lpstrFile is too small.
  bool Store(const std::vector<std::string>& paths) {
    std::string out;
    WORD nameOffset = 0, extOffset = 0;
    if (paths.size() == 1) {
      out = paths[0];
      out.push_back('\0');
      // Offsets count from the start of lpstrFile. "/home/a/report.txt" has 18 characters, 10 of
      // them in the name and 3 in the extension, which gives 8 and 15. A name without a dot gets
      // the offset of the terminator.
      nameOffset = static_cast<WORD>(std::min<size_t>(paths[0].size() - NameOf(paths[0]).size(), 0xFFFF));
      std::string ext = ExtensionOf(NameOf(paths[0]));
      if (!ext.empty()) extOffset = static_cast<WORD>(std::min<size_t>(paths[0].size() - ext.size(), 0xFFFF));
      else if (paths[0].back() == '.') extOffset = 0;
      else extOffset = static_cast<WORD>(std::min<size_t>(paths[0].size(), 0xFFFF));
    } else {
      // Several files are stored as the folder, then the bare names, each with a NUL, and one more
      // NUL at the end. For "/home/a" with "x.txt" and "y.txt" that is 21 bytes, and the names
      // start at 8.
      std::string dir = ParentOf(paths[0]);
      out = dir;
      out.push_back('\0');
      nameOffset = static_cast<WORD>(std::min<size_t>(out.size(), 0xFFFF));
      for (const std::string& p : paths) {
        out += NameOf(p);
        out.push_back('\0');
      }
      out.push_back('\0');
    }
    // out already holds its terminators, so its size is the exact number of bytes needed.
    if (out.size() > ofn_->nMaxFile) {
      if (ofn_->nMaxFile >= 2) {
        // The needed size goes into the first two bytes of lpstrFile, capped at what a WORD can
        // hold, so that the caller can come back with a larger buffer.
        WORD need = static_cast<WORD>(std::min<size_t>(out.size(), 0xFFFF));
        std::memcpy(ofn_->lpstrFile, &need, 2);
      }
      error = FNERR_BUFFERTOOSMALL;
      return false;
    }
    std::memcpy(ofn_->lpstrFile, out.data(), out.size());
    ofn_->nFileOffset = nameOffset;
    ofn_->nFileExtension = extOffset;
    if (ofn_->lpstrFileTitle && ofn_->nMaxFileTitle > 0)
      lstrcpyn(ofn_->lpstrFileTitle, NameOf(paths[0]).c_str(), static_cast<int>(ofn_->nMaxFileTitle));
    // Both bits report on this choice, so the values the caller passed in are dropped first; the
    // other flags are kept.
    DWORD flags = ofn_->Flags & ~(OFN_READONLY | OFN_EXTENSIONDIFFERENT);
    if (!save_ && !(ofn_->Flags & OFN_HIDEREADONLY) && Checked(chx1)) flags |= OFN_READONLY;
    // Measured against the caller's lpstrDefExt, not defExt_, which CDM_SETDEFEXT may have
    // changed. Letter case does not count: "a.TXT" with "txt" leaves the bit clear.
    if (ofn_->lpstrDefExt && lstrcmpi(ExtensionOf(NameOf(paths[0])).c_str(), ofn_->lpstrDefExt) != 0)
      flags |= OFN_EXTENSIONDIFFERENT;
    ofn_->Flags = flags;
    // The record counts filters from 1, the box from 0. A record that came in with 0 keeps its 0.
    if (!filters.empty() && ofn_->nFilterIndex != 0) ofn_->nFilterIndex = static_cast<DWORD>(filterIndex + 1);
    return true;
  }

  // The caller's record, not owned. Settings are read from it throughout, and Store writes the
  // result back into it.
  LPOPENFILENAMEA ofn_;
  bool save_;
  HWND child_ = nullptr;
  // What the list shows, row for row; replaced by Read and made visible by Fill.
  std::vector<Entry> entries_;
  std::vector<std::string> lookIn_;
  std::vector<std::string> pattern_;  // a typed pattern in place of the filter's
  // Starts as lpstrDefExt; a hook can change it with CDM_SETDEFEXT.
  std::string defExt_;
  std::string pending_;  // the chosen path while CDN_FILEOK is out
  bool filling_ = false;
  UINT fileOk_ = 0, lbSelChange_ = 0;
};

// Single or multiple selection is a style of the list view, so there are two templates. Both are
// built on first use and stay alive, as the returned pointer refers to their memory.
const DLGTEMPLATE* FileTemplate(bool multi) {
  auto build = [](bool many) {
    TemplateBuilder b(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK | WS_CLIPCHILDREN, "Open", 300,
                      176);
    // Tab order follows the order of these calls, and a label's mnemonic moves the focus to the
    // next control that can take it. Each label therefore has to be added right before its field.
    b.Add(kStatic, "Look &in:", stc4, 7, 6, 42, 8, WS_VISIBLE | SS_LEFT);
    b.Add(kComboBox, "", cmb2, 50, 4, 170, 150, WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | WS_GROUP | CBS_DROPDOWNLIST);
    b.Add(kButton, "Up", kUp, 224, 3, 28, 14, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON);
    b.Add(kButton, "New", kNewFolder, 256, 3, 37, 14, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON);
    // LVS_SHAREIMAGELISTS keeps the list view from destroying the shared icons when the dialog
    // closes.
    b.Add(WC_LISTVIEW, "", lst1, 7, 21, 286, 96,
          WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_GROUP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS |
              (many ? 0 : LVS_SINGLESEL));
    b.Add(kStatic, "File &name:", stc3, 7, 125, 56, 8, WS_VISIBLE | SS_LEFT);
    b.Add(kEdit, "", edt1, 66, 123, 166, 12, WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL);
    b.Add(kStatic, "Files of &type:", stc2, 7, 143, 58, 8, WS_VISIBLE | SS_LEFT);
    b.Add(kComboBox, "", cmb1, 66, 141, 166, 100, WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | WS_GROUP | CBS_DROPDOWNLIST);
    b.Add(kButton, "Open as &read-only", chx1, 66, 159, 120, 10, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX);
    b.Add(kButton, "&Open", IDOK, 240, 122, 53, 14, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON);
    b.Add(kButton, "Cancel", IDCANCEL, 240, 140, 53, 14, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON);
    b.Add(kButton, "&Help", pshHelp, 240, 158, 53, 14, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON);
    return b;
  };
  static TemplateBuilder one = build(false), many = build(true);
  return (multi ? many : one).Get();
}

std::vector<Filter> ParseFilters(const char* pairs) {
  std::vector<Filter> out;
  if (!pairs) return out;
  // Pairs of NUL-terminated strings; an empty text ends the list. The scan stops at a
  // sane size so that a missing double NUL cannot run away.
  const char* p = pairs;
  // Each round takes a text and its patterns: "Text\0*.txt;*.log\0" gives one filter with two
  // patterns. No more than 256 pairs are read.
  for (int guard = 0; *p && guard < 256; ++guard) {
    Filter f;
    f.text = p;
    p += f.text.size() + 1;
    f.patterns = SplitPatterns(p);
    p += std::strlen(p) + 1;
    out.push_back(std::move(f));
  }
  return out;
}

BOOL Run(LPOPENFILENAMEA ofn, bool save) {
  // Clears the code of an earlier call, so that it is not taken for the result of this one.
  SetError(0);
  if (!ofn) {
    SetError(CDERR_INITIALIZATION);
    return FALSE;
  }
  // Two record sizes are accepted: the full structure and the shorter one from before its last
  // fields were added.
  if (ofn->lStructSize != sizeof(OPENFILENAMEA) && ofn->lStructSize != OPENFILENAME_SIZE_VERSION_400A) {
    SetError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  if (!ofn->lpstrFile || ofn->nMaxFile < 1) {
    SetError(CDERR_INITIALIZATION);
    return FALSE;
  }
  if ((ofn->Flags & OFN_ENABLEHOOK) && !ofn->lpfnHook) {
    SetError(CDERR_NOHOOK);
    return FALSE;
  }
  // Without a hook or a template of its own the caller can't tell the styles apart, so the
  // explorer style is used even when the flag is missing.
  bool explorer = (ofn->Flags & OFN_EXPLORER) || !(ofn->Flags & (OFN_ENABLEHOOK | OFN_ENABLETEMPLATE |
                                                                 OFN_ENABLETEMPLATEHANDLE));
  FileDialog d(ofn, save);
  d.owner = ofn->hwndOwner;
  d.explorer = explorer;
  const DLGTEMPLATE* own = nullptr;
  if (ofn->Flags & (OFN_ENABLETEMPLATE | OFN_ENABLETEMPLATEHANDLE)) {
    // The same hInstance field serves as module handle or as template handle, depending on which
    // flag is set.
    own = ChooseTemplate(ofn->Flags, OFN_ENABLETEMPLATE, OFN_ENABLETEMPLATEHANDLE, ofn->hInstance,
                         ofn->lpTemplateName, reinterpret_cast<HGLOBAL>(ofn->hInstance), nullptr);
    if (!own) return FALSE;
  }
  const DLGTEMPLATE* main = FileTemplate(ofn->Flags & OFN_ALLOWMULTISELECT);
  if (explorer) {
    // In explorer style the caller's template and hook belong to a child dialog and the built-in
    // template stays the main one. In the older style they take over the main dialog itself.
    d.childTemplate = own;
    d.childInstance = ofn->hInstance;
    if (ofn->Flags & OFN_ENABLEHOOK) d.childHook = ofn->lpfnHook;
  } else {
    if (own) main = own;
    if (ofn->Flags & OFN_ENABLEHOOK) {
      d.hook = ofn->lpfnHook;
      d.hookParam = reinterpret_cast<LPARAM>(ofn);
    }
  }
  // The starting folder: the path in lpstrFile, else lpstrInitialDir, else the current
  // directory.
  std::string initial(ofn->lpstrFile, strnlen(ofn->lpstrFile, ofn->nMaxFile));
  std::string cwd = CurrentDirectory();
  std::string start;
  std::string name = initial;
  if (!initial.empty()) {
    std::string full = FullPath(initial, ofn->lpstrInitialDir && *ofn->lpstrInitialDir
                                             ? FullPath(ofn->lpstrInitialDir, cwd)
                                             : cwd);
    // Only a name with a folder part can choose the starting folder; a bare "x.txt" leaves that to
    // lpstrInitialDir.
    bool hasFolder = initial.find_first_of("/\\") != std::string::npos ||
                     (initial.size() > 1 && initial[1] == ':');
    // A path to a folder opens that folder with no name. "/home/a/x.txt" opens "/home/a" with
    // "x.txt" as name, provided "/home/a" is a folder.
    if (hasFolder && IsFolder(full)) {
      start = full;
      name.clear();
    } else if (hasFolder && IsFolder(ParentOf(full))) {
      start = ParentOf(full);
      name = NameOf(full);
    }
  }
  if (BadName(name)) {
    SetError(FNERR_INVALIDFILENAME);
    return FALSE;
  }
  if (start.empty() && ofn->lpstrInitialDir && *ofn->lpstrInitialDir) {
    std::string dir = FullPath(ofn->lpstrInitialDir, cwd);
    if (IsFolder(dir)) start = dir;
  }
  if (start.empty()) start = FullPath(cwd, "/");
  d.folder = start;
  d.initialName = name;
  d.filters = ParseFilters(ofn->lpstrFilter);
  if (ofn->nFilterIndex == 0 && ofn->lpstrCustomFilter && *ofn->lpstrCustomFilter) {
    Filter custom;
    custom.text = ofn->lpstrCustomFilter;
    const char* pat = ofn->lpstrCustomFilter + custom.text.size() + 1;
    // The pattern follows the text and its NUL. It is read only when it starts within
    // nMaxCustFilter; otherwise the filter has no patterns and shows every file.
    if (static_cast<DWORD>(custom.text.size() + 1) < ofn->nMaxCustFilter) custom.patterns = SplitPatterns(pat);
    // Goes in front of the caller's filters, so it is row 0 and selected at the start.
    d.filters.insert(d.filters.begin(), custom);
    d.filterIndex = 0;
  } else if (!d.filters.empty()) {
    // Turns the 1-based index into a row and keeps it in range: with two filters, 3 becomes row 1,
    // and 0 becomes row 0.
    d.filterIndex = std::clamp(static_cast<int>(ofn->nFilterIndex) - 1, 0, static_cast<int>(d.filters.size()) - 1);
  }
  INT_PTR r = d.RunModal(main, ofn->hInstance);
  if (r == IDOK) return TRUE;
  if (d.error) SetError(d.error);
  return FALSE;
}

}  // namespace
}  // namespace platform::ctl::cdlg

BOOL WINAPI GetOpenFileName(LPOPENFILENAMEA ofn) { return platform::ctl::cdlg::Run(ofn, false); }
BOOL WINAPI GetSaveFileName(LPOPENFILENAMEA ofn) { return platform::ctl::cdlg::Run(ofn, true); }

// Returns 0 when the title was copied, a negative value for an unusable name, and otherwise the
// buffer size needed, terminator included.
short WINAPI GetFileTitle(LPCSTR file, LPSTR title, WORD size) {
  if (!file || !*file) return -1;
  std::string f = file;
  // The name after the last separator (a backslash only where it is a character).
  size_t start = 0;
  // Steps by whole characters, because the second byte of a double-byte character can have the
  // value of a backslash.
  for (const char* p = file; *p;) {
    int n = std::max(1, platform::AcpCharLength(p));
    if (n == 1 && (*p == '/' || *p == '\\' || *p == ':')) start = static_cast<size_t>(p - file) + 1;
    p += n;
  }
  std::string name = f.substr(start);
  // Unlike BadName this refuses wildcards too, since a title has to name one file. A path that
  // ends in a separator has no name and is refused as well.
  if (name.empty() || name.find_first_of("<>|\"*?") != std::string::npos) return -1;
  // For "/tmp/a.txt" with a size of 5 the answer is 6. It is capped at 0x7FFF so that it stays
  // positive in a short and can't be read as the error value.
  if (!title || size < name.size() + 1) return static_cast<short>(std::min<size_t>(name.size() + 1, 0x7FFF));
  std::memcpy(title, name.c_str(), name.size() + 1);
  return 0;
}
