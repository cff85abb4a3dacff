// Screens inside screens: split screens, the sub-screen control and script tabs.
#include <unistd.h>

#include <string>
#include <tuple>

#include "codetables.h"
#include "formparts/containers.h"
#include "formparts/orderinputs.h"
#include "formrunner/subscreens.h"
#include "symboltable/symboltable.h"
#include "platform/testing/capture.h"
#include "platform/testing/shown.h"
#include "platform/testing/display.h"
#include "tr_test_support.h"

namespace {

using screentest::CFormWriter;
using screentest::ScreenTest;

// Widens byte by byte, so it is right for ASCII text; a character of several bytes would turn into
// several wrong units. The scripts passed in by these tests keep to ASCII.
std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

void Pump() { platform::test::PumpMessages(); }

// Shows the screen and writes its picture.
bool Picture(CWnd& parent, CWrappingScreen& facade, const std::string& path) {
  // Shows the parent without taking the focus. This has to come first: a window counts as visible
  // only while its ancestors are, and ShownRect depends on that after a call to Picture.
  parent.ShowWindow(SW_SHOWNOACTIVATE);
  const HWND screen = facade.GetScreenWnd()->GetSafeHwnd();
  Pump();
  ::RedrawWindow(screen, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  // RDW_UPDATENOW has painted the screen and its children by now; this second round handles what
  // the painting itself posted, before the pixels are read.
  Pump();
  return platform::test::CaptureWindowToPng(screen, path);
}

// Where the facade's screen shows (empty when it is not shown).
CRect ShownRect(CWrappingScreen* facade) {
  // Starts empty, so a null facade, a facade without a window and a hidden window all give the
  // same result. Otherwise the rectangle is in screen coordinates and can be compared directly
  // with those of other windows.
  CRect rc(0, 0, 0, 0);
  CWnd* wnd = facade != nullptr ? facade->GetScreenWnd() : nullptr;
  if (wnd != nullptr && wnd->IsWindowVisible()) wnd->GetWindowRect(&rc);
  return rc;
}

// Whether the leaf screen's label ("screen <name>", drawn at 10,40 to 190,60 of the form)
// shows as ink on its background inside the area, near the area's top left.
bool LabelInside(CWrappingScreen*, const char*, const CRect& area) {
  // The background colour comes from one pixel, 150 to the right of and 34 below the area's
  // corner. That lies above the label, whose top is at 40, so the point is expected to hold no
  // text. The parent must already be shown and painted.
  const COLORREF back = platform::test::ReadPixel(area.left + 150, area.top + 34);
  // The strip covers rows 34 to 66, a little more than the label's 40 to 60, and leaves out the
  // area's left edge, where a border would count as ink.
  const CRect ink = platform::test::InkBox(CRect(area.left + 4, area.top + 34, area.right - 1, area.top + 66), back);
  CRect both;
  // Ink of 20 pixels or less is refused, so a stray mark or a thin vertical line does not pass for
  // the label. Comparing the intersection with the ink itself demands that all of it lies inside;
  // in an area lower than 66 pixels the strip reaches past the bottom.
  return !ink.IsRectEmpty() && ink.Width() > 20 && both.IntersectRect(&ink, &area) && both == ink;
}

// The tests write forms into Folder(), open them by name through a CWrappingScreen and read
// results from a screen's String. That text is the channel for everything observed: OnCreate
// appends to it, and Eval leaves its value there.
class SubScreensTest : public ScreenTest {
 protected:
  // A screen whose OnCreate appends "<name>;" to its String.
  void WriteLeaf(const std::string& name, CSize size = CSize(200, 100)) {
    CFormWriter form(size);
    // The edit is added first because a test takes it as GetControls()[0]; putting another control
    // before it would make that test look at the wrong window.
    form.Add("Edit", "field", CRect(10, 10, 110, 30), 11);
    form.Add("Static", "label", CRect(10, 40, 190, 60), 12)->SetTitle(("screen " + name).c_str());
    // Appending rather than assigning shows how often the screen was started: "" before
    // InitScreen, "left;" after one OnCreate, "left;left;" after two. The name goes into a quoted
    // script literal, so it must not contain a quote.
    form.SetScript(("function Screen::OnCreate() { Screen.String += '" + name + ";'; }\n").c_str(),
                   screentest::AllEvents());
    form.Write(Folder(), name);
  }
  // The value of the expression in the screen, run after the statements; "<failed>" when the
  // script stopped with an error.
  static std::string Eval(CScreen& screen, const std::string& code) {
    // The marker is set first and replaced by the script's last step, so an error on the way
    // leaves it standing. The call thus destroys whatever String the screen held; a test that
    // needs a value there must set it after its last Eval on that screen.
    screen.SetString("<failed>");
    // Joining to '' turns any result into text, so null reads "null" and a comparison "true". The
    // parentheses let a comma list pass as one expression: "(a(), b(), 1)" runs both calls and
    // yields "1".
    screen.RunScriptText(Wide("Screen.String = '' + (" + code + ");\n").c_str());
    return screen.GetString().GetString();
  }
  // Accepts null, so a page or pane that was not loaded can be asked directly; a facade without a
  // manager gives null as well.
  static CScreenManager* Manager(CWrappingScreen* screen) {
    return screen != nullptr ? screen->GetScreenManager() : nullptr;
  }
  static std::string StringOf(CWrappingScreen* screen) {
    return Manager(screen) != nullptr ? Manager(screen)->GetScreen().GetString().GetString() : "<none>";
  }
  template <class T>
  static T* Control(CScreenManager* manager) {
    // Returns the first control of the type, or null. The forms in these tests hold at most one of
    // each type asked for. The manager itself is dereferenced, so the load must have succeeded.
    for (CIFControl* control : manager->GetEmbeddingControls())
      if (auto* found = dynamic_cast<T*>(control)) return found;
    return nullptr;
  }
};

// ---- Split screens ------------------------------------------------------------------------------

class SplitScreenTest : public SubScreensTest {
 protected:
  // Writes the two pane screens and the form "split" that names them. Mode 2 sets the panes side
  // by side as two columns, mode 3 one above the other as two rows.
  void WriteSplit(int nMode) {
    WriteLeaf("left");
    WriteLeaf("right");
    CFormWriter form(CSize(800, 400));
    form.SetSplitMode(nMode);
    // Written with a capital although the screen was written as "left", so the pane is also loaded
    // through a name in another case.
    form.SetFirstScrnTitle("Left");
    form.SetSecondScrnTitle("right");
    // The 200 is the first pane's size along the split. In the 800 by 400 form it makes a share of
    // 200 / 800 = 0.25 side by side, and 200 / 400 = 0.5 stacked.
    form.SetSplitterWidth(200);
    form.Write(Folder(), "split");
  }
  int FirstColumn(CScreenSplitterWnd* splitter) {
    // GetColumnInfo fills both values through references; the least width is needed for the call
    // but not for the result.
    int cur = 0, min = 0;
    splitter->GetColumnInfo(0, cur, min);
    return cur;
  }
};

// Two ways of sizing are told apart here: in size mode 4 the first pane follows its share of the
// width, and after a press on the bar, in mode 2, it keeps its pixels.
TEST_F(SplitScreenTest, SideBySidePanesKeepTheirShareWhileZoomingUntilTheBarIsDragged) {
  WriteSplit(2);
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "split"), 1);
  CScreenSplitterWnd* splitter = facade.GetScreenManager()->GetSplitter();
  ASSERT_NE(splitter, nullptr);
  ASSERT_TRUE(splitter->HasBothPanes());
  EXPECT_EQ(splitter->GetColumnCount(), 2);
  EXPECT_FLOAT_EQ(splitter->GetFirstRatioX(), 0.25f);
  ASSERT_EQ(splitter->PaneManagers().size(), 2u);
  // Both panes must know that they are embedded, and that a splitter holds them.
  for (CScreenManager* pane : splitter->PaneManagers()) {
    EXPECT_TRUE(pane->IsSubScreen());
    EXPECT_EQ(pane->IsSplitterWnd(), 1);
  }
  // Loading builds the panes; their OnCreate has run once InitScreen on the outer facade returns,
  // which is why the strings are read after it.
  facade.InitScreen(0);
  EXPECT_EQ(StringOf(splitter->GetFirstPane()->GetScreen()), "left;");
  EXPECT_EQ(StringOf(splitter->GetLastPane()->GetScreen()), "right;");

