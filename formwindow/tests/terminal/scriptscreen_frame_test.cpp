// User screens in the connected terminal: the docked script screen opened from its menu
// entry, its sizing, links, closing and saved state; command 64010's script dialog; and
// pictures of a docked screen, a script dialog and a pop-up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../unit/hosttest.h"
#include "basekit/cipher.h"
#include "basekit/window_messages.h"
#include "core/protocol/window_messages.h"
#include "formparts/formparts.h"
#include "formrunner/scripthost.h"
#include "formrunner/subscreens.h"
#include "formwindow/outerhosts.h"
#include "outerhosts/openinghost.h"
#include "platform/testing/capture.h"
#include "support/connected_frame.h"
#include "symboltable/symboltable.h"
#include "tablekit/layer.h"

// A header that left a tighter packing in force would lower this class's alignment below that of a
// pointer and could shift its members, so the build stops here instead.
static_assert(alignof(CScriptDlg) == alignof(void*), "packing leaks into the test");
namespace fs = std::filesystem;

namespace {

using termtest::PumpUntil;

// The messages sent to one window, as a hook on the thread sees them.
struct SentLog {
  // Only messages for this window are logged; Record sets it.
  HWND target = nullptr;
  // Message and WPARAM in order of arrival; the LPARAM is dropped. Pointers sent as WPARAM are
  // kept as plain numbers.
  std::vector<std::pair<UINT, WPARAM>> got;
  // Picks out the WPARAMs of one message in arrival order, so comparing the result with a vector
  // checks the count, the order and the values together.
  std::vector<WPARAM> Of(UINT nMsg) const {
    std::vector<WPARAM> out;
    for (const auto& [msg, w] : got)
      if (msg == nMsg) out.push_back(w);
    return out;
  }
};
// A Windows hook procedure gets no context argument, so it finds the current test's log here. Null
// means that nothing is recorded.
SentLog* g_log = nullptr;

// A WH_CALLWNDPROC hook runs before the window procedure gets a sent message. Posted messages
// don't pass through it, so the log holds sent ones only.
LRESULT CALLBACK RecordSent(int nCode, WPARAM wParam, LPARAM lParam) {
  const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
  // Windows requires a hook to leave calls with a negative code alone and just pass them on.
  if (nCode >= 0 && g_log != nullptr && sent != nullptr && sent->hwnd == g_log->target)
    g_log->got.emplace_back(sent->message, sent->wParam);
  return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

// A form file written with the form library: a tinted background and labelled values.
class FormFile : public formparts::CBaseForm {
 public:
  FormFile(const std::string& name, CSize size) {
    SetLoadingSize(size);
    SetDefRect(CRect(0, 0, size.cx, size.cy));
    SetFormName(name.c_str());
    SetBKDSPKind(1);
    SetBackgroundColor(RGB(226, 234, 244));
    SetScriptCode("var n = 0;", nullptr);
    // Every Screen event reaches the script.
    formparts::CEventEntryArray events;
    for (int i = 0; i < 18; ++i) events.Add({formparts::kEventKindScript, true});
    SetCheckItemArray(&events);
  }
  // Hands out the objects in the order they were added and null for an index outside the list. The
  // form keeps ownership.
  formparts::CBaseObject* GetBaseObject(int nIndex) override {
    return nIndex >= 0 && nIndex < static_cast<int>(objects_.size()) ? objects_[static_cast<size_t>(nIndex)].get()
                                                                     : nullptr;
  }
  // Two screens side by side (mode 2) or one above the other, the first nFirst pixels.
  void Split(int nMode, const char* lpszFirst, const char* lpszSecond, int nFirst) {
    SetSplitMode(nMode);
    SetFirstScrnTitle(lpszFirst);
    SetSecondScrnTitle(lpszSecond);
    SetSplitterWidth(nFirst);
  }
  // A tab over the rectangle whose pages are the screens, their numbers also the titles.
  void Tabs(CRect rect, const std::vector<std::string>& screens) {
    auto* tab = static_cast<formparts::CBaseTab*>(formparts::CBaseForm::GetNewBaseObject("Tab"));
    // In a helper, a fatal assertion leaves only the helper; the calling test goes on without the
    // tab.
    ASSERT_NE(tab, nullptr);
    tab->SetTypeName("Tab");
    tab->SetName("tabs");
    tab->SetRect(rect);
    // IDs start at 1 and follow the order of adding: with no objects yet the tab gets 1, after
    // three labels it gets 4.
    tab->SetCtrlID(static_cast<int>(objects_.size()) + 1);
    tab->SetItemDestroy(FALSE);
    // The count comes first because the loop below writes straight through the pointer it gets for
    // each page.
    tab->SetItemCount(static_cast<LONG>(screens.size()));
    for (size_t i = 0; i < screens.size(); ++i) {
      // Screen "0216" gets the title "画面 0216", while strScreen keeps the bare number.
      tab->GetBaseTab(static_cast<LONG>(i))->strTitle = ("画面 " + screens[i]).c_str();
      tab->GetBaseTab(static_cast<LONG>(i))->strScreen = screens[i].c_str();
    }
    // From here the form owns the tab and deletes it with its other objects.
    objects_.emplace_back(tab);
  }
  void Label(const char* lpszText, CRect rect, COLORREF face, int nAlign = 0) {
    auto* label = static_cast<formparts::CBaseStatic*>(formparts::CBaseForm::GetNewBaseObject("Static"));
    ASSERT_NE(label, nullptr);
    label->SetTypeName("Static");
    // The name uses the index and the ID is one higher, so the first object of a form, if a label,
    // is "Label0" with ID 1.
    label->SetName(("Label" + std::to_string(objects_.size())).c_str());
    label->SetRect(rect);
    label->SetCtrlID(static_cast<int>(objects_.size()) + 1);
    label->SetFixBkgnd(TRUE);
    label->SetFaceColor(face);
    label->SetTitle(lpszText);
    label->SetHAlign(nAlign);
    label->SetBorderStyle(1);
    objects_.emplace_back(label);
  }

 private:
  std::vector<std::unique_ptr<formparts::CBaseObject>> objects_;
};

// Each test starts with a connected frame, form 0215 on disk and a menu that already lists it.
// Tests then overwrite, remove or add form files in the test folder before opening screens.
class ScriptScreenFrameTest : public termtest::ConnectedFrameFixture {
 protected:
  // The working directory as the suite starts, read before any SetUp runs; the tables are copied
  // from below it.
  static inline std::string s_dist;
  static void SetUpTestSuite() { s_dist = fs::current_path().string(); }

  void SetUp() override {
    ConnectedFrameFixture::SetUp();
    // A fatal failure in the base SetUp returns only from that function. Without this check the
    // lines below would go on with a frame that may not exist.
    if (HasFatalFailure()) return;
    ::CoInitialize(nullptr);
    std::error_code ignored;
    // Errors of this call and of the copies below are dropped, so a missing table shows up only in
    // a check that depends on it.
    fs::create_directories(folder_->File("Table"), ignored);
    for (const char* file : {"Table/menu_china.tbl", "Table/menu.tbl", "SysFiles/Default/ScreenDef.ini"})
      fs::copy_file(s_dist + "/" + file, folder_->File(file), fs::copy_options::overwrite_existing, ignored);
    // The form has to be on disk before the menu is built, since the check for record 215 below
    // expects the menu to list it.
    WriteForm("0215", "Margin check", 320, 180);
    // The menu is static state shared by all tests in the process, so it is emptied before it is
    // built for this user.
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("S1demo01");
    ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);
    ASSERT_NE(CMainMenuMan::GetMenuRecordbyID(215, 0), nullptr) << "the user-built screen is a menu entry";
    // Mode 0 is the docked layout that most tests here rely on; the damaged-form test also tries
    // mode 1.
    frame_->GetMDIClient()->SetMDIMode(0);
    frame_->SetWindowPos(nullptr, 0, 0, 1100, 700, SWP_NOZORDER | SWP_SHOWWINDOW);
    frame_->RecalcLayout();
    // A condition that is never true turns PumpUntil into a plain wait that handles messages until
    // its time is up. The same idiom is used throughout.
    PumpUntil([] { return false; }, 50);
  }
  // The hook goes first, then the pointer it reads, then the screens while their frame still
  // exists. The base class takes the frame down only after the pumping has let pending messages
  // run.
  void TearDown() override {
    if (hook_ != nullptr) ::UnhookWindowsHookEx(hook_);
    g_log = nullptr;
    // The frame can be null here when the base SetUp failed, as TearDown runs all the same.
    if (frame_ != nullptr) frame_->GetMDIClient()->TerminateAllScreens();
    PumpUntil([] { return false; }, 20);
    ConnectedFrameFixture::TearDown();
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("");
  }

  // map/Builder/<number>.qsf: a form of the given size with a few labelled values.
  void WriteForm(const std::string& number, const std::string& formName, int cx, int cy) {
    FormFile form(formName, CSize(cx, cy));
    const COLORREF head = RGB(250, 240, 200), value = RGB(255, 255, 255);
    form.Label(formName.c_str(), CRect(10, 10, cx - 10, 34), head);
    const char* const rows[][2] = {{"账户", "8001"}, {"可用资金", "1,250,000.00"}, {"保证金占用", "312,480.00"}};
    int top = 44;
    for (const auto& row : rows) {
      // Stops before a row that would run into the bottom margin. With a height of 180 the rows
      // end at 68, 98 and 128, all within 174; with 120 the limit is 114, so the third row is left
      // out.
      if (top + 24 > cy - 6) break;
      // Two columns with a gap of 10 in the middle: for a width of 320 the caption spans 10 to 155
      // and the value 165 to 310.
      form.Label(row[0], CRect(10, top, cx / 2 - 5, top + 24), RGB(236, 236, 236));
      form.Label(row[1], CRect(cx / 2 + 5, top, cx - 10, top + 24), value, 2);
      top += 30;
    }
    fs::create_directories(folder_->File("map/Builder"));
    form.SaveForm(folder_->File("map/Builder/" + number + ".qsf").c_str());
    ASSERT_TRUE(folder_->Exists("map/Builder/" + number + ".qsf"));
  }
  // The message is sent, not posted, so the open request has been handled when the active screen
  // is read. Returns null if there is no station or its active screen is of another type.
  CScriptScreen* OpenFromMenu(void* pLink = nullptr) {
    frame_->SendMessage(WM_TIV_OPEN_SCREEN, 215, reinterpret_cast<LPARAM>(pLink));
    CDockStation* station = frame_->GetMDIClient()->GetCurrentStation();
    return station != nullptr ? dynamic_cast<CScriptScreen*>(station->GetActiveScreenBase()) : nullptr;
  }
  // Starts a fresh log for the given window. The hook is installed once per test and covers only
  // this thread; a later call just changes the target.
  void Record(HWND target) {
    log_.target = target;
    log_.got.clear();
    g_log = &log_;
    if (hook_ == nullptr) hook_ = ::SetWindowsHookEx(WH_CALLWNDPROC, RecordSent, nullptr, ::GetCurrentThreadId());
  }
  static CSize ClientSize(CWnd* wnd) {
    CRect rc;
    wnd->GetClientRect(&rc);
    return rc.Size();
  }
  static CSize WindowSize(CWnd* wnd) {
    CRect rc;
    wnd->GetWindowRect(&rc);
    return rc.Size();
  }
  void Shot(const char* name, CWnd* wnd) {
    const char* dir = std::getenv("FORMWINDOW_SCREENSHOT_DIR");
    if (dir == nullptr || *dir == '\0') return;  // pictures only when asked for
    fs::create_directories(dir);
    // Gives the windows time to paint, because the picture is taken from the screen and not from
    // the window's own drawing.
    PumpUntil([] { return false; }, 200);
    CRect rc;
    wnd->GetWindowRect(&rc);
    EXPECT_TRUE(platform::test::CaptureScreenToPng(std::string(dir) + "/" + name, &rc));
  }

  // g_log points at this member once Record has run, so TearDown must clear that pointer before
  // the fixture is destroyed.
  SentLog log_;
  HHOOK hook_ = nullptr;
  hosttest::ScreenSink sink_;  // outlives the screens it is connected to
};

TEST_F(ScriptScreenFrameTest, AUserBuiltScreenOpensDockedFromItsMenuEntryAndTakesItsFormsSize) {
  CScriptScreen* screen = OpenFromMenu();
  ASSERT_NE(screen, nullptr);
  CScriptBaseWnd* host = screen->GetHost();
  ASSERT_NE(host, nullptr);
  ASSERT_NE(host->GetWrappingScreen(), nullptr) << "its form loaded";
  EXPECT_EQ(host->GetScreenNumber(), "0215");
  EXPECT_EQ(host->GetFormName(), "");
  EXPECT_EQ(screen->GetTitle(), "Margin check");
  EXPECT_EQ(screen->m_nScreenID, CScreenBase::GetScreenID("ID_SCREEN_SCRIPT"));

  // 4205 sized the frame to the form; the deferred 4218 moved the host over the screen.
  ASSERT_TRUE(PumpUntil([&] { return WindowSize(host) == CSize(320, 180); }, 2000))
      << WindowSize(host).cx << "x" << WindowSize(host).cy << " in " << ClientSize(screen).cx << "x" << ClientSize(screen).cy;
  EXPECT_EQ(ClientSize(screen), CSize(320, 180));
  Shot("docked-user-screen.png", frame_);

  // A new size reaches the host only on the posted 4218.
  CRect place;
  screen->GetWindowRect(&place);
  // MoveWindow takes a child's position in its parent's client coordinates, while GetWindowRect
  // gives screen coordinates.
  screen->GetParent()->ScreenToClient(&place);
  screen->MoveWindow(place.left, place.top, 300, 150);
  // No message has been pumped since the move, so the posted resize is still waiting and the host
  // must have its old size.
  EXPECT_EQ(WindowSize(host), CSize(320, 180));
  ASSERT_TRUE(PumpUntil([&] { return WindowSize(host) == CSize(300, 150); }));
  // A zero width or height keeps the host where it is.
  for (LPARAM size : {MAKELPARAM(0, 120), MAKELPARAM(120, 0)}) {
    // The message is sent by hand with a width of 0, then a height of 0; the screen window itself
    // stays at 300 by 150.
    screen->SendMessage(WM_SIZE, SIZE_RESTORED, size);
    // Lets a resize that was posted by mistake arrive, so that the check below would notice it.
    PumpUntil([] { return false; }, 30);
    EXPECT_EQ(WindowSize(host), CSize(300, 150));
  }
}

TEST_F(ScriptScreenFrameTest, TheScriptsDestroyScreenClosesItsPage) {
  CScriptScreen* screen = OpenFromMenu();
  ASSERT_NE(screen, nullptr);
  // The handle is kept because the screen object may be gone after closing, while IsWindow can
  // still be asked about the old handle.
  const HWND wnd = screen->GetSafeHwnd();
  CDockStation* station = frame_->GetMDIClient()->GetCurrentStation();
  screen->GetHost()->OnDestroyScreen(0);
  ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(wnd); }));
  CPtrArray screens;
  EXPECT_EQ(station->GetScreenList(screens, 0), 0);
}

