#pragma once
// Shared by the common dialogs: templates built in memory, the dialog procedure that
// puts the program's hook in front of the dialog's own handling, the thread's extended
// error, and small helpers.
#include <string>
#include <vector>

#include "platform/commdlg.h"
#include "platform/shlobj.h"
#include "platform/winres.h"

namespace platform::ctl::cdlg {

// The extended error of the calling thread (CommDlgExtendedError).
void SetError(DWORD code);

// The dialogs' face and size (9-point "宋体", as the program's own dialogs).
constexpr WORD kFontPoints = 9;
extern const char* const kFontFace;

// Predefined class atoms of dialog templates.
constexpr WORD kButton = 0x80;
constexpr WORD kEdit = 0x81;
constexpr WORD kStatic = 0x82;
constexpr WORD kListBox = 0x83;
constexpr WORD kScrollBar = 0x84;
constexpr WORD kComboBox = 0x85;

// A DLGTEMPLATE with DS_SETFONT and its items, in dialog units.
class TemplateBuilder {
 public:
  TemplateBuilder(DWORD style, const char* caption, short cx, short cy, DWORD exStyle = 0);
  void Add(WORD atom, const char* text, int id, short x, short y, short cx, short cy, DWORD style,
           DWORD exStyle = 0);
  void Add(const char* className, const char* text, int id, short x, short y, short cx, short cy, DWORD style,
           DWORD exStyle = 0);
  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(buf_.data()); }

 private:
  void Word(WORD w) { buf_.push_back(w); }
  void Text(const char* s);
  void AddHead(DWORD style, DWORD exStyle, short x, short y, short cx, short cy, int id);
  void Align();
  std::vector<WORD> buf_;
  size_t countAt_ = 0;
};

// The template a dialog runs on: the program's (a handle with the *TEMPLATEHANDLE flag,
// a resource with the *TEMPLATE flag) or the built-in one. nullptr with the error set.
const DLGTEMPLATE* ChooseTemplate(DWORD flags, DWORD templateFlag, DWORD handleFlag, HINSTANCE instance,
                                  LPCSTR name, HGLOBAL handle, const DLGTEMPLATE* builtIn);

typedef UINT_PTR(CALLBACK* HookProc)(HWND, UINT, WPARAM, LPARAM);

// The state of one running dialog. The dialog procedure passes each message to the hook
// first (from WM_INITDIALOG on, which the hook gets after the dialog's own set-up, with
// the caller's record as lParam), then to OnMessage.
class Dialog {
 public:
  virtual ~Dialog() = default;
  HWND hwnd = nullptr;
  HookProc hook = nullptr;
  LPARAM hookParam = 0;
  HWND owner = nullptr;

  // Runs the dialog modally; the dialog's result, or -1 when it could not be created
  // (the error is then CDERR_DIALOGFAILURE).
  INT_PTR RunModal(const DLGTEMPLATE* t, HINSTANCE instance);
  // Creates it modeless; nullptr when it could not be created.
  HWND CreateModeless(const DLGTEMPLATE* t, HINSTANCE instance);

  static INT_PTR CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static Dialog* From(HWND hwnd);

 protected:
  // Before the hook sees WM_INITDIALOG. Returns TRUE to let the dialog manager focus the
  // first control.
  virtual BOOL OnInitDialog() = 0;
  // Messages the hook did not handle. Returns true when handled (*result: the dialog
  // procedure's answer; SetResult sets DWLP_MSGRESULT).
  virtual bool OnMessage(UINT msg, WPARAM wParam, LPARAM lParam, INT_PTR* result) {
    (void)msg, (void)wParam, (void)lParam, (void)result;
    return false;
  }
  // After WM_NCDESTROY (modeless dialogs delete themselves here).
  virtual void OnGone() {}
  INT_PTR SetResult(LRESULT value);
  HWND Item(int id) const { return GetDlgItem(hwnd, id); }
  std::string ItemText(int id) const;
  void SetItemText(int id, const std::string& text) const { SetDlgItemText(hwnd, id, text.c_str()); }
  bool Checked(int id) const { return IsDlgButtonChecked(hwnd, id) == BST_CHECKED; }
  void Show(int id, bool show) const;
  void Enable(int id, bool enable) const;
  // Sends HELPMSGSTRING to the owner with the record.
  void Help() const;
};

// Places a dialog over the middle of its owner (or the work area), kept on the monitor.
void CenterOnOwner(HWND dialog, HWND owner);

// The text of a window in the system code page.
std::string WindowText(HWND hwnd);

// The number of a registered message of the common dialogs.
UINT Registered(const char* name);

// A message box of the dialogs: the caption is the dialog's title.
int Box(HWND dialog, const std::string& text, UINT type);

// ---- Paths in system form ('/' separators, system code page) ----------------------------

std::string CurrentDirectory();
// An absolute path without "." and ".." and with the letter case of what exists; a
// relative path is taken from base, '\' counts as '/', a drive prefix means the root.
std::string FullPath(const std::string& path, const std::string& base);
// The folder above a full path ("" above the root) and the last component.
std::string ParentOf(const std::string& full);
std::string NameOf(const std::string& full);
std::string Join(const std::string& folder, const std::string& name);
bool IsFolder(const std::string& path);
bool Exists(const std::string& path);
// Item-id lists of this layer: one item with the path, then a zero terminator.
void* NewIdList(const std::string& full);
std::string IdListPath(const void* list);

}  // namespace platform::ctl::cdlg