  // Set on the outer facade alone; the next two checks show that it reaches the splitter and,
  // through it, the pane.
  facade.SetSizeMode(4);
  EXPECT_EQ(splitter->GetSizeMode(), 4);
  EXPECT_EQ(splitter->GetFirstPane()->GetSizeMode(), 4);
  // The first pane's share of 0.25 gives 1200 * 0.25 = 300 pixels.
  facade.MoveScreen(1200, 400);
  Pump();
  EXPECT_EQ(FirstColumn(splitter), 300);
  // Here the share would be 20 * 0.25 = 5 pixels, below the least width.
  facade.MoveScreen(20, 400);
  Pump();
  EXPECT_EQ(FirstColumn(splitter), formrunner::kMinFirstPane) << "5 pixels is raised to the least";

  // Back to the wide size, so the bar starts at 300 again and the press at x = 303 lands on it. It
  // also shows that the share outlived the clamping.
  facade.MoveScreen(1200, 400);
  Pump();
  // A press on the bar and its release: from then on the panes keep their pixel sizes.
  splitter->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(303, 50));
  splitter->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(303, 50));
  // Press and release at the same point already count as a drag: the mode changes from 4 to 2 in
  // the splitter, and in the pane's manager too.
  EXPECT_EQ(splitter->GetSizeMode(), 2);
  EXPECT_EQ(Manager(splitter->GetFirstPane()->GetScreen())->GetSizeMode(), 2);
  // Measured instead of assumed to be 300, because letting go can shift the bar by a few pixels
  // even without movement.
  const int dragged = FirstColumn(splitter);
  facade.MoveScreen(800, 400);
  Pump();
  EXPECT_EQ(FirstColumn(splitter), dragged);
  // By its share the pane would be 800 * 0.25 = 200 wide here, so a different width proves that
  // the share no longer applies.
  EXPECT_NE(dragged, 200);
}

TEST_F(SplitScreenTest, PanesAnswerToTheirNamesInAnyCaseAndKeepTheirOwnSavedState) {
  WriteSplit(3);
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "split"), 1);
  CScreenSplitterWnd* splitter = facade.GetScreenManager()->GetSplitter();
  ASSERT_NE(splitter, nullptr);
  EXPECT_EQ(splitter->GetRowCount(), 2) << "one above the other";
  EXPECT_FLOAT_EQ(splitter->GetFirstRatioY(), 0.5f);
  facade.InitScreen(0);
  CScreen& screen = facade.GetScreenManager()->GetScreen();
  EXPECT_EQ(Eval(screen, "GetSplitScreenObject('RIGHT').String"), "right;");
  EXPECT_EQ(Eval(screen, "GetSplitScreenObject('left').String"), "left;");
  // An unknown name gives null and no script error; an error would leave "<failed>".
  EXPECT_EQ(Eval(screen, "GetSplitScreenObject('middle') == null"), "true");
  // A pane reaches the split screen as its parent.
  CScreen& right = Manager(splitter->GetLastPane()->GetScreen())->GetScreen();
  // Set after the last Eval on this screen, which overwrote its String. The next Eval runs in the
  // right pane and so writes to that pane's String.
  screen.SetString("split");
  EXPECT_EQ(Eval(right, "GetParentScreenObject().String"), "split");

  CScreen& left = Manager(splitter->GetFirstPane()->GetScreen())->GetScreen();
  // Two different values, so that a mix-up of the panes on saving or loading would show.
  left.SetString("first");
  right.SetString("second");
  const CString saved = facade.SaveScreen();
  // Pane elements count from 0, so Index="1" belongs to the second pane.
  EXPECT_NE(std::string(saved.GetString()).find("<Pane Index=\"1\">"), std::string::npos) << saved.GetString();
  // Both values are spoiled before loading; otherwise the checks would pass even if LoadScreen did
  // nothing.
  left.SetString("x");
  right.SetString("y");
  facade.LoadScreen(saved);
  EXPECT_EQ(StringOf(splitter->GetFirstPane()->GetScreen()), "first");
  EXPECT_EQ(StringOf(splitter->GetLastPane()->GetScreen()), "second") << "the second pane's value is its own";

  // A state without pane elements is read whole by both panes.
  facade.LoadScreen("<SScr><SplitterWnd><CUSTOM_DATA>a</CUSTOM_DATA><CUSTOM_DATA>b</CUSTOM_DATA></SplitterWnd></SScr>");
  EXPECT_EQ(StringOf(splitter->GetFirstPane()->GetScreen()), "a");
  // The second pane gets "a" and not "b": without a pane element it reads from the start of the
  // same state as the first pane and finds the first CUSTOM_DATA.
  EXPECT_EQ(StringOf(splitter->GetLastPane()->GetScreen()), "a");
}