TEST_F(ScriptScreenFrameTest, LinksHandedToTheNewScreenReachItsHost) {
  CODE_TABLE* symbol = CCodeTableMan::GetCodeRecord(set_.instruments.front().code.c_str(), 1);
  ASSERT_NE(symbol, nullptr);
  // A symbol link as another screen hands it (by record, then by code only).
  TIV_DRAG_RECORD record{};
  record.nContents = 1;
  record.pCodeTable = symbol;
  // The link holds the record's address, so the later changes to the record are seen through this
  // same link without rebuilding it.
  SCREEN_OPEN_LINK link{formwindow::kLinkSymbol, &record};
  frame_->SendMessage(WM_TIV_OPEN_SCREEN, 215, reinterpret_cast<LPARAM>(&link));
  auto* screen = dynamic_cast<CScriptScreen*>(frame_->GetMDIClient()->GetCurrentStation()->GetActiveScreenBase());
  ASSERT_NE(screen, nullptr);
  // The host window exists only after opening, so the link passed on opening goes unrecorded and
  // the link is sent again below.
  Record(screen->GetHost()->GetSafeHwnd());
  // With the pointer cleared, only the code text names the symbol. The host must still be sent the
  // address of the same table record, which proves a lookup by code.
  record.pCodeTable = nullptr;
  std::memcpy(record.szCode, symbol->szCode, sizeof record.szCode);
  screen->SendMessage(WM_TIV_INIT_SCREEN, reinterpret_cast<WPARAM>(&link));
  EXPECT_EQ(log_.Of(WM_TIV_SCRIPT_CODE_CHANGE), std::vector<WPARAM>{reinterpret_cast<WPARAM>(symbol)});
  // Without the symbol bit, or with an unknown code, nothing.
  log_.got.clear();
  std::memcpy(record.szCode, "no-such-code", 12);
  screen->SendMessage(WM_TIV_INIT_SCREEN, reinterpret_cast<WPARAM>(&link));
  // The pointer is valid again but the contents flag is 0, so this shows that the flag decides,
  // not the pointer.
  record.nContents = 0;
  record.pCodeTable = symbol;
  screen->SendMessage(WM_TIV_INIT_SCREEN, reinterpret_cast<WPARAM>(&link));
  EXPECT_TRUE(log_.Of(WM_TIV_SCRIPT_CODE_CHANGE).empty());

  // A data-ID link becomes the host's SetDataID: the script gets the ID.
  ASSERT_TRUE(hosttest::Advise(screen->GetHost()->GetWrappingScreen(), &sink_));
  long id = 4242;
  // The kind of link decides what the pointer refers to: here a plain long, above a drag record.
  SCREEN_OPEN_LINK data{formwindow::kLinkDataID, &id};
  screen->SendMessage(WM_TIV_INIT_SCREEN, reinterpret_cast<WPARAM>(&data));
  const auto events = sink_.Of(CScreen::eventEventReceiveDataID);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].args, std::vector<long>{4242});

  // Screen linking by the terminal: a symbol goes on as 1539; no link answers 1.
  log_.got.clear();
  EXPECT_EQ(screen->OnInterLocking(0, 0), 1);
  screen->OnInterLocking(reinterpret_cast<WPARAM>(symbol), 0);
  EXPECT_EQ(log_.Of(WM_TIV_SCRIPT_CODE_CHANGE), std::vector<WPARAM>{reinterpret_cast<WPARAM>(symbol)});
}

