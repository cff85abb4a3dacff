// Screens: the factory, opening by menu number, child and pop-up frames with their caption
// buttons, the moves between the two frames, and pictures of them for people to look at.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "basekit/datasecurity.h"
#include "basekit/kitdata.h"
#include "basekit/screenmsg.h"
#include "core/app/document_manager.h"
#include "core/screens/screens.h"
#include "support/mainframe_fixture.h"
#include "platform/imagelist.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "symboltable/symboltable.h"
#include "trade.h"

namespace {

namespace fs = std::filesystem;

// The program folder (the tests start there); pictures go below it.
const fs::path g_distDir = fs::current_path();

// The caption expected wherever a frame shows the test screen: in a child frame, in a pop-up,
// after a reload and in the answer to the title message.
constexpr char kTitle[] = "[0101] 测试界面";

// A small screen that names itself and keeps what reaches it.
class ScrTestScreen : public CScreenBase {
  // Together with IMPLEMENT_DYNCREATE below, this lets the screen be made from its CRuntimeClass,
  // which is what the factory hands out; it needs the constructor without arguments.
  DECLARE_DYNCREATE(ScrTestScreen)
 public:
  // The id comes from the same identifier that SetUp registers the class under, so a lookup by the
  // screen's own id leads back to this class.
  ScrTestScreen() : CScreenBase(CScreenBase::GetScreenID("ID_SCREEN_SYSTEMCHART")) {}
  // Static because the screens are made inside the code under test and the tests have no instance
  // to prepare. The second value is the wParam, except for a main-frame request, where it is the
  // request code.
  static inline std::vector<std::pair<UINT, WPARAM>> seen;
  // Counted across instances and set back to 0 in SetUp, so a value of 1 means one set-up for the
  // one screen a test opened.
  static inline int inits = 0;
  void OnInitialScreenBase(int bRestored) override {
    ++inits;
    CScreenBase::OnInitialScreenBase(bRestored);
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Recorded before the base class handles the message, so an entry exists even if the handling
    // ends the screen.
    if (message == WM_TIV_INIT_SCREEN || message == WM_COMMAND) seen.emplace_back(message, wParam);
    // A request may come with a null lParam, as FrameMessagesWithAndWithoutAScreen sends to the
    // frame; such a request is not recorded because there is no structure to read the code from.
    if (message == WM_TIV_MAINFRAME_REQUEST && lParam)
      seen.emplace_back(message, reinterpret_cast<MAINFRAME_REQUEST*>(lParam)->nRequestCode);
    const LRESULT result = CScreenBase::WindowProc(message, wParam, lParam);
    // The title is set after the base class has finished WM_CREATE, and not when it returned -1,
    // which means the window is being refused.
    if (message == WM_CREATE && result != -1) SetTitle(kTitle);
    return result;
  }
};
IMPLEMENT_DYNCREATE(ScrTestScreen, CScreenBase)

// A menu record, blank-filled, with the fields the opening reads.
MAINMENU Record(char division, const char* number, const char* title, int option, const char* defId = "1001") {
  MAINMENU m;
  // Fields that are not filled below stay blank instead of zero, so nothing in the record is
  // zero-terminated by default.
  std::memset(&m, ' ', sizeof(m));
  // Copies at most the width of the field and no terminator: "320" fills three characters and the
  // rest of the field keeps its blanks. Longer text is cut at the field's end.
  auto put = [](char* field, size_t size, const char* text) { std::memcpy(field, text, std::min(size, std::strlen(text))); };
  m.kind = 'N';
  m.division = division;
  put(m.screenNo, sizeof(m.screenNo), number);
  put(m.title, sizeof(m.title), title);
  m.viewMode = '0';
  put(m.level, sizeof(m.level), "fff");
  put(m.width, sizeof(m.width), "320");
  put(m.height, sizeof(m.height), "180");
  m.screenOpt = static_cast<char>(option);
  // With the default "1001" a record opens ScrTestScreen once SetUp has registered it; "9999"
  // stands for a definition that leads to no class.
  put(m.screenDefID, sizeof(m.screenDefID), defId);
  m.arg = 'K';
  // The character '1', not the number: its code is 49, which is why the tests expect the text "49"
  // as the extra argument.
  m.argExt = '1';
  m.image = 0;
  return m;
}

// Works on a copy, so the record passed in is unchanged; it differs from what Record makes in the
// view mode alone.
MAINMENU Hidden(MAINMENU m) {
  m.viewMode = '1';
  return m;
}

// What the main window is told while a test runs: boxes and commands.
struct MainWindowLog {
  // Has one entry for a box, at the same index as in boxIds. A box that gives no text leaves an
  // empty string here.
  std::vector<std::string> boxes;
  std::vector<UINT> boxIds;
  std::vector<WPARAM> commands;
  int escChecks = 0;
};
// Global because a window procedure has no object to carry it; SetUp empties it before the hook
// goes in.
MainWindowLog g_main;
// The procedure the main window had before the hook. WatchMain passes on to it, and TearDown puts
// it back.
WNDPROC g_mainProc = nullptr;

// Stands in front of the main window's own procedure. Boxes and Esc questions are answered here
// and go no further, so no modal box can hold up a test; menu commands are noted and still passed
// on.
LRESULT CALLBACK WatchMain(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // RegisterWindowMessage gives the same number for the same name during a session, so asking once
  // is enough and matches what the sender gets.
  static const UINT nEsc = ::RegisterWindowMessage(TIV_MSGNAME_CHECK_ESC);
  if (message == WM_TIV_SHOW_MESSAGE && wParam) {
    auto* info = reinterpret_cast<SCREEN_MSGBOX_INFO*>(wParam);
    // A std::string must not be built from a null pointer, hence the test.
    g_main.boxes.push_back(info->lpszText ? info->lpszText : "");
    g_main.boxIds.push_back(info->nStringID);
    return IDOK;
  }
  // Takes 64000 to 64099, the range in which dialog entries run. There is no return here, so the
  // main window handles the command as well.
  if (message == WM_COMMAND && wParam >= 64000 && wParam < 64100) g_main.commands.push_back(wParam);
  if (message == nEsc) {
    ++g_main.escChecks;
    // Zero is the "no" to the question whether Esc may close; the Esc step in
    // FrameMessagesWithAndWithoutAScreen relies on the frame staying open because of it.
    return 0;
  }
  return ::CallWindowProc(g_mainProc, hWnd, message, wParam, lParam);
}

class ScreensTest : public termtest::MainFrameTest {
 protected:
  // The order matters: the menu is in memory before the main frame loads, the hook needs the
  // frame's window, and the station needs the frame's MDI client as its parent.
  void SetUp() override {
    MainFrameTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it has to be looked
    // for here before its results are used.
    if (HasFatalFailure()) return;
    // The records cover the cases of the tests: 0101 with linking and argument, 0102 with neither,
    // 0103 with a definition no class answers to, a dialog ending in 05, 0104 without a title, and
    // a hidden dialog ending in 07.
    WriteMenu({Record('N', "0101", "测试界面", MENU_OPT_SYMBOL_LINK | MENU_OPT_ARGUMENT),
               Record('N', "0102", "无联动", 0), Record('N', "0103", "未知类", 0, "9999"),
               Record('D', "880105", "对话框", 0), Record('U', "0104", "", 0),
               Hidden(Record('D', "770107", "隐藏对话框", 0))});
    // The menu is held statically and may still carry the records of an earlier test, so it is
    // emptied before the new ones are loaded.
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("S1");
    ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);

