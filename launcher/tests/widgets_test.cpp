// The launcher's widgets: the user-id edit's masking, the border window of the flat
// edits, the self-painted progress bar, the colour combo box with its label, the picture
// button's cells by count and the flowing text's launcher options.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "launchapp.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "widgets.h"

namespace {

using platform::test::PumpMessages;
using platform::test::ReadPixel;

// A popup parent that paints white and records the id edit's change notices.
class ParentWnd : public CWnd {
 public:
  // Raw pointer, not owned. Null switches the recording off, so a test sets it back to null before
  // the edit it names is destroyed.
  CEditUserID* watched = nullptr;
  // One entry per change notice, holding what UpdateFromWindow returned. The same notice appends
  // to firsts, but tests clear this list alone, so the two indexes drift apart and the checks on
  // firsts use back().
  std::vector<BOOL> updates;
  std::vector<char> firsts;

 protected:
  // An edit sends EN_CHANGE to its parent while its text is being set, so the entries are already
  // here when SetWindowText returns and no message pump is needed. The notice still goes on to the
  // base class afterwards.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE && watched &&
        HWND(lParam) == watched->GetSafeHwnd()) {
      char first = 0;
      updates.push_back(watched->UpdateFromWindow(first));
      firsts.push_back(first);
    }
    // For this message wParam is the device context. Returning 1 says the background is done, so
    // the base class does not erase it again.
    if (message == WM_ERASEBKGND) {
      CRect rc;
      GetClientRect(&rc);
      CDC::FromHandle(HDC(wParam))->FillSolidRect(&rc, RGB(255, 255, 255));
      return 1;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class WidgetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // WS_CLIPCHILDREN keeps the parent's own drawing out of its children, which the border test
    // relies on. A popup without a frame has a client area as large as the window, here 400 x 300.
    ASSERT_TRUE(parent_.CreateEx(0, nullptr, "widgets", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 100, 100, 400, 300,
                                 nullptr, 0));
    parent_.UpdateWindow();
  }
  void TearDown() override {
    // googletest runs TearDown even after a fatal failure in SetUp, so the window may never have
    // been created.
    if (parent_.GetSafeHwnd()) parent_.DestroyWindow();
    PumpMessages();
    MSG msg;
    // Takes out quit messages still in the thread's queue. One left behind would end the message
    // loop of a later test.
    while (::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
  }
  // Gives the window's place in the parent's client coordinates, the same system the Create calls
  // use, so results compare directly with those rectangles.
  CRect RectIn(CWnd& w) {
    CRect rc;
    w.GetWindowRect(&rc);
    parent_.ScreenToClient(&rc);
    return rc;
  }
  ParentWnd parent_;
};

// ---------------------------------------------------------------------------------------

TEST_F(WidgetsTest, TheUserIdShowsItsFirstLetterAndAsterisksOnceTheFocusLeaves) {
  // The mask is as long as the limit, not the id: "abc" with limit 15 shows 'a' and 14 asterisks.
  // The 15-letter id fills its limit and still keeps just its first letter.
  struct Case {
    const char* id;
    int limit;
    const char* shown;
  };
  const Case cases[] = {
      {"abc", 15, "a**************"},
      {"@xy", 16, "@***************"},
      {"longestuserid15", 15, "l**************"},
  };
  // A plain edit whose one job is to take the focus away from the edit under test.
  CEdit other;
  ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE, CRect(10, 60, 200, 80), &parent_, 1002));
  for (const Case& c : cases) {
    CEditUserID edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 20, 200, 40), &parent_, 1001));
    parent_.watched = &edit;
    parent_.updates.clear();
    // The limit comes before the text because it decides how long the mask will be.
    edit.LimitText(c.limit);
    // The edit must hold the focus first, or moving it to the other edit below would take nothing
    // away.
    edit.SetFocus();
    edit.SetWindowText(c.id);  // as typed
    ASSERT_FALSE(parent_.updates.empty());
    EXPECT_TRUE(parent_.updates.back());
    EXPECT_EQ(parent_.firsts.back(), c.id[0]);
    EXPECT_EQ(edit.GetUserID(), CString(c.id));

    // Drops the notices of the typing, so what the loop below sees comes from the masking alone.
    // The loop also passes if masking sends no notice.
    parent_.updates.clear();
    other.SetFocus();
    CString shown;
    edit.GetWindowText(shown);
    EXPECT_EQ(shown, CString(c.shown)) << c.id;
    EXPECT_EQ(edit.GetUserID(), CString(c.id)) << "the masked text does not replace the id";
    for (BOOL taken : parent_.updates) EXPECT_FALSE(taken) << "the masked text's notice is not taken";
    // The edit dies at the end of this pass, so the parent must let go of its address first.
    parent_.watched = nullptr;
    edit.DestroyWindow();
  }

  // A kept id given from outside shows masked at once; blanks around it do not count.
  CEditUserID edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 20, 200, 40), &parent_, 1001));
  edit.LimitText(15);
  // The edit does not have the focus here, so there is no focus loss to wait for: the mask must be
  // in the window when the call returns.
  edit.SetUserID("kept");
  CString shown;
  edit.GetWindowText(shown);
  EXPECT_EQ(shown, CString("k**************"));
  parent_.watched = &edit;
  // Blanks alone give 0 as the first letter. With "  bob " the letter is 'b', yet the id keeps its
  // blanks, so they are skipped for the letter and not trimmed from the text.
  edit.SetWindowText("   ");
  EXPECT_EQ(parent_.firsts.back(), 0);
  edit.SetWindowText("  bob ");
  EXPECT_EQ(parent_.firsts.back(), 'b');
  EXPECT_EQ(edit.GetUserID(), CString("  bob "));
  parent_.watched = nullptr;
}

