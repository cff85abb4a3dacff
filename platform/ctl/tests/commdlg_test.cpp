// The common dialogs driven as a user drives them: clicks and keys through the test
// injector, scripted from the owner's idle message (WM_ENTERIDLE comes when the modal
// loop has nothing left to do) or from the dialog's hook, with message boxes answered
// by a creation hook.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/commctrl.h"
#include "platform/commdlg.h"
#include "platform/detail/text.h"
#include "platform/shlobj.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "platform/winfile.h"
#include "platform/wingdi.h"
#include "platform/winglobal.h"
#include "platform/winkernel.h"
#include "platform/winres.h"

namespace {

using platform::test::Button;
namespace fs = std::filesystem;

// ---- Scripts ------------------------------------------------------------------------------

using Step = std::function<void(HWND dialog)>;

// Drives the common dialogs with injected input and checks the records, files and errors they give
// back. A modal call blocks the test, so its steps are stored here first; when the dialog is idle,
// OwnerProc gets WM_ENTERIDLE and calls RunStep, which runs one step. Meanwhile CbtProc answers
// message boxes and notes their text. This state is global because window procedures and hooks get
// no test object; CommDlgTest resets it before each test. The find dialogs are modeless and need
// no script: their tests pump messages directly.
struct ScriptState {
  std::vector<Step> steps;
  size_t next = 0;
  // Filled in by OwnerProc at the first idle message. Script puts it back to null, so that the
  // next modal call can claim the script for its own dialog.
  HWND dialog = nullptr;
};
ScriptState g_script;

// Runs the next step; each step ends with a posted WM_NULL so that the loop wakes and
// comes back idle once the step's input has been handled.
void RunStep() {
  // Does nothing once the steps are used up or the dialog is gone. The last step therefore has to
  // close the dialog, or the modal call would wait without end.
  if (g_script.next >= g_script.steps.size() || !g_script.dialog || !IsWindow(g_script.dialog)) return;
  // The step is copied and the index moved on before the call. If the step itself lets the dialog
  // go idle, that idle message finds the following step and doesn't repeat this one, and the copy
  // stays valid even if g_script is replaced.
  Step s = g_script.steps[g_script.next++];
  HWND d = g_script.dialog;
  s(d);
  if (IsWindow(d)) PostMessage(d, WM_NULL, 0, 0);
}

// Message boxes the dialogs showed, answered with the next of g_boxAnswers (IDOK when
// none is left).
std::vector<std::string> g_boxes;
// Set by a test after SetUp, which clears the list, and used up from the front.
std::vector<int> g_boxAnswers;
HHOOK g_cbt = nullptr;

// Joins the texts of a box's children with "|", leaving out its buttons by their class and
// children without text. A box with one message gives just that message, so tests can compare the
// whole string. Returning TRUE keeps the enumeration going.
BOOL CALLBACK CollectText(HWND h, LPARAM l) {
  auto* out = reinterpret_cast<std::string*>(l);
  char buf[512] = {};
  GetWindowText(h, buf, sizeof buf);
  char cls[64] = {};
  GetClassName(h, cls, sizeof cls);
  if (std::strcmp(cls, PLATFORM_MSGBOX_BUTTON_CLASS) != 0 && buf[0]) {
    if (!out->empty()) *out += "|";
    *out += buf;
  }
  return TRUE;
}

// Sees windows on this thread as they are about to become active and picks out the message boxes.
// The answer is posted, not sent, so the box first finishes its activation and handles the command
// in its own message loop.
LRESULT CALLBACK CbtProc(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    HWND h = reinterpret_cast<HWND>(wParam);
    // A Yes or No button marks a likely box. So does an OK without a Cancel, unless the window
    // carries the common dialogs' own property.
    if (GetDlgItem(h, IDYES) || GetDlgItem(h, IDNO) ||
        (GetDlgItem(h, IDOK) && !GetDlgItem(h, IDCANCEL) && GetProp(h, "PlatformCommonDialog") == nullptr)) {
      char cls[64] = {};
      GetClassName(GetDlgItem(h, GetDlgItem(h, IDYES) ? IDYES : IDOK), cls, sizeof cls);
      // The ids alone could belong to other windows; the button's class settles that this is a
      // message box.
      if (std::strcmp(cls, PLATFORM_MSGBOX_BUTTON_CLASS) == 0) {
        std::string text;
        EnumChildWindows(h, &CollectText, reinterpret_cast<LPARAM>(&text));
        g_boxes.push_back(text);
        int answer = IDOK;
        // With g_boxAnswers = {IDNO} the first box gets No and a second one OK.
        if (!g_boxAnswers.empty()) {
          answer = g_boxAnswers.front();
          g_boxAnswers.erase(g_boxAnswers.begin());
        }
        PostMessage(h, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
      }
    }
  }
  return CallNextHookEx(g_cbt, code, wParam, lParam);
}

// ---- The owner --------------------------------------------------------------------------

struct FindEvent {
  DWORD flags;
  // Copies, because the dialog writes its next request into the same buffers of the caller.
  std::string what, with;
  bool dialogAlive;
  // The raw lParam, kept so that a test can compare it with the address of its own record.
  LPARAM record;
};
std::vector<FindEvent> g_finds;
// Set by FindTest::Open. OwnerProc uses it to note whether the dialog still exists when a request
// arrives, and TearDown uses it to close a dialog that a test left open.
HWND g_findDialog = nullptr;
std::vector<std::string> g_log;

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Registered messages get their numbers at run time, so they can't be case labels and are
  // compared one by one.
  static UINT findMsg = RegisterWindowMessage(FINDMSGSTRING);
  static UINT helpMsg = RegisterWindowMessage(HELPMSGSTRING);
  if (msg == findMsg) {
    auto* fr = reinterpret_cast<FINDREPLACE*>(lParam);
    // The replace text may be null in a record, and a std::string can't be built from a null
    // pointer, hence the empty string instead.
    g_finds.push_back({fr->Flags, fr->lpstrFindWhat, fr->lpstrReplaceWith ? fr->lpstrReplaceWith : "",
                       g_findDialog && IsWindow(g_findDialog) != FALSE, lParam});
    return 0;
  }
  if (msg == helpMsg) {
    g_log.push_back("help");
    return 0;
  }
  if (msg == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX) {
    // The first dialog to go idle owns the script. A message box above it sends idle messages too,
    // but with another handle, so no step runs until the box has closed.
    if (!g_script.dialog) g_script.dialog = reinterpret_cast<HWND>(lParam);
    if (reinterpret_cast<HWND>(lParam) == g_script.dialog) RunStep();
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// The static initialiser registers the class once for the whole run; a second RegisterClass with
// the same name would fail.
const char* OwnerClass() {
  static bool done = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = &OwnerProc;
    wc.lpszClassName = "CommDlgTestOwner";
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    return RegisterClass(&wc) != 0;
  }();
  (void)done;
  return "CommDlgTestOwner";
}

// ---- Input --------------------------------------------------------------------------------

POINT Center(HWND h) {
  RECT r;
  GetWindowRect(h, &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Injects the click and returns without pumping. The dialog's own loop or PumpDialog handles it
// later, so a step that needs the click's effect has to be a separate step.
void Click(HWND h) {
  POINT p = Center(h);
  platform::test::InjectClick(Button::Left, p.x, p.y);
}
void ClickItem(HWND dialog, int id) { Click(GetDlgItem(dialog, id)); }
// A click by message, for buttons inside group boxes (the window manager's hit test does
// not yet pass a group box's HTTRANSPARENT on to the siblings beneath it).
void Press(HWND dialog, int id) { SendMessage(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }
void Key(UINT vk) { platform::test::InjectKeyPress(vk); }
void Type(const char* utf8) { platform::test::InjectText(utf8); }

// Text beyond 1023 bytes is cut off. The zeroed buffer gives an empty string when nothing is
// copied.
std::string Text(HWND h) {
  char buf[1024] = {};
  GetWindowText(h, buf, sizeof buf);
  return buf;
}
std::string ItemText(HWND dialog, int id) { return Text(GetDlgItem(dialog, id)); }
// A control that doesn't exist counts as not visible, so false alone doesn't prove that it was
// hidden. IsWindowVisible also looks at the parents, so the answer means something only once the
// dialog itself is shown.
bool Visible(HWND dialog, int id) {
  HWND h = GetDlgItem(dialog, id);
  return h && IsWindowVisible(h);
}
// As with Visible, a missing control gives false.
bool Enabled(HWND dialog, int id) {
  HWND h = GetDlgItem(dialog, id);
  return h && IsWindowEnabled(h);
}

// Pumps a modeless dialog's messages through the dialog manager until nothing waits.
void PumpDialog(HWND dialog) {
  // Several rounds, since PumpMessages can leave new messages for the dialog, and these should
  // again go through IsDialogMessage.
  for (int round = 0; round < 5; ++round) {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      // The window is checked for each message, because the one before may have destroyed it. A
      // message that IsDialogMessage took, such as Enter or Tab, is already handled and must not
      // be dispatched a second time.
      if (dialog && IsWindow(dialog) && IsDialogMessage(dialog, &m)) continue;
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
    platform::test::PumpMessages();
  }
}

// The path is relative to the current directory. The picture test's file dialogs pass
// OFN_NOCHANGEDIR, so the pictures keep landing in the same folder.
std::string Shots() {
  fs::create_directories("screenshots/controls");
  return "screenshots/controls/";
}

// Gives each test an owner window, empty logs and the hook that answers message boxes. Derived
// fixtures call this SetUp first, because their records need owner_.
class CommDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::test::ConfigureDisplay(platform::test::DisplayLayout{});
    owner_ = CreateWindowEx(0, OwnerClass(), "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80, 800, 600, nullptr,
                            nullptr, nullptr, nullptr);
    ASSERT_NE(owner_, nullptr);
    SetActiveWindow(owner_);
    platform::test::PumpMessages();
    // The logs are cleared after the pump, so that nothing caused by creating and activating the
    // owner is counted in the test.
    g_script = ScriptState{};
    g_finds.clear();
    g_boxes.clear();
    g_boxAnswers.clear();
    g_log.clear();
    g_findDialog = nullptr;
    // The hook covers this thread alone and goes in last, after the owner has been activated.
    g_cbt = SetWindowsHookEx(WH_CBT, &CbtProc, nullptr, GetCurrentThreadId());
  }
  void TearDown() override {
    // The hook is removed before windows are destroyed, so that activations caused by closing them
    // don't reach CbtProc.
    if (g_cbt) UnhookWindowsHookEx(g_cbt);
    g_cbt = nullptr;
    // A failed ASSERT leaves a test at once, with its find dialog still open; this closes it while
    // the record it points to still exists.
    if (g_findDialog && IsWindow(g_findDialog)) DestroyWindow(g_findDialog);
    if (IsWindow(owner_)) DestroyWindow(owner_);
    ReleaseCapture();
    platform::test::PumpMessages();
    g_script = ScriptState{};
  }
  // Replaces the whole state, so the count starts at 0 and the earlier dialog is forgotten. Call
  // it before each modal call; a second dialog would otherwise find the steps used up.
  void Script(std::vector<Step> steps) {
    g_script = ScriptState{};
    g_script.steps = std::move(steps);
  }
  HWND owner_ = nullptr;
};

// ---- Find and replace -------------------------------------------------------------------

class FindTest : public CommDlgTest {
 protected:
  void SetUp() override {
    CommDlgTest::SetUp();
    std::memset(&fr_, 0, sizeof fr_);
    std::memset(what_, 0, sizeof what_);
    std::memset(with_, 0, sizeof with_);
    fr_.lStructSize = sizeof fr_;
    fr_.hwndOwner = owner_;
    fr_.lpstrFindWhat = what_;
    // Both lengths are in bytes and include the terminating NUL: 32 leaves room for 31 bytes of
    // text.
    fr_.wFindWhatLen = sizeof what_;
    fr_.lpstrReplaceWith = with_;
    fr_.wReplaceWithLen = sizeof with_;
  }
  HWND Open(bool replace) {
    HWND d = replace ? ReplaceText(&fr_) : FindText(&fr_);
    // Stored before pumping, so that a request handled by the pump already finds a live dialog in
    // OwnerProc.
    g_findDialog = d;
    PumpDialog(d);
    return d;
  }
  // A modeless dialog goes on using the record and its buffers after FindText has returned. They
  // are members for that reason: locals of Open would be gone when the first request is sent.
  FINDREPLACE fr_;
  char what_[32];
  char with_[32];
};

// One dialog makes three requests, and each carries the state of the controls at that moment:
// FR_DOWN while rad2 is chosen, FR_MATCHCASE without FR_DOWN after rad1 and chx2, and
// FR_DIALOGTERM at the end.
TEST_F(FindTest, RequestsReachTheOwnerWithTheRecordAndTheControlsState) {
  std::strcpy(what_, "rb");
  fr_.Flags = FR_DOWN;
  HWND d = Open(false);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(IsWindowVisible(d));
  EXPECT_EQ(ItemText(d, edt1), "rb");
  EXPECT_EQ(IsDlgButtonChecked(d, rad2), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(GetFocus(), GetDlgItem(d, edt1));

  // Typing replaces the selected text; Find Next sends FR_FINDNEXT with the direction.
  Type("ag2706");
  PumpDialog(d);
  ClickItem(d, IDOK);
  PumpDialog(d);
  ASSERT_EQ(g_finds.size(), 1u);
  EXPECT_EQ(g_finds[0].flags, static_cast<DWORD>(FR_FINDNEXT | FR_DOWN));
  EXPECT_EQ(g_finds[0].what, "ag2706");
  EXPECT_EQ(g_finds[0].record, reinterpret_cast<LPARAM>(&fr_));
  EXPECT_TRUE(g_finds[0].dialogAlive);

  // Match case and Up, then Enter presses the default button through the dialog manager.
  ClickItem(d, chx2);
  Press(d, rad1);
  PumpDialog(d);
  EXPECT_EQ(IsDlgButtonChecked(d, rad1), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(IsDlgButtonChecked(d, rad2), static_cast<UINT>(BST_UNCHECKED));
  EXPECT_EQ(IsDlgButtonChecked(d, chx2), static_cast<UINT>(BST_CHECKED));
  // The clicks moved the focus to other controls. It goes back to the edit, so that Enter is
  // pressed where a user would press it and has to find the default button from there.
  SetFocus(GetDlgItem(d, edt1));
  PumpDialog(d);
  Key(VK_RETURN);
  PumpDialog(d);
  ASSERT_EQ(g_finds.size(), 2u);
  EXPECT_EQ(g_finds[1].flags, static_cast<DWORD>(FR_FINDNEXT | FR_MATCHCASE));

  // Cancel: FR_DIALOGTERM while the window still exists, then it is gone.
  ClickItem(d, IDCANCEL);
  PumpDialog(d);
  ASSERT_EQ(g_finds.size(), 3u);
  EXPECT_TRUE(g_finds[2].flags & FR_DIALOGTERM);
  EXPECT_FALSE(g_finds[2].flags & FR_FINDNEXT);
  EXPECT_TRUE(g_finds[2].dialogAlive);
  EXPECT_FALSE(IsWindow(d));
}

TEST_F(FindTest, ReplaceSendsEachKindAndNeverOverrunsTheCallersBuffers) {
  fr_.wFindWhatLen = 5;  // four bytes and the NUL
  HWND d = Open(true);
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(Enabled(d, IDOK));  // nothing to find yet
  EXPECT_FALSE(Enabled(d, psh1));
  // Text put in by a program is not limited by the edit; the record takes whole characters.
  SetDlgItemText(d, edt1, "中文字");
  SetDlgItemText(d, edt2, "上海");
  PumpDialog(d);
  // Setting the text by program is enough to enable the buttons that were grey while the edit was
  // empty.
  EXPECT_TRUE(Enabled(d, psh2));
  ClickItem(d, psh1);
  PumpDialog(d);
  ClickItem(d, psh2);
  PumpDialog(d);
  ClickItem(d, IDOK);
  PumpDialog(d);
  ASSERT_EQ(g_finds.size(), 3u);
  // The record began with Flags 0, yet all three requests carry FR_DOWN: the replace dialog
  // searches downwards without being told.
  EXPECT_EQ(g_finds[0].flags, static_cast<DWORD>(FR_REPLACE | FR_DOWN));
  EXPECT_EQ(g_finds[1].flags, static_cast<DWORD>(FR_REPLACEALL | FR_DOWN));
  EXPECT_EQ(g_finds[2].flags, static_cast<DWORD>(FR_FINDNEXT | FR_DOWN));
  // At two bytes a character the text needs six bytes, and a limit of 5 leaves four before the
  // NUL. The first two characters fit whole and the third is dropped.
  EXPECT_EQ(g_finds[0].what, "中文");
  EXPECT_EQ(g_finds[0].with, "上海");
  // Index 4 is the last byte the dialog may use under the limit of 5, though the array itself has
  // 32.
  EXPECT_EQ(what_[4], '\0');
  DestroyWindow(d);
}

// Visibility and enabling are checked apart: a hide flag leaves the control enabled, and a "no"
// flag leaves it visible but grey. The cases with flag 0 give the starting point: the whole-word
// box is shown, while Help stays hidden until FR_SHOWHELP.
TEST_F(FindTest, FlagsHideOrDisableTheOptions) {
  struct {
    DWORD flags;
    int id;
    bool visible, enabled;
  } const cases[] = {
      {0, chx1, true, true},
      {FR_HIDEWHOLEWORD, chx1, false, true},
      {FR_NOWHOLEWORD, chx1, true, false},
      {FR_HIDEMATCHCASE, chx2, false, true},
      {FR_NOMATCHCASE, chx2, true, false},
      {FR_HIDEUPDOWN, rad1, false, true},
      {FR_HIDEUPDOWN, grp1, false, true},
      {FR_NOUPDOWN, rad2, true, false},
      {0, pshHelp, false, true},
      {FR_SHOWHELP, pshHelp, true, true},
  };
  for (const auto& c : cases) {
    fr_.Flags = c.flags;
    HWND d = Open(false);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Visible(d, c.id), c.visible) << std::hex << c.flags << " " << c.id;
    EXPECT_EQ(Enabled(d, c.id), c.enabled) << std::hex << c.flags << " " << c.id;
    DestroyWindow(d);
  }
}

// Stores the first child whose title holds the text, mnemonic sign included, and stops the
// enumeration by returning FALSE. The comparison minds upper and lower case. Without a match the
// caller's handle stays as it was set.
BOOL CALLBACK FindWholeWord(HWND h, LPARAM l) {
  if (Text(h).find("&whole word") != std::string::npos) {
    *reinterpret_cast<HWND*>(l) = h;
    return FALSE;
  }
  return TRUE;
}

TEST_F(FindTest, WholeWordBoxIsFoundByItsTitleAndTheHookSeesTheRecord) {
  // A program relabels the whole-word box by its title, as grids do for "entire cell".
  static LPARAM seen = 0;
  // The hook becomes a plain function pointer, so its lambda can't capture and writes to a static
  // instead. The static outlives the test and is reset for a repeated run.
  seen = 0;
  fr_.Flags = FR_ENABLEHOOK;
  fr_.lpfnHook = [](HWND, UINT msg, WPARAM, LPARAM l) -> UINT_PTR {
    if (msg == WM_INITDIALOG) seen = l;
    return 0;
  };
  HWND d = Open(false);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(seen, reinterpret_cast<LPARAM>(&fr_));
  HWND box = nullptr;
  EnumChildWindows(d, &FindWholeWord, reinterpret_cast<LPARAM>(&box));
  ASSERT_EQ(box, GetDlgItem(d, chx1));
  SetWindowText(box, "Match &entire cell text");
  SetDlgItemText(d, edt1, "x");
  ClickItem(d, chx1);
  ClickItem(d, IDOK);
  PumpDialog(d);
  ASSERT_EQ(g_finds.size(), 1u);
  // The flag belongs to the control, not to its title: the relabelled box still reports
  // FR_WHOLEWORD.
  EXPECT_TRUE(g_finds[0].flags & FR_WHOLEWORD);
  DestroyWindow(d);
}

TEST_F(FindTest, BadRecordsAreRefusedWithTheirError) {
  struct {
    const char* what;
    std::function<void(FINDREPLACE&)> spoil;
    DWORD error;
  } const cases[] = {
      {"size", [](FINDREPLACE& f) { f.lStructSize = 8; }, CDERR_STRUCTSIZE},
      {"owner", [](FINDREPLACE& f) { f.hwndOwner = nullptr; }, CDERR_DIALOGFAILURE},
      {"buffer", [](FINDREPLACE& f) { f.wFindWhatLen = 0; }, FRERR_BUFFERLENGTHZERO},
      {"hook", [](FINDREPLACE& f) { f.Flags = FR_ENABLEHOOK; }, CDERR_NOHOOK},
      {"template", [](FINDREPLACE& f) { f.Flags = FR_ENABLETEMPLATE; f.lpTemplateName = "nothing"; },
       CDERR_FINDRESFAILURE},
  };
  for (const auto& c : cases) {
    // Each case starts from a valid copy and spoils it in one way, so the error can be put down to
    // that change. The error is read right after the call, because it describes the latest dialog
    // function.
    FINDREPLACE f = fr_;
    c.spoil(f);
    EXPECT_EQ(FindText(&f), nullptr) << c.what;
    EXPECT_EQ(CommDlgExtendedError(), c.error) << c.what;
  }
  EXPECT_EQ(FindText(nullptr), nullptr);
}

// A program's own template in memory: only the edit and two buttons.
std::vector<WORD> SmallTemplate() {
  // A dialog template is a run of WORDs in fixed order: styles, item count, position and size,
  // menu, class, title, font, then the items. Nothing names the fields, so a word left out would
  // shift the meaning of all that follow.
  std::vector<WORD> t;
  auto dword = [&](DWORD d) {
    t.push_back(LOWORD(d));
    t.push_back(HIWORD(d));
  };
  auto text = [&](const char16_t* s) {
    for (; *s; ++s) t.push_back(*s);
    t.push_back(0);
  };
  dword(WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_SETFONT);
  dword(0);
  // Must equal the number of entries in items below, because the dialog manager reads just that
  // many.
  t.push_back(3);  // items
  for (int v : {0, 0, 160, 40}) t.push_back(static_cast<WORD>(v));
  t.push_back(0);
  t.push_back(0);
  text(u"Quick find");
  // Font size and face follow the title because the style has DS_SETFONT. The two belong together:
  // without the flag these words would be read as the first item.
  t.push_back(9);
  text(u"Tahoma");
  struct Item {
    DWORD style;
    short x, y, cx, cy;
    WORD id, atom;
  } const items[] = {
      {WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 4, 4, 100, 12, edt1, 0x81},
      {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 108, 4, 48, 14, IDOK, 0x80},
      {WS_CHILD | WS_VISIBLE | WS_TABSTOP, 108, 20, 48, 14, IDCANCEL, 0x80},
  };
  for (const Item& it : items) {
    // Items start on a DWORD boundary. An odd count of words gets one filler: 31 words become 32.
    if (t.size() % 2) t.push_back(0);
    dword(it.style);
    dword(0);
    for (short v : {it.x, it.y, it.cx, it.cy}) t.push_back(static_cast<WORD>(v));
    t.push_back(it.id);
    // 0xFFFF says that a predefined class number follows in place of a class name.
    t.push_back(0xFFFF);
    t.push_back(it.atom);
    text(it.id == IDOK ? u"Go" : it.id == IDCANCEL ? u"Close" : u"");
    t.push_back(0);
  }
  return t;
}

TEST_F(FindTest, AProgramsOwnTemplateWorksWithoutTheMissingControls) {
  std::vector<WORD> tmpl = SmallTemplate();
  fr_.Flags = FR_ENABLETEMPLATEHANDLE | FR_DOWN | FR_MATCHCASE;
  // With FR_ENABLETEMPLATEHANDLE this field holds the template's memory, not a module. The vector
  // must stay alive and unchanged while the dialog is created from it.
  fr_.hInstance = reinterpret_cast<HINSTANCE>(tmpl.data());
  std::strcpy(what_, "cu");
  HWND d = Open(false);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(Text(d), "Quick find");
  EXPECT_EQ(ItemText(d, edt1), "cu");
  ClickItem(d, IDOK);
  PumpDialog(d);
  ASSERT_EQ(g_finds.size(), 1u);
  // Without the boxes the choices are none: the direction is up, nothing matched by case.
  EXPECT_EQ(g_finds[0].flags, static_cast<DWORD>(FR_FINDNEXT | FR_ENABLETEMPLATEHANDLE));
  ClickItem(d, IDCANCEL);
  PumpDialog(d);
  EXPECT_FALSE(IsWindow(d));
}

// ---- Colour -------------------------------------------------------------------------------

constexpr int kColorBox = 720, kColorCustom = 721, kColorMix = 719, kColorAdd = 712, kColorRainbow = 710;
constexpr int kColorHue = 703, kColorSat = 704, kColorLum = 705, kColorRed = 706, kColorGreen = 707,
              kColorBlue = 708;

// The screen point of cell i of a colour grid of the given columns and rows.
POINT CellPoint(HWND dialog, int id, int i, int cols, int rows) {
  // Cells are counted row by row from 0. Cell 28 of 8 columns is in column 28 % 8 = 4 and row 28 /
  // 8 = 3; with cells 20 wide its middle is at x = 4 * 20 + 10 = 90. The result is in screen
  // coordinates, which the injector takes.
  HWND g = GetDlgItem(dialog, id);
  RECT r;
  GetClientRect(g, &r);
  int cw = r.right / cols, ch = r.bottom / rows;
  POINT p{(i % cols) * cw + cw / 2, (i / cols) * ch + ch / 2};
  ClientToScreen(g, &p);
  return p;
}

// A field that holds no number reads as 0, since the success flag isn't asked for.
int Number(HWND dialog, int id) { return static_cast<int>(GetDlgItemInt(dialog, id, nullptr, FALSE)); }

class ColorTest : public CommDlgTest {
 protected:
  void SetUp() override {
    CommDlgTest::SetUp();
    std::memset(&cc_, 0, sizeof cc_);
    // All white, so that a test can tell which entry the dialog has filled in.
    for (COLORREF& c : custom_) c = RGB(255, 255, 255);
    cc_.lStructSize = sizeof cc_;
    cc_.hwndOwner = owner_;
    cc_.lpCustColors = custom_;
  }
  CHOOSECOLOR cc_;
  COLORREF custom_[16];
};

TEST_F(ColorTest, ClickingABasicColourAndOkReturnsIt) {
  cc_.Flags = CC_RGBINIT;
  cc_.rgbResult = RGB(255, 0, 0);
  // Starts with the value the test doesn't expect, so that a script step that never ran would show
  // up as a failure.
  bool wasOpen = true;
  Script({
      [&](HWND d) {
        wasOpen = IsWindowVisible(GetDlgItem(d, kColorRainbow)) != FALSE;
        POINT p = CellPoint(d, kColorBox, 28, 8, 6);  // blue
        platform::test::InjectClick(Button::Left, p.x, p.y);
      },
      [](HWND d) { ClickItem(d, IDOK); },
  });
  EXPECT_TRUE(ChooseColor(&cc_));
  EXPECT_EQ(cc_.rgbResult, RGB(0, 0, 255));
  EXPECT_FALSE(wasOpen);  // not opened fully without CC_FULLOPEN
}

TEST_F(ColorTest, FieldsDefineACustomColourThatStaysAfterCancel) {
  cc_.rgbResult = RGB(1, 2, 3);
  int narrow = 0, wide = 0;
  std::vector<int> hls;
  Script({
      [&](HWND d) {
        RECT r;
        GetWindowRect(d, &r);
        narrow = r.right - r.left;
        // The click is handled after this step has returned, so the wider dialog is measured in
        // the next one.
        ClickItem(d, kColorMix);
      },
      [&](HWND d) {
        RECT r;
        GetWindowRect(d, &r);
        wide = r.right - r.left;
        SetDlgItemText(d, kColorRed, "10");
        SetDlgItemText(d, kColorGreen, "200");
        SetDlgItemText(d, kColorBlue, "30");
        // The text changes act at once, so the other three fields can be read in the same step.
        // They are kept for later, because the controls are gone when ChooseColor returns.
        hls = {Number(d, kColorHue), Number(d, kColorSat), Number(d, kColorLum)};
        ClickItem(d, kColorAdd);
      },
      [](HWND d) { ClickItem(d, IDCANCEL); },
  });
  EXPECT_FALSE(ChooseColor(&cc_));
  // Cancel and a refused record both return FALSE; error 0 is what tells Cancel apart.
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_GT(wide, narrow);
  // The added colour is in the caller's array although the dialog was cancelled, while rgbResult
  // keeps its old value.
  EXPECT_EQ(custom_[0], RGB(10, 200, 30));
  EXPECT_EQ(custom_[1], RGB(255, 255, 255));
  EXPECT_EQ(cc_.rgbResult, RGB(1, 2, 3));
  ASSERT_EQ(hls.size(), 3u);
  // On the scale of 0 to 240 the luminosity is (200 + 10) * 240 / 510 = 98.8, so 99, and the
  // saturation (200 - 10) * 240 / 210 = 217.
  EXPECT_EQ(hls, (std::vector<int>{84, 217, 99}));
}

TEST_F(ColorTest, HueSaturationAndLuminosityFollowTheColour) {
  struct {
    COLORREF c;
    // All three run to 240, with red, green and blue 80 apart in hue. Greys have no hue of their
    // own and show 160 with saturation 0. RGB(255, 128, 128) has luminosity (255 + 128) * 240 /
    // 510 = 180.
    int h, s, l;
  } const cases[] = {
      {RGB(255, 0, 0), 0, 240, 120},   {RGB(0, 255, 0), 80, 240, 120},  {RGB(0, 0, 255), 160, 240, 120},
      {RGB(255, 255, 255), 160, 0, 240}, {RGB(0, 0, 0), 160, 0, 0},     {RGB(128, 128, 128), 160, 0, 120},
      {RGB(255, 128, 128), 0, 240, 180},
  };
  static UINT setRgb = RegisterWindowMessage(SETRGBSTRING);
  std::vector<std::vector<int>> got;
  cc_.Flags = CC_FULLOPEN;
  Script({[&](HWND d) {
            for (const auto& c : cases) {
              // Sent, not posted: the fields are up to date when the call returns, so all the
              // colours fit into one step. The click on the spectrum is injected input and needs
              // the next step to be read.
              SendMessage(d, setRgb, 0, static_cast<LPARAM>(c.c));
              got.push_back({Number(d, kColorHue), Number(d, kColorSat), Number(d, kColorLum), Number(d, kColorRed),
                             Number(d, kColorGreen), Number(d, kColorBlue)});
            }
            // The spectrum's middle is about half hue, half saturation.
            Click(GetDlgItem(d, kColorRainbow));
          },
          [&](HWND d) {
            got.push_back({Number(d, kColorHue), Number(d, kColorSat), Number(d, kColorLum)});
            ClickItem(d, IDOK);
          }});
  ASSERT_TRUE(ChooseColor(&cc_));
  // One entry for each colour of the table and one for the click on the spectrum.
  ASSERT_EQ(got.size(), std::size(cases) + 1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    EXPECT_EQ(got[i], (std::vector<int>{c.h, c.s, c.l, GetRValue(c.c), GetGValue(c.c), GetBValue(c.c)})) << i;
  }
  // The clicked pixel needn't fall on exactly half of 240, hence the tolerance.
  EXPECT_NEAR(got.back()[0], 120, 4);
  EXPECT_NEAR(got.back()[1], 120, 6);
  // 180 comes from the last colour of the table: a click on the spectrum changes hue and
  // saturation alone.
  EXPECT_EQ(got.back()[2], 180);  // the luminosity stays
}

TEST_F(ColorTest, HookCanRefuseTheColourOnce) {
  static int refusals = 0;
  refusals = 1;
  static LPARAM initRecord = 0;
  cc_.Flags = CC_ENABLEHOOK | CC_RGBINIT;
  cc_.rgbResult = RGB(0, 128, 0);
  cc_.lpfnHook = [](HWND, UINT msg, WPARAM, LPARAM l) -> UINT_PTR {
    static UINT colorOk = RegisterWindowMessage(COLOROKSTRING);
    if (msg == WM_INITDIALOG) initRecord = l;
    // A nonzero answer to this message keeps the dialog open. The counter makes the hook refuse
    // once and then agree; refusing each time would leave the modal call without an end.
    if (msg == colorOk && refusals > 0) {
      --refusals;
      return 1;
    }
    return 0;
  };
  bool stillOpen = false;
  Script({[](HWND d) { ClickItem(d, IDOK); },
          [&](HWND d) {
            stillOpen = IsWindowVisible(d) != FALSE;
            ClickItem(d, IDOK);
          }});
  EXPECT_TRUE(ChooseColor(&cc_));
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(initRecord, reinterpret_cast<LPARAM>(&cc_));
  EXPECT_EQ(cc_.rgbResult, RGB(0, 128, 0));
}

TEST_F(ColorTest, BadRecordsAreRefused) {
  CHOOSECOLOR c = cc_;
  c.lStructSize = 4;
  EXPECT_FALSE(ChooseColor(&c));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
  // Copied afresh before each change, so that one case's fault doesn't cause the next case's
  // error.
  c = cc_;
  c.lpCustColors = nullptr;
  EXPECT_FALSE(ChooseColor(&c));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_INITIALIZATION));
  c = cc_;
  c.Flags = CC_ENABLEHOOK;
  EXPECT_FALSE(ChooseColor(&c));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_NOHOOK));
}