TEST_F(ScriptScreenFrameTest, TheLinkItOffersCarriesTheScriptsSymbol) {
  CScriptScreen* screen = OpenFromMenu();
  ASSERT_NE(screen, nullptr);
  CODE_TABLE* symbol = CCodeTableMan::GetCodeRecord(set_.instruments.front().code.c_str(), 1);
  ASSERT_NE(symbol, nullptr);
  TIV_DRAG_RECORD none{};
  // The answer is 1 even with nothing to offer; a caller has to look at nContents to tell the two
  // cases apart.
  EXPECT_EQ(screen->GetScreenLinkInfo(&none, screen->GetSafeHwnd()), 1);
  EXPECT_EQ(none.nContents, 0);
  EXPECT_EQ(none.pCodeTable, nullptr);

  // Plays the script's part by storing the code under the host's link data ID, where
  // GetScreenLinkInfo picks it up.
  CScriptBaseWnd::StaticSetDataValue(screen->GetHost()->GetScreenLinkDataID(), "SCREENLINK_CODE", symbol->szCode);
  TIV_DRAG_RECORD link{};
  EXPECT_EQ(screen->GetScreenLinkInfo(&link, screen->GetSafeHwnd()), 1);
  EXPECT_EQ(link.nContents, 1);
  // The length is bounded, so a code field without a terminator is not read past 31 characters.
  EXPECT_EQ(std::string(link.szCode, ::strnlen(link.szCode, 31)), symbol->szCode);
  // The script stored only text, so an equal address means the code was resolved back to its table
  // record.
  EXPECT_EQ(link.pCodeTable, symbol);
}