TEST_F(WidgetsTest, TheBorderWindowFollowsTheEdit) {
  CEditVCenter edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(20, 30, 220, 50), &parent_, 1002));
  CEditBorderWnd* border = edit.GetBorderWnd();
  ASSERT_NE(border, nullptr);
  ASSERT_TRUE(::IsWindow(border->GetSafeHwnd()));
  // Kept apart from the object because GetBorderWnd gives null once the edit is gone, and the last
  // check still needs the handle.
  const HWND hBorder = border->GetSafeHwnd();
  EXPECT_EQ(border->GetDlgCtrlID(), 0xFFFF);
  EXPECT_EQ(border->GetEdit(), &edit);
  EXPECT_TRUE(border->GetExStyle() & WS_EX_STATICEDGE);
  EXPECT_EQ(RectIn(*border), CRect(20, 27, 220, 52)) << "3 above, 2 below";
  EXPECT_TRUE(border->IsWindowVisible());
  EXPECT_EQ(::GetWindow(edit.GetSafeHwnd(), GW_HWNDNEXT), hBorder) << "behind the edit";

  // The move and the resize come in one call. The edit now spans 60 to 84 vertically, so the
  // border must span 57 to 86 with the same left and right sides.
  edit.SetWindowPos(nullptr, 40, 60, 150, 24, SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(RectIn(edit), CRect(40, 60, 190, 84));
  EXPECT_EQ(RectIn(*border), CRect(40, 57, 190, 86));
  // Hides through the SetWindowPos flag and shows again through ShowWindow below, so the border
  // has to follow both ways of changing visibility.
  edit.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW);
  EXPECT_FALSE(border->IsWindowVisible());
  edit.ShowWindow(SW_SHOW);
  EXPECT_TRUE(border->IsWindowVisible());
  edit.EnableWindow(FALSE);
  EXPECT_FALSE(border->IsWindowEnabled());

  // One thin frame on the window colour.
  edit.EnableWindow(TRUE);
  // Pixels are read from the screen, so pending painting has to be finished first.
  parent_.UpdateWindow();
  PumpMessages();
  CRect scr;
  ::GetWindowRect(hBorder, &scr);
  // The two probes are neighbours in one row: the first is the frame, the next already the fill,
  // which proves the side is one pixel wide.
  EXPECT_EQ(ReadPixel(scr.left, scr.top + 1), CEditBorderWnd::FRAME_COLOR);
  EXPECT_EQ(ReadPixel(scr.left + 1, scr.top + 1), ::GetSysColor(COLOR_WINDOW));
  // A window over part of it (a message box) leaves the frame whole when it goes.
  {
    // The cover reaches from 10 pixels left of the border to 60 pixels inside it, so the probes
    // below at left and left + 20 were both hidden.
    CWnd cover;
    ASSERT_TRUE(cover.CreateEx(WS_EX_TOPMOST, AfxRegisterWndClass(0), "cover", WS_POPUP | WS_VISIBLE,
                               CRect(scr.left - 10, scr.top - 10, scr.left + 60, scr.bottom + 10), nullptr, 0));
    PumpMessages();
    cover.DestroyWindow();
    // Destroying the cover just marks what lay under it for painting. The pump delivers those
    // paint messages before the pixels are read.
    PumpMessages();
  }
  EXPECT_EQ(ReadPixel(scr.left + 20, scr.top), CEditBorderWnd::FRAME_COLOR) << "top edge once uncovered";
  EXPECT_EQ(ReadPixel(scr.left, scr.top + 1), CEditBorderWnd::FRAME_COLOR) << "left edge once uncovered";
  EXPECT_EQ(ReadPixel(scr.left + 20, scr.bottom - 1), CEditBorderWnd::FRAME_COLOR) << "bottom edge once uncovered";
  // The parent painting last (it clips its children) leaves the frame alone.
  parent_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_NOCHILDREN | RDW_UPDATENOW);
  EXPECT_EQ(ReadPixel(scr.left + 20, scr.top), CEditBorderWnd::FRAME_COLOR) << "top edge after the parent's paint";
  {
    // A client device context of a parent with WS_CLIPCHILDREN leaves the children out. The green
    // picture is aimed at the whole client area, so a green pixel on the frame would show that the
    // clipping failed.
    CClientDC dc(&parent_);
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&dc, 400, 300);
    CBitmap* old = mem.SelectObject(&bmp);
    mem.FillSolidRect(0, 0, 400, 300, RGB(0, 255, 0));
    dc.BitBlt(0, 0, 400, 300, &mem, 0, 0, SRCCOPY);
    // A bitmap cannot be deleted while it is selected, so the old one goes back before the
    // destructors run.
    mem.SelectObject(old);
  }
  EXPECT_EQ(ReadPixel(scr.left + 20, scr.top), CEditBorderWnd::FRAME_COLOR) << "top edge after the parent's picture";
  // The border behind never paints over the edit's text.
  edit.SetWindowText("WWWWWW");
  parent_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  PumpMessages();
  CRect text;
  edit.GetWindowRect(&text);
  // Green serves as a measure of brightness: a pixel below 100 counts as ink. One such pixel in
  // the first 60 columns is enough to show that the text was not painted over.
  int dark = 0;
  for (int x = text.left; x < text.left + 60; ++x)
    for (int y = text.top; y < text.bottom; ++y)
      if (GetGValue(ReadPixel(x, y)) < 100) ++dark;
  EXPECT_GT(dark, 0);

  // The border's window must go together with the edit's, and the edit must forget the pointer.
  edit.DestroyWindow();
  EXPECT_EQ(edit.GetBorderWnd(), nullptr);
  EXPECT_FALSE(::IsWindow(hBorder));
}