// ---- Font -----------------------------------------------------------------------------------

// Clicks the entry of a simple combo box's list that has the text.
void ClickListEntry(HWND combo, const char* text) {
  // The list of a combo box is a window of its own, and its handle comes from GetComboBoxInfo.
  // Item rectangles are relative to that list, so it is also the window used to turn the point
  // into screen coordinates.
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  GetComboBoxInfo(combo, &info);
  LRESULT i = SendMessage(info.hwndList, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
  // A failed ASSERT leaves this helper but not the step that called it; the script goes on without
  // the click.
  ASSERT_GE(i, 0) << text;
  // An entry further down could lie outside the visible part of the list, where a click would miss
  // it. Scrolling comes before the rectangle is read, because it moves the entry.
  SendMessage(info.hwndList, LB_SETTOPINDEX, static_cast<WPARAM>(i), 0);
  RECT r{};
  SendMessage(info.hwndList, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
  POINT p{r.left + 5, (r.top + r.bottom) / 2};
  ClientToScreen(info.hwndList, &p);
  platform::test::InjectClick(Button::Left, p.x, p.y);
}

class FontTest : public CommDlgTest {
 protected:
  void SetUp() override {
    CommDlgTest::SetUp();
    std::memset(&cf_, 0, sizeof cf_);
    std::memset(&lf_, 0, sizeof lf_);
    cf_.lStructSize = sizeof cf_;
    cf_.hwndOwner = owner_;
    cf_.lpLogFont = &lf_;
    std::strcpy(lf_.lfFaceName, "Tahoma");
    lf_.lfHeight = -16;  // 12 points at 96 dots per inch
  }
  CHOOSEFONT cf_;
  LOGFONT lf_;
};

TEST_F(FontTest, TheChoiceComesBackAsALogFontWithSizeStyleEffectsAndColour) {
  cf_.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT;
  std::vector<std::string> shown;
  Script({
      [&](HWND d) {
        shown = {ItemText(d, cmb1), ItemText(d, cmb2), ItemText(d, cmb3)};
        ClickListEntry(GetDlgItem(d, cmb2), "Bold Italic");
      },
      [](HWND d) {
        HWND size = GetDlgItem(d, cmb3);
        SetFocus(size);
        // From 0 to -1 selects the whole text, so that typing replaces the old size and isn't
        // added to it.
        SendMessage(size, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
        Type("10.5");
        Press(d, chx2);
        HWND colors = GetDlgItem(d, cmb4);
        LRESULT red = SendMessage(colors, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Red"));
        // CB_SETCURSEL sends no notification to the dialog; the test expects the chosen colour in
        // the result all the same.
        SendMessage(colors, CB_SETCURSEL, static_cast<WPARAM>(red), 0);
      },
      [](HWND d) { ClickItem(d, IDOK); },
  });
  ASSERT_TRUE(ChooseFont(&cf_));
  EXPECT_EQ(shown, (std::vector<std::string>{"Tahoma", "Regular", "12"}));
  EXPECT_STREQ(lf_.lfFaceName, "Tahoma");
  EXPECT_EQ(lf_.lfWeight, FW_BOLD);
  EXPECT_EQ(lf_.lfItalic, 1);
  EXPECT_EQ(lf_.lfUnderline, 1);
  EXPECT_EQ(lf_.lfStrikeOut, 0);
  // The size is in tenths of a point: 10.5 points are 105. The height is then 105 * 96 / 720 = 14
  // pixels, negative because it means the character height.
  EXPECT_EQ(cf_.iPointSize, 105);
  EXPECT_EQ(lf_.lfHeight, -MulDiv(105, 96, 720));
  EXPECT_EQ(cf_.rgbColors, RGB(255, 0, 0));
  EXPECT_EQ(cf_.nFontType, BOLD_FONTTYPE | ITALIC_FONTTYPE | SCREEN_FONTTYPE);
}

TEST_F(FontTest, SizesAreCheckedAgainstTheLimits) {
  cf_.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_LIMITSIZE;
  cf_.nSizeMin = 8;
  cf_.nSizeMax = 12;
  int listed = 0;
  Script({
      [&](HWND d) {
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        GetComboBoxInfo(GetDlgItem(d, cmb3), &info);
        listed = static_cast<int>(SendMessage(info.hwndList, LB_GETCOUNT, 0, 0));
        // A size that is refused brings up a box, which CbtProc closes with OK. The dialog stays
        // open and goes idle again, and the next step tries another size.
        SetDlgItemText(d, cmb3, "abc");
        ClickItem(d, IDOK);
      },
      [](HWND d) {
        SetDlgItemText(d, cmb3, "20");
        ClickItem(d, IDOK);
      },
      [](HWND d) {
        SetDlgItemText(d, cmb3, "9");
        ClickItem(d, IDOK);
      },
  });
  ASSERT_TRUE(ChooseFont(&cf_));
  EXPECT_EQ(listed, 5);  // 8, 9, 10, 11, 12
  EXPECT_EQ(g_boxes, (std::vector<std::string>{"Size must be a number.", "Size must be between 8 and 12 points."}));
  // 9 points in tenths, from the one size that passed.
  EXPECT_EQ(cf_.iPointSize, 90);
}

TEST_F(FontTest, HookReadsTheFontSoFarAndAnUnknownFaceIsRefused) {
  static LOGFONT seen;
  std::memset(&seen, 0, sizeof seen);
  cf_.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_ENABLEHOOK | CF_FORCEFONTEXIST;
  cf_.lpfnHook = [](HWND d, UINT msg, WPARAM, LPARAM) -> UINT_PTR {
    // The hook asks the dialog for its current choice and puts it into a static, since it can't
    // capture anything. WM_APP is the test's own signal to do so.
    if (msg == WM_APP) SendMessage(d, WM_CHOOSEFONT_GETLOGFONT, 0, reinterpret_cast<LPARAM>(&seen));
    return 0;
  };
  Script({
      [](HWND d) {
        // Sent before the name is changed, so that the hook still reads Tahoma. A posted message
        // would arrive after the change.
        SendMessage(d, WM_APP, 0, 0);
        SetDlgItemText(d, cmb1, "No Such Face");
        ClickItem(d, IDOK);
      },
      [](HWND d) { ClickItem(d, IDCANCEL); },
  });
  EXPECT_FALSE(ChooseFont(&cf_));
  EXPECT_STREQ(seen.lfFaceName, "Tahoma");
  EXPECT_EQ(seen.lfHeight, -16);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_NE(g_boxes[0].find("There is no font with that name."), std::string::npos);
}

TEST_F(FontTest, BadRecordsAreRefused) {
  CHOOSEFONT c = cf_;
  c.lStructSize = 12;
  EXPECT_FALSE(ChooseFont(&c));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
  c = cf_;
  c.lpLogFont = nullptr;
  EXPECT_FALSE(ChooseFont(&c));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_INITIALIZATION));
  c = cf_;
  c.Flags = CF_LIMITSIZE;
  c.nSizeMin = 20;
  c.nSizeMax = 10;
  EXPECT_FALSE(ChooseFont(&c));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CFERR_MAXLESSTHANMIN));
}