    frame_ = new termtest::NoGreeksFrame;
    Load(frame_);
    ASSERT_TRUE(::IsWindow(frameWnd_));
    AfxGetApp()->m_pMainWnd = frame_;
    g_main = MainWindowLog{};
    // SetWindowLongPtr returns the procedure it replaces. It is kept because WatchMain cannot
    // forward anything without it.
    g_mainProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(frameWnd_, GWLP_WNDPROC, (LONG_PTR)WatchMain));

    CWinApp* app = AfxGetApp();
    oldManager_ = app->m_pDocManager;
    // Child frames are opened through the application's document manager. Some tests also cast it
    // to CDocManagerEx to open a frame without a screen, so it must be of this class while they
    // run.
    app->m_pDocManager = new CDocManagerEx;
    app->m_pDocManager->AddDocTemplate(new CMultiDocTemplateEx(IDR_TERMINAL_MAINFRAME, RUNTIME_CLASS(CTivMain_ChinaDoc),
                                                               RUNTIME_CLASS(CChildFrame),
                                                               RUNTIME_CLASS(CTivMain_ChinaView)));
    // Registration is not bound to a test object, so it would outlast the test; TearDown registers
    // null for the same identifier.
    ASSERT_TRUE(RegisterScreenClass("ID_SCREEN_SYSTEMCHART", RUNTIME_CLASS(ScrTestScreen)));
    ScrTestScreen::seen.clear();
    ScrTestScreen::inits = 0;

    frame_->SetWindowPos(nullptr, 0, 0, 1000, 700, SWP_NOZORDER | SWP_SHOWWINDOW);
    station_ = new CDockStation;
    ASSERT_TRUE(station_->Create(CRect(0, 0, 900, 600), CWnd::FromHandle(frame_->m_hWndMDIClient), 9800));
    // The station is told to work with child frames and then hidden; tests that want the screen to
    // stay in its tab pass bMDI as 0 when they open it.
    station_->SetMDIModeFlag(1);
    station_->ShowWindow(SW_HIDE);
  }

  // Undoes SetUp while coping with a SetUp that stopped early, which is why the window and the old
  // procedure are checked first.
  void TearDown() override {
    RegisterScreenClass("ID_SCREEN_SYSTEMCHART", nullptr);
    // The hook comes off before the window is destroyed, so the messages of its destruction go to
    // the main window's own procedure and not into the log.
    if (::IsWindow(frameWnd_) && g_mainProc) ::SetWindowLongPtr(frameWnd_, GWLP_WNDPROC, (LONG_PTR)g_mainProc);
    if (::IsWindow(frameWnd_)) ::DestroyWindow(frameWnd_);
    // Lets messages still queued after the destruction run while the station and the document
    // manager exist.
    platform::test::PumpMessages();
    delete station_;
    station_ = nullptr;
    CWinApp* app = AfxGetApp();
    delete app->m_pDocManager;
    app->m_pDocManager = oldManager_;
    CMainMenuMan::ResetMainMenuOnMemory();
    MainFrameTest::TearDown();
  }

  // Writes a four-byte header holding 1, then the records byte for byte as they lie in memory.
  // DataSecurity changes the record part in place before it is written.
  void WriteMenu(const std::vector<MAINMENU>& records) {
    LONG key = 0;
    ASSERT_TRUE(GetDataSecurityKey(DATASECURITY_MENU_FILE_KEY, key));
    int32_t header = 1;
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof(header));
    bytes.append(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(MAINMENU));
    // Both the pointer and the length leave out the header, which therefore stays readable in the
    // file: with six records the call covers 6 * sizeof(MAINMENU) bytes starting at offset 4.
    DataSecurity(reinterpret_cast<unsigned char*>(bytes.data()) + sizeof(header),
                 static_cast<int>(bytes.size() - sizeof(header)), key, 1);
    fs::create_directories("Table");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // when the menu is loaded from it.
    std::ofstream("Table/menu_china.tbl", std::ios::binary) << bytes;
  }

  // Opens by the four-digit text of the record. The value reaches the screen as the wParam of
  // WM_TIV_INIT_SCREEN; bMDI chooses between a child frame (1) and the station's tab (0). The
  // result is null when no class is found.
  CScreenBase* Open(const char* number, LPARAM value, int bMDI) {
    return frame_->OpenMenuScreen(station_, CMainMenuMan::GetMenuRecordbyID(number), value, bMDI);
  }

  static CString Text(HWND h) {
    // Zero-filled, so a window without text yields an empty string; longer text is cut at 255
    // bytes.
    char buffer[256] = {};
    ::GetWindowText(h, buffer, sizeof(buffer));
    return buffer;
  }

  static bool MenuHas(CScreenFrameParts& parts, UINT id) {
    // GetMenuState answers -1 for an id that is not in the menu; any other value, whatever its
    // flags, means the entry exists.
    return ::GetMenuState(parts.m_hSysMenu, id, MF_BYCOMMAND) != (UINT)-1;
  }

  void Picture(HWND hWnd, const std::string& name) {
    // The start folder is used here and not the current one, to which WriteMenu's relative path
    // refers.
    const fs::path dir = g_distDir / "screenshots/terminal/frames";
    fs::create_directories(dir);
    // Waiting paint messages have to run first, or the picture would show an unfinished window.
    platform::test::PumpMessages();
    EXPECT_TRUE(platform::test::CaptureWindowToPng(hWnd, (dir / (name + ".png")).string())) << name;
  }

  termtest::NoGreeksFrame* frame_ = nullptr;
  CDockStation* station_ = nullptr;
  CDocManager* oldManager_ = nullptr;
};

// ---- The factory -------------------------------------------------------------------------