TEST_F(ScriptScreenFrameTest, AScriptScreenIsSavedInAWorkGroupAndRestored) {
  CScriptScreen* screen = OpenFromMenu();
  ASSERT_NE(screen, nullptr);
  CString name("scripts");
  // Saving takes the address of a CString, whereas opening below takes a character pointer and a
  // length.
  ASSERT_EQ(frame_->SendMessage(WM_TIV_SAVE_WORKGROUP, reinterpret_cast<WPARAM>(&name)), 1);
  frame_->GetMDIClient()->TerminateAllScreens();
  PumpUntil([] { return false; }, 20);
  CPtrArray screens;
  // The station must be empty first, otherwise the old screen could pass for the restored one.
  ASSERT_EQ(frame_->GetMDIClient()->GetCurrentStation()->GetScreenList(screens, 0), 0);

  const std::string text = "scripts";
  frame_->SendMessage(WM_TIV_OPEN_WORKGROUP, reinterpret_cast<WPARAM>(text.c_str()), text.size());
  CDockStation* station = frame_->GetMDIClient()->GetCurrentStation();
  ASSERT_EQ(station->GetScreenList(screens, 0), 1);
  // The array holds untyped pointers, so each is first turned back into the base type and only
  // then tested for the script screen type.
  auto* restored = dynamic_cast<CScriptScreen*>(static_cast<CScreenBase*>(screens[0]));
  ASSERT_NE(restored, nullptr);
  ASSERT_NE(restored->GetHost(), nullptr);
  EXPECT_NE(restored->GetHost()->GetWrappingScreen(), nullptr);
  EXPECT_EQ(restored->GetTitle(), "Margin check");
  EXPECT_EQ(restored->GetScreenNo(), 215);
}

