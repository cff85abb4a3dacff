// The script dialogs, the pop-up and the embedded window of a user screen, with the host
// that opens them.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "../unit/hosttest.h"
#include "basekit/cipher.h"
#include "basekit/window_messages.h"
#include "formrunner/scripthost.h"
#include "formwindow/outerhosts.h"
#include "formwindow/scripttmpwnd.h"
#include "outerhosts/openinghost.h"
#include "platform/afxarch.h"
#include "platform/afxfile.h"
#include "tablekit/layer.h"

namespace hosttest {
namespace {

// Delivers what is queued, through the thread's message filter as the terminal's loop does.
void Drain() {
  MSG m;
  for (int i = 0; i < 1000 && ::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE); ++i) {
    if (AfxGetApp()->PreTranslateMessage(&m)) continue;
    ::TranslateMessage(&m);
    ::DispatchMessage(&m);
  }
}

CScriptDlg* FindScriptDialog() {
  CScriptDlg* found = nullptr;
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND h, LPARAM out) -> BOOL {
        auto* dialog = dynamic_cast<CScriptDlg*>(CWnd::FromHandlePermanent(h));
        if (dialog == nullptr) return TRUE;
        *reinterpret_cast<CScriptDlg**>(out) = dialog;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// Runs a check while a modal loop is running: a posted message reaches it there.
class ModalProbe : public CWnd {
 public:
  std::function<void()> check;
  bool ran = false;
  ModalProbe() { CreateEx(0, AfxRegisterWndClass(0), "probe", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr); }
  ~ModalProbe() override {
    if (::IsWindow(m_hWnd)) DestroyWindow();
  }
  void Arm() { PostMessage(WM_APP + 1); }

 protected:
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    if (nMsg != WM_APP + 1) return CWnd::WindowProc(nMsg, wParam, lParam);
    // The dialog may not stand yet when the loop first runs.
    if (FindScriptDialog() == nullptr && wParam < 100) {
      PostMessage(WM_APP + 1, wParam + 1);
      return 0;
    }
    ran = true;
    if (check) check();
    return 0;
  }
};

// The window a board embeds the screen in: it keeps the symbols and account links it gets.
class Board : public CWnd {
 public:
  std::vector<const CODE_TABLE*> symbols;
  std::vector<TIV_CLICK_LINK> accounts;
  std::vector<WPARAM> symbolWParams;
  Board() { CreateEx(0, AfxRegisterWndClass(0), "board", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr); }
  ~Board() override {
    if (::IsWindow(m_hWnd)) DestroyWindow();
  }

 protected:
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    if (nMsg == WM_BOARD_CHILD_CODE_CLICK) {
      symbolWParams.push_back(wParam);
      symbols.push_back(reinterpret_cast<const CODE_TABLE*>(lParam));
      return 1;
    }
    if (nMsg == WM_TIV_INTERLOCKING) {
      accounts.push_back(*reinterpret_cast<const TIV_CLICK_LINK*>(wParam));
      return 1;
    }
    return CWnd::WindowProc(nMsg, wParam, lParam);
  }
};

class OuterHostsTest : public HostTest {
 protected:
  void TearDown() override {
    delete opener_;
    opener_ = nullptr;
    Drain();
    HostTest::TearDown();
  }
  // map/Builder/<file>.qsf: a form of the given size whose name is formName.
  void WriteNamedForm(const std::string& file, const std::string& formName, int cx, int cy) {
    std::string text = "<Form FormName=\"" + formName + "\"><Rect Left=\"0\" Top=\"0\" Right=\"" + std::to_string(cx) +
                       "\" Bottom=\"" + std::to_string(cy) +
                       "\"/><Property BkDSPKind=\"0\" clrBkgnd=\"255\" FixBkgnd=\"0\"/><Controls/>"
                       "<Script Language=\"JavaScript\" EKey=\"111111111111111111\">var n = 0;</Script></Form>";
    CZMCLibrary().Encryption(text.data(), static_cast<int>(text.size()), 1);
    WriteFile("map/Builder/" + file + ".qsf", text);
  }
  // An opening host over form "t" in an outer host.
  void MakeOpener() {
    outer_ = new OuterHost(215);
    opener_ = new CScriptOpeningHost;
    ASSERT_TRUE(opener_->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), outer_, 1, CString("t")));
  }

  CScriptOpeningHost* opener_ = nullptr;
};

