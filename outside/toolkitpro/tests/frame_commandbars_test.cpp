// Command bars on an MDI frame: the menu bar built at run time with its pop-up bars,
// toolbars docked in rows and floating, command states, custom controls, dragging by the
// gripper, the saved layout, and the paint manager.
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "frame_fixture.h"

#if TOOLKITPRO_FRAME_PARTS

using framekit::Drain;
using platform::test::Button;
using platform::test::InjectKeyPress;
using platform::test::InjectMouseButton;
using platform::test::InjectMouseMove;
using platform::test::PumpMessages;

namespace {

// Drives a real MDI frame with injected mouse input and hand-made key messages, then checks where
// the bars lie, which state their controls show and which commands the frame recorded. SetUp
// supplies only frame_ and bars_; the menu, toolbar and pop-up pointers stay null until a test
// calls BuildBars. Input and layout work go through the message queue, so a test pumps or drains
// it before it reads a rectangle or a state. Places are compared in screen coordinates, because
// the bars, the pop-ups and the MDI client are separate windows.
class CommandBarsTest : public framekit::FrameKitTest {};

// The client area in screen coordinates, so that it can be compared with ScreenRectOf. The frame's
// window rectangle would not do, as it also takes in the caption and the borders.
CRect ClientOnScreen(CWnd* w) {
  CRect r;
  w->GetClientRect(&r);
  w->ClientToScreen(&r);
  return r;
}

// The rows are checked as a chain without gaps: each bar's top equals the bottom of the one above,
// and the MDI client takes what is left down to the frame's client bottom.
TEST_F(CommandBarsTest, TheMenuBarTakesTheTopRowAndTheToolbarsTheRowsBelow) {
  BuildBars();
  CRect client = ClientOnScreen(frame_);
  CRect menu = ScreenRectOf(menu_), standard = ScreenRectOf(standard_), format = ScreenRectOf(format_);
  EXPECT_EQ(menu.top, client.top);
  EXPECT_EQ(menu.left, client.left);
  EXPECT_EQ(menu.right, client.right);  // stretched
  EXPECT_EQ(standard.top, menu.bottom);
  EXPECT_EQ(format.top, standard.bottom);
  // The menu bar is a docked window, so the frame must have no native menu. One would take its own
  // strip above the client area.
  EXPECT_EQ(::GetMenu(frame_->m_hWnd), nullptr);
  CRect mdi;
  ::GetWindowRect(frame_->m_hWndMDIClient, &mdi);
  EXPECT_EQ(mdi.top, format.bottom);
  EXPECT_EQ(mdi.bottom, client.bottom);
  EXPECT_EQ(bars_->GetMenuBar(), menu_);
  // BuildBars gave this bar the id 101. The menu bar answers to XTP_IDR_MENUBAR without having
  // been given an id, and an unknown id yields null.
  EXPECT_EQ(bars_->GetToolBar(101), standard_);
  EXPECT_EQ(bars_->GetToolBar(XTP_IDR_MENUBAR), menu_);
  EXPECT_EQ(bars_->GetToolBar(999), nullptr);
  // Every control has its place; later groups sit further right.
  for (int i = 0; i < standard_->GetControlCount(); ++i) EXPECT_FALSE(standard_->GetControl(i)->GetRect().IsRectEmpty());
  // The 0 in BuildBars' id list makes no control but starts a group at the next one. The list
  // Open, Save, 0, Cut, Copy therefore gives four controls, and index 2 is Cut. The strict
  // comparison below asks for a gap between the groups.
  EXPECT_TRUE(standard_->GetControl(2)->GetBeginGroup());
  EXPECT_GT(standard_->GetControl(2)->GetRect().left, standard_->GetControl(1)->GetRect().right);
}

// Follows one command through the whole path: a click on File opens its pop-up and starts
// tracking, a click on Save closes the pop-up, ends tracking and sends the command to the frame,
// whose handler appends it to commands.
TEST_F(CommandBarsTest, APopupOfTheMenuBarOpensUnderItsItemAndItsCommandReachesTheFrame) {
  BuildBars();
  Click(ScreenRectOf(file_).CenterPoint());
  auto* popup = static_cast<CXTPPopupBar*>(file_->GetCommandBar());
  ASSERT_TRUE(popup->IsOpen());
  EXPECT_TRUE(file_->GetPopuped());
  EXPECT_TRUE(bars_->IsTrackingMode());
  CRect pr = ScreenRectOf(popup);
  // The pop-up is a window of its own, so its place is checked on the screen: its top left corner
  // meets the bottom left corner of the File item.
  EXPECT_EQ(pr.top, ScreenRectOf(file_).bottom);
  EXPECT_EQ(pr.left, ScreenRectOf(file_).left);
  CXTPControl* save = popup->GetControl(1);
  Click(ScreenRectOf(save).CenterPoint());
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_FALSE(bars_->IsTrackingMode());
  // A size of exactly one also rules out a command sent twice, once by the press and once by the
  // release.
  ASSERT_EQ(frame_->commands.size(), 1u);
  EXPECT_EQ(frame_->commands[0], framekit::kCmdSave);
  // BuildBars passed "&Open\tCtrl+O" as the caption; the part after the tab comes back as the
  // shortcut text.
  EXPECT_EQ(popup->GetControl(0)->GetShortcutText(), "Ctrl+O");
}

TEST_F(CommandBarsTest, MovingToAnotherMenuItemSwitchesPopupsAndAClickOutsideClosesThem) {
  BuildBars();
  Click(ScreenRectOf(file_).CenterPoint());
  auto* filePopup = static_cast<CXTPPopupBar*>(file_->GetCommandBar());
  auto* editPopup = static_cast<CXTPPopupBar*>(edit_->GetCommandBar());
  CPoint onEdit = ScreenRectOf(edit_).CenterPoint();
  // No button is pressed here. While a pop-up of the menu bar is being tracked, a plain move onto
  // the neighbouring item is enough to switch.
  InjectMouseMove(onEdit.x, onEdit.y);
  PumpMessages();
  EXPECT_FALSE(filePopup->IsOpen());
  EXPECT_TRUE(editPopup->IsOpen());
  // A press elsewhere closes the pop-up and runs nothing.
  CRect mdi;
  ::GetWindowRect(frame_->m_hWndMDIClient, &mdi);
  Click(mdi.CenterPoint());
  EXPECT_FALSE(editPopup->IsOpen());
  EXPECT_FALSE(bars_->IsTrackingMode());
  EXPECT_TRUE(frame_->commands.empty());
}

TEST_F(CommandBarsTest, KeysMoveInThePopupAndEscapeClosesIt) {
  BuildBars();
  Click(ScreenRectOf(edit_).CenterPoint());
  auto* popup = static_cast<CXTPPopupBar*>(edit_->GetCommandBar());
  ASSERT_TRUE(popup->IsOpen());
  // The key messages go straight to PreTranslateMessage instead of through the queue, so the test
  // sees its answer: TRUE means that the pop-up used the key and the frame must not handle it
  // again.
  MSG down{frame_->m_hWnd, WM_KEYDOWN, VK_DOWN, 0};
  EXPECT_TRUE(frame_->PreTranslateMessage(&down));
  // Nothing is selected in a freshly opened pop-up, so the first Down lands on index 0 (Cut) and
  // the second on index 1 (Copy). The group that starts at Copy takes no index of its own.
  EXPECT_EQ(popup->GetSelectedIndex(), 0);
  EXPECT_TRUE(frame_->PreTranslateMessage(&down));
  EXPECT_EQ(popup->GetSelectedIndex(), 1);
  MSG enter{frame_->m_hWnd, WM_KEYDOWN, VK_RETURN, 0};
  EXPECT_TRUE(frame_->PreTranslateMessage(&enter));
  ASSERT_EQ(frame_->commands.size(), 1u);
  EXPECT_EQ(frame_->commands[0], framekit::kCmdCopy);
  EXPECT_FALSE(popup->IsOpen());
  // Return closed the pop-up, so it has to be opened again before Escape can be tried.
  Click(ScreenRectOf(edit_).CenterPoint());
  MSG esc{frame_->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0};
  EXPECT_TRUE(frame_->PreTranslateMessage(&esc));
  EXPECT_FALSE(popup->IsOpen());
  // Without a pop-up the keys are the frame's.
  EXPECT_FALSE(frame_->PreTranslateMessage(&esc));
}

// However the mouse and the keys go through a pop-up and its sub-menu, the pop-up shows one
// highlighted item: the selected one, or the item whose sub-menu is open.
TEST_F(CommandBarsTest, APopupShowsOneHighlightedItemAfterASubMenu) {
  // With the two controls added below, the Edit pop-up holds Cut (0), Copy (1), More (2) and Save
  // (3). The indexes used in the rest of the test rest on this order.
  BuildBars();
  CXTPControls* ec = edit_->GetCommandBar()->GetControls();
  auto* sub = static_cast<CXTPControlPopup*>(ec->Add(xtpControlPopup, 0, "&More"));
  sub->GetCommandBar()->GetControls()->Add(xtpControlButton, framekit::kCmdBold, "&Bold");
  sub->GetCommandBar()->GetControls()->Add(xtpControlButton, framekit::kCmdOpen, "&Open");
  ec->Add(xtpControlButton, framekit::kCmdSave, "&Save");
  auto* popup = static_cast<CXTPPopupBar*>(edit_->GetCommandBar());
  auto* subPopup = static_cast<CXTPPopupBar*>(sub->GetCommandBar());
  // Counts a control once even when it is both selected and has its sub-menu open, so the result
  // is the number of highlighted items and not of set flags.
  auto highlighted = [](CXTPCommandBar* bar) {
    int n = 0;
    for (int i = 0; i < bar->GetControlCount(); ++i)
      if (bar->GetControl(i)->GetSelected() || bar->GetControl(i)->GetPopuped()) ++n;
    return n;
  };
  // Only moves the mouse. Hovering over the item is what opens or closes the sub-menu in these
  // steps.
  auto moveTo = [](CXTPControl* c) {
    const CPoint pt = ScreenRectOf(c).CenterPoint();
    InjectMouseMove(pt.x, pt.y);
    PumpMessages();
  };
  // PreTranslateMessage's answer is left unchecked, since the steps below judge a key by its
  // effect. Messages posted by the key are pumped before anything is read.
  auto key = [&](UINT vk) {
    MSG msg{frame_->m_hWnd, WM_KEYDOWN, vk, 0};
    frame_->PreTranslateMessage(&msg);
    PumpMessages();
  };
  // A failing ASSERT_TRUE inside the lambda returns from the lambda only; the failure is recorded,
  // but the test goes on.
  auto open = [&] {
    Click(ScreenRectOf(edit_).CenterPoint());
    ASSERT_TRUE(popup->IsOpen());
  };
  // The mouse into the sub-menu and back onto another item.
  open();
  moveTo(sub);
  ASSERT_TRUE(subPopup->IsOpen());
  // The pointer has now left the More item for the sub-menu. More stays highlighted because its
  // pop-up is open, not because the mouse is over it.
  moveTo(subPopup->GetControl(1));
  EXPECT_EQ(highlighted(popup), 1) << "the item of the open sub-menu";
  moveTo(popup->GetControl(3));
  EXPECT_FALSE(subPopup->IsOpen());
  EXPECT_EQ(highlighted(popup), 1);
  // A command of the sub-menu, then the pop-up again.
  moveTo(sub);
  Click(ScreenRectOf(subPopup->GetControl(0)).CenterPoint());
  EXPECT_FALSE(popup->IsOpen());
  open();
  // Right after reopening, the mouse is still on the menu bar's Edit item, so no highlight at all
  // is fine too. What must not happen is an old highlight beside a new one.
  EXPECT_LE(highlighted(popup), 1);
  moveTo(popup->GetControl(0));
  EXPECT_EQ(highlighted(popup), 1);
  // The earlier click on Bold ended with that item under the mouse. Its selection must not survive
  // in the closed sub-menu.
  EXPECT_EQ(highlighted(subPopup), 0);
  // The keys: into the sub-menu, out of it and down.
  moveTo(sub);
  // Right enters the sub-menu, Down moves within it and Left closes it and returns to More at
  // index 2. The next Down must go on from there, which gives index 3 and not a start from the
  // top.
  key(VK_RIGHT);
  key(VK_DOWN);
  key(VK_LEFT);
  EXPECT_FALSE(subPopup->IsOpen());
  EXPECT_EQ(highlighted(popup), 1);
  key(VK_DOWN);
  EXPECT_EQ(highlighted(popup), 1);
  EXPECT_EQ(popup->GetSelectedIndex(), 3);
  key(VK_ESCAPE);
}

// A command belongs to the release, not to the press. The first half clicks normally; the second
// presses on the button and lets go elsewhere, so the count has to stay at the one command from
// the first half.
TEST_F(CommandBarsTest, AToolbarButtonRunsItsCommandOnlyWhenReleasedOverIt) {
  BuildBars();
  CXTPControl* open = standard_->GetControl(0);
  Click(ScreenRectOf(open).CenterPoint());
  ASSERT_EQ(frame_->commands.size(), 1u);
  EXPECT_EQ(frame_->commands[0], framekit::kCmdOpen);
  // Pressed, dragged off and released elsewhere: nothing.
  CPoint on = ScreenRectOf(open).CenterPoint();
  InjectMouseMove(on.x, on.y);
  InjectMouseButton(Button::Left, true, on.x, on.y);
  PumpMessages();
  // The queue was pumped between press and release, as the pressed state exists only in between.
  EXPECT_TRUE(open->GetPressed());
  // 200 pixels further down is well below the one-row toolbar, so the release happens outside the
  // button.
  InjectMouseMove(on.x, on.y + 200);
  InjectMouseButton(Button::Left, false, on.x, on.y + 200);
  PumpMessages();
  EXPECT_EQ(frame_->commands.size(), 1u);
  EXPECT_FALSE(open->GetPressed());
}

TEST_F(CommandBarsTest, CommandStatesComeFromTheFramesUpdateHandlers) {
  BuildBars();
  CXTPControl* bold = format_->GetControl(0);
  CXTPControl* loose = format_->GetControl(1);
  CXTPControl* grey = format_->GetControl(2);
  // The id is 40122, for which the frame has neither a command nor an update handler. Only the
  // manual update flag set on the next line keeps this control from being disabled like Loose.
  CXTPControl* manual = format_->GetControls()->Add(xtpControlButton, framekit::kCmdNoHandler + 100, "Manual");
  manual->SetFlags(xtpFlagManualUpdate);
  // MFC sends this message from its idle loop, which the test does not run, so it is sent by hand.
  // The first TRUE asks for commands without a handler to be disabled; the last two make it reach
  // nested child windows and limit it to permanent window objects.
  frame_->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
  EXPECT_TRUE(bold->GetEnabled());
  EXPECT_TRUE(bold->GetChecked());
  EXPECT_FALSE(loose->GetEnabled());  // no handler: off, as the frame's menus are
  EXPECT_FALSE(grey->GetEnabled());
  EXPECT_TRUE(manual->GetEnabled());
  // The update handler reads boldChecked each time it is asked, so the button keeps its old check
  // mark until the next update, which UpdateCommandBars runs directly.
  frame_->boldChecked = FALSE;
  bars_->UpdateCommandBars();
  EXPECT_FALSE(bold->GetChecked());
  // A disabled button runs nothing.
  Click(ScreenRectOf(grey).CenterPoint());
  EXPECT_TRUE(frame_->commands.empty());
}

TEST_F(CommandBarsTest, AFloatingToolbarLivesInAFrameOwnedByTheSiteAndDocksBackOnDoubleClick) {
  BuildBars();
  CXTPToolBar* tools = bars_->Add("Tools", xtpBarTop);
  const UINT ids[] = {framekit::kCmdOpen};
  tools->SetButtons(ids, 1);
  tools->GetControl(0)->SetCaption("Float me");
  tools->GetControl(0)->SetStyle(xtpButtonCaption);
  Drain();
  CRect before = ScreenRectOf(format_);
  ASSERT_TRUE(bars_->FloatCommandBar(tools, CPoint(300, 400)));
  Drain();
  EXPECT_EQ(tools->GetPosition(), xtpBarFloating);
  // Once the toolbar floats, its parent is the small frame window around it and not the MDI frame.
  // The raw handle is kept because that window is gone after docking and can then only be tested
  // with IsWindow.
  HWND hFloat = ::GetParent(tools->m_hWnd);
  EXPECT_NE(hFloat, nullptr);
  EXPECT_EQ(::GetWindow(hFloat, GW_OWNER), frame_->m_hWnd);
  EXPECT_TRUE(::IsWindowVisible(hFloat));
  CRect fr;
  ::GetWindowRect(hFloat, &fr);
  // The point given to FloatCommandBar is the screen position of the floating frame's top left
  // corner, not that of the toolbar inside it.
  EXPECT_EQ(fr.TopLeft(), CPoint(300, 400));
  EXPECT_EQ(ScreenRectOf(format_), before);  // the docked rows are unchanged
  // Hiding hides the frame; showing brings it back.
  tools->SetVisible(FALSE);
  EXPECT_FALSE(::IsWindowVisible(hFloat));
  tools->SetVisible(TRUE);
  EXPECT_TRUE(::IsWindowVisible(hFloat));
  ::SendMessage(hFloat, WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(fr.left + 5, fr.top + 5));
  Drain();
  EXPECT_EQ(tools->GetPosition(), xtpBarTop);
  EXPECT_FALSE(::IsWindow(hFloat));
  // Docking back only promises a place below the Format bar, not a particular row, hence the
  // comparison with "at least".
  EXPECT_GE(ScreenRectOf(tools).top, ScreenRectOf(format_).bottom);
}

TEST_F(CommandBarsTest, TwoToolbarsShareARowBySideAndHidingOneGivesItsRowBack) {
  BuildBars();
  CRect formatBefore = ScreenRectOf(format_);
  // The arguments name the side, the row and the offset within the row. Taking Standard's own row
  // puts both bars side by side, with Format 400 pixels from the client's left edge. Format's old
  // row is then empty and disappears, so the MDI client moves up.
  ASSERT_TRUE(bars_->DockCommandBar(format_, xtpBarTop, standard_->m_nRow, 400));
  Drain();
  CRect standard = ScreenRectOf(standard_), format = ScreenRectOf(format_);
  EXPECT_EQ(format.top, standard.top);
  EXPECT_EQ(format.left, ClientOnScreen(frame_).left + 400);
  CRect mdi;
  ::GetWindowRect(frame_->m_hWndMDIClient, &mdi);
  EXPECT_EQ(mdi.top, standard.bottom);
  EXPECT_LT(mdi.top, formatBefore.bottom);
  // The shared row survives, because Format is still in it; it lies directly below the menu bar,
  // and the MDI client starts right under it.
  standard_->SetVisible(FALSE);
  Drain();
  EXPECT_FALSE(standard_->IsWindowVisible());
  ::GetWindowRect(frame_->m_hWndMDIClient, &mdi);
  EXPECT_EQ(mdi.top, ScreenRectOf(format_).bottom);
  EXPECT_EQ(ScreenRectOf(format_).top, ScreenRectOf(menu_).bottom);
}

TEST_F(CommandBarsTest, DraggingAToolbarByItsGripperDocksItAtTheBottomOrFloatsIt) {
  BuildBars();
  // The gripper's rectangle is relative to the toolbar, while injected mouse input wants screen
  // positions.
  CRect grip = format_->GetGripperRect();
  format_->ClientToScreen(&grip);
  CPoint start = grip.CenterPoint();
  CRect client = ClientOnScreen(frame_);
  // Three pixels above the client's bottom edge, close enough for the drop to dock there instead
  // of floating.
  CPoint bottom(client.CenterPoint().x, client.bottom - 3);
  InjectMouseMove(start.x, start.y);
  InjectMouseButton(Button::Left, true, start.x, start.y);
  PumpMessages();
  InjectMouseMove(start.x + 30, start.y + 100);
  PumpMessages();
  InjectMouseMove(bottom.x, bottom.y);
  PumpMessages();
  InjectMouseButton(Button::Left, false, bottom.x, bottom.y);
  PumpMessages();
  Drain();
  EXPECT_EQ(format_->GetPosition(), xtpBarBottom);
  EXPECT_EQ(ScreenRectOf(format_).bottom, client.bottom);
  CRect mdi;
  ::GetWindowRect(frame_->m_hWndMDIClient, &mdi);
  EXPECT_EQ(mdi.bottom, ScreenRectOf(format_).top);

  // Into the middle of the work space: it floats.
  grip = format_->GetGripperRect();
  // The gripper has to be looked up again after docking; the position from the first drag now
  // points at an empty place near the top.
  format_->ClientToScreen(&grip);
  start = grip.CenterPoint();
  CPoint middle = client.CenterPoint();
  InjectMouseMove(start.x, start.y);
  InjectMouseButton(Button::Left, true, start.x, start.y);
  PumpMessages();
  InjectMouseMove(middle.x, middle.y);
  PumpMessages();
  InjectMouseButton(Button::Left, false, middle.x, middle.y);
  PumpMessages();
  Drain();
  EXPECT_EQ(format_->GetPosition(), xtpBarFloating);
}

TEST_F(CommandBarsTest, ACustomControlsWindowMovesIntoTheBarOverItsPlace) {
  BuildBars();
  CXTPToolBar* ticker = bars_->Add("Ticker", xtpBarBottom);
  CWnd host;
  // The window starts as a child of the frame, 300 by 20 pixels. The control later moves it into
  // the toolbar and gives it the control's own size.
  ASSERT_TRUE(host.Create(nullptr, "ticker", WS_CHILD | WS_VISIBLE, CRect(0, 600, 300, 620), frame_, 1004));
  auto* custom = new CXTPControlCustom;
  custom->SetControl(&host);
  // The frame has no handler for 1004, so without this flag an update pass would disable the
  // control.
  custom->SetFlags(xtpFlagManualUpdate);
  // This size wins over the one the window was created with: the checks below expect 500 by 24 and
  // not 300 by 20.
  custom->SetSize(CSize(500, 24));
  ticker->GetControls()->Add(custom, 1004);
  ticker->RecalcLayout();
  Drain();
  EXPECT_EQ(::GetParent(host.m_hWnd), ticker->m_hWnd);
  CRect r;
  host.GetWindowRect(&r);
  EXPECT_EQ(r, ScreenRectOf(custom));
  EXPECT_EQ(r.Width(), 500);
  EXPECT_EQ(r.Height(), 24);
  // HitTest takes a point relative to the bar, the same coordinates GetRect uses, so nothing is
  // converted here.
  EXPECT_EQ(ticker->GetControls()->HitTest(custom->GetRect().CenterPoint()), custom);
  // Hiding the bar is enough to hide the window inside it, since Windows counts a child as visible
  // only while its parents are.
  ticker->SetVisible(FALSE);
  EXPECT_FALSE(host.IsWindowVisible());
  ticker->SetVisible(TRUE);
  EXPECT_TRUE(host.IsWindowVisible());
  host.DestroyWindow();
}

// The two loaders fail differently. LoadToolBar answers FALSE but still gives the bar its id, so
// it can be looked up; SetMenu answers null and leaves no menu bar behind. An id of 0, as
// BuildBars passes it, is no failure and gives an empty bar to fill by code.
TEST_F(CommandBarsTest, MissingToolbarResourcesAreReportedAndTheBarKeepsItsId) {
  CXTPToolBar* bar = bars_->Add("Main", xtpBarTop);
  EXPECT_FALSE(bar->LoadToolBar(1005));
  EXPECT_EQ(bar->GetBarID(), 1005u);
  EXPECT_EQ(bars_->GetToolBar(1005), bar);
  EXPECT_EQ(bars_->SetMenu("Menu", 61234), nullptr);
  EXPECT_EQ(bars_->GetMenuBar(), nullptr);
}

TEST_F(CommandBarsTest, ControlsAreFoundRemovedAndClonedWithTheirState) {
  BuildBars();
  CXTPControls* mc = menu_->GetControls();
  // The last argument decides whether pop-ups are searched too. Save sits in the File pop-up, so
  // it is found with TRUE; with FALSE only the bar's own items, File and Edit, are looked at.
  EXPECT_EQ(mc->FindControl(xtpControlButton, framekit::kCmdSave, FALSE, TRUE)->GetCaption(), "&Save");
  EXPECT_EQ(mc->FindControl(xtpControlButton, framekit::kCmdSave, FALSE, FALSE), nullptr);
  // The 0 puts the control in front of the first item and the TRUE marks it as temporary.
  CXTPControl* temp = mc->Add(xtpControlButton, 6000, "[0001] temp", 0, TRUE);
  EXPECT_TRUE(temp->IsTemporary());
  EXPECT_EQ(mc->IndexOf(temp), 0);
  temp->SetChecked(TRUE);
  temp->SetBeginGroup(TRUE);
  // The copy takes over id, check mark and group start but belongs to no bar, so the test has to
  // delete it itself.
  CXTPControl* copy = temp->Clone();
  EXPECT_EQ(copy->GetID(), 6000);
  EXPECT_TRUE(copy->GetChecked());
  EXPECT_TRUE(copy->GetBeginGroup());
  EXPECT_EQ(copy->GetParent(), nullptr);
  delete copy;
  while (CXTPControl* c = mc->FindControl(6000)) mc->Remove(c);
  EXPECT_EQ(mc->GetCount(), 2);
  // Cloned with TRUE, the File item brings along a pop-up holding its two commands.
  CXTPControl* popupCopy = file_->Clone(TRUE);
  auto* pc = static_cast<CXTPControlPopup*>(popupCopy);
  EXPECT_EQ(pc->GetCommandBar()->GetControlCount(), 2);
  delete popupCopy;
}

// ---------------------------------------------------------------------------------------
// The saved layout.

TEST_F(CommandBarsTest, TheLayoutComesBackAndDamagedDataChangesNothing) {
  BuildBars();
  bars_->DockCommandBar(format_, xtpBarBottom, 0, 50);
  standard_->SetVisible(FALSE);
  Drain();
  CByteArray saved;
  bars_->GetBarState(saved);
  CRect formatPlace = ScreenRectOf(format_);

  // Back to the first layout, then the saved one again.
  bars_->DockCommandBar(format_, xtpBarTop, 5, 0);
  standard_->SetVisible(TRUE);
  Drain();
  // Guards the test itself: if the bar were still at the bottom, restoring the layout would prove
  // nothing.
  ASSERT_NE(format_->GetPosition(), xtpBarBottom);
  CByteArray damaged;
  damaged.Copy(saved);
  // Flipping bits with XOR changes the byte whatever its value was, so the data is certain to
  // differ.
  damaged[0] ^= 0x55;
  EXPECT_FALSE(bars_->SetBarState(damaged.GetData(), (UINT)damaged.GetSize()));
  EXPECT_FALSE(bars_->SetBarState(saved.GetData(), (UINT)saved.GetSize() - 1));
  CByteArray huge;
  huge.Copy(saved);
  // Writes the largest int, 2147483647, over the four bytes at offset 8, where a count is kept.
  // Data this short cannot hold so many entries, so it must be turned down before anything is read
  // or allocated by that number.
  int count = 0x7FFFFFFF;
  std::memcpy(huge.GetData() + 8, &count, 4);
  EXPECT_FALSE(bars_->SetBarState(huge.GetData(), (UINT)huge.GetSize()));
  // After three rejected attempts the bar is still where it was, so none of them applied a part of
  // the layout.
  EXPECT_EQ(format_->GetPosition(), xtpBarTop);
  ASSERT_TRUE(bars_->SetBarState(saved.GetData(), (UINT)saved.GetSize()));
  Drain();
  EXPECT_EQ(format_->GetPosition(), xtpBarBottom);
  EXPECT_FALSE(standard_->IsVisible());
  EXPECT_EQ(ScreenRectOf(format_), formatPlace);
}

TEST_F(CommandBarsTest, TheSiteSavesAndLoadsTheLayoutUnderAProfileName) {
  // Redirects the application's profile before anything is saved, so the test leaves the real
  // settings alone. It ends with the test body, before TearDown destroys the frame.
  framekit::TempProfile profile;
  BuildBars();
  bars_->FloatCommandBar(standard_, CPoint(500, 500));
  Drain();
  frame_->SaveCommandBars("Test Bar State");
  bars_->DockCommandBar(standard_, xtpBarTop, 1, 0);
  Drain();
  ASSERT_EQ(standard_->GetPosition(), xtpBarTop);
  frame_->LoadCommandBars("Test Bar State");
  Drain();
  EXPECT_EQ(standard_->GetPosition(), xtpBarFloating);
  CRect r;
  ::GetWindowRect(::GetParent(standard_->m_hWnd), &r);
  EXPECT_EQ(r.TopLeft(), CPoint(500, 500));
  // A name without saved data changes nothing.
  frame_->LoadCommandBars("No Such State");
  EXPECT_EQ(standard_->GetPosition(), xtpBarFloating);
  // LoadCommandBars gives no answer to check, so the missing name is also tried through
  // LoadLayout, which reports it.
  EXPECT_FALSE(bars_->LoadLayout("No Such State"));
}

// ---------------------------------------------------------------------------------------
// Paint managers.

class CountingTheme : public CXTPOfficeTheme {
 public:
  int fills = 0, grippers = 0;
  void FillCommandBarEntry(CDC* pDC, CXTPCommandBar* pBar) override {
    ++fills;
    CXTPOfficeTheme::FillCommandBarEntry(pDC, pBar);
  }
  CSize DrawCommandBarGripper(CDC* pDC, CXTPCommandBar* pBar, BOOL bDraw) override {
    // With bDraw FALSE only the gripper's size is wanted, as during layout, so such calls are not
    // counted. The size is returned either way.
    if (bDraw) ++grippers;
    // Menu bar and toolbars get different widths, 9 and 10, so that a test can tell which one the
    // layout used.
    return CSize(pBar->GetType() == xtpBarTypeMenuBar ? 9 : 10, 0);
  }
  CRect GetCommandBarBorders(CXTPCommandBar* pBar) override {
    // The rectangle carries four border widths, not a place: left 2, top 2, right 3, bottom 3.
    return pBar->GetType() == xtpBarTypeMenuBar ? CRect(2, 2, 3, 3) : CRect(0, 0, 0, 0);
  }
};

TEST_F(CommandBarsTest, ACustomThemeDrawsEveryBarAndSetsTheirMeasures) {
  auto* theme = new CountingTheme;
  // Set before BuildBars, so that the bars are measured with this theme from the start. The test
  // never deletes it after handing it over.
  CXTPPaintManager::SetCustomTheme(theme);
  EXPECT_EQ(XTPPaintManager(), theme);
  EXPECT_EQ(theme->GetCurrentTheme(), xtpThemeCustom);
  BuildBars();
  bars_->RecalcFrameLayout();
  Drain();
  // RDW_UPDATENOW paints before the call returns, and RDW_ALLCHILDREN reaches the bars, which are
  // child windows. The counters can be read straight afterwards; at least three means one each for
  // the menu bar and the two toolbars.
  frame_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  EXPECT_GE(theme->fills, 3);
  EXPECT_GE(theme->grippers, 3);
  // Controls start after the gripper and the borders the theme gives.
  EXPECT_EQ(menu_->GetControl(0)->GetRect().left, 2 + 9);
  EXPECT_EQ(standard_->GetControl(0)->GetRect().left, 10);
  // The colour table: system colours below 31, the toolkit's own from 31 to 60.
  EXPECT_EQ(theme->GetXtremeColor(COLOR_3DFACE), ::GetSysColor(COLOR_3DFACE));
  theme->SetXtremeColor(XPCOLOR_HIGHLIGHT, RGB(1, 2, 3));
  EXPECT_EQ(theme->GetXtremeColor(XPCOLOR_HIGHLIGHT), RGB(1, 2, 3));
  EXPECT_EQ(theme->GetXtremeColor(61), CLR_NONE);
  // The paint manager is shared by the whole program, so a stock theme is put back for the tests
  // that follow.
  CXTPPaintManager::SetTheme(xtpThemeOfficeXP);
  EXPECT_NE(XTPPaintManager(), nullptr);
}

// A frame with its menu bar, two toolbars docked and one floating, for people to look at.
TEST_F(CommandBarsTest, ScreenshotOfTheFrameWithItsBars) {
  BuildBars();
  CXTPToolBar* floating = bars_->Add("Floating", xtpBarTop);
  const UINT ids[] = {framekit::kCmdOpen, framekit::kCmdSave};
  floating->SetButtons(ids, 2);
  floating->GetControl(0)->SetCaption("Quotes");
  floating->GetControl(1)->SetCaption("Orders");
  for (int i = 0; i < 2; ++i) floating->GetControl(i)->SetStyle(xtpButtonCaption);
  bars_->FloatCommandBar(floating, CPoint(420, 300));
  // The second toolbar beside the first, so the pop-up below leaves it in sight.
  bars_->DockCommandBar(format_, xtpBarTop, standard_->m_nRow, 260);
  // Brings the buttons' enabled and checked states up to date, so the picture shows Loose and Grey
  // as disabled.
  frame_->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
  Drain();
  CRect shot;
  frame_->GetWindowRect(&shot);
  EXPECT_TRUE(platform::test::CaptureScreenToPng(framekit::ScreenshotPath("frame_commandbars.png"), &shot));
  Click(ScreenRectOf(file_).CenterPoint());
  CPoint onOpen = ScreenRectOf(static_cast<CXTPPopupBar*>(file_->GetCommandBar())->GetControl(0)).CenterPoint();
  InjectMouseMove(onOpen.x, onOpen.y);
  PumpMessages();
  Drain();
  EXPECT_TRUE(platform::test::CaptureScreenToPng(framekit::ScreenshotPath("frame_commandbars_menu.png"), &shot));
  bars_->ClosePopups();
  // The same bars after their layout was saved, changed and restored.
  CByteArray saved;
  bars_->GetBarState(saved);
  bars_->DockCommandBar(floating, xtpBarBottom, 0, 0);
  standard_->SetVisible(FALSE);
  Drain();
  ASSERT_TRUE(bars_->SetBarState(saved.GetData(), (UINT)saved.GetSize()));
  Drain();
  EXPECT_EQ(floating->GetPosition(), xtpBarFloating);
  EXPECT_TRUE(standard_->IsVisible());
  EXPECT_TRUE(platform::test::CaptureScreenToPng(framekit::ScreenshotPath("frame_commandbars_restored.png"), &shot));
}

}  // namespace