// ---- Command 64010 ------------------------------------------------------------------------------

// Finds the script dialog from inside its modal loop, checks it and closes it.
class DialogProbe : public CWnd {
 public:
  // Called inside the dialog's modal loop, while the dialog is open and before it is cancelled.
  std::function<void(CScriptDlg*)> check;
  // Set when the search ends, whether a dialog was found or the probe gave up; it does not prove
  // that check ran.
  bool ran = false;
  DialogProbe() { CreateEx(0, AfxRegisterWndClass(0), "probe", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr); }
  ~DialogProbe() override {
    if (::IsWindow(m_hWnd)) DestroyWindow();
  }
  // Must be called before the command that opens the dialog. The message is posted and so waits in
  // the queue until the modal loop, or a later PumpUntil, takes it out.
  void Arm() { PostMessage(WM_APP + 2); }

 protected:
  // Looks for the dialog on each probe message and reposts the message while there is none on
  // show. WPARAM counts the tries, so the state travels with the message.
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    if (nMsg != WM_APP + 2) return CWnd::WindowProc(nMsg, wParam, lParam);
    CScriptDlg* found = nullptr;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND h, LPARAM out) -> BOOL {
          // The permanent lookup returns only objects already attached to a handle and makes no
          // temporary wrapper for other windows.
          auto* dialog = dynamic_cast<CScriptDlg*>(CWnd::FromHandlePermanent(h));
          if (dialog == nullptr) return TRUE;
          *reinterpret_cast<CScriptDlg**>(out) = dialog;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    // Tries are numbered from 0, and the one numbered 100 is the last, so a dialog that never
    // appears cannot keep the probe reposting forever.
    if ((found == nullptr || !found->IsWindowVisible()) && wParam < 100) {
      PostMessage(WM_APP + 2, wParam + 1);
      return 0;
    }
    ran = true;
    if (found != nullptr) {
      if (check) check(found);
      // Ends the modal loop; until then the SendMessage that opened the dialog does not return to
      // the test.
      found->SendMessage(WM_COMMAND, IDCANCEL);
    }
    return 0;
  }
};