// ---- Dialogs ------------------------------------------------------------------------------------

TEST_F(OuterHostsTest, AModalDialogShowsItsFormTitledByTheMenuNameAndNumbersItsHostZero) {
  WriteNamedForm("0215", "Margin check", 300, 150);
  MakeOpener();
  ModalProbe probe;
  std::string title, number;
  CWrappingScreen* facade = nullptr;
  CRect window;
  probe.check = [&] {
    CScriptDlg* dialog = FindScriptDialog();
    ASSERT_NE(dialog, nullptr);
    CString text;
    dialog->GetWindowText(text);
    title = text.GetString();
    ASSERT_NE(dialog->GetHost(), nullptr);
    number = dialog->GetHost()->GetScreenNumber().GetString();
    facade = dialog->GetHost()->GetWrappingScreen();
    dialog->GetWindowRect(&window);
    dialog->SendMessage(WM_COMMAND, IDCANCEL);
  };
  probe.Arm();
  opener_->OnOpenScreen("0215", 0, 7);
  EXPECT_TRUE(probe.ran);
  EXPECT_EQ(title, "Margin check");
  EXPECT_EQ(number, "0000");
  EXPECT_NE(facade, nullptr);
  // The dialog takes the form's size (and its frame).
  EXPECT_GE(window.Width(), 300);
  EXPECT_GE(window.Height(), 150);
  EXPECT_EQ(FindScriptDialog(), nullptr) << "the modal dialog is gone on return";
  EXPECT_EQ(opener_->GetModelessDialog(), nullptr);
}

TEST_F(OuterHostsTest, ADialogWhoseFormIsMissingSaysWhyAndDoesNotOpen) {
  CScriptDlg dialog(formwindow::kScriptDialogForm, 0, frame_);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_NE(OnlyBox().find("0215.qsf"), std::string::npos);
  // Nor does a modeless one: the opener keeps none.
  MakeOpener();
  opener_->OnOpenScreen("0299", 1, 0);
  EXPECT_EQ(opener_->GetModelessDialog(), nullptr);
  EXPECT_EQ(FindScriptDialog(), nullptr);
  EXPECT_EQ(Boxes().size(), 2u);
}

TEST_F(OuterHostsTest, ASecondModelessDialogReplacesTheFirstAndEachClearsItsField) {
  WriteNamedForm("0215", "Margin check", 300, 150);
  MakeOpener();
  opener_->OnOpenScreen("0215", 1, 3);
  CScriptDlg* first = opener_->GetModelessDialog();
  ASSERT_NE(first, nullptr);
  const HWND firstWnd = first->GetSafeHwnd();
  EXPECT_TRUE(::IsWindowVisible(firstWnd));
  ASSERT_NE(first->GetHost(), nullptr);
  EXPECT_NE(first->GetHost()->GetWrappingScreen(), nullptr);
  EXPECT_EQ(first->GetParent(), frame_) << "owned by the main frame";

  opener_->OnOpenScreen("0215", 1, 4);
  CScriptDlg* second = opener_->GetModelessDialog();
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(::IsWindow(firstWnd));
  EXPECT_NE(second->GetSafeHwnd(), firstWnd);

  // Closed by its screen (OnDlgClose), it leaves the screen at once, then deletes itself and
  // clears the field.
  const HWND secondWnd = second->GetSafeHwnd();
  second->GetHost()->OnDlgClose(2);
  EXPECT_FALSE(::IsWindowVisible(secondWnd));
  Drain();
  EXPECT_FALSE(::IsWindow(secondWnd));
  EXPECT_EQ(opener_->GetModelessDialog(), nullptr);

  // The host that goes takes an open dialog with it.
  opener_->OnOpenScreen("0215", 1, 5);
  const HWND third = opener_->GetModelessDialog()->GetSafeHwnd();
  delete opener_;
  opener_ = nullptr;
  EXPECT_FALSE(::IsWindow(third));
}