// The form names no second screen. The splitter is still created, but neither pane gets a screen,
// not even the first, whose file exists.
TEST_F(SplitScreenTest, ASplitScreenWithoutItsSecondScreenOpensWithEmptyPanes) {
  WriteLeaf("left");
  CFormWriter form(CSize(400, 300));
  form.SetSplitMode(2);
  form.SetFirstScrnTitle("left");
  form.SetSplitterWidth(100);
  form.Write(Folder(), "half");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "half"), 1);
  CScreenSplitterWnd* splitter = facade.GetScreenManager()->GetSplitter();
  ASSERT_NE(splitter, nullptr);
  EXPECT_TRUE(splitter->PaneManagers().empty());
  // "left" is a valid name with a file, yet the lookup gives null because no pane was filled.
  EXPECT_EQ(Eval(facade.GetScreenManager()->GetScreen(), "GetSplitScreenObject('left') == null"), "true");
}

// ---- The sub-screen control ---------------------------------------------------------------------

class ScreenCtrlTest : public SubScreensTest {
 protected:
  void SetUp() override {
    SubScreensTest::SetUp();
    WriteLeaf("inner");
    WriteLeaf("other");
    CFormWriter form(CSize(400, 300));
    formparts::CBaseObject* sub = form.Add("ScreenCtrl", "sub", CRect(10, 10, 250, 150), 50);
    // The control's title is the name of the screen it embeds at the start.
    sub->SetTitle("inner");
    form.SetScript("", screentest::AllEvents());
    form.Write(Folder(), "outer");
  }
};

TEST_F(ScreenCtrlTest, SwitchingKeepsTheShownScreenAndAMissingFileLeavesTheControlEmpty) {
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "outer"), 1);
  auto* control = Control<CQVScreenCtrl>(facade.GetScreenManager());
  ASSERT_NE(control, nullptr);
  ASSERT_NE(Manager(control->GetScreen()), nullptr) << "loaded when the controls were made";
  // Load has created the embedded screen, but its OnCreate has not run, so String is still empty.
  EXPECT_EQ(StringOf(control->GetScreen()), "") << "started only with the containing screen";
  facade.InitScreen(0);
  CScreen& screen = facade.GetScreenManager()->GetScreen();
  EXPECT_EQ(Eval(screen, "sub.GetScreenObject().String"), "inner;");
  EXPECT_EQ(Eval(screen, "sub.GetScreenNum()"), "inner");
  // The same name keeps the screen and what it holds.
  EXPECT_EQ(Eval(screen, "(sub.GetScreenObject().String = 'kept', sub.SwitchScreen('inner'), "
                         "sub.GetScreenObject().String)"),
            "kept");
  // A screen switched in while the container is running is started within the call, so its
  // OnCreate text can be read in the same expression.
  EXPECT_EQ(Eval(screen, "(sub.SwitchScreen('other'), sub.GetScreenObject().String)"), "other;");
  // The embedded screen reaches the containing one.
  screen.SetString("outer");
  // The embedded screen runs this script, so the container's String, set just before, is not
  // overwritten by Eval.
  EXPECT_EQ(Eval(Manager(control->GetScreen())->GetScreen(), "GetParentScreenObject().String"), "outer");
  // Switching to a name without a file does not keep the old screen: it is dropped, the script
  // sees null and the screen's name becomes empty.
  EXPECT_EQ(Eval(screen, "(sub.SwitchScreen('nowhere'), sub.GetScreenObject() == null)"), "true");
  // The brackets make an empty name visible in the result.
  EXPECT_EQ(Eval(screen, "'[' + sub.GetScreenNum() + ']'"), "[]");
  EXPECT_EQ(control->GetScreen(), nullptr);
  // The trailing 1 is reached only if both calls return without a script error.
  EXPECT_EQ(Eval(screen, "(sub.EnableWindow(0), sub.ChangeCode('cu2701'), 1)"), "1") << "nothing without a screen";
}

TEST_F(ScreenCtrlTest, AcceptancesEnableTheEmbeddedControlsAndTheStateNamesTheScreen) {
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "outer"), 1);
  facade.InitScreen(0);
  auto* control = Control<CQVScreenCtrl>(facade.GetScreenManager());
  CScreen& screen = facade.GetScreenManager()->GetScreen();
  Eval(screen, "(sub.EnableWindow(0), 1)");
  // Index 0 is the edit that WriteLeaf adds first. The pointer belongs to the screen "inner" and
  // must not be used after a switch to another one.
  CWnd* field = Manager(control->GetScreen())->GetControls()[0]->GetControlWnd();
  EXPECT_FALSE(field->IsWindowEnabled());
  BYTE notice[4] = {'1', '2', '3', '4'};
  // Delivered to the outer facade; the embedded edit, disabled by the script, is enabled again by
  // it.
  facade.ReceiveAcceptance(notice, sizeof notice);
  EXPECT_TRUE(field->IsWindowEnabled());

  Eval(screen, "(sub.SwitchScreen('other'), sub.GetScreenObject().String = 'state', 1)");
  const CString saved = facade.SaveScreen();
  // The control is moved off "other" before loading, so the state itself has to bring that screen
  // back.
  Eval(screen, "(sub.SwitchScreen('inner'), 1)");
  facade.LoadScreen(saved);
  // The reloaded screen holds "state" without "other;" in front: the saved String replaces what
  // its OnCreate wrote.
  EXPECT_EQ(Eval(screen, "sub.GetScreenNum() + '/' + sub.GetScreenObject().String"), "other/state");
}