// An edit with a border (as a dialog template gives it) keeps no stale pixels there: once
// a window over it goes, its sides continue the frame and its top row takes the fill.
TEST_F(WidgetsTest, ABorderedEditRepaintsItsEdgeWithTheFrame) {
  CEditVCenter edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(20, 30, 220, 50), &parent_, 1002));
  parent_.UpdateWindow();
  PumpMessages();
  CRect scr;
  edit.GetWindowRect(&scr);
  {
    CWnd cover;
    // Magenta occurs in neither the edit nor the frame fill being checked, so a stale pixel left
    // by the cover cannot pass for a repainted one.
    ASSERT_TRUE(cover.CreateEx(WS_EX_TOPMOST, AfxRegisterWndClass(0, nullptr, ::CreateSolidBrush(RGB(255, 0, 255))),
                               "cover", WS_POPUP | WS_VISIBLE, CRect(scr.left - 5, scr.top - 5, scr.left + 80, scr.bottom + 5),
                               nullptr, 0));
    cover.UpdateWindow();
    PumpMessages();
    // Makes sure the cover really reached the screen. Without this the checks below could pass on
    // pixels that were never covered.
    ASSERT_EQ(ReadPixel(scr.left + 30, scr.top), RGB(255, 0, 255));
    cover.DestroyWindow();
    PumpMessages();
  }
  EXPECT_EQ(ReadPixel(scr.left, scr.top + 5), CEditBorderWnd::FRAME_COLOR) << "left side";
  EXPECT_EQ(ReadPixel(scr.left + 30, scr.top), ::GetSysColor(COLOR_WINDOW)) << "top row";
  EXPECT_EQ(ReadPixel(scr.left + 30, scr.bottom - 1), ::GetSysColor(COLOR_WINDOW)) << "bottom row";
  edit.DestroyWindow();
}