TEST(ScreenFactory, IdentifiersMapToTheirRowsAndUnknownIdsToNothing) {
  termtest::TempProgramFolder folder;
  // One past the last row gives null, which ties kScreenFactoryRows to the real length of the
  // table.
  ASSERT_EQ(GetScreenFactoryIdentifier(kScreenFactoryRows), nullptr);
  const struct {
    const char* identifier;
    CRuntimeClass* expected;
  } cases[] = {
      {"ID_SCREEN_KEJAINFO1", RUNTIME_CLASS(CScreenBase)},  // a trade-library class
      {"ID_SCREEN_MENU", RUNTIME_CLASS(CMenuScreen)},
  };
  for (const auto& c : cases) {
    // The lookup takes two steps: the identifier text becomes a number, and the number becomes a
    // class.
    CRuntimeClass* found = FindScreenClass(CScreenBase::GetScreenID(c.identifier));
    ASSERT_NE(found, nullptr) << c.identifier;
    // Derivation is tested and not equality, because the trade-library row is described by its
    // base class alone.
    EXPECT_TRUE(found->IsDerivedFrom(c.expected)) << c.identifier;
  }
  EXPECT_EQ(FindScreenClass(987654), nullptr);
  // An identifier that is not in the table is refused; registration can replace the class of a row
  // but not add a row.
  EXPECT_FALSE(RegisterScreenClass("ID_SCREEN_NOT_THERE", RUNTIME_CLASS(ScrTestScreen)));

  // Every row can be registered and is found by its own id.
  for (int row = 0; row < kScreenFactoryRows; ++row) {
    const LPCSTR id = GetScreenFactoryIdentifier(row);
    ASSERT_NE(id, nullptr);
    // The class found before is put back at the end of the round, since the table is shared with
    // the tests that follow.
    CRuntimeClass* old = FindScreenClass(CScreenBase::GetScreenID(id));
    ASSERT_TRUE(RegisterScreenClass(id, RUNTIME_CLASS(ScrTestScreen)));
    EXPECT_EQ(FindScreenClass(CScreenBase::GetScreenID(id)), RUNTIME_CLASS(ScrTestScreen)) << id;
    RegisterScreenClass(id, old);
  }
}

TEST(ScreenFactory, WhenTwoIdentifiersShareAnIdTheEarlierRowWins) {
  termtest::TempProgramFolder folder;
  // Both texts name 4711 in the installation's screen definitions.
  folder.Write("SysFiles/Default/ScreenDef.ini",
               "[Screen ID]\r\nID_SCREEN_OPT_REF_EX=4711\r\nID_SCREEN_MENU=4711\r\n");
  // The settings list ID_SCREEN_OPT_REF_EX first, yet the menu screen is found, so the order of
  // the table decides and not the order of the lines.
  EXPECT_EQ(FindScreenClass(4711), RUNTIME_CLASS(CMenuScreen));
}

// ---- Opening by menu number ---------------------------------------------------------------

TEST_F(ScreensTest, MenuNumbersReportOrRunWhatTheirRecordsSay) {
  // No record: the number is shown; from 64000 the real dialog number is.
  ::SendMessage(frameWnd_, WM_TIV_OPEN_SCREEN, 4321, 0);
  ::SendMessage(frameWnd_, WM_TIV_OPEN_SCREEN, 64007, 0);
  ASSERT_EQ(g_main.boxes.size(), 2u);
  EXPECT_EQ(g_main.boxes[0], "4321 : 不存在的界面号.");
  CString real;
  // The expected number is taken from the same lookup the program uses. 64007 ends in 07 like the
  // hidden dialog 770107, and it ends in a box as an unknown number does.
  real.Format("%04d : 不存在的界面号.", CMainMenuMan::GetDialogRealID(64007));
  EXPECT_EQ(g_main.boxes[1], std::string(real));

  // A dialog entry runs 64000 + its last two digits; a saved screen without a name says so.
  ::SendMessage(frameWnd_, WM_TIV_OPEN_SCREEN, 64005, 0);
  // Record 880105 ends in 05, which gives 64000 + 5. Comparing the whole list also shows that
  // 64007 before it ran no command.
  EXPECT_EQ(g_main.commands, std::vector<WPARAM>{64005});
  ::SendMessage(frameWnd_, WM_TIV_OPEN_SCREEN, 104, 0);  // "0104"
  ASSERT_EQ(g_main.boxIds.size(), 3u);
  EXPECT_EQ(g_main.boxIds[2], 62678u);

  // A record whose screen id no row yields opens nothing.
  EXPECT_EQ(::SendMessage(frameWnd_, WM_TIV_GET_SCREEN_CLASS, 9999, 0), 0);
  // The record for 0103 exists, so the failure comes from its definition 9999 and not from the
  // menu number.
  EXPECT_EQ(Open("0103", 0, 1), nullptr);
  EXPECT_EQ(station_->GetMDIChildCount(), 0);
}

TEST_F(ScreensTest, ExtraArgumentFollowsOptionSixteen) {
  MAINMENU with = Record('N', "0101", "x", MENU_OPT_ARGUMENT);
  frame_->PrepareScreenExtArgument(station_, &with);
  EXPECT_EQ(station_->m_nExtArgumentKind, 'K');
  EXPECT_STREQ(station_->m_strExtArgument, "49");
  // A zero byte means no argument and gives an empty text, unlike '1', which is turned into its
  // character code.
  with.argExt = 0;
  frame_->PrepareScreenExtArgument(station_, &with);
  EXPECT_STREQ(station_->m_strExtArgument, "");
  MAINMENU without = Record('N', "0101", "x", 0);
  // Values the call would not produce by itself, so finding them again shows that a record without
  // the option leaves the station's argument untouched.
  station_->m_nExtArgumentKind = 7;
  station_->m_strExtArgument = "keep";
  frame_->PrepareScreenExtArgument(station_, &without);
  EXPECT_EQ(station_->m_nExtArgumentKind, 7);
  EXPECT_STREQ(station_->m_strExtArgument, "keep");
}

TEST_F(ScreensTest, TabModeKeepsTheScreenInItsStation) {
  CScreenBase* screen = Open("0101", 0, 0);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(station_->GetActiveScreenBase(), screen);
  // Passes when the screen has no frame as well as when its frame is of another class; what is
  // ruled out is a child frame.
  EXPECT_FALSE(screen->GetScreenFrame() && screen->GetScreenFrame()->IsKindOf(RUNTIME_CLASS(CChildFrame)));
  EXPECT_EQ(station_->GetMDIChildCount(), 0);
  // The argument was prepared on the station and must have been handed to the screen while it
  // opened.
  EXPECT_EQ(screen->GetExtArgument(), CString("49"));
  EXPECT_EQ(ScrTestScreen::inits, 1);  // set up once, as in an MDI frame
}