TEST_F(ScriptScreenFrameTest, Command64010RunsTheScriptDialogOfForm0215) {
  DialogProbe probe;
  std::string title, number;
  bool loaded = false;
  CWnd* parent = nullptr;
  probe.check = [&](CScriptDlg* dialog) {
    CString text;
    dialog->GetWindowText(text);
    title = text.GetString();
    // A failure here leaves only the lambda, so the probe still cancels the dialog and the test
    // can end.
    ASSERT_NE(dialog->GetHost(), nullptr);
    number = dialog->GetHost()->GetScreenNumber().GetString();
    loaded = dialog->GetHost()->GetWrappingScreen() != nullptr;
    parent = dialog->GetParent();
    Shot("script-dialog.png", dialog);
  };
  probe.Arm();
  // Returns only once the probe has closed the dialog, so the values captured above are complete
  // afterwards.
  frame_->SendMessage(WM_COMMAND, 64010);
  ASSERT_TRUE(probe.ran);
  EXPECT_EQ(title, "Margin check");
  // A host inside a dialog reports "0000", unlike the docked screen, which reports its form number
  // "0215".
  EXPECT_EQ(number, "0000");
  EXPECT_TRUE(loaded);
  EXPECT_EQ(parent, frame_);
}

std::vector<std::string> g_boxes;
// Answers OK without showing a box, so no test waits for a click.
int RecordBox(HWND, LPCSTR lpszText, LPCSTR, UINT) {
  g_boxes.emplace_back(lpszText != nullptr ? lpszText : "");
  return IDOK;
}

TEST_F(ScriptScreenFrameTest, Command64010WithoutTheFormSaysWhyAndOpensNoDialog) {
  // The file goes after SetUp built the menu, so the entry for 215 is still there and only loading
  // the form can fail.
  fs::remove(folder_->File("map/Builder/0215.qsf"));
  DialogProbe probe;
  bool shown = false;
  probe.check = [&](CScriptDlg*) { shown = true; };
  // No dialog is expected, but if one did open, the probe would note it and close it instead of
  // leaving the test stuck in its modal loop.
  probe.Arm();
  g_boxes.clear();
  const AFX_MESSAGEBOX_HOOK previous = AfxSetMessageBoxHook(&RecordBox);
  frame_->SendMessage(WM_COMMAND, 64010);
  AfxSetMessageBoxHook(previous);
  // Without a modal loop nobody has handled the probe's messages yet; pumping lets it use up its
  // tries and set ran.
  PumpUntil([&] { return probe.ran; }, 3000);
  EXPECT_FALSE(shown) << "no empty dialog";
  ASSERT_EQ(g_boxes.size(), 1u);
  // A result of 0 from rfind with start position 0 means that the text begins with this phrase.
  EXPECT_EQ(g_boxes[0].rfind("画面 0215 无法打开.", 0), 0u) << g_boxes[0];
  EXPECT_NE(g_boxes[0].find("0215.qsf\n原因: 文件无法打开"), std::string::npos) << g_boxes[0];
}