// ---------------------------------------------------------------------------------------

TEST_F(WidgetsTest, ProgressBarRectangles) {
  // In the 102 x 12 client a full bar ends at 100, and half ends at 51, midway between 2 and 100.
  // The stripe starts one pixel inside the bar, ends one pixel before its right side and stops at
  // 6, halfway down. The range 10 to 20 at 15 is also half, so it matches the first case.
  struct Case {
    int lower, upper, pos;
    CRect bar, stripe;
  };
  // Client 102 x 12: background (1,1)-(101,11), bar from (2,2) to (.., 10).
  const Case cases[] = {
      {0, 100, 50, CRect(2, 2, 51, 10), CRect(3, 3, 50, 6)},
      {0, 100, 100, CRect(2, 2, 100, 10), CRect(3, 3, 99, 6)},
      {0, 100, 0, CRect(), CRect()},
      {0, 100, 250, CRect(2, 2, 100, 10), CRect(3, 3, 99, 6)},  // never past the frame
      {0, 100, -5, CRect(), CRect()},
      {50, 50, 50, CRect(), CRect()},  // no range: frame and background only
      {10, 20, 15, CRect(2, 2, 51, 10), CRect(3, 3, 50, 6)},
  };
  // No window is created in this test, so range, position and rectangles must work from values
  // kept in the object.
  CTivProgressCtrl bar;
  for (const Case& c : cases) {
    bar.SetRange32(c.lower, c.upper);
    bar.SetPos(c.pos);
    CRect rBar, rStripe;
    bar.GetBarRects(CRect(0, 0, 102, 12), rBar, rStripe);
    EXPECT_EQ(rBar, c.bar) << c.lower << ".." << c.upper << " at " << c.pos;
    EXPECT_EQ(rStripe, c.stripe) << c.lower << ".." << c.upper << " at " << c.pos;
  }
}

TEST_F(WidgetsTest, ProgressBarPaintsFrameBarAndStripe) {
  const COLORREF kBar = RGB(1, 100, 192), kStripe = RGB(103, 162, 217), kBack = RGB(255, 255, 255);
  CTivProgressCtrl bar;
  // The client is 102 x 14 here. At position 50, the probe 10 pixels in lies on the filled part
  // and the one 80 pixels in lies past its end.
  ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(10, 100, 112, 114), &parent_, 5604));
  bar.SetRange(0, 100);
  bar.SetBarColor(kBar);
  bar.SetStripeColor(kStripe);
  bar.SetBkColor(kBack);
  bar.SetPos(50);
  EXPECT_EQ(bar.GetStoredPos(), 50);
  bar.UpdateWindow();
  CRect s;
  bar.GetClientRect(&s);
  bar.ClientToScreen(&s);
  EXPECT_EQ(ReadPixel(s.left, s.top), CTivProgressCtrl::FRAME_COLOR);
  EXPECT_EQ(ReadPixel(s.right - 1, s.bottom - 1), CTivProgressCtrl::FRAME_COLOR);
  EXPECT_EQ(ReadPixel(s.left + 1, s.top + 1), kBack);
  EXPECT_EQ(ReadPixel(s.left + 10, s.top + 4), kStripe);
  EXPECT_EQ(ReadPixel(s.left + 10, s.top + 8), kBar);
  EXPECT_EQ(ReadPixel(s.left + 80, s.top + 6), kBack);

  // An empty range must remove the bar but keep the frame. UpdateWindow paints only what is marked
  // invalid, so SetRange itself has to ask for the repaint.
  bar.SetRange(30, 30);
  bar.UpdateWindow();
  EXPECT_EQ(ReadPixel(s.left + 10, s.top + 8), kBack);
  EXPECT_EQ(ReadPixel(s.left, s.top + 5), CTivProgressCtrl::FRAME_COLOR);
}