// ---- Script tabs ----------------------------------------------------------------------------------

class ScriptTabTest : public SubScreensTest {
 protected:
  // A tab over pages "p1", "p2" and "p3" (screen numbers 1001 to 1003); "p2" has no file
  // unless bAllFiles.
  void WriteTabs(BOOL bItemDestroy, bool bAllFiles = false, LONG nStyle = formparts::kTabTop) {
    WriteLeaf("1001");
    // Without this file the second tab still names screen 1002, so selecting it is a load that
    // fails.
    if (bAllFiles) WriteLeaf("1002");
    WriteLeaf("1003");
    CFormWriter form(CSize(500, 300));
    auto* tab = form.AddAs<formparts::CBaseTab>("Tab", "tabs", CRect(10, 10, 410, 260), 60);
    tab->SetStyle(nStyle);
    // TRUE keeps a single slot whose screen is rebuilt at each change of tab; FALSE gives each tab
    // a page of its own that stays loaded.
    tab->SetItemDestroy(bItemDestroy);
    tab->SetItemCount(3);
    for (LONG i = 0; i < 3; ++i) {
      // Titles count from 1 and screen numbers from 1001: item 0 is "page 1" with "1001", item 2
      // is "page 3" with "1003".
      tab->GetBaseTab(i)->strTitle.Format("page %d", static_cast<int>(i + 1));
      tab->GetBaseTab(i)->strScreen.Format("%d", static_cast<int>(1001 + i));
    }
    // The handler gets the new index first and the old one second, so going from tab 0 to tab 1
    // adds "sel 1 0;". The variable belongs to the screen's script, where later Eval calls read
    // it.
    form.SetScript("var log = '';\nfunction tabs::OnEventSelChange(n, o) { log += 'sel ' + n + ' ' + o + ';'; }\n",
                   screentest::AllEvents());
    tab->SetEventKey("1");
    form.Write(Folder(), "tabbed");
  }
};

TEST_F(ScriptTabTest, PagesLoadWhenSelectedAndAFailingPageIsTriedAgain) {
  WriteTabs(FALSE);
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "tabbed"), 1);
  auto* tab = Control<CQVScriptTab>(facade.GetScreenManager());
  ASSERT_NE(tab, nullptr);
  ASSERT_NE(Manager(tab->GetPage(0)), nullptr) << "the first tab's page at start";
  // In this mode a page is null until its tab is first selected.
  EXPECT_EQ(tab->GetPage(1), nullptr);
  facade.InitScreen(0);
  CScreen& screen = facade.GetScreenManager()->GetScreen();
  EXPECT_EQ(Eval(screen, "tabs.GetScreenObject(0).String"), "1001;");
  // The selection moves to tab 1 although its screen cannot be loaded; the page stays null and the
  // script goes on.
  EXPECT_EQ(Eval(screen, "(tabs.SetCurSel(1), tabs.GetScreenObject(1) == null)"), "true");
  EXPECT_EQ(tab->GetCurrentPage(), nullptr);
  // The file appears while the screen is running. The next step leaves tab 1 and returns to it,
  // which is what makes the control try the load again.
  WriteLeaf("1002");
  EXPECT_EQ(Eval(screen, "(tabs.SetCurSel(2), tabs.SetCurSel(1), tabs.GetScreenObject(1).String)"), "1002;");
  // The selection with the failed page is reported like the others, and each entry's old index is
  // the previous entry's new one.
  EXPECT_EQ(Eval(screen, "log"), "sel 1 0;sel 2 1;sel 1 2;");
  EXPECT_NE(Manager(tab->GetPage(0)), nullptr) << "per-tab pages stay loaded";
  EXPECT_FALSE(Manager(tab->GetPage(0))->IsWindowVisible());
  // Indexes that name no page end the member with a script error.
  EXPECT_EQ(Eval(screen, "(function() { try { tabs.GetScreenObject(7); return 'no'; } catch (e) { return 'error'; } })()"),
            "error");
  // Unlike GetScreenObject, these two members ignore an index outside the tabs, so the list runs
  // through to its 1.
  EXPECT_EQ(Eval(screen, "(tabs.SetScreen(9, '1003'), tabs.SetTile(-1, 'x'), 1)"), "1") << "no such item: nothing";
  // The page reaches the containing screen.
  screen.SetString("outer");
  EXPECT_EQ(Eval(Manager(tab->GetPage(1))->GetScreen(), "GetParentScreenObject().String"), "outer");
}

TEST_F(ScriptTabTest, OnePageModeRebuildsThePageAndTitlesAndStateAreKept) {
  WriteTabs(TRUE, true);
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "tabbed"), 1);
  facade.InitScreen(0);
  auto* tab = Control<CQVScriptTab>(facade.GetScreenManager());
  CScreen& screen = facade.GetScreenManager()->GetScreen();
  // Kept to compare later: the tab change must put a new screen into this same facade, not replace
  // the facade.
  CWrappingScreen* slot = tab->GetPage(0);
  // The script still counts by tab, so the page is object 2 here, while the control's own list has
  // it in slot 0.
  EXPECT_EQ(Eval(screen, "(tabs.SetCurSel(2), tabs.GetScreenObject(2).String)"), "1003;");
  EXPECT_EQ(tab->GetPage(0), slot) << "one slot, its facade kept";
  EXPECT_EQ(tab->EmbeddedScreens().size(), 1u);
  EXPECT_EQ(Manager(tab->GetPage(0))->GetScreenNumber(), "1003");

  // Tab 1 is not the selected one. The new title must reach both the window's tab item and the
  // form object behind it.
  Eval(screen, "(tabs.SetTile(1, 'Orders'), 1)");
  char text[32] = {};
  TCITEM item{};
  item.mask = TCIF_TEXT;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  tab->GetItem(1, &item);
  EXPECT_STREQ(text, "Orders");
  EXPECT_STREQ(tab->TabObject()->GetBaseTab(1)->strTitle, "Orders");

  Eval(screen, "(tabs.GetScreenObject(2).String = 'mine', 1)");
  const CString saved = facade.SaveScreen();
  // Leaves tab 2, which in this mode discards the page with "mine", so loading has to select the
  // tab and restore the page's String.
  Eval(screen, "(tabs.SetCurSel(0), 1)");
  facade.LoadScreen(saved);
  EXPECT_EQ(Eval(screen, "tabs.GetCurSel() + '/' + tabs.GetScreenObject(2).String"), "2/mine");
}