TEST_F(ScreensTest, MdiModeOpensAChildFrameWithTheScreenAndItsButtons) {
  CScreenBase* screen = Open("0101", 77, 1);
  ASSERT_NE(screen, nullptr);
  auto* child = DYNAMIC_DOWNCAST(CChildFrame, screen->GetScreenFrame());
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->GetScreenBase(), screen);
  EXPECT_EQ(station_->GetActiveScreenBase(), screen);
  EXPECT_EQ(station_->GetMDIChildCount(), 1);
  EXPECT_EQ(ScrTestScreen::inits, 1);
  EXPECT_EQ(Text(child->m_hWnd), CString(kTitle));
  // The value of 1577 reached the screen after it had its frame.
  ASSERT_FALSE(ScrTestScreen::seen.empty());
  // Being the last entry, the value came after every other message the screen recorded while
  // opening.
  EXPECT_EQ(ScrTestScreen::seen.back(), std::make_pair(static_cast<UINT>(WM_TIV_INIT_SCREEN), (WPARAM)77));

  // Fitted: the screen's 320 x 180 plus the borders.
  CRect rc;
  child->GetWindowRect(&rc);
  // The borders add 6 to the width and 24 to the height: 320 + 6 = 326 and 180 + 24 = 204. The
  // later size checks use the same two numbers.
  EXPECT_EQ(rc.Size(), CSize(326, 204));
  // The base size is kept without the borders.
  EXPECT_EQ(child->GetBaseSize(), CSize(320, 180));

  // Linking allowed: the link button at position 1, the move button at 2, link entries.
  CScreenFrameParts& parts = child->Parts();
  ASSERT_NE(parts.m_pLinkButton, nullptr);
  ASSERT_NE(parts.m_pMoveButton, nullptr);
  EXPECT_EQ(parts.m_pLinkButton->GetPosition(), 1);
  EXPECT_EQ(parts.m_pMoveButton->GetPosition(), 2);
  // Picture set 3 belongs to the move button of a child frame; the same button on a pop-up uses 4.
  EXPECT_EQ(parts.m_pMoveButton->GetImageKind(), 3);
  for (UINT id : {ID_TIV_LINK_GROUP_NONE, ID_TIV_LINK_GROUP_ALL, ID_TIV_MOVE_SCREEN, kScreenPrintCommand,
                  kScreenCaptureCommand})
    EXPECT_TRUE(MenuHas(parts, id)) << id;
  // From the top: the link entries, a separator, move, a separator, capture, print.
  const UINT order[] = {64044, 64045, 64046, 64047, 64048, 64049, 64050, 0, ID_TIV_MOVE_SCREEN, 0,
                        kScreenCaptureCommand, kScreenPrintCommand, 0};
  // GetMenuItemID returns 0 for a separator, so the zeros in the list are separators, checked by
  // position like the commands.
  for (int i = 0; i < (int)(sizeof(order) / sizeof(order[0])); ++i)
    EXPECT_EQ(::GetMenuItemID(parts.m_hSysMenu, i), order[i]) << i;
  char entry[64] = {};
  ::GetMenuString(parts.m_hSysMenu, ID_TIV_LINK_GROUP_NONE + 3, entry, sizeof(entry), MF_BYCOMMAND);
  EXPECT_STREQ(entry, "共有 3 组");

  // A second record without linking: no link button, no entries, the move button first.
  CScreenBase* plain = Open("0102", 0, 1);
  ASSERT_NE(plain, nullptr);
  auto* plainFrame = DYNAMIC_DOWNCAST(CChildFrame, plain->GetScreenFrame());
  ASSERT_NE(plainFrame, nullptr);
  EXPECT_EQ(plainFrame->Parts().m_pLinkButton, nullptr);
  ASSERT_NE(plainFrame->Parts().m_pMoveButton, nullptr);
  // Without a link button the move button takes its place at position 1 instead of 2.
  EXPECT_EQ(plainFrame->Parts().m_pMoveButton->GetPosition(), 1);
  EXPECT_FALSE(MenuHas(plainFrame->Parts(), ID_TIV_LINK_GROUP_NONE));
  EXPECT_TRUE(MenuHas(plainFrame->Parts(), ID_TIV_MOVE_SCREEN));

  // The link group from the system menu shows on the button.
  ::SendMessage(child->m_hWnd, WM_SYSCOMMAND, ID_TIV_LINK_GROUP_NONE + 3, 0);
  // The frame holds the group and the button holds the value it draws; both are checked because
  // they are stored apart.
  EXPECT_EQ(child->GetInterLockingValue(), 3);
  EXPECT_EQ(parts.m_pLinkButton->GetValue(), 3);
  plainFrame->MoveWindow(360, 40, 326, 204);
  Picture(frameWnd_, "child_frames");
}

TEST_F(ScreensTest, LinkButtonMenuSetsTheChosenGroup) {
  CScreenBase* screen = Open("0101", 0, 1);
  ASSERT_NE(screen, nullptr);
  auto* child = DYNAMIC_DOWNCAST(CChildFrame, screen->GetScreenFrame());
  ASSERT_NE(child, nullptr);
  // Injected keys go to the active window. Without activation the menu's loop could wait for keys
  // that never come, so the test stops at the next line if it failed.
  frame_->SetActiveWindow();
  ASSERT_EQ(::GetActiveWindow(), frameWnd_);
  const struct {
    // The first press of the down key selects the first entry, which is group 0, so n presses
    // choose group n - 1: 4 gives 3 and 7 gives 6. The cases run in order, and the last leaves
    // with Escape and so keeps the 6 from the one before.
    int downs;
    UINT last;
    int value;
  } cases[] = {{4, VK_RETURN, 3}, {1, VK_RETURN, 0}, {7, VK_RETURN, 6}, {2, VK_ESCAPE, 6}};
  for (const auto& c : cases) {
    // Keys wait in the queue for the menu's own loop.
    for (int i = 0; i < c.downs; ++i) platform::test::InjectKeyPress(VK_DOWN);
    // All keys must be queued before the click is sent, because SendMessage returns only after the
    // menu has closed.
    platform::test::InjectKeyPress(c.last);
    ::SendMessage(child->m_hWnd, CCaptionButton::GetClickMessage(), ID_TIV_LINK_BUTTON, 1);
    EXPECT_EQ(child->GetInterLockingValue(), c.value) << c.downs;
    EXPECT_EQ(child->Parts().m_pLinkButton->GetValue(), c.value) << c.downs;
  }
  // The context menu: the move entry first, then the seven link entries.
  for (int i = 0; i < 5; ++i) platform::test::InjectKeyPress(VK_DOWN);
  // Five presses pass the move entry and reach the fourth link entry, group 3. The group was 6
  // before, so the 3 can come only from this menu.
  platform::test::InjectKeyPress(VK_RETURN);
  ::SendMessage(child->m_hWnd, WM_CONTEXTMENU, (WPARAM)child->m_hWnd, MAKELPARAM(200, 200));
  EXPECT_EQ(child->GetInterLockingValue(), 3);
  EXPECT_EQ(child->Parts().m_pLinkButton->GetValue(), 3);
}