// ---------------------------------------------------------------------------------------

TEST_F(WidgetsTest, ComboLabelOnlyForDropDownStyles) {
  struct Case {
    DWORD style;
    bool label;
  };
  const Case cases[] = {{CBS_SIMPLE, false}, {CBS_DROPDOWN, true}, {CBS_DROPDOWNLIST, true}};
  for (const Case& c : cases) {
    CColorBaseComboBox combo;
    // For the drop-down styles the 190-pixel height includes the opened list. The label is
    // therefore compared with the client rectangle of the closed box.
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | c.style, CRect(10, 10, 160, 200), &parent_, 5625));
    // Fatal on a mismatch, because the lines below use the label pointer.
    ASSERT_EQ(combo.GetLabel() != nullptr, c.label) << c.style;
    if (!c.label) continue;
    CTPStatic* label = combo.GetLabel();
    EXPECT_EQ(label->GetDlgCtrlID(), CColorBaseComboBox::LABEL_ID);
    CRect client, rc;
    combo.GetClientRect(&client);
    label->GetWindowRect(&rc);
    combo.ScreenToClient(&rc);
    EXPECT_EQ(rc, CRect(4, 4, CColorBaseComboBox::DropRect(client).left - 4, client.bottom - 4));
  }
  // The combos lived inside the loop, so the count must be back at 0 after their destructors.
  EXPECT_EQ(CColorBaseComboBox::LiveCount(), 0);
  // The button is 13 pixels wide and keeps 3 pixels from the right, top and bottom: 150 - 3 = 147
  // and 147 - 13 = 134. A client 5 pixels high has no room between two such margins, so the result
  // is empty.
  EXPECT_EQ(CColorBaseComboBox::DropRect(CRect(0, 0, 150, 22)), CRect(134, 3, 147, 19));
  EXPECT_TRUE(CColorBaseComboBox::DropRect(CRect(0, 0, 150, 5)).IsRectEmpty());
}

TEST_F(WidgetsTest, ComboShowsItsSelectionAndGreysWhenDisabled) {
  CColorBaseComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(10, 10, 160, 200), &parent_,
                           5625));
  EXPECT_EQ(CColorBaseComboBox::LiveCount(), 1);
  combo.AddString("Tom & Jerry");
  combo.SetCurSel(0);
  // Forces a paint before the label is read: setting the selection by program sends no
  // selection-change notice.
  combo.Invalidate();
  combo.UpdateWindow();
  CString text;
  combo.GetLabel()->GetWindowText(text);
  EXPECT_EQ(text, CString("Tom && Jerry")) << "'&' shows as itself";
  EXPECT_EQ(combo.GetLabel()->GetDrawTextColor(), RGB(0, 0, 0));

  CRect client;
  combo.GetClientRect(&client);
  const CRect drop = CColorBaseComboBox::DropRect(client);
  // This probe lies inside the drop button, and inBox lies just within the frame, outside both the
  // button and the label. Together they show whether the whole box changes colour.
  CPoint inDrop(drop.left + 2, drop.top + 1);
  combo.ClientToScreen(&inDrop);
  CPoint inBox(client.left + 1, client.top + 1);
  combo.ClientToScreen(&inBox);
  EXPECT_EQ(ReadPixel(inDrop.x, inDrop.y), RGB(255, 255, 255));

  // The message is sent straight to the combo, so the hover state does not depend on where the
  // real pointer is.
  combo.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(drop.left + 2, drop.top + 2));
  EXPECT_TRUE(combo.IsHover());
  combo.UpdateWindow();
  EXPECT_NE(ReadPixel(inDrop.x, inDrop.y), RGB(255, 255, 255)) << "the hover gradient";

  // The test does not end the hover first, so the grey of the disabled state has to win over the
  // gradient.
  combo.EnableWindow(FALSE);
  combo.UpdateWindow();
  EXPECT_EQ(ReadPixel(inDrop.x, inDrop.y), RGB(222, 222, 222)) << "grey drop button, no hover";
  EXPECT_EQ(ReadPixel(inBox.x, inBox.y), RGB(222, 222, 222));
  EXPECT_EQ(combo.GetLabel()->GetBackColorOverride(), RGB(222, 222, 222));
  EXPECT_EQ(combo.GetLabel()->GetDrawTextColor(), RGB(149, 149, 149));
  // The frame keeps its own colour while the box inside turns grey.
  CPoint frame(client.left, client.top + 5);
  combo.ClientToScreen(&frame);
  EXPECT_EQ(ReadPixel(frame.x, frame.y), RGB(53, 92, 137));
}