TEST_F(ScriptTabTest, TheHostsActiveScreenSelectsItsTab) {
  WriteTabs(FALSE, true);
  CWrappingScreen facade;
  // Must come before Load, because the tab to start with is chosen while the screen is being
  // built. 1003 is the screen of item 2.
  facade.SetActiveScreen(1003);
  ASSERT_EQ(Load(facade, "tabbed"), 1);
  auto* tab = Control<CQVScriptTab>(facade.GetScreenManager());
  EXPECT_EQ(tab->GetCurSel(), 2);
  EXPECT_NE(Manager(tab->GetPage(2)), nullptr);
  // The first tab's page was not loaded on the way, so the selection was settled before any page
  // was made.
  EXPECT_EQ(tab->GetPage(0), nullptr);
}

// ---- Screenshots --------------------------------------------------------------------------------

// On each side the tabs stand beside the page, clear of it, and the page shows its screen.
TEST_F(ScriptTabTest, TabsOnEverySideStandBesideTheirPage) {
  // Both arrays and the conditions on i further down share one order: 0 top, 1 left, 2 bottom, 3
  // right. Changing it in one place means changing it in all three.
  const LONG styles[] = {formparts::kTabTop, formparts::kTabLeft, formparts::kTabBottom, formparts::kTabRight};
  const char* names[] = {"tabs_top", "tabs_left", "tabs_bottom", "tabs_right"};
  for (int i = 0; i < 4; ++i) {
    // Each round writes the same form "tabbed" again with another style; the facade of the round
    // before has already been destroyed at the end of its scope.
    WriteTabs(FALSE, true, styles[i]);
    CWrappingScreen facade;
    ASSERT_EQ(Load(facade, "tabbed"), 1);
    facade.InitScreen(0);
    // Needed before the rectangles are read, not just for the image: it shows the parent, without
    // which ShownRect would be empty.
    EXPECT_TRUE(Picture(parent_, facade, Screenshot(names[i]))) << names[i];
    SCOPED_TRACE(names[i]);
    auto* tab = Control<CQVScriptTab>(facade.GetScreenManager());
    ASSERT_NE(tab, nullptr);
    ASSERT_EQ(tab->GetItemCount(), 3);
    const CRect page = ShownRect(tab->GetCurrentPage());
    ASSERT_FALSE(page.IsRectEmpty()) << "the first page shows";
    CRect control, both;
    tab->GetWindowRect(&control);
    // IntersectRect writes the common part into both; if that equals the page, no edge of the page
    // sticks out.
    EXPECT_TRUE(both.IntersectRect(&page, &control) && both == page) << "the page inside its tab control";
    for (int n = 0; n < 3; ++n) {
      CRect item;
      tab->GetItemRect(n, &item);
      // GetItemRect answers in the control's client coordinates, while the page's rectangle is in
      // screen coordinates.
      tab->ClientToScreen(&item);
      EXPECT_FALSE(both.IntersectRect(&item, &page)) << "tab " << n << " clear of the page";
      // Touching is allowed, since a rectangle's right and bottom edges are exclusive: with tabs
      // on the left, an item ending at x = 60 and a page starting at 60 do not overlap.
      const bool onItsSide = i == 0 ? item.bottom <= page.top : i == 1 ? item.right <= page.left
                           : i == 2 ? item.top >= page.bottom : item.left >= page.right;
      EXPECT_TRUE(onItsSide) << "tab " << n << " on its side of the page";
    }
    EXPECT_TRUE(LabelInside(tab->GetCurrentPage(), "screen 1001", page)) << "the page's own screen shows";
  }
}

// The panes apart inside the screen with their own screens, and a screen control's screen
// inside the control.
TEST_F(SplitScreenTest, PanesAndAScreenControlShowTheirScreensInPlace) {
  for (int mode : {2, 3}) {
    WriteSplit(mode);
    CWrappingScreen facade;
    ASSERT_EQ(Load(facade, "split"), 1);
    facade.InitScreen(0);
    // The form's own size, so the first pane's share comes out as the 200 pixels written in the
    // form.
    facade.MoveScreen(800, 400);
    EXPECT_TRUE(Picture(parent_, facade, Screenshot(mode == 2 ? "split_side" : "split_stacked")));
    SCOPED_TRACE(mode);
    CScreenSplitterWnd* splitter = facade.GetScreenManager()->GetSplitter();
    ASSERT_TRUE(splitter != nullptr && splitter->HasBothPanes());
    const CRect first = ShownRect(splitter->GetFirstPane()->GetScreen());
    const CRect last = ShownRect(splitter->GetLastPane()->GetScreen());
    ASSERT_FALSE(first.IsRectEmpty() || last.IsRectEmpty());
    CRect whole, both;
    facade.GetScreenWnd()->GetWindowRect(&whole);
    for (const CRect* pane : {&first, &last})
      EXPECT_TRUE(both.IntersectRect(pane, &whole) && both == *pane) << "each pane inside the screen";
    if (mode == 2) {
      // Strictly less, so at least one pixel of bar must lie between the panes.
      EXPECT_LT(first.right, last.left) << "side by side with the bar between";
      // Widths from 192 to 208 pass.
      EXPECT_NEAR(first.Width(), 200, 8) << "the first pane as wide as the form gives";
    } else {
      EXPECT_LT(first.bottom, last.top) << "one above the other with the bar between";
    }
    EXPECT_TRUE(LabelInside(splitter->GetFirstPane()->GetScreen(), "screen left", first));
    EXPECT_TRUE(LabelInside(splitter->GetLastPane()->GetScreen(), "screen right", last));
  }
  // This fixture does not write the forms for the screen control, so the test writes its own
  // "inner" and "outer".
  WriteLeaf("inner");
  CFormWriter form(CSize(400, 300));
  form.Add("ScreenCtrl", "sub", CRect(20, 20, 260, 160), 50)->SetTitle("inner");
  form.Write(Folder(), "outer");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "outer"), 1);
  facade.InitScreen(0);
  EXPECT_TRUE(Picture(parent_, facade, Screenshot("screen_control")));
  auto* control = Control<CQVScreenCtrl>(facade.GetScreenManager());
  ASSERT_NE(control, nullptr);
  CRect box, both;
  control->GetWindowRect(&box);
  const CRect inner = ShownRect(control->GetScreen());
  ASSERT_FALSE(inner.IsRectEmpty());
  EXPECT_TRUE(both.IntersectRect(&inner, &box) && both == inner) << "the embedded screen inside its control";
  EXPECT_TRUE(LabelInside(control->GetScreen(), "screen inner", inner));
}