// ---- File open and save -------------------------------------------------------------------

// A temporary folder with a few files, made for each test and removed after it; the
// current directory is put back too.
class FileTest : public CommDlgTest {
 protected:
  void SetUp() override {
    CommDlgTest::SetUp();
    char cwd[4096];
    // Remembered for TearDown, because a file dialog without OFN_NOCHANGEDIR changes the current
    // directory of the whole process.
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    cwd_ = cwd;
    char tmpl[] = "/tmp/commdlgXXXXXX";
    // mkdtemp writes the unique name over the six X's, so the text must be a writable array and
    // not a literal.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    // The names cover what the lists are checked for: the extension in either case, another type,
    // Chinese characters, a leading dot and no extension.
    for (const char* f : {"a.txt", "b.TXT", "c.bmp", u8"中文.txt", ".hidden", "noext"}) Write(dir_ + "/" + f);
    fs::create_directory(dir_ + "/sub");
    Write(dir_ + "/sub/inner.txt");
    std::memset(&ofn_, 0, sizeof ofn_);
    std::memset(file_, 0, sizeof file_);
    std::memset(title_, 0, sizeof title_);
    ofn_.lStructSize = sizeof ofn_;
    ofn_.hwndOwner = owner_;
    ofn_.lpstrFile = file_;
    ofn_.nMaxFile = sizeof file_;
    ofn_.lpstrFileTitle = title_;
    ofn_.nMaxFileTitle = sizeof title_;
    // Pairs of label and pattern, each part ended by a NUL. The literal's own final NUL adds the
    // empty string that ends the list. nFilterIndex counts the pairs from 1.
    ofn_.lpstrFilter = "Text files (*.txt)\0*.txt\0All files\0*.*\0";
    ofn_.nFilterIndex = 1;
    sysDir_ = platform::Utf8ToAcp(dir_);
    // The record points into sysDir_, which is a member so that the characters stay valid for as
    // long as the record is used.
    ofn_.lpstrInitialDir = sysDir_.c_str();
  }
  void TearDown() override {
    // Windows go first, then the current directory is put back, since it may lie inside the folder
    // that is removed next. A failed chdir is reported without leaving, so the folder is still
    // removed.
    CommDlgTest::TearDown();
    if (chdir(cwd_.c_str()) != 0) ADD_FAILURE() << "cwd";
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  static void Write(const std::string& path) { std::ofstream(path) << "x"; }
  // The names the list shows, in order.
  static std::vector<std::string> Listed(HWND dialog) {
    HWND list = GetDlgItem(dialog, lst1);
    std::vector<std::string> out;
    int n = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      char buf[MAX_PATH] = {};
      ListView_GetItemText(list, i, 0, buf, sizeof buf);
      out.push_back(buf);
    }
    return out;
  }
  // The name must be given exactly as the list shows it, in the system code page; -1 when it isn't
  // there.
  static int IndexOf(HWND dialog, const std::string& name) {
    std::vector<std::string> l = Listed(dialog);
    auto it = std::find(l.begin(), l.end(), name);
    return it == l.end() ? -1 : static_cast<int>(it - l.begin());
  }
  static POINT ItemPoint(HWND dialog, int i) {
    HWND list = GetDlgItem(dialog, lst1);
    RECT r{};
    // On input the message reads from left which part of the item is wanted: here the label. On
    // return the same rectangle holds the answer in the list's client coordinates.
    r.left = LVIR_LABEL;
    SendMessage(list, LVM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
    POINT p{r.left + 10, (r.top + r.bottom) / 2};
    ClientToScreen(list, &p);
    return p;
  }
  // Two clicks at the same point, one right after the other, make a double click. The point is
  // worked out once, before the first click can change the list.
  static void DoubleClickItem(HWND dialog, const std::string& name) {
    POINT p = ItemPoint(dialog, IndexOf(dialog, name));
    platform::test::InjectClick(Button::Left, p.x, p.y);
    platform::test::InjectClick(Button::Left, p.x, p.y);
  }
  static void TypeName(HWND dialog, const char* utf8) {
    HWND e = GetDlgItem(dialog, edt1);
    SetFocus(e);
    // The old name is selected at once by message, and the injected text then replaces it. A key
    // or click injected after this call comes behind the text, so one step can type a name and
    // confirm it.
    SendMessage(e, EM_SETSEL, 0, -1);
    Type(utf8);
  }
  std::string Sys(const std::string& utf8) const { return platform::Utf8ToAcp(utf8); }

  std::string cwd_, dir_, sysDir_;
  OPENFILENAME ofn_;
  char file_[MAX_PATH];
  char title_[MAX_PATH];
};

TEST_F(FileTest, OpenListsTheFolderByFilterAndReturnsTheChosenPath) {
  ofn_.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER;
  ofn_.lpstrDefExt = "txt";
  std::vector<std::string> first, all, inside;
  std::string lookIn;
  Script({
      [&](HWND d) {
        first = Listed(d);
        HWND types = GetDlgItem(d, cmb1);
        SendMessage(types, CB_SETCURSEL, 1, 0);
        // CB_SETCURSEL doesn't tell the dialog of a change, so the test sends the notification
        // that a user's choice would have caused. The list is refilled when the call returns.
        SendMessage(d, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELCHANGE), reinterpret_cast<LPARAM>(types));
        all = Listed(d);
        DoubleClickItem(d, "sub");
      },
      [&](HWND d) {
        inside = Listed(d);
        lookIn = ItemText(d, cmb2);
        TypeName(d, "inner");  // the default extension finds inner.txt
        Key(VK_RETURN);
      },
  });
  ASSERT_TRUE(GetOpenFileName(&ofn_));
  // The folder comes first, then the files that fit *.txt whatever the case of their extension.
  // The name with the leading dot is missing here and under *.* as well.
  EXPECT_EQ(first, (std::vector<std::string>{"sub", "a.txt", "b.TXT", Sys(u8"中文.txt")}));
  EXPECT_EQ(all, (std::vector<std::string>{"sub", "a.txt", "b.TXT", "c.bmp", "noext", Sys(u8"中文.txt")}));
  EXPECT_EQ(inside, (std::vector<std::string>{"inner.txt"}));
  EXPECT_NE(lookIn.find("sub"), std::string::npos);
  std::string want = Sys(dir_ + "/sub/inner.txt");
  EXPECT_EQ(std::string(file_), want);
  // Both offsets count bytes from the start of the path. With a folder of 18 characters,
  // /sub/inner.txt makes 32: the name starts at 32 - 9 = 23 and the extension at 32 - 3 = 29.
  EXPECT_EQ(ofn_.nFileOffset, want.size() - std::strlen("inner.txt"));
  EXPECT_EQ(ofn_.nFileExtension, want.size() - 3);
  EXPECT_STREQ(title_, "inner.txt");
  // The second filter was chosen in the first step, and its number comes back in the record.
  EXPECT_EQ(ofn_.nFilterIndex, 2u);
  EXPECT_FALSE(ofn_.Flags & OFN_EXTENSIONDIFFERENT);
  // Without OFN_NOCHANGEDIR the chosen folder becomes the current directory.
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_EQ(fs::path(cwd), fs::path(dir_ + "/sub"));
}