TEST_F(ScreensTest, MovingOutAndBackInKeepsScreenGroupAndPlace) {
  CScreenBase* screen = Open("0101", 0, 1);
  ASSERT_NE(screen, nullptr);
  auto* child = DYNAMIC_DOWNCAST(CChildFrame, screen->GetScreenFrame());
  ASSERT_NE(child, nullptr);
  // Coordinates of the MDI client area, since the frame is a child window there; the pop-up has to
  // remember this point as its home.
  child->SetWindowPos(nullptr, 120, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ::SendMessage(child->m_hWnd, WM_COMMAND, ID_TIV_LINK_GROUP_NONE + 3, 0);
  ASSERT_EQ(child->GetInterLockingValue(), 3);
  // The handle is copied because the child frame goes away during the move and its pointer must
  // not be used afterwards.
  const HWND hChild = child->m_hWnd;

  // Out through the move button: a pop-up with the same group, the screen, and a home.
  ::SendMessage(hChild, CCaptionButton::GetClickMessage(), ID_TIV_MOVE_SCREEN, 1);
  EXPECT_FALSE(::IsWindow(hChild));
  auto* popup = DYNAMIC_DOWNCAST(CPopupParentFrame, screen->GetScreenFrame());
  ASSERT_NE(popup, nullptr);
  // The same screen object is carried over into the new frame; it is not made again.
  EXPECT_EQ(popup->GetScreenBase(), screen);
  EXPECT_EQ(popup->GetInterLockingValue(), 3);
  ASSERT_NE(popup->Parts().m_pLinkButton, nullptr);
  EXPECT_EQ(popup->Parts().m_pLinkButton->GetValue(), 3);
  EXPECT_EQ(popup->Parts().m_pMoveButton->GetImageKind(), 4);
  // The point given to SetWindowPos above, not the pop-up's own place on the desktop.
  EXPECT_EQ(popup->GetHome(), CPoint(120, 90));
  EXPECT_EQ(Text(popup->m_hWnd), CString(kTitle));
  // The owner keeps the pop-up above the main window and lets it go when the main window is
  // destroyed.
  EXPECT_EQ(::GetWindow(popup->m_hWnd, GW_OWNER), frameWnd_);
  EXPECT_EQ(station_->GetMDIChildCount(), 1) << "the registration moved with the tab";
  Picture(popup->m_hWnd, "popup_frame");

  // Back in through its move button: a child frame at the old place.
  const HWND hPopup = popup->m_hWnd;
  ::SendMessage(hPopup, CCaptionButton::GetClickMessage(), ID_TIV_MOVE_SCREEN, 1);
  EXPECT_FALSE(::IsWindow(hPopup));
  child = DYNAMIC_DOWNCAST(CChildFrame, screen->GetScreenFrame());
  ASSERT_NE(child, nullptr);
  CRect rc;
  // The rectangle is in screen coordinates. The conversion that follows changes only its left and
  // top, so only the corner may be compared, not the size.
  child->GetWindowRect(&rc);
  ::ScreenToClient(frame_->m_hWndMDIClient, reinterpret_cast<POINT*>(&rc.left));
  EXPECT_EQ(rc.TopLeft(), CPoint(120, 90));
  EXPECT_EQ(child->GetInterLockingValue(), 3);
  EXPECT_EQ(station_->GetMDIChildCount(), 1);

  // Out through the system menu twice in a row: one pop-up; its home is the corner.
  ::PostMessage(child->m_hWnd, WM_SYSCOMMAND, ID_TIV_MOVE_SCREEN, 0);
  ::PostMessage(child->m_hWnd, WM_SYSCOMMAND, ID_TIV_MOVE_SCREEN, 0);
  // Both messages were in the queue before the first was handled. The first one replaces the child
  // frame, so the second finds its window gone and must not start another move.
  platform::test::PumpMessages();
  popup = DYNAMIC_DOWNCAST(CPopupParentFrame, screen->GetScreenFrame());
  ASSERT_NE(popup, nullptr);
  // The system menu takes another way than the button: the frame stood at (120, 90) again, yet the
  // home is (0, 0).
  EXPECT_EQ(popup->GetHome(), CPoint(0, 0));
  EXPECT_EQ(station_->GetMDIChildCount(), 1);

  // Closing the pop-up tells the screen (request 9000) and takes it away.
  ScrTestScreen::seen.clear();
  // Taken before closing, because the screen object may not be used once its window is gone.
  const HWND hScreen = screen->m_hWnd;
  ::SendMessage(popup->m_hWnd, WM_CLOSE, 0, 0);
  platform::test::PumpMessages();
  EXPECT_FALSE(::IsWindow(hScreen));
  EXPECT_EQ(station_->GetMDIChildCount(), 0);
}

TEST_F(ScreensTest, ScreensOfLibrariesByIdentifierInBothFrames) {
  // A trade-library screen through a menu record naming its identifier's id, in a child frame.
  CString id;
  id.Format("%d", CScreenBase::GetScreenID("ID_SCREEN_KEJAINFO3"));
  MAINMENU trade = Record('N', "0105", "资金持仓", MENU_OPT_SYMBOL_LINK, id);
  // Four characters with a trailing blank, in keeping with the blank-filled record; no terminator
  // is copied.
  std::memcpy(trade.width, "520 ", 4);
  std::memcpy(trade.height, "300 ", 4);
  // The record is passed directly, since no 0105 screen is among the records that SetUp writes.
  CScreenBase* tradeScreen = frame_->OpenMenuScreen(station_, &trade, 0, 1);
  ASSERT_NE(tradeScreen, nullptr);
  EXPECT_TRUE(tradeScreen->IsKindOf(RUNTIME_CLASS(CJangoScreen)));
  auto* child = DYNAMIC_DOWNCAST(CChildFrame, tradeScreen->GetScreenFrame());
  ASSERT_NE(child, nullptr);
  tradeScreen->SetTitle("[0105] 资金持仓");
  // The screen got its title after it was already in the frame, so the caption is brought up to
  // date by hand. The pop-up below needs no such call because its screen is named first.
  child->UpdateTitle();

  // The menu screen by its identifier in a pop-up frame made as for a new floating screen.
  CRuntimeClass* menuClass = FindScreenClass(CScreenBase::GetScreenID("ID_SCREEN_MENU"));
  ASSERT_EQ(menuClass, RUNTIME_CLASS(CMenuScreen));
  // The cast is sound because the assertion before it has settled that the class is CMenuScreen.
  auto* menu = static_cast<CMenuScreen*>(station_->AddNewFloat(menuClass, 106, 260, 200, 0));
  ASSERT_NE(menu, nullptr);
  menu->AddMenuEntry(101, "测试界面");
  menu->AddMenuEntry(105, "资金持仓");
  menu->SetTitle("[0106] 界面目录");
  auto* popup = new CPopupParentFrame;
  ASSERT_EQ(popup->CreatePopup("Pathglow", 0, 0, 0, 0, 0, 0, TRUE), 1);
  int size[2] = {260, 200};
  // The message carries a pointer to a local array, which works because SendMessage does not
  // return before the frame has read it.
  popup->SendMessage(WM_TIV_FIT_FRAME, (WPARAM)size, 0);
  popup->SetScreenBase(menu, 1);
  popup->ApplySize(260, 200);
  EXPECT_EQ(popup->GetScreenBase(), menu);
  EXPECT_EQ(Text(popup->m_hWnd), CString("[0106] 界面目录"));
  ASSERT_NE(popup->Parts().m_pMoveButton, nullptr);
  // Linking starts enabled in a new frame: both buttons.
  EXPECT_NE(popup->Parts().m_pLinkButton, nullptr);
  EXPECT_EQ(popup->Parts().m_pMoveButton->GetPosition(), 2);
  popup->SetWindowPos(nullptr, 620, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW | SWP_NOACTIVATE);
  Picture(frameWnd_, "trade_screen_child_frame");
  Picture(popup->m_hWnd, "menu_screen_popup_frame");
  popup->DestroyWindow();
}

TEST_F(ScreensTest, FrameMessagesWithAndWithoutAScreen) {
  CScreenBase* screen = Open("0101", 0, 1);
  ASSERT_NE(screen, nullptr);
  auto* child = DYNAMIC_DOWNCAST(CChildFrame, screen->GetScreenFrame());
  ASSERT_NE(child, nullptr);

  char title[80];
  // Filled with a non-zero character, so the frame has to write the terminator itself for the
  // comparison to succeed.
  std::memset(title, 'x', sizeof(title));
  EXPECT_EQ(::SendMessage(child->m_hWnd, WM_TIV_GET_SCREEN_TITLE, (WPARAM)title, 1), 0);
  EXPECT_STREQ(title, kTitle);
  EXPECT_EQ(::SendMessage(child->m_hWnd, WM_TIV_MAINFRAME_REQUEST, 0, 0), 1);

  // Fitting with "keep the other": a width of 0 keeps the width, the height applies.
  CRect before;
  child->GetWindowRect(&before);
  int size[2] = {0, 100};
  ::SendMessage(child->m_hWnd, WM_TIV_FIT_FRAME, (WPARAM)size, kFitKeepOther);
  CRect after;
  child->GetWindowRect(&after);
  EXPECT_EQ(after.Width(), before.Width());
  // The 100 asked for plus the 24 of the borders; the 0 for the width was not taken as a size.
  EXPECT_EQ(after.Height(), 124);
  EXPECT_EQ(child->GetStyle() & WS_MAXIMIZEBOX, 0u);

  // Keys: F9 reaches the screen, Esc asks the main window, which says no; Ctrl+F4 closes.
  screen->SetFocus();
  // Cleared after the focus change, so the comparison below sees nothing but what the key command
  // causes.
  ScrTestScreen::seen.clear();
  EXPECT_EQ(::SendMessage(child->m_hWnd, WM_COMMAND, kCmdKeyF9, 0), 1);
  // The whole list is compared: the command arrives once, with nothing else beside it.
  EXPECT_EQ(ScrTestScreen::seen, (std::vector<std::pair<UINT, WPARAM>>{{WM_COMMAND, kCmdKeyF9}}));
  EXPECT_EQ(::SendMessage(child->m_hWnd, WM_COMMAND, kCmdKeyEsc, 0), 1);
  // The question to the main window is counted only after waiting messages have run, so it may be
  // sent or posted.
  platform::test::PumpMessages();
  EXPECT_EQ(g_main.escChecks, 1);
  ASSERT_TRUE(::IsWindow(child->m_hWnd)) << "Esc closes only when the main window agrees";

  // A frame without a screen: an empty title, nothing passed on.
  auto* empty = DYNAMIC_DOWNCAST(CChildFrame, static_cast<CDocManagerEx*>(AfxGetApp()->m_pDocManager)->OpenNewFrame());
  ASSERT_NE(empty, nullptr);
  std::memset(title, 'x', sizeof(title));
  ::SendMessage(empty->m_hWnd, WM_TIV_GET_SCREEN_TITLE, (WPARAM)title, 1);
  EXPECT_STREQ(title, "");
  EXPECT_EQ(::SendMessage(empty->m_hWnd, WM_TIV_INIT_SCREEN, 5, 0), 0);
  const HWND hEmpty = empty->m_hWnd;
  ::SendMessage(hEmpty, WM_SYSCOMMAND, ID_TIV_MOVE_SCREEN, 0);
  EXPECT_TRUE(::IsWindow(hEmpty)) << "system commands wait for a screen";
  ::DestroyWindow(hEmpty);

  // The handle is copied because closing ends the frame object behind child.
  const HWND hChild = child->m_hWnd;
  EXPECT_EQ(::SendMessage(hChild, WM_COMMAND, kCmdKeyCtrlF4, 0), 1);
  platform::test::PumpMessages();
  EXPECT_FALSE(::IsWindow(hChild));
}

TEST_F(ScreensTest, FrameRecordBringsBackScreenGroupAndOnePairOfButtons) {
  CScreenBase* screen = Open("0101", 0, 1);
  ASSERT_NE(screen, nullptr);
  auto* child = DYNAMIC_DOWNCAST(CChildFrame, screen->GetScreenFrame());
  ASSERT_NE(child, nullptr);
  ::SendMessage(child->m_hWnd, WM_COMMAND, ID_TIV_LINK_GROUP_NONE + 5, 0);
  CRect viewRect;
  // Measured now, as the view is destroyed before the restored frame's size is compared with it.
  child->GetScreenView()->GetWindowRect(&viewRect);

  // A frame is stored in two streams side by side; both must be loaded together and in the same
  // argument order.
  CMemFile head, body;
  {
    CArchive h(&head, CArchive::store), b(&body, CArchive::store);
    child->Serialize(station_, h, b, 1);
    // Closing writes out what the archive still buffers; the memory files are complete only after
    // that.
    h.Close();
    b.Close();
  }
  {
    // A record stored while the other archive loads is refused.
    CMemFile scratch;
    CArchive h(&scratch, CArchive::load), b(&body, CArchive::store);
    EXPECT_THROW(child->GetScreenView()->Serialize(child, station_, h, b, 1), CArchiveException*);
    // Abort lets go of the files without writing buffered data, so the refused attempt leaves the
    // record in body as it was stored.
    h.Abort();
    b.Abort();
  }
  ::DestroyWindow(child->m_hWnd);
  platform::test::PumpMessages();
  EXPECT_EQ(station_->GetMDIChildCount(), 0);

  auto* loaded = DYNAMIC_DOWNCAST(CChildFrame, static_cast<CDocManagerEx*>(AfxGetApp()->m_pDocManager)->OpenNewFrame());
  ASSERT_NE(loaded, nullptr);
  // Both files stand at their end after storing and must be rewound before they are loaded.
  head.SeekToBegin();
  body.SeekToBegin();
  {
    CArchive h(&head, CArchive::load), b(&body, CArchive::load);
    loaded->Serialize(station_, h, b, 1);
    h.Close();
    b.Close();
  }
  auto* restored = DYNAMIC_DOWNCAST(ScrTestScreen, loaded->GetScreenBase());
  ASSERT_NE(restored, nullptr);
  // The number 101 comes from the menu text "0101", without its leading zero, and has survived the
  // round trip.
  EXPECT_EQ(restored->GetScreenNo(), 101);
  EXPECT_EQ(station_->GetMDIChildCount(), 1);
  EXPECT_EQ(loaded->GetInterLockingValue(), 5);
  ASSERT_NE(loaded->Parts().m_pLinkButton, nullptr);
  EXPECT_EQ(loaded->Parts().m_pLinkButton->GetValue(), 5);
  EXPECT_EQ(Text(loaded->m_hWnd), CString(kTitle));
  CRect rc;
  loaded->GetWindowRect(&rc);
  // The saved view size plus the same borders of 6 and 24, so the frame is fitted around the
  // restored view.
  EXPECT_EQ(rc.Size(), CSize(viewRect.Width() + 6, viewRect.Height() + 24));

  // Given its screen again: still one pair of buttons and one set of link entries.
  loaded->SetScreenBase(restored, 0);
  int links = 0;
  // Counts instead of asking MenuHas, which could not tell one entry from two.
  for (int i = 0; i < ::GetMenuItemCount(loaded->Parts().m_hSysMenu); ++i)
    if (::GetMenuItemID(loaded->Parts().m_hSysMenu, i) == ID_TIV_LINK_GROUP_NONE) ++links;
  EXPECT_EQ(links, 1);
  EXPECT_EQ(loaded->Parts().m_pMoveButton->GetPosition(), 2);
}

TEST(ScreenView, SavedRectanglesComeBackOntoTheDesktop) {
  // Too far right means 1920 less: 2000 becomes 80. Too low means up by the rectangle's own
  // height, once: 1200 - 300 = 900. Where that would go above the desktop the top is 0, as for
  // 1100 - 1300. The last case needs both steps: 3000 - 1920 = 1080 and 1300 - 100 = 1200.
  const struct {
    CRect saved;
    CRect loaded;
  } cases[] = {
      {CRect(100, 100, 500, 400), CRect(100, 100, 500, 400)},       // on the desktop
      {CRect(2000, 100, 2400, 400), CRect(80, 100, 480, 400)},      // right monitor gone
      {CRect(1930, 50, 2330, 350), CRect(10, 50, 410, 350)},
      {CRect(100, 1200, 500, 1500), CRect(100, 900, 500, 1200)},    // below: up by its height
      {CRect(100, 1100, 500, 2400), CRect(100, 0, 500, 1300)},      // not above the top
      {CRect(3000, 1300, 3100, 1400), CRect(1080, 1200, 1180, 1300)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CTivScreenView::OntoDesktop(c.saved, 1920, 1080, 1920), c.loaded) << c.saved.left << "," << c.saved.top;
}

// ---- Caption buttons ------------------------------------------------------------------------

// A bare top-level window at (100, 100), 400 x 300, that counts the clicks it is told.
class ButtonHost : public CWnd {
 public:
  ButtonHost() {
    // The window is made in the constructor so that a button can take the host right away. The
    // tests' screen points count on the corner at (100, 100) and the width of 400.
    CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr, nullptr);
  }
  ~ButtonHost() override {
    if (::IsWindow(m_hWnd)) DestroyWindow();
  }
  // Pairs of the button's id and the lParam of the click message, in order of arrival.
  std::vector<std::pair<WPARAM, LPARAM>> clicks;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == CCaptionButton::GetClickMessage()) clicks.emplace_back(wParam, lParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class CaptionButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    termtest::EnsureApp();
    // Remembered before the switch, because the resource handle is a setting of the whole module
    // and TearDown must restore it.
    oldResource_ = AfxGetResourceHandle();
    resource_ = ::LoadLibrary("termres.dll");
    ASSERT_NE(resource_, nullptr);
    AfxSetResourceHandle(resource_);
  }
  void TearDown() override {
    // Some tests leave the left button held. That state belongs to the input system and would
    // reach the next test.
    platform::test::InjectMouseButton(platform::test::Button::Left, false, 5, 1000);
    platform::test::PumpMessages();
    TIV_AFX_DATA::GetData().nSkinIndex = 0;
    // The pictures are shared by all buttons, so they are loaded again for theme 0, and this
    // happens while the resource library is still the current one.
    CCaptionButton::ReloadImages();
    AfxSetResourceHandle(oldResource_);
  }
  // A screen point that hits a button at that rectangle: (px + 4, 3 - py) inside it.
  static CPoint On(const CRect& rc) { return CPoint(100 + rc.left + 2 - 4, 100 + 3 - (rc.top + 4)); }
  // Inside the host at (50, 150), far below the buttons, which lie between 5 and 19 from the top.
  static CPoint Off() { return CPoint(150, 250); }
  HINSTANCE oldResource_ = nullptr, resource_ = nullptr;
};