// ---- Nested screens at work ------------------------------------------------------------------

// A host that records which facade asked for each request.
class CRequestHost : public screentest::CTestHost {
 public:
  // Pointers used for identity and order; the facades belong to the tests and their screens, so
  // the list is cleared before another screen is tested.
  std::vector<CWrappingScreen*> askers;
  int OnSetBaseFormReqData(void* pScreen, BYTE*, int) override {
    // The cast from void* is right because the requesting side hands over its CWrappingScreen. For
    // a pane or page that is the embedded facade, not the outer one.
    askers.push_back(static_cast<CWrappingScreen*>(pScreen));
    return 1;
  }
};

class NestedTrTest : public SubScreensTest {
 protected:
  void SetUp() override {
    SubScreensTest::SetUp();
    std::filesystem::create_directories(Folder() + "/TRTable");
    // The folder is a static setting shared by the whole process, so TearDown has to put it back.
    // Files are found by appending to this text, hence the closing slash.
    CBaseTREntity::SetTableFolder((Folder() + "/TRTable/").c_str());
    // The instance outlives a single test, so it is emptied before the new tables are used.
    CEgMainDataMananger::Instance().Clear();
    // Table 1 answers under transmission 1130 with ten bytes: six of text, then a four-byte number
    // with Unit -2 and two decimals. Reply must build exactly this layout.
    trtest::WriteEnciphered(Folder() + "/TRTable/T0001.tbl",
                            "<TR Type='0' Server='0' Encryption='0' Transmission='1130'>"
                            "<I Kind='In'><Data ID='1' Unique='1' type='1' Size='3' perUnit='0'/></I>"
                            "<O Kind='Out'><Data ID='1' Unique='1' type='1' Size='6' perUnit='5'/>"
                            "<Data ID='2' Unique='2' type='2' Size='4' perUnit='1' Unit='-2' Decimal='2'/></O></TR>");
    for (const char* name : {"qa", "qb", "qc"}) {
      CFormWriter form;
      formparts::CBaseObject* price = form.Add("Static", "price", CRect(10, 10, 120, 30), 101);
      // The control shows item 2 of table 1, the number. With the automatic request on, the screen
      // asks for it by itself when started, so the tests need no action to get a request.
      price->SetTRID(1);
      price->SetRCVDID(2);
      price->SetRCVDataIndex(2);
      price->SetAutoREQ(TRUE);
      // Leaves one "load;" for each reply that arrives, which shows which screen was served and
      // how often.
      form.SetScript("function Screen::OnNotifyDataLoad(tr, ok) { Screen.String += 'load;'; return 0; }\n",
                     screentest::AllEvents());
      form.Write(Folder(), name);
    }
  }
  void TearDown() override {
    CBaseTREntity::SetTableFolder(".\\TRTable\\");
    SubScreensTest::TearDown();
  }
  int Open(CWrappingScreen& facade, const char* lpszName) {
    // The host must know the facade before loading starts, since it may be called from then on.
    // Opening a second screen points the same host at that one.
    requests_.facade = &facade;
    return facade.LoadScreen(CWrappingScreen::GetScreenPath(lpszName), CRect(0, 0, 0, 0), &parent_, &requests_, 100, -1);
  }
  // The reply as the host hands it on: to the facade of the window named in its tag.
  static int Reply(CWrappingScreen& main, CWrappingScreen* asker) {
    // Six bytes of text and the number 7423050 in big-endian order. With Unit -2 it is read as
    // 7423050 / 100 and shown as "74230.50".
    const std::string reply = trtest::Field("cu2701", 6) + trtest::BigEndian(7423050);
    // The outer facade finds the embedded one by its window handle, so the reply does not depend
    // on the order of the requests.
    CWrappingScreen* target = main.GetSendWrapClass(asker->GetScreenWnd()->GetSafeHwnd());
    // -1 tells an unknown window apart from the result of ReceiveData.
    if (target == nullptr) return -1;
    return target->ReceiveData(1130, reinterpret_cast<BYTE*>(const_cast<char*>(reply.data())),
                               static_cast<long>(reply.size()), 0);
  }
  static CString PriceOf(CWrappingScreen* screen) {
    // Reads the title of the form's first control, where the received value ends up. The screen
    // must be loaded, as its manager is not checked.
    return Manager(screen)->GetControls()[0]->GetBaseObject()->GetTitle();
  }
  CRequestHost requests_;
};