TEST_F(FileTest, ChineseNamesCrossAsTheSystemCodePage) {
  ofn_.Flags = OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR;
  Script({[&](HWND d) {
    int i = IndexOf(d, Sys(u8"中文.txt"));
    ASSERT_GE(i, 0);
    POINT p = ItemPoint(d, i);
    platform::test::InjectClick(Button::Left, p.x, p.y);
  },
          [](HWND d) { ClickItem(d, IDOK); }});
  ASSERT_TRUE(GetOpenFileName(&ofn_));
  // The names on disk are in UTF-8, but the record hands them over in the system code page, so the
  // expected text is converted too.
  EXPECT_EQ(std::string(file_), Sys(dir_ + u8"/中文.txt"));
  EXPECT_EQ(std::string(title_), Sys(u8"中文.txt"));
  // The path opens through the layer.
  HANDLE h = CreateFile(file_, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(h, INVALID_HANDLE_VALUE);
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  // OFN_NOCHANGEDIR leaves the process where it was before the dialog.
  EXPECT_EQ(std::string(cwd), cwd_);
}

TEST_F(FileTest, SaveAsksBeforeReplacingAndAddsTheFiltersExtension) {
  ofn_.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  ofn_.lpstrFilter = "Bitmap File (*.bmp)\0*.bmp\0";
  ofn_.lpstrDefExt = "bmp";
  std::strcpy(file_, "CurrentChart.bmp");
  std::string initialName;
  // No keeps the dialog open for the second step. That step's name doesn't exist yet, so no
  // further box is expected.
  g_boxAnswers = {IDNO};
  Script({
      [&](HWND d) {
        initialName = ItemText(d, edt1);
        TypeName(d, "c.bmp");
        ClickItem(d, IDOK);  // exists: the answer is No
      },
      [](HWND d) {
        TypeName(d, "new");
        ClickItem(d, IDOK);
      },
  });
  ASSERT_TRUE(GetSaveFileName(&ofn_));
  EXPECT_EQ(initialName, "CurrentChart.bmp");
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_NE(g_boxes[0].find("c.bmp already exists."), std::string::npos);
  // The name was typed without an extension and comes back with the default one.
  EXPECT_EQ(std::string(file_), Sys(dir_ + "/new.bmp"));
}

TEST_F(FileTest, TypedFoldersAndPatternsNavigateAndMissingFilesAreRefused) {
  ofn_.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
  std::vector<std::string> patterned, inSub;
  std::string folderAfterUp;
  Script({
      [&](HWND d) {
        TypeName(d, "sub");
        Key(VK_RETURN);
      },
      [&](HWND d) {
        inSub = Listed(d);
        TypeName(d, "../*.bmp");  // a pattern filters the folder it names
        Key(VK_RETURN);
      },
      [&](HWND d) {
        patterned = Listed(d);
        TypeName(d, "missing.txt");
        Key(VK_RETURN);
      },
      [&](HWND d) {
        // Here the folder is missing, not just the file, so the complaint is about the path. The
        // name in the step before was looked for in a folder that exists.
        TypeName(d, "../nowhere/x.txt");
        Key(VK_RETURN);
      },
      [](HWND d) { ClickItem(d, IDCANCEL); },
  });
  EXPECT_FALSE(GetOpenFileName(&ofn_));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  // The folder is listed although it doesn't fit *.bmp: patterns apply to files.
  EXPECT_EQ(patterned, (std::vector<std::string>{"sub", "c.bmp"}));
  EXPECT_EQ(inSub, (std::vector<std::string>{"inner.txt"}));
  ASSERT_EQ(g_boxes.size(), 2u);
  EXPECT_NE(g_boxes[0].find("File not found."), std::string::npos);
  EXPECT_NE(g_boxes[1].find("Path does not exist."), std::string::npos);
}

TEST_F(FileTest, ASmallBufferReportsTheSizeNeeded) {
  ofn_.nMaxFile = 10;
  ofn_.Flags = OFN_NOCHANGEDIR;
  Script({[](HWND d) {
    TypeName(d, "a.txt");
    ClickItem(d, IDOK);
  }});
  EXPECT_FALSE(GetOpenFileName(&ofn_));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
  WORD need;
  // When the buffer is too small, its first two bytes hold the size needed, NUL included. For a
  // folder of 18 characters, /a.txt makes 24, so 25 is reported. The bytes are copied because a
  // char array needn't be aligned for a WORD.
  std::memcpy(&need, file_, 2);
  EXPECT_EQ(need, Sys(dir_ + "/a.txt").size() + 1);
}

TEST_F(FileTest, SeveralFilesComeBackAsFolderAndNames) {
  ofn_.Flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_NOCHANGEDIR;
  std::string typed;
  Script({[&](HWND d) {
    HWND list = GetDlgItem(d, lst1);
    for (const char* n : {"a.txt", "b.TXT"}) {
      LVITEM it{};
      it.stateMask = LVIS_SELECTED;
      it.state = LVIS_SELECTED;
      // Selecting by message adds to the selection, which plain clicks would replace.
      SendMessage(list, LVM_SETITEMSTATE, static_cast<WPARAM>(IndexOf(d, n)), reinterpret_cast<LPARAM>(&it));
    }
    typed = ItemText(d, edt1);
    ClickItem(d, IDOK);
  }});
  ASSERT_TRUE(GetOpenFileName(&ofn_));
  EXPECT_EQ(typed, "\"a.txt\" \"b.TXT\"");
  std::string folder = Sys(dir_);
  EXPECT_EQ(std::string(file_), folder);
  // The buffer holds the folder, a NUL, then each name with its NUL, and one more NUL at the end.
  // "a.txt" and its NUL take 6 bytes, so the second name starts at +6 and the closing NUL is at
  // +12.
  EXPECT_EQ(ofn_.nFileOffset, folder.size() + 1);
  EXPECT_STREQ(file_ + ofn_.nFileOffset, "a.txt");
  EXPECT_STREQ(file_ + ofn_.nFileOffset + 6, "b.TXT");
  EXPECT_EQ(file_[ofn_.nFileOffset + 12], '\0');
}

struct HookLog {
  std::vector<std::string> events;
  LPARAM initRecord = 0;
  std::string folder, typed;
  // How many OKs the hook still turns down. It must run out, or the dialog would stay open for
  // good.
  int refuse = 0;
  HWND child = nullptr;
};
HookLog g_hook;

// Hook of an Explorer-style file dialog. It gets a child window of its own, not the dialog, so
// questions about folder and name go to the child's parent. What it hears is kept in g_hook, which
// the test resets first.
UINT_PTR CALLBACK ExplorerHook(HWND child, UINT msg, WPARAM, LPARAM lParam) {
  if (msg == WM_INITDIALOG) {
    g_hook.child = child;
    g_hook.initRecord = lParam;
    g_hook.events.push_back("init");
    return TRUE;
  }
  if (msg == WM_NOTIFY) {
    auto* n = reinterpret_cast<OFNOTIFY*>(lParam);
    switch (n->hdr.code) {
      case CDN_INITDONE: g_hook.events.push_back("initdone"); break;
      case CDN_FOLDERCHANGE: {
        g_hook.events.push_back("folder");
        char buf[MAX_PATH] = {};
        (void)CommDlg_OpenSave_GetFolderPath(GetParent(child), buf, sizeof buf);
        g_hook.folder = buf;
        break;
      }
      case CDN_SELCHANGE: g_hook.events.push_back("sel"); break;
      case CDN_TYPECHANGE: g_hook.events.push_back("type"); break;
      case CDN_FILEOK: {
        g_hook.events.push_back("fileok");
        char buf[MAX_PATH] = {};
        (void)CommDlg_OpenSave_GetSpec(GetParent(child), buf, sizeof buf);
        g_hook.typed = buf;
        if (g_hook.refuse > 0) {
          --g_hook.refuse;
          // A dialog procedure's return value only says that the message was handled; the result
          // itself goes into DWLP_MSGRESULT. Both are needed here: without the 1 the name would be
          // accepted.
          SetWindowLongPtr(child, DWLP_MSGRESULT, 1);
          return TRUE;
        }
        break;
      }
    }
  }
  return 0;
}

TEST_F(FileTest, ExplorerHookHearsTheNotificationsAndMayRefuseTheName) {
  g_hook = HookLog{};
  g_hook.refuse = 1;
  ofn_.Flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_NOCHANGEDIR;
  ofn_.lpfnHook = &ExplorerHook;
  bool parentIsDialog = false, stillOpen = false;
  Script({
      [&](HWND d) {
        parentIsDialog = g_hook.child && GetParent(g_hook.child) == d;
        // The hook's dialog may hide and relabel the standard controls.
        CommDlg_OpenSave_HideControl(d, chx1);
        CommDlg_OpenSave_SetControlText(d, IDOK, "&Pick");
        TypeName(d, "a.txt");
        ClickItem(d, IDOK);
      },
      [&](HWND d) {
        // After the refusal the dialog is still open, and the changes to its controls have lasted.
        stillOpen = IsWindowVisible(d) && !Visible(d, chx1) && ItemText(d, IDOK) == "&Pick";
        ClickItem(d, IDOK);
      },
  });
  ASSERT_TRUE(GetOpenFileName(&ofn_));
  EXPECT_TRUE(parentIsDialog);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(g_hook.initRecord, reinterpret_cast<LPARAM>(&ofn_));
  ASSERT_GE(g_hook.events.size(), 5u);
  EXPECT_EQ(g_hook.events[0], "init");
  EXPECT_EQ(g_hook.events[1], "initdone");
  EXPECT_EQ(g_hook.events[2], "folder");
  // Once for the refused OK and once for the accepted one.
  EXPECT_EQ(std::count(g_hook.events.begin(), g_hook.events.end(), "fileok"), 2);
  EXPECT_EQ(g_hook.folder, Sys(dir_));
  EXPECT_EQ(g_hook.typed, "a.txt");
  EXPECT_EQ(std::string(file_), Sys(dir_ + "/a.txt"));
}

// Hook of a file dialog without OFN_EXPLORER. It sees the dialog's own messages, so edt1 is found
// directly in its window, and it refuses a name by returning 1 without DWLP_MSGRESULT.
UINT_PTR CALLBACK OldStyleHook(HWND d, UINT msg, WPARAM, LPARAM lParam) {
  static UINT fileOk = RegisterWindowMessage(FILEOKSTRING);
  if (msg == WM_INITDIALOG) {
    g_hook.initRecord = lParam;
    g_hook.folder = GetDlgItem(d, edt1) ? "the dialog" : "another window";
    return TRUE;
  }
  if (msg == fileOk) {
    // The record already holds the full path at this moment, though the dialog may still stay
    // open.
    g_hook.events.push_back(std::string("fileok:") + reinterpret_cast<OPENFILENAME*>(lParam)->lpstrFile);
    if (g_hook.refuse > 0) {
      --g_hook.refuse;
      return 1;
    }
  }
  return 0;
}

TEST_F(FileTest, OlderHooksSeeTheDialogItselfAndFileOkString) {
  g_hook = HookLog{};
  g_hook.refuse = 1;
  ofn_.Flags = OFN_ENABLEHOOK | OFN_NOCHANGEDIR | OFN_FILEMUSTEXIST;
  ofn_.lpfnHook = &OldStyleHook;
  Script({
      [](HWND d) {
        TypeName(d, "b.TXT");
        ClickItem(d, IDOK);
      },
      [](HWND d) { ClickItem(d, IDOK); },
  });
  ASSERT_TRUE(GetOpenFileName(&ofn_));
  EXPECT_EQ(g_hook.initRecord, reinterpret_cast<LPARAM>(&ofn_));
  EXPECT_EQ(g_hook.folder, "the dialog");
  std::string path = Sys(dir_ + "/b.TXT");
  EXPECT_EQ(g_hook.events, (std::vector<std::string>{"fileok:" + path, "fileok:" + path}));
}

TEST_F(FileTest, APathInTheFileNameChoosesTheStartingFolder) {
  std::string initial = Sys(dir_ + "/sub/inner.txt");
  std::strcpy(file_, initial.c_str());
  // The record also names a starting folder, which has to give way to the path in lpstrFile.
  ofn_.lpstrInitialDir = "/";
  ofn_.Flags = OFN_NOCHANGEDIR;
  std::vector<std::string> listed;
  std::string name;
  Script({[&](HWND d) {
    listed = Listed(d);
    name = ItemText(d, edt1);
    ClickItem(d, IDCANCEL);
  }});
  EXPECT_FALSE(GetOpenFileName(&ofn_));
  EXPECT_EQ(listed, (std::vector<std::string>{"inner.txt"}));
  EXPECT_EQ(name, "inner.txt");
}

TEST_F(FileTest, BadRecordsAreRefused) {
  struct {
    const char* what;
    std::function<void(OPENFILENAME&)> spoil;
    DWORD error;
  } const cases[] = {
      {"size", [](OPENFILENAME& o) { o.lStructSize = 20; }, CDERR_STRUCTSIZE},
      {"buffer", [](OPENFILENAME& o) { o.lpstrFile = nullptr; }, CDERR_INITIALIZATION},
      {"hook", [](OPENFILENAME& o) { o.Flags = OFN_ENABLEHOOK; }, CDERR_NOHOOK},
      {"name", [](OPENFILENAME& o) { std::strcpy(o.lpstrFile, "a<b.txt"); }, FNERR_INVALIDFILENAME},
  };
  for (const auto& c : cases) {
    OPENFILENAME o = ofn_;
    char buf[MAX_PATH] = {};
    // Set before spoil runs: the buffer case then clears the pointer again, and the name case
    // writes into this buffer. Each case has its own, so the bad name doesn't reach the next one.
    o.lpstrFile = buf;
    c.spoil(o);
    EXPECT_FALSE(GetOpenFileName(&o)) << c.what;
    EXPECT_EQ(CommDlgExtendedError(), c.error) << c.what;
  }
}

TEST(FileTitle, IsTheNameAfterTheLastSeparator) {
  struct {
    const char* path;
    // 0 means success, a negative value a name that can't be used, and a positive value the buffer
    // size needed.
    short result;
    const char* title;
  } const cases[] = {
      {"/tmp/a/report.txt", 0, "report.txt"},
      {"C:\\Data\\x.bmp", 0, "x.bmp"},
      {"plain", 0, "plain"},
      {"/tmp/", -1, ""},
      {"/tmp/bad*.txt", -1, ""},
  };
  for (const auto& c : cases) {
    char buf[32] = {};
    EXPECT_EQ(GetFileTitle(c.path, buf, sizeof buf), c.result) << c.path;
    if (c.result == 0) {
      EXPECT_STREQ(buf, c.title) << c.path;
    }
  }
  char tiny[3];
  // "report.txt" has 10 characters and needs one more byte for the NUL, which makes 11.
  EXPECT_EQ(GetFileTitle("/tmp/report.txt", tiny, sizeof tiny), 11);
}

// ---- Printing -----------------------------------------------------------------------------

std::string DevNamesPart(HGLOBAL h, int which) {
  // The block holds offsets counted from its own start, not pointers. Part 0 is the driver, 1 the
  // device, and other values give the output. The text is copied before the unlock, because the
  // address is valid only while the block is locked.
  auto* dn = static_cast<const DEVNAMES*>(GlobalLock(h));
  if (!dn) return "<none>";
  const char* base = reinterpret_cast<const char*>(dn);
  WORD off = which == 0 ? dn->wDriverOffset : which == 1 ? dn->wDeviceOffset : dn->wOutputOffset;
  std::string s = base + off;
  GlobalUnlock(h);
  return s;
}

// Returns a copy, so that callers needn't hold the lock. A handle that can't be locked gives a
// structure of zeros, which fails the comparisons in the tests.
DEVMODE DevMode(HGLOBAL h) {
  DEVMODE dm{};
  if (auto* p = static_cast<const DEVMODE*>(GlobalLock(h))) {
    dm = *p;
    GlobalUnlock(h);
  }
  return dm;
}

// Built on FileTest for its temporary folder, where the printed PDF files go.
class PrintTest : public FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    std::memset(&pd_, 0, sizeof pd_);
    pd_.lStructSize = sizeof pd_;
    pd_.hwndOwner = owner_;
  }
  // The dialog leaves the device context and both memory blocks to its caller, so they are freed
  // here. A test that copies pd_ must not free them as well.
  void TearDown() override {
    if (pd_.hDC) DeleteDC(pd_.hDC);
    if (pd_.hDevMode) GlobalFree(pd_.hDevMode);
    if (pd_.hDevNames) GlobalFree(pd_.hDevNames);
    FileTest::TearDown();
  }
  PRINTDLG pd_;
};