// A damaged form: its box says why, and no empty screen stands behind it nor stays after it.
struct ScreensAtBox {
  // The members are static because the message box hook is a plain function without a context
  // argument. The test sets the frame and clears the lists before each use.
  static inline CMainFrame* frame = nullptr;
  static inline std::vector<std::string> boxes;
  static inline std::vector<int> screens, visible;
  static int Record(HWND, LPCSTR lpszText, LPCSTR, UINT) {
    boxes.emplace_back(lpszText != nullptr ? lpszText : "");
    // Counted while the code that asked for the box is still waiting for its answer, which is the
    // state a user would see behind the box.
    screens.push_back(frame->CountWorkspaceScreens());
    int shown = 0;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND h, LPARAM out) -> BOOL {
          ::EnumChildWindows(
              h,
              [](HWND c, LPARAM n) -> BOOL {
                CWnd* w = CWnd::FromHandlePermanent(c);
                const bool frame = w != nullptr && w->IsKindOf(RUNTIME_CLASS(CMDIChildWnd));
                // IsWindowVisible is also false for a child of a hidden parent. A screen and its
                // child frame each count, so one screen can add two; the test relies only on zero.
                if ((frame || dynamic_cast<CScriptScreen*>(w) != nullptr) && ::IsWindowVisible(c))
                  ++*reinterpret_cast<int*>(n);
                return TRUE;
              },
              out);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&shown));
    visible.push_back(shown);
    return IDOK;
  }
};

TEST_F(ScriptScreenFrameTest, ADamagedFormSaysWhyWithNoEmptyScreenBehindItsBox) {
  folder_->Write("map/Builder/0215.qsf", std::string("\x01\x02 not a form at all \xff", 24));
  for (int mdi : {0, 1}) {
    SCOPED_TRACE(mdi);
    frame_->GetMDIClient()->SetMDIMode(mdi);
    ScreensAtBox::frame = frame_;
    ScreensAtBox::boxes.clear();
    ScreensAtBox::screens.clear();
    ScreensAtBox::visible.clear();
    const AFX_MESSAGEBOX_HOOK previous = AfxSetMessageBoxHook(&ScreensAtBox::Record);
    frame_->SendMessage(WM_TIV_OPEN_SCREEN, 215, 0);
    PumpUntil([] { return !ScreensAtBox::boxes.empty(); }, 3000);
    // Gives the failed open time to finish its pending work before the screens are counted.
    PumpUntil([] { return false; }, 100);
    // The hook stays until the pumping is over, so a late second box would be recorded and fail
    // the count instead of waiting for a click.
    AfxSetMessageBoxHook(previous);
    ASSERT_EQ(ScreensAtBox::boxes.size(), 1u);
    EXPECT_EQ(ScreensAtBox::boxes[0].rfind("画面 0215 无法打开.", 0), 0u) << ScreensAtBox::boxes[0];
    EXPECT_EQ(ScreensAtBox::visible[0], 0) << "no screen shows behind the box";
    EXPECT_EQ(frame_->CountWorkspaceScreens(), 0) << "nor stays after it";
  }
  // Opened by a screen as a modeless dialog: the box, and no empty dialog after it.
  frame_->GetMDIClient()->SetMDIMode(0);
  // Puts a good form back, because the screen that opens the damaged one must load itself first.
  WriteForm("0215", "Margin check", 320, 180);
  folder_->Write("map/Builder/0216.qsf", std::string("\x01\x02 not a form at all \xff", 24));
  frame_->SendMessage(WM_TIV_OPEN_SCREEN, 215, 0);
  CDockStation* station = frame_->GetMDIClient()->GetCurrentStation();
  auto* opener = station != nullptr ? dynamic_cast<CScriptScreen*>(station->GetActiveScreenBase()) : nullptr;
  ASSERT_NE(opener, nullptr);
  auto* host = dynamic_cast<CScriptOpeningHost*>(opener->GetHost());
  ASSERT_NE(host, nullptr);
  ScreensAtBox::boxes.clear();
  const AFX_MESSAGEBOX_HOOK previous = AfxSetMessageBoxHook(&ScreensAtBox::Record);
  host->OnOpenScreen("0216", 1, 0);
  PumpUntil([] { return false; }, 100);
  AfxSetMessageBoxHook(previous);
  ASSERT_EQ(ScreensAtBox::boxes.size(), 1u);
  EXPECT_NE(ScreensAtBox::boxes[0].find("0216.qsf"), std::string::npos) << ScreensAtBox::boxes[0];
  EXPECT_EQ(host->GetModelessDialog(), nullptr);
  // Searches the thread's windows as well, since a dialog could be on show without the host still
  // pointing to it.
  bool dialogShown = false;
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND h, LPARAM out) -> BOOL {
        if (dynamic_cast<CScriptDlg*>(CWnd::FromHandlePermanent(h)) != nullptr && ::IsWindowVisible(h))
          *reinterpret_cast<bool*>(out) = true;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&dialogShown));
  EXPECT_FALSE(dialogShown) << "no empty dialog after the box";
}