TEST_F(NestedTrTest, PanesAndPagesAskThroughTheContainingHostAndTheirRepliesComeBack) {
  CFormWriter split(CSize(800, 400));
  split.SetSplitMode(2);
  split.SetFirstScrnTitle("qa");
  split.SetSecondScrnTitle("qb");
  split.SetSplitterWidth(400);
  split.Write(Folder(), "split");
  CWrappingScreen facade;
  ASSERT_EQ(Open(facade, "split"), 1);
  facade.InitScreen(0);
  CScreenSplitterWnd* splitter = facade.GetScreenManager()->GetSplitter();
  CWrappingScreen* first = splitter->GetFirstPane()->GetScreen();
  CWrappingScreen* second = splitter->GetLastPane()->GetScreen();
  // Each pane asked once, the first pane first, and the split screen itself did not ask.
  ASSERT_EQ(requests_.askers, (std::vector<CWrappingScreen*>{first, second}));
  // The second pane is answered first, against the order of asking, to show that the window
  // decides where a reply goes.
  EXPECT_EQ(Reply(facade, second), TRUE);
  EXPECT_EQ(StringOf(second), "load;");
  // Both panes asked for the same table, yet a reply to one must not reach the other.
  EXPECT_EQ(StringOf(first), "");
  EXPECT_STREQ(PriceOf(second), "74230.50");
  EXPECT_EQ(Reply(facade, first), TRUE);
  EXPECT_EQ(StringOf(first), "load;");

  // A tab page asks the same way.
  CFormWriter tabbed(CSize(500, 300));
  auto* tab = tabbed.AddAs<formparts::CBaseTab>("Tab", "tabs", CRect(10, 10, 410, 260), 60);
  tab->SetItemCount(1);
  tab->GetBaseTab(0)->strTitle = "quote";
  tab->GetBaseTab(0)->strScreen = "qc";
  tabbed.Write(Folder(), "tabbed");
  CWrappingScreen holder;
  requests_.askers.clear();
  ASSERT_EQ(Open(holder, "tabbed"), 1);
  holder.InitScreen(0);
  auto* control = Control<CQVScriptTab>(holder.GetScreenManager());
  ASSERT_EQ(requests_.askers, (std::vector<CWrappingScreen*>{control->GetPage(0)}));
  EXPECT_EQ(Reply(holder, requests_.askers[0]), TRUE);
  EXPECT_EQ(StringOf(control->GetPage(0)), "load;");
}

// The symbol master of the page's symbol code control: one future on each of two exchanges.
void LoadTwoFutures(const std::string& folder) {
  instruments::InstrumentSet set;
  set.exchanges = {{"SHFE", "SHFE"}, {"CFFEX", "CFFEX"}};
  for (const auto& [exchange, code, month] :
       {std::tuple<const char*, const char*, int>{"SHFE", "cu2701", 2701}, {"CFFEX", "IF2701", 2701}}) {
    instruments::Instrument in;
    in.exchange = exchange;
    in.code = in.name = code;
    // The first two letters of the code: "cu" and "IF".
    in.product = in.productName = std::string(code).substr(0, 2);
    in.month = month;
    in.multiplier = 10;
    in.tick = 1;
    in.openDate = 20260101;
    in.expireDate = in.startDelivDate = in.endDelivDate = 20270115;
    in.preSettle = 100;
    in.upperLimit = 110;
    in.lowerLimit = 90;
    in.longMargin = in.shortMargin = 0.1;
    in.maxLimitVolume = 500;
    in.file = std::string(exchange) + ".csv";
    set.instruments.push_back(in);
  }
  instruments::WriteCodeTables(set, folder);
  char current[1024] = {};
  ASSERT_NE(::getcwd(current, sizeof current), nullptr);
  ASSERT_EQ(::chdir(folder.c_str()), 0);
  // The loaded table is shared by the process, so an earlier one is dropped first.
  CCodeTableMan::ResetCodeTableOnMemory();
  // The load takes no path, so it runs from inside the folder just written. Its result is kept and
  // checked after the directory is restored; a failed load would otherwise leave the process in
  // the test's folder.
  const int loaded = CCodeTableMan::SetCodeTableOnMemory();
  ASSERT_EQ(::chdir(current), 0);
  ASSERT_EQ(loaded, 1) << CCodeTableMan::GetLoadProblems().GetString();
}

TEST_F(NestedTrTest, SymbolChangesAndAcceptancesReachTheCurrentPage) {
  LoadTwoFutures(Folder());
  // The destructor drops the shared table on every way out, including an ASSERT that returns
  // early. As it is declared before the facade, it runs after the screens are gone.
  struct MasterReset {
    ~MasterReset() { CCodeTableMan::ResetCodeTableOnMemory(); }
  } masterReset;
  // Table 2 takes the six-character symbol as its input. It has its own number, so it does not mix
  // with the price table 1.
  trtest::WriteEnciphered(Folder() + "/TRTable/T0002.tbl",
                          "<TR Type='0' Server='0' Encryption='0' Transmission='1131'>"
                          "<I Kind='In'><Data ID='1' Unique='1' type='1' Size='6' perUnit='5'/></I>"
                          "<O Kind='Out'><Data ID='3' Unique='3' type='1' Size='4' perUnit='0'/></O></TR>");
  CFormWriter page;
  auto* code = page.AddAs<formparts::CBaseJongCode>("JongCode", "code", CRect(10, 10, 120, 30), 201);
  code->SetJongCategory(127);  // every kind of symbol
  // Ties the control to input item 1 of table 2, so a new symbol in it causes a new request.
  code->SetTRID(2);
  code->SetREQDID(1);
  code->SetREQDataIndex(1);
  // Added second: the test below takes the symbol control as index 0 and this edit as index 1.
  page.Add("Edit", "field", CRect(10, 40, 120, 60), 202);
  page.Write(Folder(), "qcode");
  CFormWriter tabbed(CSize(500, 300));
  auto* tab = tabbed.AddAs<formparts::CBaseTab>("Tab", "tabs", CRect(10, 10, 410, 260), 60);
  tab->SetItemCount(2);
  tab->GetBaseTab(0)->strScreen = "qcode";
  tab->GetBaseTab(1)->strScreen = "qa";
  tabbed.Write(Folder(), "tabbed");
  CWrappingScreen holder;
  ASSERT_EQ(Open(holder, "tabbed"), 1);
  holder.InitScreen(0);
  auto* control = Control<CQVScriptTab>(holder.GetScreenManager());
  CWrappingScreen* current = control->GetCurrentPage();
  ASSERT_NE(Manager(current), nullptr);
  // Opening the page may already have asked, so the list is emptied and holds just what the symbol
  // change causes.
  requests_.askers.clear();
  CScreen& screen = holder.GetScreenManager()->GetScreen();
  // What the page's symbol code control shows.
  auto shown = [&] {
    CString text;
    // Reads the control each time it is called, so the same lambda serves both changes; trimming
    // removes any padding around the code.
    Manager(current)->GetControls()[0]->GetText(&text, 0, 0, FALSE);
    return std::string(text.Trim().GetString());
  };
  // Codes come as the exchange in nine characters followed by the code.
  EXPECT_EQ(Eval(screen, "(tabs.ChangeCode('SHFE     cu2701'), 1)"), "1");
  EXPECT_EQ(shown(), "cu2701");
  EXPECT_EQ(requests_.askers, (std::vector<CWrappingScreen*>{current})) << "the page asks again for the symbol";
  // The containing screen hands a symbol change of its host to its pages.
  char next[] = "CFFEX    IF2701";
  // Comes in through the outer facade this time, not through the tab's script member, and must end
  // in the same page control.
  EXPECT_TRUE(holder.OnChangeCode(next));
  EXPECT_EQ(shown(), "IF2701");

  CWnd* field = Manager(current)->GetControls()[1]->GetControlWnd();
  // Disabled directly, so the enabled state checked below can be traced to the acceptance handed
  // to the outer facade.
  field->EnableWindow(FALSE);
  BYTE notice[2] = {'o', 'k'};
  holder.ReceiveAcceptance(notice, sizeof notice);
  EXPECT_TRUE(field->IsWindowEnabled());
}