TEST_F(PrintTest, DefaultsComeWithoutADialog) {
  pd_.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
  ASSERT_TRUE(PrintDlg(&pd_));
  EXPECT_EQ(DevNamesPart(pd_.hDevNames, 1), "PDF");
  DEVMODE dm = DevMode(pd_.hDevMode);
  EXPECT_STREQ(reinterpret_cast<const char*>(dm.dmDeviceName), "PDF");
  EXPECT_EQ(dm.dmSize, sizeof(DEVMODE));
  ASSERT_NE(pd_.hDC, nullptr);
  EXPECT_GT(GetDeviceCaps(pd_.hDC, HORZRES), 0);
  // Defaults only into empty handles; the 32-bit size of the record is accepted.
  PRINTDLG again = pd_;
  again.lStructSize = PRINTDLG_SIZE_32BIT;
  again.hDC = nullptr;
  EXPECT_FALSE(PrintDlg(&again));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(PDERR_RETDEFFAILURE));
}

TEST_F(PrintTest, PrintDialogTakesRangeCopiesAndThePdfFile) {
  pd_.Flags = PD_RETURNDC | PD_USEDEVMODECOPIESANDCOLLATE | PD_PAGENUMS | PD_NOSELECTION;
  pd_.nMinPage = 1;
  pd_.nMaxPage = 10;
  pd_.nFromPage = 2;
  pd_.nToPage = 3;
  std::string pdf = Sys(dir_ + "/report.pdf");
  std::vector<std::string> shown;
  bool selectionEnabled = true;
  Script({
      [&](HWND d) {
        shown = {ItemText(d, edt1), ItemText(d, edt2), ItemText(d, edt3), ItemText(d, cmb4)};
        selectionEnabled = Enabled(d, rad2);
        SetDlgItemText(d, edt4, pdf.c_str());
        SetDlgItemText(d, edt3, "3");
        Press(d, chx2);
        SetDlgItemText(d, edt1, "12");  // beyond the last page
        ClickItem(d, IDOK);
      },
      [](HWND d) {
        SetDlgItemText(d, edt1, "4");
        ClickItem(d, IDOK);
      },
  });
  ASSERT_TRUE(PrintDlg(&pd_));
  EXPECT_EQ(shown, (std::vector<std::string>{"2", "3", "1", "PDF"}));
  EXPECT_FALSE(selectionEnabled);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_NE(g_boxes[0].find("between 1 and 10"), std::string::npos);
  EXPECT_TRUE(pd_.Flags & PD_PAGENUMS);
  // At OK the fields hold 4 and, still unchanged, 3. The record gets them in ascending order, as 3
  // and 4.
  EXPECT_EQ(pd_.nFromPage, 3);
  EXPECT_EQ(pd_.nToPage, 4);
  // With PD_USEDEVMODECOPIESANDCOLLATE the number of copies goes into the settings block and the
  // record's own count stays at 1. A program that used both would otherwise print too many.
  EXPECT_EQ(pd_.nCopies, 1);
  DEVMODE dm = DevMode(pd_.hDevMode);
  EXPECT_EQ(dm.dmCopies, 3);
  EXPECT_EQ(dm.dmCollate, 1);
  // The output part of the device names carries the chosen file, which is how it reaches the
  // printing code.
  EXPECT_EQ(DevNamesPart(pd_.hDevNames, 2), pdf);
  EXPECT_NE(pd_.hDC, nullptr);
}