TEST_F(CaptionButtonTest, RectanglesCountFromTheRightEdge) {
  ButtonHost host;
  const struct {
    // One index further moves the button 17 to the left, its width of 16 and the gap of 1: 326,
    // 309, 292. In the last case the margin grows from 4 to 7 and moves it by 3; the wider gap has
    // no effect at index 0.
    int index, gap, margin, left;
  } cases[] = {{0, 1, 4, 400 - 74}, {1, 1, 4, 400 - 91}, {2, 1, 4, 400 - 108}, {0, 3, 7, 400 - 77}};
  for (const auto& c : cases) {
    CCaptionButton button(&host, 1105, c.index, 1);
    button.SetLayout(c.gap, c.margin);
    const CRect rc = button.CalcRect();
    EXPECT_EQ(rc, CRect(c.left, 5, c.left + 16, 19)) << c.index << "/" << c.gap;
    // For the rectangle at 326 the point is (424, 94). Less the host's corner that is (324, -6),
    // and the hit test's (px + 4, 3 - py) makes it (328, 9), inside 326 to 342 and 5 to 19.
    EXPECT_TRUE(button.HitTest(On(rc)));
    EXPECT_FALSE(button.HitTest(Off()));
    EXPECT_EQ(button.GetMenuAnchor(), CPoint(100 + c.left - 4, 100 + 19 - 20));
  }
}