#endif  // TOOLKITPRO_FRAME_PARTS

namespace menubar_popups_test {

// A pop-up's menu state holds its item count in the high byte: one of eight or ten items
// is a pop-up like any other, not a separator.
TEST_F(CommandBarsTest, PopupsOfAnyLengthBecomeMenuBarControls) {
  CXTPMenuBar* bar = bars_->SetMenu("Menu", 0);
  ASSERT_NE(bar, nullptr);
  CMenu menu;
  ASSERT_TRUE(menu.CreateMenu());
  // GetMenuState reports a pop-up's item count in the high byte, and MF_SEPARATOR is 0x800. Eight
  // items give 0x800 and ten give 0xA00, which both contain that bit; one (0x100) and six (0x600)
  // do not and serve as the plain cases.
  for (int items : {1, 8, 10, 6}) {
    CMenu popup;
    ASSERT_TRUE(popup.CreatePopupMenu());
    for (int i = 0; i < items; ++i) popup.AppendMenu(MF_STRING, 7000 + i, "item");
    CString caption;
    caption.Format("P%d", items);
    // Detach gives the handle up to the outer menu. Otherwise the local CMenu would destroy the
    // pop-up at the end of each round. DestroyMenu on the outer menu later takes the pop-ups with
    // it.
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Detach()), caption);
  }
  menu.AppendMenu(MF_SEPARATOR, 0, static_cast<LPCSTR>(nullptr));
  ASSERT_TRUE(bar->LoadMenu(&menu));
  std::vector<std::string> captions;
  for (int i = 0; i < bar->GetControls()->GetCount(); ++i)
    captions.push_back(std::string(bar->GetControls()->GetAt(i)->GetCaption()));
  // Four captions for five menu entries: the real separator at the end becomes no control.
  EXPECT_EQ(captions, (std::vector<std::string>{"P1", "P8", "P10", "P6"}));
  menu.DestroyMenu();
}

}  // namespace menubar_popups_test