TEST_F(PrintTest, PagesGoToTheChosenFile) {
  pd_.Flags = PD_RETURNDC | PD_NOPAGENUMS;
  std::string pdf = Sys(dir_ + "/chosen.pdf");
  Script({[&](HWND d) {
    SetDlgItemText(d, edt4, pdf.c_str());
    ClickItem(d, IDOK);
  }});
  ASSERT_TRUE(PrintDlg(&pd_));
  ASSERT_NE(pd_.hDC, nullptr);
  // A stray default file lands in the temporary folder, never in the program folder.
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  DOCINFO di{};
  di.cbSize = sizeof di;
  di.lpszDocName = "commdlg-test";
  ASSERT_GT(StartDoc(pd_.hDC, &di), 0);
  StartPage(pd_.hDC);
  TextOut(pd_.hDC, 100, 100, "page", 4);
  EndPage(pd_.hDC);
  // Until EndDoc the chosen name does not exist yet: the pages go to a sibling file.
  EXPECT_FALSE(fs::exists(dir_ + "/chosen.pdf"));
  ASSERT_GT(EndDoc(pd_.hDC), 0);
  EXPECT_TRUE(fs::exists(dir_ + "/chosen.pdf"));
  EXPECT_FALSE(fs::exists(dir_ + "/commdlg-test.pdf"));
  auto printed = [&] {  // files the printer made, temporary ones included
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir_)) {
      std::string n = e.path().filename().string();
      // Looks for either part, so that a temporary file named after the chosen one is found
      // whatever its ending, and a stray PDF whatever its name.
      if (n.find("chosen") != std::string::npos || n.find(".pdf") != std::string::npos) names.push_back(n);
    }
    return names;
  };
  EXPECT_EQ(printed(), std::vector<std::string>{"chosen.pdf"});
  // An aborted job leaves the earlier file as it was.
  auto before = fs::file_size(dir_ + "/chosen.pdf");
  ASSERT_GT(StartDoc(pd_.hDC, &di), 0);
  StartPage(pd_.hDC);
  Rectangle(pd_.hDC, 10, 10, 500, 500);
  ASSERT_GT(AbortDoc(pd_.hDC), 0);
  // The second job used the same device context and therefore the same target; the earlier file
  // has kept its size.
  EXPECT_EQ(fs::file_size(dir_ + "/chosen.pdf"), before);
  EXPECT_EQ(printed(), std::vector<std::string>{"chosen.pdf"});
}