TEST_F(OuterHostsTest, AModelessDialogClosesByItsCloseBoxAltF4EscapeAndItsScript) {
  WriteNamedForm("0215", "Margin check", 300, 150);
  MakeOpener();
  // Alt+F4 carries the context bit (29) in lParam.
  const LPARAM altDown = static_cast<LPARAM>(1u << 29);
  struct {
    const char* how;
    std::function<void(CScriptDlg*)> close;
  } cases[] = {
      {"the caption's close box", [](CScriptDlg* d) { d->PostMessage(WM_SYSCOMMAND, SC_CLOSE); }},
      {"Alt+F4", [&](CScriptDlg* d) { d->PostMessage(WM_SYSKEYDOWN, VK_F4, altDown); }},
      {"Escape in the form", [](CScriptDlg* d) { ::PostMessage(d->GetHost()->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0); }},
      {"the script's close with OK", [](CScriptDlg* d) { d->GetHost()->OnDlgClose(1); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.how);
    opener_->OnOpenScreen("0215", 1, 3);
    CScriptDlg* dialog = opener_->GetModelessDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->GetHost(), nullptr);
    const HWND wnd = dialog->GetSafeHwnd();
    ASSERT_TRUE(::IsWindowVisible(wnd));
    c.close(dialog);
    Drain();
    EXPECT_FALSE(::IsWindow(wnd));
    EXPECT_EQ(opener_->GetModelessDialog(), nullptr);
  }
  // Enter is the form's own: the dialog stays.
  opener_->OnOpenScreen("0215", 1, 3);
  ASSERT_NE(opener_->GetModelessDialog(), nullptr);
  const HWND open = opener_->GetModelessDialog()->GetSafeHwnd();
  ::PostMessage(opener_->GetModelessDialog()->GetHost()->GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0);
  Drain();
  EXPECT_TRUE(::IsWindowVisible(open));
}