TEST_F(CaptionButtonTest, ImageFollowsStateAndShownValue) {
  ButtonHost host;
  CCaptionButton link(&host, ID_TIV_LINK_BUTTON, 0, 2);
  CCaptionButton move(&host, ID_TIV_MOVE_SCREEN, 1, 3);
  link.SetValue(4);
  // Pressed shows only while the left button is held.
  platform::test::InjectMouseButton(platform::test::Button::Left, true, 5, 1000);
  const CPoint onLink = On(link.CalcRect()), onMove = On(move.CalcRect());
  // The link pictures come in rows of seven, one row for a state, and the shown value picks the
  // column. With value 4 that gives 4 at rest, 7 + 4 = 11 under the pointer, 18 pressed and 25
  // disabled. The move button has one picture for each state, 0 to 3.
  EXPECT_EQ(link.GetImageIndex(), 4);
  EXPECT_EQ(move.GetImageIndex(), 0);
  // TRUE reports a pointer move and FALSE a press; the result says whether the point hits the
  // button.
  EXPECT_EQ(link.OnPointerEvent(onLink, TRUE), 1);
  EXPECT_EQ(move.OnPointerEvent(onMove, TRUE), 1);
  EXPECT_EQ(link.GetImageIndex(), 11);
  EXPECT_EQ(move.GetImageIndex(), 1);
  EXPECT_EQ(link.OnPointerEvent(onLink, FALSE), 1);
  EXPECT_EQ(move.OnPointerEvent(onMove, FALSE), 1);
  EXPECT_EQ(link.GetImageIndex(), 18);
  EXPECT_EQ(move.GetImageIndex(), 2);
  link.EnableButton(FALSE);
  move.EnableButton(FALSE);
  EXPECT_EQ(link.GetImageIndex(), 25);
  EXPECT_EQ(move.GetImageIndex(), 3);
  EXPECT_EQ(link.OnPointerEvent(onLink, TRUE), 1) << "a disabled button still answers whether it is hit";
  EXPECT_EQ(link.OnPointerEvent(Off(), TRUE), 0);
}