TEST_F(PrintTest, TheWindowOrderLetsAHookKeepOnlyThePrinterPart) {
  // As a program's print hook does: everything from the print-range group up to OK and
  // everything after Cancel goes, and the dialog gets shorter by the group's height.
  static std::vector<int> hidden;
  hidden.clear();
  pd_.Flags = PD_ENABLEPRINTHOOK | PD_NOPAGENUMS | PD_SHOWHELP | PD_HIDEPRINTTOFILE;
  pd_.lpfnPrintHook = [](HWND d, UINT msg, WPARAM, LPARAM) -> UINT_PTR {
    if (msg != WM_INITDIALOG) return 0;
    bool hiding = false, afterCancel = false;
    // Walks the children in window order, so the result depends on how the dialog arranges its
    // controls. That order is what the test fixes.
    for (HWND c = GetWindow(d, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      int id = GetDlgCtrlID(c);
      // The place of each check matters. The group box starts the hiding before the test below and
      // goes too; OK ends it before the test and stays. Cancel sets its flag after the test, so it
      // stays and what follows it goes.
      if (id == grp1) hiding = true;
      if (id == IDOK) hiding = false;
      if (hiding || afterCancel) {
        ShowWindow(c, SW_HIDE);
        hidden.push_back(id);
      }
      if (id == IDCANCEL) afterCancel = true;
    }
    return 1;
  };
  std::vector<bool> visible;
  Script({[&](HWND d) {
    for (int id : {cmb4, edt4, IDOK, IDCANCEL, rad1, edt3, pshHelp}) visible.push_back(Visible(d, id));
    ClickItem(d, IDCANCEL);
  }});
  EXPECT_FALSE(PrintDlg(&pd_));
  EXPECT_EQ(visible, (std::vector<bool>{true, true, true, true, false, false, false}));
  ASSERT_FALSE(hidden.empty());
  EXPECT_EQ(hidden.front(), grp1);
  EXPECT_EQ(hidden.back(), pshHelp);
}

TEST_F(PrintTest, SetupChangesPaperAndOrientation) {
  pd_.Flags = PD_PRINTSETUP;
  Script({[](HWND d) {
    HWND sizes = GetDlgItem(d, cmb2);
    LRESULT a5 = SendMessage(sizes, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("A5"));
    SendMessage(sizes, CB_SETCURSEL, static_cast<WPARAM>(a5), 0);
    // The orientation is chosen by message, like other buttons inside group boxes.
    Press(d, rad2);
    ClickItem(d, IDOK);
  }});
  ASSERT_TRUE(PrintDlg(&pd_));
  DEVMODE dm = DevMode(pd_.hDevMode);
  EXPECT_EQ(dm.dmPaperSize, DMPAPER_A5);
  EXPECT_EQ(dm.dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(pd_.hDC, nullptr);  // no PD_RETURNDC
}

TEST_F(PrintTest, AProgramsOwnSettingsBlockIsReadAndWrittenBack) {
  // A zero-filled block with only its size set, as a program allocates it.
  pd_.hDevMode = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODE));
  auto* dm = static_cast<DEVMODE*>(GlobalLock(pd_.hDevMode));
  dm->dmSize = sizeof(DEVMODE);
  // dmFields says which members count. Only the orientation does here, so the paper size of 0
  // isn't a choice and the dialog fills in A4.
  dm->dmFields = DM_ORIENTATION;
  dm->dmOrientation = DMORIENT_LANDSCAPE;
  // Unlocked before the handle is passed on, since the dialog locks the block itself.
  GlobalUnlock(pd_.hDevMode);
  pd_.Flags = PD_PRINTSETUP;
  bool landscapeShown = false;
  Script({[&](HWND d) {
    landscapeShown = IsDlgButtonChecked(d, rad2) == BST_CHECKED;
    ClickItem(d, IDOK);
  }});
  ASSERT_TRUE(PrintDlg(&pd_));
  EXPECT_TRUE(landscapeShown);
  EXPECT_EQ(DevMode(pd_.hDevMode).dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(DevMode(pd_.hDevMode).dmPaperSize, DMPAPER_A4);
}

class PageSetupTest : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    std::memset(&psd_, 0, sizeof psd_);
    psd_.lStructSize = sizeof psd_;
    psd_.hwndOwner = owner_;
  }
  // These handles belong to psd_ and are apart from those in pd_, which the base class frees.
  void TearDown() override {
    if (psd_.hDevMode) GlobalFree(psd_.hDevMode);
    if (psd_.hDevNames) GlobalFree(psd_.hDevNames);
    PrintTest::TearDown();
  }
  PAGESETUPDLG psd_;
};

TEST_F(PageSetupTest, MarginsAndOrientationInHundredthsOfAMillimetre) {
  psd_.Flags = PSD_MARGINS | PSD_INHUNDREDTHSOFMILLIMETERS;
  // 1000 hundredths of a millimetre are 10 mm, and the dialog shows them as "10".
  psd_.rtMargin = RECT{1000, 1000, 1000, 1000};
  std::string left;
  Script({
      [&](HWND d) {
        left = ItemText(d, edt4);
        SetDlgItemText(d, edt4, "200");  // left and right overlap on A4
        ClickItem(d, IDOK);
      },
      [](HWND d) {
        SetDlgItemText(d, edt4, "30");
        Press(d, rad2);
        ClickItem(d, IDOK);
      },
  });
  ASSERT_TRUE(PageSetupDlg(&psd_));
  EXPECT_EQ(left, "10");
  ASSERT_EQ(g_boxes.size(), 1u);
  // 200 mm on the left and 10 mm on the right use up the whole 210 mm of upright A4.
  EXPECT_NE(g_boxes[0].find("The margins overlap"), std::string::npos);
  EXPECT_EQ(psd_.rtMargin.left, 3000);
  EXPECT_EQ(psd_.rtMargin.top, 1000);
  // Landscape swaps the sides of A4: 297 mm across and 210 mm down, in hundredths.
  EXPECT_EQ(psd_.ptPaperSize.x, 29700);
  EXPECT_EQ(psd_.ptPaperSize.y, 21000);
  EXPECT_EQ(DevMode(psd_.hDevMode).dmOrientation, DMORIENT_LANDSCAPE);
}