TEST_F(SubScreensTest, ATabWithoutItemsOpensAndLogsTheRefusedSelectionOnce) {
  CFormWriter form(CSize(300, 200));
  auto* tab = form.AddAs<formparts::CBaseTab>("Tab", "tabs", CRect(0, 0, 200, 150), 60);
  // With no items the current selection is -1, which is the index the start then tries and
  // refuses.
  tab->SetItemCount(0);
  tab->SetItemDestroy(FALSE);
  form.SetScript("", screentest::AllEvents());
  form.Write(Folder(), "empty");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "empty"), 1);
  facade.InitScreen(0);
  int lines = 0;
  // Counts the refusals instead of looking for one: a start that tried the switch twice would give
  // 2 and fail.
  for (const std::string& line : LogLines())
    if (line.find("tab start: no tab item -1") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1) << "the start's page switch stops at the control";
  CScreen& screen = facade.GetScreenManager()->GetScreen();
  // Even index 0 names no page here, so the member ends with a script error, which the script
  // itself catches.
  EXPECT_EQ(Eval(screen, "(function() { try { tabs.GetScreenObject(0); return 'no'; } catch (e) { return 'error'; } })()"),
            "error");
  EXPECT_EQ(Eval(screen, "tabs.GetCurSel()"), "-1");
}

// ---- A trader's mouse ---------------------------------------------------------------------------

TEST_F(ScriptTabTest, AClickOnATabShowsItsPage) {
  WriteTabs(FALSE, true);
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "tabbed"), 1);
  facade.InitScreen(0);
  // The click is injected at a screen position, so the window must be shown and its messages
  // handled before it can be hit.
  parent_.ShowWindow(SW_SHOWNOACTIVATE);
  Pump();
  auto* tab = Control<CQVScriptTab>(facade.GetScreenManager());
  CRect item;
  ASSERT_TRUE(tab->GetItemRect(2, &item));
  // The injection takes screen coordinates, while GetItemRect gave client ones.
  tab->ClientToScreen(&item);
  platform::test::InjectClick(platform::test::Button::Left, item.CenterPoint().x, item.CenterPoint().y);
  Pump();
  EXPECT_EQ(tab->GetCurSel(), 2);
  ASSERT_NE(Manager(tab->GetPage(2)), nullptr);
  EXPECT_TRUE(Manager(tab->GetPage(2))->IsWindowVisible());
  EXPECT_FALSE(Manager(tab->GetPage(0))->IsWindowVisible());
  // One entry in all: the start reported no selection, and the click reported its change once.
  EXPECT_EQ(Eval(facade.GetScreenManager()->GetScreen(), "log"), "sel 2 0;");
}

TEST_F(SplitScreenTest, DraggingTheBarMovesItWhereTheMouseLetGo) {
  WriteSplit(2);
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "split"), 1);
  facade.InitScreen(0);
  // Mode 4 is set first so that the 2 at the end can be credited to the drag.
  facade.SetSizeMode(4);
  parent_.ShowWindow(SW_SHOWNOACTIVATE);
  Pump();
  CScreenSplitterWnd* splitter = facade.GetScreenManager()->GetSplitter();
  ASSERT_EQ(FirstColumn(splitter), 200);
  // Three pixels into the bar, whose left edge is at 200. The pointer keeps this distance, so
  // moving it by 100 takes the edge to 300.
  CPoint grip(203, 100);
  splitter->ClientToScreen(&grip);
  using platform::test::Button;
  // Press, move and release are each followed by a round of messages, so that the splitter has
  // taken the mouse before it moves and has seen the move before the button goes up.
  platform::test::InjectMouseButton(Button::Left, true, grip.x, grip.y);
  Pump();
  platform::test::InjectMouseMove(grip.x + 100, grip.y);
  Pump();
  platform::test::InjectMouseButton(Button::Left, false, grip.x + 100, grip.y);
  Pump();
  // The bar's left edge went from 200 to 300; a vertical bar lands the gap less two borders on.
  EXPECT_EQ(FirstColumn(splitter), 300 + splitter->m_cxSplitterGap - 2 * splitter->m_cxBorder);
  EXPECT_EQ(splitter->GetSizeMode(), 2);
}

}  // namespace