TEST_F(CaptionButtonTest, OnlyAReleaseOverTheButtonClicks) {
  ButtonHost host;
  CCaptionButton button(&host, ID_TIV_MOVE_SCREEN, 0, 3);
  const CPoint on = On(button.CalcRect());
  // The left button is held while the pointer moves.
  platform::test::InjectMouseButton(platform::test::Button::Left, true, 5, 1000);

  ASSERT_EQ(button.OnPointerEvent(on, FALSE), 1);
  EXPECT_TRUE(button.IsTracking());
  EXPECT_EQ(button.OnPointerEvent(Off(), TRUE), 0);
  // Off the button it looks at rest, although the press is still being followed; that is why
  // coming back can show it pressed again.
  EXPECT_EQ(button.GetImageIndex(), 0);
  // The release ends the tracking wherever it happens, but sends no click from here.
  button.OnButtonUp(Off());
  EXPECT_TRUE(host.clicks.empty());
  EXPECT_FALSE(button.IsTracking());

  ASSERT_EQ(button.OnPointerEvent(on, FALSE), 1);
  EXPECT_EQ(button.OnPointerEvent(Off(), TRUE), 0);
  EXPECT_EQ(button.OnPointerEvent(on, TRUE), 1);
  EXPECT_EQ(button.GetImageIndex(), 2) << "back over the button it shows pressed again";
  button.OnButtonUp(on);
  EXPECT_EQ(host.clicks, (std::vector<std::pair<WPARAM, LPARAM>>{{ID_TIV_MOVE_SCREEN, 1}}));

  // A press whose button was let go elsewhere is forgotten at the next move.
  ASSERT_EQ(button.OnPointerEvent(on, FALSE), 1);
  platform::test::InjectMouseButton(platform::test::Button::Left, false, 5, 1000);
  // The point is over the button, yet the answer is 0: the move finds the left button up, and ends
  // the tracking in place of the release that never arrived.
  EXPECT_EQ(button.OnPointerEvent(on, TRUE), 0);
  EXPECT_FALSE(button.IsTracking());
  // Without tracking a release over the button does nothing, so the count stays at the one click
  // from before.
  button.OnButtonUp(on);
  EXPECT_EQ(host.clicks.size(), 1u);
}

TEST_F(CaptionButtonTest, ThemeReloadRepaintsExistingButtons) {
  ButtonHost host;
  CCaptionButton button(&host, ID_TIV_MOVE_SCREEN, 0, 3);
  const CRect rc = button.CalcRect();
  // Paints into a bitmap in memory, so neither other windows nor the screen's state affect the
  // pixel. The height of 40 is enough because the button ends at 19.
  auto faceAfterPaint = [&]() {
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 400, 40);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    button.Paint(CDC::FromHandle(dc));
    // Read while the bitmap is still selected, at a point two pixels inside the button's corner.
    const COLORREF colour = ::GetPixel(dc, rc.left + 2, rc.top + 2);
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    return colour;
  };
  // Theme 7 has no pictures of its own here and gets the bitmap and colour of theme 0.
  const struct {
    int theme;
    UINT bitmap;
    COLORREF face;
  } cases[] = {{0, 9330, RGB(226, 228, 232)}, {2, 9350, RGB(166, 146, 120)}, {3, 9360, RGB(70, 74, 80)},
               {7, 9330, RGB(226, 228, 232)}};
  for (const auto& c : cases) {
    TIV_AFX_DATA::GetData().nSkinIndex = c.theme;
    // Changing the index does not touch pictures that are already loaded. The button itself is
    // older than the loop, so the new colour shows that it draws from the shared lists.
    CCaptionButton::ReloadImages();
    EXPECT_EQ(CCaptionButton::GetBitmapId(3, c.theme), c.bitmap);
    EXPECT_EQ(::ImageList_GetImageCount(CCaptionButton::GetImageList(3)), 4);
    EXPECT_EQ(faceAfterPaint(), c.face) << "theme " << c.theme;
  }
  // Four states of seven link groups, 4 * 7 = 28, which covers the highest index, 27.
  EXPECT_EQ(::ImageList_GetImageCount(CCaptionButton::GetImageList(2)), 28);
}

}  // namespace