TEST_F(PageSetupTest, TheSamplePageComesBeforeThePaperGroupForAHookThatRemovesIt) {
  static std::vector<int> order;
  order.clear();
  psd_.Flags = PSD_ENABLEPAGESETUPHOOK | PSD_DISABLEPAGEPAINTING;
  psd_.lpfnPageSetupHook = [](HWND d, UINT msg, WPARAM, LPARAM) -> UINT_PTR {
    if (msg != WM_INITDIALOG) return 0;
    for (HWND c = GetWindow(d, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) order.push_back(GetDlgCtrlID(c));
    return 1;
  };
  Script({[](HWND d) { ClickItem(d, IDCANCEL); }});
  EXPECT_FALSE(PageSetupDlg(&psd_));
  // An id that isn't in the list gives its length, a place behind all the real ones.
  auto at = [](int id) { return std::find(order.begin(), order.end(), id) - order.begin(); };
  EXPECT_EQ(at(rct1), 0);
  EXPECT_LT(at(rct1), at(grp2));
  EXPECT_LT(at(grp2), at(grp1));
  EXPECT_LT(at(grp1), at(IDOK));
  // The program named no unit; the dialog reports the one it used.
  EXPECT_TRUE(psd_.Flags & PSD_INHUNDREDTHSOFMILLIMETERS);
}

// ---- Folder browsing -------------------------------------------------------------------------

struct BrowseLog {
  std::vector<std::string> selections;
  bool initialized = false;
  // Folder to select when the dialog opens; empty leaves the dialog's own choice.
  std::string start;
  std::vector<std::string> refused;
};
BrowseLog g_browse;

// Called by the folder dialog. data is the lParam from BROWSEINFO; the first test passes 42 and so
// sees that it arrives unchanged. The callback keeps its notes in g_browse, which each test
// resets.
int CALLBACK BrowseCallback(HWND d, UINT msg, LPARAM lParam, LPARAM data) {
  if (msg == BFFM_INITIALIZED) {
    g_browse.initialized = data == 42;
    // TRUE says that lParam is a path as text; FALSE would mean an item list.
    if (!g_browse.start.empty()) SendMessage(d, BFFM_SETSELECTION, TRUE, reinterpret_cast<LPARAM>(g_browse.start.c_str()));
    SendMessage(d, BFFM_SETSTATUSTEXT, 0, reinterpret_cast<LPARAM>("pick one"));
  } else if (msg == BFFM_SELCHANGED) {
    char path[MAX_PATH] = {};
    SHGetPathFromIDList(reinterpret_cast<PCIDLIST_ABSOLUTE>(lParam), path);
    g_browse.selections.push_back(path);
  } else if (msg == BFFM_VALIDATEFAILED) {
    g_browse.refused.push_back(reinterpret_cast<const char*>(lParam));
    return 1;  // keep the dialog open
  }
  return 0;
}

TEST_F(FileTest, FolderBrowserStartsWhereTheCallbackSaysAndReturnsTheChoice) {
  g_browse = BrowseLog{};
  g_browse.start = Sys(dir_ + "/sub");
  char name[MAX_PATH] = {};
  BROWSEINFO bi{};
  bi.hwndOwner = owner_;
  bi.pszDisplayName = name;
  bi.lpszTitle = "Choose the data folder";
  bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT | BIF_EDITBOX | BIF_VALIDATE;
  bi.lpfn = &BrowseCallback;
  bi.lParam = 42;
  std::string status, title;
  Script({
      [&](HWND d) {
        status = ItemText(d, 0x3743);
        title = ItemText(d, 0x3742);
        SetDlgItemText(d, 0x3744, "nowhere");
        // "nowhere" fails the check that BIF_VALIDATE asks for. The callback returns 1, so the
        // dialog stays open for the next step.
        ClickItem(d, IDOK);
      },
      [](HWND d) {
        SetDlgItemText(d, 0x3744, "sub");
        ClickItem(d, IDOK);
      },
  });
  PIDLIST_ABSOLUTE pidl = SHBrowseForFolder(&bi);
  ASSERT_NE(pidl, nullptr);
  char path[MAX_PATH] = {};
  EXPECT_TRUE(SHGetPathFromIDList(pidl, path));
  EXPECT_EQ(std::string(path), Sys(dir_ + "/sub"));
  EXPECT_STREQ(name, "sub");
  // The returned item list belongs to the caller.
  ILFree(pidl);
  EXPECT_TRUE(g_browse.initialized);
  EXPECT_EQ(status, "pick one");
  EXPECT_EQ(title, "Choose the data folder");
  // The callback's own choice is the first selection it hears of.
  EXPECT_EQ(g_browse.selections, (std::vector<std::string>{Sys(dir_ + "/sub")}));
  EXPECT_EQ(g_browse.refused, (std::vector<std::string>{"nowhere"}));
}

TEST_F(FileTest, FolderBrowserUnderARootListsItsFoldersOnly) {
  g_browse = BrowseLog{};
  PIDLIST_ABSOLUTE root = ILCreateFromPath(Sys(dir_).c_str());
  ASSERT_NE(root, nullptr);
  BROWSEINFO bi{};
  bi.hwndOwner = owner_;
  bi.pidlRoot = root;
  std::vector<std::string> children;
  Script({[&](HWND d) {
    HWND tree = GetDlgItem(d, 0x3741);
    HTREEITEM top = TreeView_GetRoot(tree);
    for (HTREEITEM c = TreeView_GetChild(tree, top); c; c = TreeView_GetNextSibling(tree, c)) {
      char buf[MAX_PATH] = {};
      TVITEM it{};
      it.mask = TVIF_TEXT;
      it.hItem = c;
      it.pszText = buf;
      it.cchTextMax = sizeof buf;
      TreeView_GetItem(tree, &it);
      children.push_back(buf);
    }
    ClickItem(d, IDCANCEL);
  }});
  EXPECT_EQ(SHBrowseForFolder(&bi), nullptr);
  // The folder also holds files, but the tree shows none of them.
  EXPECT_EQ(children, (std::vector<std::string>{"sub"}));
  EXPECT_EQ(ILGetSize(root), Sys(dir_).size() + 4);
  PIDLIST_RELATIVE copy = ILClone(root);
  EXPECT_TRUE(ILIsEqual(root, copy));
  ILFree(copy);
  // BROWSEINFO only points to the root, so it is freed after the dialog has closed.
  ILFree(root);
  EXPECT_EQ(ILCreateFromPath(Sys(dir_ + "/missing").c_str()), nullptr);
}

// ---- Screenshots ------------------------------------------------------------------------------

// For people to look at, compared with nothing: scripts/pictures writes them.
TEST_F(FileTest, DISABLED_PicturesOfTheCommonDialogs) {
  std::string dir = Shots();
  // Makes a script step that takes one picture. The step runs later, inside the modal loop, so it
  // holds its own copies of the folder and the name.
  auto shoot = [&](const std::string& name) {
    return [dir, name](HWND d) {
      // Paints the dialog and its controls at once, so that the picture doesn't show areas still
      // waiting for a paint message.
      RedrawWindow(d, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
      EXPECT_TRUE(platform::test::CaptureWindowToPng(d, dir + "commdlg_" + name + ".png")) << name;
    };
  };
  auto cancel = [](HWND d) { ClickItem(d, IDCANCEL); };

  CHOOSECOLOR cc{};
  COLORREF custom[16];
  for (COLORREF& c : custom) c = RGB(255, 255, 255);
  custom[0] = RGB(200, 30, 30);
  cc.lStructSize = sizeof cc;
  cc.hwndOwner = owner_;
  cc.lpCustColors = custom;
  cc.Flags = CC_RGBINIT | CC_SHOWHELP;
  cc.rgbResult = RGB(0, 128, 128);
  Script({shoot("color"), [](HWND d) { ClickItem(d, 719); }, shoot("color_full"), cancel});
  ChooseColor(&cc);

  LOGFONT lf{};
  std::strcpy(lf.lfFaceName, "宋体");
  lf.lfHeight = -16;
  CHOOSEFONT cf{};
  cf.lStructSize = sizeof cf;
  cf.hwndOwner = owner_;
  cf.lpLogFont = &lf;
  cf.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT | CF_APPLY;
  cf.rgbColors = RGB(128, 0, 0);
  Script({shoot("font"), cancel});
  ChooseFont(&cf);

  ofn_.Flags = OFN_FILEMUSTEXIST | OFN_SHOWHELP | OFN_NOCHANGEDIR;
  Script({shoot("open"), cancel});
  GetOpenFileName(&ofn_);
  ofn_.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  std::strcpy(file_, "report.txt");
  Script({shoot("save"), cancel});
  GetSaveFileName(&ofn_);

  PRINTDLG pd{};
  pd.lStructSize = sizeof pd;
  pd.hwndOwner = owner_;
  pd.Flags = PD_ALLPAGES | PD_SHOWHELP | PD_NOSELECTION;
  pd.nMinPage = 1;
  pd.nMaxPage = 9;
  Script({shoot("print"), cancel});
  PrintDlg(&pd);
  pd.Flags = PD_PRINTSETUP;
  Script({shoot("print_setup"), cancel});
  PrintDlg(&pd);
  // Both print calls share one record, so settings from the first reach the second; the handles
  // are freed once, after both.
  if (pd.hDevMode) GlobalFree(pd.hDevMode);
  if (pd.hDevNames) GlobalFree(pd.hDevNames);

  PAGESETUPDLG psd{};
  psd.lStructSize = sizeof psd;
  psd.hwndOwner = owner_;
  Script({shoot("page_setup"), cancel});
  PageSetupDlg(&psd);
  if (psd.hDevMode) GlobalFree(psd.hDevMode);
  if (psd.hDevNames) GlobalFree(psd.hDevNames);

  g_browse = BrowseLog{};
  g_browse.start = Sys(dir_ + "/sub");
  BROWSEINFO bi{};
  bi.hwndOwner = owner_;
  bi.lpszTitle = "Choose a folder for the exported reports:";
  bi.ulFlags = BIF_STATUSTEXT | BIF_EDITBOX | BIF_NEWDIALOGSTYLE;
  bi.lpfn = &BrowseCallback;
  Script({shoot("browse_folder"), cancel});
  SHBrowseForFolder(&bi);

  FINDREPLACE fr{};
  char what[64] = "rb2705", with[64] = "rb2710";
  fr.lStructSize = sizeof fr;
  fr.hwndOwner = owner_;
  fr.lpstrFindWhat = what;
  fr.wFindWhatLen = sizeof what;
  fr.lpstrReplaceWith = with;
  fr.wReplaceWithLen = sizeof with;
  fr.Flags = FR_DOWN | FR_SHOWHELP;
  for (bool replace : {false, true}) {
    HWND d = replace ? ReplaceText(&fr) : FindText(&fr);
    ASSERT_NE(d, nullptr);
    PumpDialog(d);
    // The find dialogs are modeless, so no script runs: the step is called directly once the
    // dialog's messages have been pumped.
    shoot(replace ? "replace" : "find")(d);
    DestroyWindow(d);
  }
}

}  // namespace