TEST_F(OuterHostsTest, AModalDialogEndsByEscapeAndByItsCloseBox) {
  WriteNamedForm("0215", "Margin check", 300, 150);
  MakeOpener();
  for (const UINT how : {static_cast<UINT>(WM_KEYDOWN), static_cast<UINT>(WM_SYSCOMMAND)}) {
    SCOPED_TRACE(how == WM_KEYDOWN ? "Escape" : "close box");
    ModalProbe probe;
    probe.check = [&] {
      CScriptDlg* dialog = FindScriptDialog();
      ASSERT_NE(dialog, nullptr);
      if (how == WM_KEYDOWN)
        ::PostMessage(dialog->GetHost()->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
      else
        dialog->PostMessage(WM_SYSCOMMAND, SC_CLOSE);
    };
    probe.Arm();
    CScriptDlg dialog("0215", 0, frame_);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(probe.ran);
  }
}

TEST_F(OuterHostsTest, ADialogBecomingActiveRestoresAMinimisedMainFrame) {
  WriteNamedForm("0215", "Margin check", 300, 150);
  MakeOpener();
  opener_->OnOpenScreen("0215", 1, 0);
  CScriptDlg* dialog = opener_->GetModelessDialog();
  ASSERT_NE(dialog, nullptr);
  frame_->ShowWindow(SW_MINIMIZE);
  ASSERT_TRUE(frame_->IsIconic());
  dialog->SendMessage(WM_NCACTIVATE, FALSE);
  EXPECT_TRUE(frame_->IsIconic()) << "losing activation leaves the frame alone";
  dialog->SendMessage(WM_NCACTIVATE, TRUE);
  EXPECT_FALSE(frame_->IsIconic());
}

// ---- The pop-up ---------------------------------------------------------------------------------

class PopupTest : public OuterHostsTest {
 protected:
  CScriptPopupWnd* Open() {
    WriteNamedForm("0216", "Quick quote", 240, 120);
    MakeOpener();
    opener_->OnPopUpScreen("0216", 0, 9, 50, 60);
    return opener_->GetPopup();
  }
};

TEST_F(PopupTest, APopupStandsAtItsPositionWithTheFormsSizeAndTitle) {
  CScriptPopupWnd* popup = Open();
  ASSERT_NE(popup, nullptr);
  CRect rect;
  popup->GetWindowRect(&rect);
  EXPECT_EQ(rect.TopLeft(), CPoint(50, 60));
  EXPECT_GE(rect.Width(), 240);
  EXPECT_GE(rect.Height(), 120);
  CString title;
  popup->GetWindowText(title);
  EXPECT_EQ(title, "Quick quote");
  // Owned by the opener's top-level window, as any pop-up owned by a child window is.
  EXPECT_EQ(popup->GetWindow(GW_OWNER), outer_);
  ASSERT_NE(popup->GetHost(), nullptr);
  EXPECT_NE(popup->GetHost()->GetWrappingScreen(), nullptr);
  EXPECT_EQ(popup->GetDlgItem(CScriptPopupWnd::kCloseButtonId), nullptr) << "opened without the close button";
}

// A pop-up whose arming the test can undo: shown at creation, it is activated and armed.
class DisarmedPopup : public CScriptPopupWnd {
 public:
  using CScriptPopupWnd::CScriptPopupWnd;
  void Disarm() { m_bArmed = 0; }
};

TEST_F(PopupTest, OnlyAnArmedPopupClosesWhenAnotherWindowBecomesActive) {
  WriteNamedForm("0216", "Quick quote", 240, 120);
  MakeOpener();
  CScriptPopupWnd* field = nullptr;
  auto* popup = new DisarmedPopup(&field);
  field = popup;
  popup->m_strScreen = "0216";
  ASSERT_TRUE(popup->CreatePopup(opener_));
  Drain();
  EXPECT_TRUE(popup->IsArmed()) << "shown, it became active";
  popup->Disarm();
  Board other;
  other.SetActiveWindow();
  Drain();
  ASSERT_EQ(field, popup) << "never armed: another window's activation leaves it open";

  popup->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  EXPECT_TRUE(popup->IsArmed());
  // A window inside it becoming active keeps it open.
  popup->SendMessage(WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(popup->GetHost()->GetSafeHwnd()));
  Drain();
  ASSERT_EQ(field, popup);
  popup->SetActiveWindow();
  other.SetActiveWindow();
  Drain();
  EXPECT_EQ(field, nullptr) << "armed: another window's activation closes it, and it clears the field";
}

TEST_F(PopupTest, EscClosesAPopupAtOnce) {
  CScriptPopupWnd* popup = Open();
  ASSERT_NE(popup, nullptr);
  const HWND wnd = popup->GetSafeHwnd();
  ::PostMessage(popup->GetHost()->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
  Drain();
  EXPECT_FALSE(::IsWindow(wnd));
  EXPECT_EQ(opener_->GetPopup(), nullptr);
}

TEST_F(PopupTest, ASecondPopUpOnlyClosesTheFirstAndTheScreensCloseDestroysIt) {
  CScriptPopupWnd* popup = Open();
  ASSERT_NE(popup, nullptr);
  const HWND wnd = popup->GetSafeHwnd();
  opener_->OnPopUpScreen("0216", 0, 9, 10, 10);
  EXPECT_FALSE(::IsWindow(wnd));
  EXPECT_EQ(opener_->GetPopup(), nullptr) << "nothing new opens";

  opener_->OnPopUpScreen("0216", 0, 9, 10, 10);
  ASSERT_NE(opener_->GetPopup(), nullptr);
  const HWND next = opener_->GetPopup()->GetSafeHwnd();
  opener_->GetPopup()->GetHost()->OnDestroyScreen(0);
  Drain();
  EXPECT_FALSE(::IsWindow(next));
  EXPECT_EQ(opener_->GetPopup(), nullptr);
}

TEST_F(PopupTest, APopupWhoseFormIsMissingIsNotOpened) {
  MakeOpener();
  opener_->OnPopUpScreen("0299", 0, 0, 10, 10);
  EXPECT_EQ(opener_->GetPopup(), nullptr);
  EXPECT_NE(OnlyBox().find("0299.qsf"), std::string::npos);
}

// ---- The embedded window ------------------------------------------------------------------------

class EmbeddedTest : public OuterHostsTest {
 protected:
  void SetUp() override {
    OuterHostsTest::SetUp();
    board_ = new Board;
  }
  void TearDown() override {
    delete window_;
    window_ = nullptr;
    delete board_;
    board_ = nullptr;
    OuterHostsTest::TearDown();
  }
  bool Make(const char* form = "t") {
    window_ = new CScriptTmpWnd;
    if (!window_->CreateWnd(board_, CRect(0, 0, 300, 200), form, 7, 2)) return false;
    return Advise(window_->GetHost()->GetWrappingScreen(), &sink_);
  }
  std::vector<long> IdsSent() const {
    std::vector<long> ids;
    for (const auto& e : sink_.Of(CScreen::eventEventReceiveDataID)) ids.push_back(e.args.empty() ? -1 : e.args[0]);
    return ids;
  }

  Board* board_ = nullptr;
  CScriptTmpWnd* window_ = nullptr;
};

TEST_F(EmbeddedTest, CreateWndKeepsTheSizeModeAndMakesADataIDOfItsOwn) {
  window_ = new CScriptTmpWnd;
  sink_.events.clear();
  ASSERT_TRUE(window_->CreateWnd(board_, CRect(0, 0, 300, 200), "t", 7, 2));
  CScriptBaseWnd* host = window_->GetHost();
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->GetSizeModeKept(), 2);
  EXPECT_EQ(host->GetFormName(), "t");
  EXPECT_EQ(window_->GetDlgCtrlID(), 7);
  // The data ID the script got names this window and holds "S_DATAID".
  const long before = CWrappingScreen::StaticMakeDataID(nullptr);
  long found = -1;
  for (long id = 0; id < before; ++id)
    if (CWrappingScreen::StaticGetDataMaker(id) == static_cast<_ISCRIPTDATA*>(window_)) found = id;
  ASSERT_NE(found, -1);
  EXPECT_EQ(CWrappingScreen::StaticGetDataValue(found, "S_DATAID", FALSE), "S_DATAID");
  // Resizing moves the host at once.
  window_->MoveWindow(0, 0, 260, 180);
  CRect rect;
  host->GetWindowRect(&rect);
  EXPECT_EQ(rect.Size(), CSize(260, 180));
}

TEST_F(EmbeddedTest, EverySetAccountNoReachesTheScriptUnderItsOwnID) {
  ASSERT_TRUE(Make());
  sink_.events.clear();
  window_->SetAccountNo("1001");
  window_->SetAccountNo("1002");
  const std::vector<long> ids = IdsSent();
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_NE(ids[0], ids[1]);
  EXPECT_EQ(CWrappingScreen::StaticGetDataValue(ids[0], "S_KEJA", FALSE), "1001");
  EXPECT_EQ(CWrappingScreen::StaticGetDataValue(ids[1], "S_KEJA", FALSE), "1002");
  EXPECT_EQ(CWrappingScreen::StaticGetDataMaker(ids[1]), static_cast<_ISCRIPTDATA*>(window_));
}

TEST_F(EmbeddedTest, TheScriptsSymbolAndKnownAccountGoToTheBoard) {
  LoadSymbols();
  char known[189] = {};
  frame_->answers[WM_TIV_CHECK_ACCOUNT] = [&](WPARAM w, LPARAM) -> LRESULT {
    return std::strcmp(reinterpret_cast<const char*>(w), "1001") == 0 ? reinterpret_cast<LRESULT>(&known) : 0;
  };
  ASSERT_TRUE(Make());
  struct Case {
    const char* code;
    const char* account;
    size_t symbols;
    size_t accounts;
  };
  const Case cases[] = {
      {"", "", 0, 0},              // neither: nothing
      {"cu2701", "", 1, 0},
      {"cu2701", "9999", 1, 0},    // an account the main frame does not know: the symbol only
      {"", "1001", 0, 1},
      {"cu2701", "1001", 1, 1},
      {"zz0000", "", 0, 0},        // a symbol without a record
  };
  for (const Case& c : cases) {
    board_->symbols.clear();
    board_->accounts.clear();
    const long id = CWrappingScreen::StaticMakeDataID(nullptr);
    if (*c.code) CWrappingScreen::StaticSetDataValue(id, "S_CODE", c.code);
    if (*c.account) CWrappingScreen::StaticSetDataValue(id, "S_KEJA", c.account);
    window_->OnSendScriptDataID(id);
    SCOPED_TRACE(std::string(c.code) + "/" + c.account);
    ASSERT_EQ(board_->symbols.size(), c.symbols);
    ASSERT_EQ(board_->accounts.size(), c.accounts);
    if (c.symbols) {
      EXPECT_EQ(board_->symbols[0], CCodeTableMan::GetCodeRecord("cu2701", 1));
      EXPECT_EQ(board_->symbolWParams[0], 0u);
    }
    if (c.accounts) {
      const TIV_CLICK_LINK& link = board_->accounts[0];
      EXPECT_EQ(link.bFlags[0], 1);
      EXPECT_EQ(link.bFlags[1], 2);
      EXPECT_EQ(link.bFlags[2], 1);
      EXPECT_EQ(link.pOwnerScreen, board_);
      EXPECT_EQ(static_cast<void*>(link.pCodeTable), static_cast<void*>(&known));
    }
    // The values stay for the script.
    EXPECT_EQ(CWrappingScreen::StaticGetDataValue(id, "S_CODE", FALSE), c.code);
  }
}

TEST_F(EmbeddedTest, ADestroyedWindowsDataIDsNameNoMaker) {
  ASSERT_TRUE(Make());
  sink_.events.clear();
  window_->SetAccountNo("1001");
  const std::vector<long> ids = IdsSent();
  ASSERT_EQ(ids.size(), 1u);
  ASSERT_EQ(CWrappingScreen::StaticGetDataMaker(ids[0]), static_cast<_ISCRIPTDATA*>(window_));
  // Destroyed with its board, as a child window.
  delete board_;
  board_ = nullptr;
  EXPECT_EQ(window_->GetHost(), nullptr);
  EXPECT_EQ(CWrappingScreen::StaticGetDataMaker(ids[0]), nullptr);
}

TEST_F(EmbeddedTest, AWindowWhoseFormCannotLoadFailsItsCreation) {
  window_ = new CScriptTmpWnd;
  EXPECT_FALSE(window_->CreateWnd(board_, CRect(0, 0, 300, 200), "missing", 7, 2));
  EXPECT_EQ(window_->GetSafeHwnd(), nullptr);
  EXPECT_EQ(window_->GetHost(), nullptr);
  EXPECT_EQ(window_->GetCodeTable(), nullptr);
  EXPECT_EQ(window_->GetAccountNo(), "");
  window_->InitScreen(0);
  EXPECT_TRUE(Boxes().empty()) << "no box over the board: the script log has the reason";
}

TEST_F(EmbeddedTest, ItsSavedRecordIsOneInt) {
  ASSERT_TRUE(Make());
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    window_->Serialize(ar, 0);
  }
  EXPECT_EQ(file.GetLength(), sizeof(int));
  file.SeekToBegin();
  CArchive in(&file, CArchive::load);
  window_->Serialize(in, 0);
}

}  // namespace
}  // namespace hosttest