// ---------------------------------------------------------------------------------------

TEST_F(WidgetsTest, ButtonCellsComeFromTheImageCount) {
  HMODULE language = LoadLanguageLibrary();
  ASSERT_NE(language, nullptr) << "launchres must be in the program folder";
  HINSTANCE old = AfxGetResourceHandle();
  // Resource loading, here and inside the button, goes through this handle, so it must point at
  // the language library before the bitmap is loaded. The old handle is put back at the end for
  // later tests.
  AfxSetResourceHandle(language);
  CBitmap strip;
  ASSERT_TRUE(strip.LoadBitmap(4687));
  // The expected cell is worked out from the real bitmap: its width divided by the count, at full
  // height.
  BITMAP bm{};
  strip.GetBitmap(&bm);

  CXTRollOverButton button;
  ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 40), &parent_, IDOK));
  button.SetBitmapsByCount(4687, 3, RGB(1, 2, 3));
  EXPECT_TRUE(button.HasImage());
  EXPECT_EQ(button.GetCellSize(), CSize(bm.bmWidth / 3, bm.bmHeight));
  EXPECT_TRUE(button.IsKindOf(RUNTIME_CLASS(CXTRollOverButton3)));
  // Zero must not be used as a divisor. It counts as one cell, so the cell is as wide as the
  // bitmap.
  button.SetBitmapsByCount(4687, 0, 0);
  EXPECT_EQ(button.GetCellSize(), CSize(bm.bmWidth, bm.bmHeight)) << "a count below 1 takes the whole bitmap";

  // Under the mouse the button shows the language library's pointing hand.
  button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  // The cursor is read from the window class, so this check holds only while the button puts its
  // pointing hand there.
  auto shown = reinterpret_cast<HCURSOR>(::GetClassLongPtr(button.GetSafeHwnd(), GCL_HCURSOR));
  ICONINFO info{};
  ASSERT_TRUE(shown != nullptr && ::GetIconInfo(shown, &info));
  // False means a cursor and not an icon, which is what gives the hot spot its meaning.
  EXPECT_FALSE(info.fIcon);
  EXPECT_EQ(CPoint(int(info.xHotspot), int(info.yHotspot)), CPoint(5, 0)) << "the fingertip";
  ::DeleteObject(info.hbmMask);
  // GetIconInfo hands out new bitmaps that the caller must delete. The colour one is null for a
  // black-and-white cursor.
  if (info.hbmColor) ::DeleteObject(info.hbmColor);
  AfxSetResourceHandle(old);
}

