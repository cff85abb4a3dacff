// FindText and ReplaceText: the modeless find and replace dialogs. Each request (find
// next, replace, replace all, closing) is written into the caller's FINDREPLACE and sent
// to its owner as the registered message "commdlg_FindReplace" with the record's address.
#include <algorithm>

#include "commdlg_internal.h"
#include "platform/winnls.h"

namespace platform::ctl::cdlg {
namespace {

// Start checks the caller's record, picks a template and creates a FindDialog, which serves both
// the find and the replace form through one flag. OnInitDialog loads the record into the controls,
// and each request runs the other way: Collect writes the controls back, one action bit is added,
// and the owner is told by a synchronous SendMessage. The object lives on the heap and deletes
// itself in OnGone, so code that runs after the owner has been called must not rely on its
// members. goneFlag lets Start learn that this deletion happened during creation.
class FindDialog : public Dialog {
 public:
  FindDialog(LPFINDREPLACEA fr, bool replace) : fr_(fr), replace_(replace) {}
  ~FindDialog() override {
    if (goneFlag) *goneFlag = true;
  }
  bool* goneFlag = nullptr;

 protected:
  BOOL OnInitDialog() override {
    DWORD f = fr_->Flags;
    // The length counts the terminator, so a buffer of 80 lets the user type 79 characters, which
    // is what lstrcpyn in Collect can store.
    SendMessage(Item(edt1), EM_LIMITTEXT, fr_->wFindWhatLen - 1u, 0);
    SetItemText(edt1, fr_->lpstrFindWhat);
    if (replace_) {
      SendMessage(Item(edt2), EM_LIMITTEXT, fr_->wReplaceWithLen - 1u, 0);
      SetItemText(edt2, fr_->lpstrReplaceWith);
    }
    CheckDlgButton(hwnd, chx1, (f & FR_WHOLEWORD) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(hwnd, chx2, (f & FR_MATCHCASE) ? BST_CHECKED : BST_UNCHECKED);
    // The replace template has no direction buttons, and Collect reports FR_DOWN for it
    // regardless.
    if (!replace_) CheckRadioButton(hwnd, rad1, rad2, (f & FR_DOWN) ? rad2 : rad1);
    if (f & FR_HIDEWHOLEWORD) Show(chx1, false);
    if (f & FR_NOWHOLEWORD) Enable(chx1, false);
    if (f & FR_HIDEMATCHCASE) Show(chx2, false);
    if (f & FR_NOMATCHCASE) Enable(chx2, false);
    if (f & FR_HIDEUPDOWN) {
      Show(grp1, false);
      Show(rad1, false);
      Show(rad2, false);
    }
    if (f & FR_NOUPDOWN) {
      Enable(rad1, false);
      Enable(rad2, false);
    }
    if (!(f & FR_SHOWHELP)) Show(pshHelp, false);
    UpdateButtons();
    CenterOnOwner(hwnd, owner);
    SendMessage(Item(edt1), EM_SETSEL, 0, -1);
    return TRUE;
  }

  bool OnMessage(UINT msg, WPARAM wParam, LPARAM, INT_PTR* result) override {
    if (msg != WM_COMMAND) return false;
    int id = LOWORD(wParam);
    switch (id) {
      case edt1:
        // Other notifications from the edit box are also taken as handled but need no action.
        if (HIWORD(wParam) == EN_CHANGE) UpdateButtons();
        return true;
      case IDOK:
        Request(FR_FINDNEXT);
        break;
      case psh1:
        // The guard keeps a command with this id from sending a replace request out of the plain
        // find form.
        if (replace_) Request(FR_REPLACE);
        break;
      case psh2:
        if (replace_) Request(FR_REPLACEALL);
        break;
      case IDCANCEL:
        Close();
        break;
      case pshHelp:
        Help();
        break;
      default:
        return false;
    }
    *result = TRUE;
    return true;
  }

  // The window is finished with the object here, so it must have been allocated with new, and
  // nothing may touch a member afterwards.
  void OnGone() override { delete this; }

 private:
  void UpdateButtons() {
    bool any = GetWindowTextLength(Item(edt1)) > 0;
    Enable(IDOK, any);
    Enable(psh1, any);
    Enable(psh2, any);
  }

  // The controls' state into the record.
  void Collect() {
    std::string what = ItemText(edt1);
    lstrcpyn(fr_->lpstrFindWhat, what.c_str(), fr_->wFindWhatLen);
    if (replace_ && fr_->lpstrReplaceWith) {
      std::string with = ItemText(edt2);
      lstrcpyn(fr_->lpstrReplaceWith, with.c_str(), fr_->wReplaceWithLen);
    }
    // Old action bits have to go, or the owner would see the last request again beside the new
    // one. The three option bits are cleared so that an unticked box really turns its option off.
    // For example, flags 0x0D (down, match case, find next) with only whole word now ticked and Up
    // chosen become 0x02, and Request then makes that 0x0A for the next search.
    DWORD f = fr_->Flags & ~(FR_FINDNEXT | FR_REPLACE | FR_REPLACEALL | FR_DIALOGTERM | FR_WHOLEWORD |
                             FR_MATCHCASE | FR_DOWN);
    if (Checked(chx1)) f |= FR_WHOLEWORD;
    if (Checked(chx2)) f |= FR_MATCHCASE;
    if (replace_ || Checked(rad2)) f |= FR_DOWN;
    fr_->Flags = f;
  }

  void Request(DWORD what) {
    // An empty search text leaves the record untouched and sends nothing, even if a command
    // arrives while the buttons are disabled.
    if (GetWindowTextLength(Item(edt1)) == 0) return;
    Collect();
    fr_->Flags |= what;
    SendMessage(owner, Registered(FINDMSGSTRING), 0, reinterpret_cast<LPARAM>(fr_));
  }

  // The owner hears FR_DIALOGTERM while the window still exists; then it goes.
  void Close() {
    Collect();
    fr_->Flags |= FR_DIALOGTERM;
    // The owner may destroy the dialog while handling the message, which can delete this object.
    // The handle is therefore copied first, and only the copy is used after SendMessage.
    HWND self = hwnd;
    SendMessage(owner, Registered(FINDMSGSTRING), 0, reinterpret_cast<LPARAM>(fr_));
    if (IsWindow(self)) DestroyWindow(self);
  }

  // Borrowed from the caller, not copied: the record and its text buffers must stay valid for as
  // long as the dialog exists.
  LPFINDREPLACEA fr_;
  bool replace_;
};

const DLGTEMPLATE* FindTemplate() {
  // Built on the first call and kept for the life of the program, so the pointer returned by Get
  // does not refer to a dead local.
  static TemplateBuilder t = [] {
    TemplateBuilder b(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK | WS_VISIBLE, "Find", 236, 62);
    b.Add(kStatic, "Fi&nd what:", -1, 4, 8, 42, 8, WS_VISIBLE | SS_LEFT);
    b.Add(kEdit, "", edt1, 47, 7, 128, 12, WS_VISIBLE | WS_BORDER | WS_GROUP | WS_TABSTOP | ES_AUTOHSCROLL);
    b.Add(kButton, "Match &whole word only", chx1, 4, 26, 100, 12,
          WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTOCHECKBOX);
    b.Add(kButton, "Match &case", chx2, 4, 42, 64, 12, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX);
    b.Add(kButton, "Direction", grp1, 107, 26, 68, 28, WS_VISIBLE | WS_GROUP | BS_GROUPBOX);
    b.Add(kButton, "&Up", rad1, 111, 38, 25, 12, WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON);
    b.Add(kButton, "&Down", rad2, 138, 38, 35, 12, WS_VISIBLE | BS_AUTORADIOBUTTON);
    b.Add(kButton, "&Find Next", IDOK, 182, 5, 50, 14, WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON);
    b.Add(kButton, "Cancel", IDCANCEL, 182, 23, 50, 14, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON);
    b.Add(kButton, "&Help", pshHelp, 182, 45, 50, 14, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON);
    return b;
  }();
  return t.Get();
}

// Uses the same control ids as the find form for the shared controls, which lets OnInitDialog and
// Collect treat both alike.
const DLGTEMPLATE* ReplaceTemplate() {
  static TemplateBuilder t = [] {
    TemplateBuilder b(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK | WS_VISIBLE, "Replace", 230,
                      94);
    b.Add(kStatic, "Fi&nd what:", -1, 4, 9, 48, 8, WS_VISIBLE | SS_LEFT);
    b.Add(kEdit, "", edt1, 54, 7, 114, 12, WS_VISIBLE | WS_BORDER | WS_GROUP | WS_TABSTOP | ES_AUTOHSCROLL);
    b.Add(kStatic, "Re&place with:", -1, 4, 26, 48, 8, WS_VISIBLE | SS_LEFT);
    b.Add(kEdit, "", edt2, 54, 24, 114, 12, WS_VISIBLE | WS_BORDER | WS_GROUP | WS_TABSTOP | ES_AUTOHSCROLL);
    b.Add(kButton, "Match &whole word only", chx1, 5, 46, 104, 12,
          WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTOCHECKBOX);
    b.Add(kButton, "Match &case", chx2, 5, 62, 59, 12, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX);
    b.Add(kButton, "&Find Next", IDOK, 174, 4, 50, 14, WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON);
    b.Add(kButton, "&Replace", psh1, 174, 21, 50, 14, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON);
    b.Add(kButton, "Replace &All", psh2, 174, 38, 50, 14, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON);
    b.Add(kButton, "Cancel", IDCANCEL, 174, 55, 50, 14, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON);
    b.Add(kButton, "&Help", pshHelp, 174, 75, 50, 14, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON);
    return b;
  }();
  return t.Get();
}

HWND Start(LPFINDREPLACEA fr, bool replace) {
  SetError(0);
  if (!fr) {
    SetError(CDERR_INITIALIZATION);
    return nullptr;
  }
  if (fr->lStructSize != sizeof(FINDREPLACEA)) {
    SetError(CDERR_STRUCTSIZE);
    return nullptr;
  }
  if (!fr->hwndOwner || !IsWindow(fr->hwndOwner)) {
    SetError(CDERR_DIALOGFAILURE);
    return nullptr;
  }
  // A length of 0 must be refused here because OnInitDialog subtracts 1 as unsigned, which would
  // turn it into a huge text limit. The replacement buffer is checked only for ReplaceText, so
  // FindText callers may leave it null.
  if (!fr->lpstrFindWhat || fr->wFindWhatLen < 1 ||
      (replace && (!fr->lpstrReplaceWith || fr->wReplaceWithLen < 1))) {
    SetError(FRERR_BUFFERLENGTHZERO);
    return nullptr;
  }
  if ((fr->Flags & FR_ENABLEHOOK) && !fr->lpfnHook) {
    SetError(CDERR_NOHOOK);
    return nullptr;
  }
  // hInstance is passed twice because it holds either a module or, with FR_ENABLETEMPLATEHANDLE, a
  // memory handle to the template itself.
  const DLGTEMPLATE* t = ChooseTemplate(fr->Flags, FR_ENABLETEMPLATE, FR_ENABLETEMPLATEHANDLE, fr->hInstance,
                                        fr->lpTemplateName, reinterpret_cast<HGLOBAL>(fr->hInstance),
                                        replace ? ReplaceTemplate() : FindTemplate());
  if (!t) return nullptr;
  auto* d = new FindDialog(fr, replace);
  d->owner = fr->hwndOwner;
  // The hook is set before the window is created so that it is already in place during
  // initialisation.
  if (fr->Flags & FR_ENABLEHOOK) {
    d->hook = fr->lpfnHook;
    d->hookParam = reinterpret_cast<LPARAM>(fr);
  }
  // A dialog that failed after WM_INITDIALOG deleted its state on the way out.
  bool gone = false;
  d->goneFlag = &gone;
  HWND h = d->CreateModeless(t, fr->hInstance);
  // If gone is set, d is already freed and must not be touched. Otherwise the flag pointer is
  // cleared, since it points at a local of this call, and a dialog that never got a window is
  // deleted here because OnGone did not do it.
  if (!gone) {
    d->goneFlag = nullptr;
    if (!h) delete d;
  }
  return h;
}

}  // namespace
}  // namespace platform::ctl::cdlg

HWND WINAPI FindText(LPFINDREPLACEA fr) { return platform::ctl::cdlg::Start(fr, false); }
HWND WINAPI ReplaceText(LPFINDREPLACEA fr) { return platform::ctl::cdlg::Start(fr, true); }