TEST_F(ScriptScreenFrameTest, AScreensPopUpOpensOverTheTerminal) {
  WriteForm("0216", "Quick quote", 240, 120);
  CScriptScreen* screen = OpenFromMenu();
  ASSERT_NE(screen, nullptr);
  auto* host = dynamic_cast<CScriptOpeningHost*>(screen->GetHost());
  ASSERT_NE(host, nullptr);
  host->OnPopUpScreen("0216", 0, 0, 400, 300);
  CScriptPopupWnd* popup = host->GetPopup();
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(popup->GetHost()->GetWrappingScreen(), nullptr);
  // The pop-up may be wider than its form's 240 because its window can have borders.
  EXPECT_GE(WindowSize(popup).cx, 240);
  Shot("script-popup.png", popup);
  // The screen's own dialogs open over the frame as well, a second modeless one replacing the first.
  host->OnOpenScreen("0216", 1, 0);
  CScriptDlg* first = host->GetModelessDialog();
  ASSERT_NE(first, nullptr);
  // The second open replaces this dialog, so only its handle may be used after that.
  const HWND firstWnd = first->GetSafeHwnd();
  EXPECT_EQ(first->GetParent(), frame_);
  host->OnOpenScreen("0216", 1, 0);
  EXPECT_FALSE(::IsWindow(firstWnd));
  ASSERT_NE(host->GetModelessDialog(), nullptr);
  EXPECT_EQ(host->GetModelessDialog()->GetHost()->GetScreenNumber(), "0000");
  // Closing the screen closes what it opened.
  const HWND dialogWnd = host->GetModelessDialog()->GetSafeHwnd();
  // Both handles are read before the screen goes, as the pop-up and dialog objects must not be
  // touched afterwards.
  const HWND popupWnd = popup->GetSafeHwnd();
  screen->DestroyWindow();
  // Nothing is pumped in between, so the host has to close both windows during DestroyWindow
  // itself.
  EXPECT_FALSE(::IsWindow(dialogWnd));
  EXPECT_FALSE(::IsWindow(popupWnd));
}

TEST_F(ScriptScreenFrameTest, ASplitScreenAndATabbedScreenOpenFromTheMenuWithTheirScreensInside) {
  WriteForm("0216", "Positions", 300, 180);
  WriteForm("0217", "Orders", 300, 180);
  {
    // Overwrites the form that SetUp wrote; the existing menu entry then opens the split form
    // under the same number.
    FormFile split("Split board", CSize(620, 200));
    // Of the 620 pixels of width, 310 go to the first screen, which places the splitter in the
    // middle.
    split.Split(2, "0216", "0217", 310);
    split.SaveForm(folder_->File("map/Builder/0215.qsf").c_str());
  }
  CScriptScreen* screen = OpenFromMenu();
  ASSERT_NE(screen, nullptr);
  CWrappingScreen* facade = screen->GetHost()->GetWrappingScreen();
  ASSERT_NE(facade, nullptr);
  CScreenSplitterWnd* splitter = facade->GetScreenManager()->GetSplitter();
  ASSERT_NE(splitter, nullptr);
  ASSERT_EQ(splitter->PaneManagers().size(), 2u) << "both screens loaded into the panes";
  EXPECT_EQ(splitter->GetFirstPane()->GetScreen()->GetScreenNumber(), "0216");
  EXPECT_EQ(splitter->GetLastPane()->GetScreen()->GetScreenNumber(), "0217");
  ASSERT_TRUE(PumpUntil([&] { return WindowSize(screen->GetHost()) == CSize(620, 200); }, 2000));
  Shot("docked-split-screen.png", frame_);
  // The first screen is closed and its messages handled before 0215 is rewritten, so the next open
  // starts from an empty station.
  screen->DestroyWindow();
  PumpUntil([] { return false; }, 20);

  {
    FormFile tabbed("Tabbed board", CSize(420, 260));
    tabbed.Tabs(CRect(5, 5, 415, 255), {"0216", "0217"});
    tabbed.SaveForm(folder_->File("map/Builder/0215.qsf").c_str());
  }
  screen = OpenFromMenu();
  ASSERT_NE(screen, nullptr);
  facade = screen->GetHost()->GetWrappingScreen();
  ASSERT_NE(facade, nullptr);
  CQVScriptTab* tab = nullptr;
  // Each pass overwrites the result, so this finds the tab only if it is the last control; the
  // form above holds nothing else.
  for (CIFControl* control : facade->GetScreenManager()->GetEmbeddingControls())
    tab = dynamic_cast<CQVScriptTab*>(control);
  ASSERT_NE(tab, nullptr);
  ASSERT_NE(tab->GetPage(0), nullptr);
  EXPECT_EQ(tab->GetPage(0)->GetScreenNumber(), "0216");
  Shot("docked-tabbed-screen.png", frame_);
}

}  // namespace