TEST_F(WidgetsTest, TheFlowingTextUsesTheLauncherFontAndGap) {
  CFlowEdit edit(RGB(0, 0, 0), RGB(255, 255, 255));
  EXPECT_TRUE(edit.HasOwnFont());
  EXPECT_EQ(edit.GetGapWidth(), 435);
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_READONLY, CRect(10, 150, 390, 170), &parent_, 1003));
  edit.SetFlowText("notice");
  CClientDC dc(&edit);
  CFont font;
  // Must have the same attributes as the widget's own font, because the expected length depends on
  // the width of a blank in it.
  font.CreateFont(12, 0, 0, 0, FW_MEDIUM, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, "\x82\x39\x9b\x30\x83\x33\x88\x33");
  CFont* oldFont = dc.SelectObject(&font);
  const int sw = dc.GetTextExtent(" ", 1).cx;
  dc.SelectObject(oldFont);
  // Guards the division below.
  ASSERT_GT(sw, 0);
  // The gap is a width in pixels, turned into whole blanks. With a blank 4 pixels wide, 435 / 4
  // gives 108, so the length would be 6 + 25 + 108 = 139.
  EXPECT_EQ(edit.GetFlowText().GetLength(), 6 + 25 + 435 / sw);
}

// ---------------------------------------------------------------------------------------
// A picture for people: a small shaped dialog with the widgets, when
// WIDGETS_SCREENSHOT names the PNG file.

std::vector<BYTE> RoundedBlock(int w, int h) {
  // Bands from top to bottom, inset by 4, 2, 1 and 0 pixels and then mirrored, which rounds the
  // corners. For 360 x 200 the first row runs from 4 to 356 and the full-width band from row 4 to
  // 196. Both sides must be larger than 8, or bands turn out empty or reversed.
  std::vector<std::array<LONG, 4>> rects = {{4, 0, w - 4, 1}, {2, 1, w - 2, 2}, {1, 2, w - 1, 4}, {0, 4, w, h - 4},
                                            {1, h - 4, w - 1, h - 2}, {2, h - 2, w - 2, h - 1}, {4, h - 1, w - 4, h}};
  // This is the RGNDATA layout: a 32-byte header, then 16 bytes per rectangle. Seven rectangles
  // make 32 + 112 = 144 bytes.
  std::vector<BYTE> out(32 + 16 * rects.size());
  // Header size, the type for rectangles, their count and their size in bytes. The bounding
  // rectangle fills the other half of the header.
  DWORD head[4] = {32, 1, DWORD(rects.size()), DWORD(16 * rects.size())};
  LONG bound[4] = {0, 0, w, h};
  std::memcpy(out.data(), head, 16);
  std::memcpy(out.data() + 16, bound, 16);
  for (size_t i = 0; i < rects.size(); ++i) std::memcpy(out.data() + 32 + 16 * i, rects[i].data(), 16);
  return out;
}

class PictureDlg : public CRGNDlg {
 public:
  // The block's size must match the 360 x 200 pixels the test gives the window, or the shape and
  // the dialog would not line up.
  PictureDlg() : CRGNDlg(0, nullptr, "IDR_RGN1"), block_(RoundedBlock(360, 200)) {}

 protected:
  // Hands out the member's own memory, which stays owned by the dialog. The block must not be
  // resized while the caller still uses the pointer.
  BOOL LoadRegionData(const void*& pData, DWORD& dwSize) override {
    pData = block_.data();
    dwSize = DWORD(block_.size());
    return TRUE;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The dialog paints itself completely and skips the base class. CPaintDC also validates the
    // area, without which WM_PAINT would keep coming. The 28-pixel band on top is the ground for
    // the white title.
    if (message == WM_PAINT) {
      CPaintDC dc(this);
      CRect rc;
      GetClientRect(&rc);
      dc.FillSolidRect(&rc, RGB(231, 240, 250));
      dc.FillSolidRect(0, 0, rc.Width(), 28, RGB(53, 92, 137));
      return 0;
    }
    return CRGNDlg::WindowProc(message, wParam, lParam);
  }
  std::vector<BYTE> block_;
};

// The widgets together on a shaped dialog, a picture for people (each widget's drawing is
// checked by the cases above): written by scripts/pictures, to WIDGETS_SCREENSHOT when set.
TEST_F(WidgetsTest, DISABLED_PictureOfTheWidgetsOnAShapedDialog) {
  const char* named = std::getenv("WIDGETS_SCREENSHOT");
  std::filesystem::create_directories("screenshots/launcher");
  // An unset and an empty variable both lead to the default path, which is relative to the working
  // directory.
  const std::string path = named != nullptr && *named ? named : "screenshots/launcher/widgets.png";
  HMODULE language = LoadLanguageLibrary();
  ASSERT_NE(language, nullptr);
  HINSTANCE old = AfxGetResourceHandle();
  AfxSetResourceHandle(language);

  std::vector<BYTE> tmpl;
  // Appends the low byte first, the order in which Windows reads the template from memory.
  auto word = [&tmpl](WORD w) { tmpl.insert(tmpl.end(), {BYTE(w), BYTE(w >> 8)}); };
  // The 32-bit style goes in as two words, low word first. Three zero words follow: the extended
  // style and a count of no controls.
  word(WORD(WS_POPUP | WS_VISIBLE)), word(WORD((WS_POPUP | WS_VISIBLE) >> 16));
  word(0), word(0), word(0);
  // Position and size in dialog units. The size does not matter, since SetWindowPos sets the
  // pixels afterwards.
  for (WORD v : {0, 0, 100, 60}) word(v);
  // No menu, the standard dialog class and an empty title, one zero word for each.
  word(0), word(0), word(0);
  PictureDlg dlg;
  ASSERT_TRUE(dlg.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(tmpl.data()), nullptr));
  dlg.SetWindowPos(&CWnd::wndTop, 600, 300, 360, 200, 0);

  CGradientTransparentStatic title(RGB(255, 255, 255), DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  title.Create("", WS_CHILD | WS_VISIBLE, CRect(12, 4, 300, 24), &dlg, 100);
  title.SetCaption("Sign in");
  CColorBaseComboBox combo;
  combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(20, 40, 200, 160), &dlg, 5625);
  combo.AddString("Broker & Co");
  combo.SetCurSel(0);
  CEditUserID id;
  id.Create(WS_CHILD | WS_VISIBLE, CRect(20, 74, 200, 92), &dlg, 1001);
  // The limit goes before the id here too, because the id is masked as soon as it is set.
  id.LimitText(15);
  id.SetUserID("tester");
  CEditVCenter pw;
  pw.Create(WS_CHILD | WS_VISIBLE | ES_PASSWORD, CRect(20, 102, 200, 120), &dlg, 1002);
  pw.SetWindowText("secret");
  CTivProgressCtrl bar;
  bar.Create(WS_CHILD | WS_VISIBLE, CRect(20, 132, 340, 144), &dlg, 5604);
  bar.SetRange(0, 100);
  bar.SetBarColor(RGB(1, 100, 192));
  bar.SetStripeColor(RGB(103, 162, 217));
  bar.SetBkColor(RGB(255, 255, 255));
  bar.SetPos(62);
  CXTRollOverButton ok;
  ok.Create("", WS_CHILD | WS_VISIBLE, CRect(230, 40, 330, 70), &dlg, IDOK);
  ok.SetBitmapsByCount(4687, 3, 0);
  CXTRollOverButton cancel;
  cancel.Create("", WS_CHILD | WS_VISIBLE, CRect(230, 80, 330, 110), &dlg, IDCANCEL);
  cancel.SetBitmapsByCount(4690, 3, 0);
  CFlowEdit notice(RGB(0, 0, 0), RGB(255, 255, 255));
  notice.Create(WS_CHILD | WS_VISIBLE | ES_READONLY, CRect(20, 160, 340, 180), &dlg, 1003);
  notice.SetFlowText("Welcome: the flowing notice line moves one letter every 200 ms");
  dlg.UpdateWindow();
  PumpMessages();
  // Twelve timer messages are sent by hand, so the picture shows the notice on its way without
  // waiting for the timer.
  for (int i = 0; i < 12; ++i) notice.SendMessage(WM_TIMER, CFlowEdit::FLOW_TIMER, 0);
  // Screen coordinates: the dialog covers 600 to 960 by 300 to 500, and 40 pixels are added on
  // each side so that the shaped corners show against what lies behind.
  CRect rc(560, 260, 1000, 540);
  EXPECT_TRUE(platform::test::CaptureScreenToPng(path, &rc));
  dlg.DestroyWindow();
  AfxSetResourceHandle(old);
}

}  // namespace
